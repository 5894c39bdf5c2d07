#pragma once
// The smart feature panel over a free plate and a free member whose solids hold primitives: the
// panel's variables and objects, the primitives' declared answers (solid type, smart code, how
// the host shows them), and a sweep that fails each host call a step makes in turn.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/dialogue/view_reframing.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_primitives.h"
#include "host/lists/handle_lists.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/user_groups.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/view_lists.h"
#include "host/ship/plate_solids.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/tests/dialogue_fixture.h"

namespace hulfpdlg_test {

namespace hk = host::kernel;

class FeaturesFixture : public DialogueFixture {
protected:
    // The panel's variables, in the order the steps name them.
    static constexpr const char* kColumns[] = {"COL_JPRI", "COL_PRIM", "COL_VIEW", "COL_FLAG",
                                               "COL_SOTY", "COL_FLNB", "COL_ACTI", "COL_MODI"};

    void SetUp() override {
        DialogueFixture::SetUp();
        reset_stores();
        for (const char* c : {"F2BPLATE", "F8MEMPHY"}) host::objects::define_class(c);
        int ier = 0;
        plate = host::objects::create(kModel, "F2BPLATE", &ier, {}, {}, "DECK 2 PLATE 7");
        member = host::objects::create(kModel, "F8MEMPHY", &ier, {}, {}, "DECK 2 L1");
        ASSERT_NE(plate, 0);
        ASSERT_NE(member, 0);
        namespace hd = host::dialogue;
        for (const char* k : {"COL_JPRI", "COL_FLNB", "COL_NUMB", "LIS_PRIM", "LIS_TYPE", "PTEMP"}) ids[k] = declare(k);
        for (const char* k : {"SOL_NAME", "SOL_VIEW", "COL_PRIM", "COL_VIEW", "COL_FLAG", "COL_SOTY", "COL_ACTI",
                              "COL_MODI", "COL_TYPE"})
            ids[k] = declare(k, {hd::kText});
        ids["SEL_SOL"] = declare("SEL_SOL", {hd::kInteger}, 1);
        ids["RMVPOINT"] = declare("RMVPOINT", {hd::kInteger}, 1);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PAN_SOLI");
        for (const auto& [key, id] : ids) hd::panels().create("PAN_SOLI", "FIELD", key);
        hd::panels().create("PAN_SOLI", "BUTTON", "RES_LIST");
        hd::panels().find("RES_LIST")->available = false;
        lists_before_ = lists();
    }
    void TearDown() override {
        reset_stores();
        DialogueFixture::TearDown();
    }
    static void reset_stores() {
        host::ship::reset();
        hk::reset();
        host::objects::set_restore_skipped(false);
        host::dialogue::reset_reframings();
    }

    struct Primitive {
        int type = 9;   // solid type code
        int smart = 0;  // declared smart code
        std::string identifier;
        bool inactive = false;
    };
    // A solid of the part holding the primitives in order (its components); the part is a free
    // part. The elements of the primitives come back in primitives.
    int solid_of(int part, const std::vector<Primitive>& list) {
        int solid = 0;
        EXPECT_EQ(hk::solids::make_solid(kModel, &solid), 0);
        for (const Primitive& p : list) {
            EXPECT_EQ(hk::solids::add_sphere(kModel, solid, {0, 0, 0}, {1, 1}, nullptr), 0);
            const int e = hk::solids::find(kModel, solid)->components.back().element;
            primitives.push_back(e);
            if (!p.identifier.empty()) {
                int ier = 0;
                const int length = static_cast<int>(p.identifier.size());
                EXPECT_EQ(gicide(&kModel, &e, &length, p.identifier.data(), &ier, p.identifier.size()), 0);
            }
            hk::Answer a;
            a.ints = {p.type};
            a.reals.assign(24, 0.0);
            hk::declare("GIRSCF", hk::key_of({e}), a);
            if (p.smart) host::ship::set_smart_code(kModel, e, p.smart);
            if (p.inactive) host::ship::set_operand_off(kModel, e);
        }
        // gircas gives the latest hung first.
        for (auto it = primitives.rbegin(); it != primitives.rend(); ++it)
            host::model::hang_result(*host::model::slot(kModel), solid, *it);
        EXPECT_EQ(host::objects::attach({kModel, part}, solid), 0);
        host::ship::set_free_values(kModel, part, 1, 0);
        host::objects::checkpoint();
        return solid;
    }

    // The panel analysed over a part whose solid holds the primitives.
    int analysed_panel(int part, const std::vector<Primitive>& list) {
        const int solid = solid_of(part, list);
        select_solid(solid);
        EXPECT_EQ(analyse(), 0) << reported();
        return solid;
    }

    int id(const char* key) { return ids.at(key); }
    void select_solid(int element) {
        int ier = 0;
        ASSERT_EQ(gmosel(&ids.at("SEL_SOL"), &element, &ier), 0);
    }

    int analyse() {
        return step("SHHFSAP", id("SEL_SOL"), id("SOL_NAME"), id("COL_JPRI"), id("COL_PRIM"), id("COL_VIEW"),
                    id("COL_FLAG"), id("COL_SOTY"), id("COL_FLNB"), id("COL_ACTI"), id("COL_MODI"));
    }
    int pick_primitive(int primitive) {
        put_integers("LIS_PRIM", {primitive});
        return step("SHHSPL", id("LIS_PRIM"), id("SEL_SOL"), id("PTEMP"), id("COL_TYPE"), id("COL_NUMB"),
                    id("COL_JPRI"), id("COL_VIEW"), id("COL_MODI"));
    }
    int set_type(int code) {
        put_integers("LIS_TYPE", {code});
        return step("SHHSST", id("SEL_SOL"), id("LIS_TYPE"), id("LIS_PRIM"), id("COL_JPRI"), id("COL_FLNB"),
                    id("COL_FLAG"), id("COL_MODI"));
    }
    int apply() { return step("SHHAFP", id("SEL_SOL"), id("COL_JPRI"), id("COL_FLNB"), id("COL_MODI")); }
    int label() { return step("SHHCTP", id("SEL_SOL"), id("LIS_PRIM"), id("RMVPOINT")); }
    int leave_primitive() { return step("SHHDHP", id("COL_JPRI"), id("PTEMP")); }
    int reframe() { return step("SHHSPR", id("SEL_SOL"), id("LIS_PRIM")); }

    // The texts of a column, trailing blanks cut.
    std::vector<std::string> trimmed(const char* key) {
        std::vector<std::string> out;
        for (const std::string& t : texts(key)) out.emplace_back(host::rtrim(t));
        return out;
    }
    // The value a word of a primitive holds, 0 when the word is not written.
    static int word_value(int primitive, int word) {
        std::array<int, 9> w{};
        return host::ship::kept_words(kModel, primitive, word, &w) ? w[1] : 0;
    }
    // The messages the steps reported, one a line.
    std::string reported() const {
        std::string all;
        for (const std::string& l : lines_) all += l + "\n";
        return all;
    }
    static int lists() { return static_cast<int>(host::host_storage_counts().lists); }
    // The live elements of the model, the records of associated texts not counted (the host keeps
    // them beside their element).
    static int live_elements() {
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 0; (e = host::model::next_element(m, e, 0)) != 0;)
            n += host::model::header(host::model::record(m, e)).type != host::model::kind::kAnnotationData;
        return n;
    }

    // Runs a step once as it succeeds, then again with each host call it made failing in turn;
    // prepare sets the host up before each run, check sees the result of each failing run.
    void each_call_failing(const std::function<void()>& prepare, const std::function<int()>& run,
                           const std::function<void(const std::string&, int)>& check) {
        prepare();
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(run(), 0);
        const std::vector<host::journal::Call> calls = host::journal::calls();
        host::journal::reset();
        ASSERT_FALSE(calls.empty());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // A release the host refuses leaves its storage: nothing a step can clean up.
            if (calls[i].routine == "GIARES") continue;
            int nth = 0;
            for (std::size_t k = 0; k <= i; ++k) nth += calls[k].routine == calls[i].routine;
            prepare();
            host::journal::fail(calls[i].routine, 9100, nth);
            const int result = run();
            host::journal::reset();
            guerjo();
            check(calls[i].routine, result);
        }
    }

    int plate = 0, member = 0;
    std::vector<int> primitives;
    std::map<std::string, int> ids;
    int lists_before_ = 0;
};

}  // namespace hulfpdlg_test
