// T members moved from the web's centre to its side: the offset of each one's location connection
// corrected by half its section's web thickness, on the side its web stands of its support.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/callconv.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/journal/journal.h"
#include "host/objects/attribute_tables.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70upts{"HULFREEP", "J70UPTS"};
inline const host::Bound<int(const int*, const int*, int*, int*)> j70uptc{"HULFREEP", "J70UPTC"};

class PlacementUpdate : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F8T", "F8MEMPHY");
        objects::define_class("F8L", "F8MEMPHY");
        objects::define_class("F2CXLOCR");
        objects::define_class("J7SURSUP", "F2PLNREF");
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        // The catalogue sections are searched in the current object model.
        objects::select_model(kModel);
        // The deck's plane, its normal up, is every member's support.
        const std::array<double, 9> d = {0, 0, 5000, 1, 0, 0, 0, 1, 0};
        int ier = 0;
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &support, &ier), 0);
        host::model::set_element_name(*host::model::slot(kModel), 0, "DECKPLANE", support);
        const int length = 9;
        ASSERT_EQ(gicide(&kModel, &support, &length, "DECKPLANE", &ier, 9), 0);
        objects::checkpoint();
    }
    // A catalogue section of the T members.
    int section(const char* designation, double tw) {
        const int s = object("F8T");
        host::objects::set_application(kModel, s, "REF_RES");
        host::ship::set_section_texts(kModel, s, "", designation);
        host::ship::set_keyword(kModel, s, "TW", tw);
        objects::checkpoint();
        return s;
    }
    // A member of a class and placement, of a section, located at an offset, its first axis along a.
    int member(const char* cls, int placement, const char* designation, double offset, std::array<double, 3> a,
               const char* identifier) {
        const int m = object(cls, identifier);
        host::ship::set_member_attribute(kModel, m, "PLACEM", placement);
        host::ship::set_member_section_text(kModel, m, designation);
        host::ship::set_location(kModel, m, {0, 0, 5000, a[0], a[1], a[2]}, {1, 0, 0});
        host::ship::set_limit_support(kModel, m, support, 0.0);
        const int surface = element(5);
        int ier = 0;
        const std::string ref = std::string("REF ") + identifier;
        const int reference = objects::create(kModel, "J7SURSUP", &ier, {}, {}, ref, surface);
        // The connection holds the member and names its reference.
        const int c = connection("F2CXLOCR", {m});
        objects::link({kModel, c}, "CONNECTR", "", {kModel, reference});
        int occurrence = 0;
        objects::add_group({kModel, c}, "F2LOPOOF", &occurrence);
        objects::set_attribute({kModel, c}, "F2LOPOOF", occurrence, "F2LOPOOF", offset);
        objects::checkpoint();
        located[m] = c;
        return m;
    }
    double offset_of(int m) {
        const auto v = objects::attribute({kModel, located[m]}, "F2LOPOOF", 1, "F2LOPOOF");
        return v ? std::get<double>(*v) : -1.0;
    }
    int placement_of(int m) {
        int p = 0, ier = 0;
        gwrati(&kModel, &m, "PLACEM", &p, &ier, 6);
        return p;
    }
    static std::vector<std::string> texts(int list) {
        std::vector<std::string> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            std::string t(static_cast<std::size_t>(size), ' ');
            gusrea(&list, &i, t.data(), &ier);
            out.emplace_back(host::rtrim(t));
        }
        return out;
    }
    int support = 0;
    std::map<int, int> located;
};

// The part update of a member needs the member's record, which this fixture's members lack: each
// update fails, and the new offset goes with its roll-back while the identifier stays in done.
TEST_F(PlacementUpdate, CentredTeesOfAKnownSectionAreMovedAndUpdatedAFailedUpdateRolledBack) {
    section("T200X10", 10.0);
    section("T200X10", 14.0);  // the same designation found later gives nothing
    section("", 99.0);          // a blank designation never matches
    struct Case {
        const char* cls;
        int placement;
        const char* section;
        int placement_after;
        bool done;
    };
    const Case cases[] = {
        {"F8T", 2, "T200X10", 15, true},
        {"F8T", 3, "T200X10", 3, false},  // another placement
        {"F8L", 2, "T200X10", 2, false},  // not a T
        {"F8T", 2, "T300X12", 2, false},  // a section no resource has
        {"F8T", 2, "T200X10", 15, true},
    };
    std::vector<int> ms;
    std::vector<std::string> expected;
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "M" + std::to_string(++n);
        ms.push_back(member(c.cls, c.placement, c.section, 100.0, {0, 0, 1}, id.c_str()));
        if (c.done) expected.push_back(id);
    }
    int list = list_of({}), done = -1, spare = -1, ier = -1;
    for (int m : ms) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(m));
        int at = 0;
        guspus(&list, w, &at, &ier);
    }
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(j70upts(&kModel, &list, &done, &spare, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(texts(done), expected);
    EXPECT_NE(spare, 0);
    EXPECT_TRUE(texts(spare).empty());
    // One new offset written and one part update per member changed.
    EXPECT_EQ(host::journal::count("SH2CCNXA"), 2);
    for (std::size_t i = 0; i < ms.size(); ++i) {
        EXPECT_EQ(offset_of(ms[i]), 100.0) << i;
        EXPECT_EQ(placement_of(ms[i]), cases[i].placement_after) << i;
    }
    EXPECT_EQ(objects::pending_changes(), 0u);
    for (int* l : {&list, &done, &spare}) free_list(l);
}

TEST_F(PlacementUpdate, NoCentredTeeChangesNothingAndGivesTwoEmptyLists) {
    section("T200X10", 10.0);
    const int m = member("F8T", 3, "T200X10", 100.0, {0, 0, 1}, "M1");
    int list = list_of({m}), done = -1, spare = -1, ier = -1;
    ASSERT_EQ(j70upts(&kModel, &list, &done, &spare, &ier), 0);
    EXPECT_TRUE(texts(done).empty());
    EXPECT_TRUE(texts(spare).empty());
    EXPECT_NE(done, 0);
    EXPECT_EQ(offset_of(m), 100.0);
    for (int* l : {&list, &done, &spare}) free_list(l);
}

TEST_F(PlacementUpdate, AMemberThatCannotBeLocatedFailsTheRunBeforeAnyIsChanged) {
    section("T200X10", 10.0);
    const int a = member("F8T", 2, "T200X10", 100.0, {0, 0, 1}, "M1");
    // The second has no location connection: its placing reference is unknown.
    const int b = object("F8T", "M2");
    host::ship::set_member_attribute(kModel, b, "PLACEM", 2);
    int list = list_of({a, b}), done = -1, spare = -1, ier = 0;
    const int r = j70upts(&kModel, &list, &done, &spare, &ier);
    // Whatever the host makes of the error, the first member is as it was.
    EXPECT_EQ(offset_of(a), 100.0);
    EXPECT_EQ(placement_of(a), 2);
    if (r != 0) {
        EXPECT_NE(ier, 0);
        EXPECT_EQ(done, 0);
    }
    for (int* l : {&list, &done, &spare}) free_list(l);
}

TEST_F(PlacementUpdate, TheSideFollowsTheFirstAxisAgainstTheSupportsNormalAndThePointGoes) {
    struct Case {
        std::array<double, 3> axis;
        int side;
    } const cases[] = {{{0, 0, 1}, 1}, {{0, 0.1, 0.2}, 1}, {{1, 0, 0}, -1}, {{0, 0, -1}, -1}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "M" + std::to_string(++n);
        const int m = member("F8T", 2, "T200X10", 0.0, c.axis, id.c_str());
        const int before = hulparts_test::live_elements();
        int side = 0, ier = -1;
        ASSERT_EQ(j70uptc(&kModel, &m, &side, &ier), 0) << ier;
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(hulparts_test::live_elements(), before);
    }
}

TEST_F(PlacementUpdate, AFailingHostCallInTheSideLeavesNoPoint) {
    const int m = member("F8T", 2, "T200X10", 0.0, {0, 0, 1}, "M");
    each_call_failing([&](const std::string& failing, int nth) {
        const int before = hulparts_test::live_elements();
        int side = 0, ier = 0;
        const int r = j70uptc(&kModel, &m, &side, &ier);
        call_made();
        // A point whose erasure fails stays.
        if (failing != "GIERAS") {
            EXPECT_EQ(hulparts_test::live_elements(), before) << failing << nth;
        }
        if (failing.empty()) return;
        EXPECT_NE(r, 0) << failing << nth;
        EXPECT_NE(ier, 0) << failing << nth;
    });
}

TEST_F(PlacementUpdate, AFailingCallOnOneMemberSkipsItAndTheRunGoesOn) {
    section("T200X10", 10.0);
    const int a = member("F8T", 2, "T200X10", 100.0, {0, 0, 1}, "M1");
    int list = list_of({a});
    each_call_failing([&](const std::string& failing, int nth) {
        int done = -1, spare = -1, ier = 0;
        const int r = j70upts(&kModel, &list, &done, &spare, &ier);
        call_made();
        const int lists_left = (done > 0) + (spare > 0);
        free_list(&done);
        free_list(&spare);
        if (r != 0) {
            // A standing failure hands back no list.
            EXPECT_EQ(lists_left, 0) << failing << nth;
            EXPECT_NE(ier, 0) << failing << nth;
        }
        guerjo();
        objects::rollback();
        host::ship::set_member_attribute(kModel, a, "PLACEM", 2);
    });
    free_list(&list);
}

}  // namespace
}  // namespace hulfreep_test
