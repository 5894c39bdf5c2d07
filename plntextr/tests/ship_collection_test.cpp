// The ship element collection over the ship fixture: which groups it switches on, the values it
// gives them, the elements it hands back, and a reset that leaves the model as the collection
// found it, also when the collection failed at any host call.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/extract/piping_tables.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/plntextr.h"
#include "ship_fixture.h"

namespace {

class ShipCollection : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_piping_tables();
        for (const char* c : {"F2PLAGRR", "F8GMBR"}) host::objects::define_class(c);
        for (const char* c : {"F2BPLATE", "F2PLASEC", "F2WEB", "F2COLLAR"})
            host::extract::declare_pattern(c, "O6XTRACT", 1);
        host::extract::declare_pattern("J7LONGI1", "O6XTRACT", 0);
        // Plate P, member M, web W and collar C each have a group; P's is on already, W's
        // value is 1 and C's 2 (the value the drawing needs for the variant asked).
        gp_ = group(s_.p, "F2PLAGRR", {101, 102});
        gm_ = group(s_.m, "F8GMBR", {201});
        gw_ = group(s_.w, "R6PHSGRR", {301, 302});
        gc_ = group(s_.c, "R6PHSGRR", {401});
        set_state(gp_, "F2PLAGRR", 1, -1);
        set_state(gw_, "R6PHSGRR", -1, 1);
        set_state(gc_, "R6PHSGRR", -1, 2);
        gl_ = group(s_.l, "R6PHSGRR", {501});
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        write_area(a);
    }
    void TearDown() override {
        ShipFixture::TearDown();
        host::extract::reset_piping_tables();
    }
    int group(int object, const char* cls, std::vector<int> elements) {
        const int g = make(cls);
        link(object, "HAS", "HAS_GRPH", g);
        host::extract::set_representation_elements(1, g, cls, 1, std::move(elements));
        return g;
    }
    static void set_state(int g, const char* cls, int flag, int value) {
        int ier = 0;
        const host::Fixed<8> c(cls);
        if (flag >= 0) {
            ASSERT_EQ(gj0gag(&kModel, &g, c.data(), &flag, &ier, 8), 0);
        }
        if (value >= 0) {
            ASSERT_EQ(gj2gmv(&kModel, &g, c.data(), &value, &ier, 8), 0);
        }
        host::objects::checkpoint();
    }
    // Every group's state and value.
    std::map<int, std::pair<int, int>> states() const {
        std::map<int, std::pair<int, int>> out;
        for (int g : {gp_, gm_, gw_, gc_, gl_})
            out[g] = {host::objects::representation_flag(1, g), host::objects::line_mode(1, g)};
        return out;
    }
    // The framework's entries: P twice, W, M, C, L and Q (which has no group); entries without a
    // group or object.
    int entries() {
        return list_of(std::vector<plntextr::ElementEntry>{
            with_group(element_entry(101, s_.p, "F2BPLATE"), gp_), with_group(element_entry(900, s_.p, "F2BPLATE"), gp_),
            with_group(element_entry(301, s_.w, "F2WEB"), gw_), with_group(element_entry(201, s_.m, "F2PLASEC"), 0),
            element_entry(401, 0, "F2COLLAR"), with_group(element_entry(600, s_.m, "F2PLASEC"), gm_),
            with_group(element_entry(700, s_.c, "F2COLLAR"), gc_), with_group(element_entry(800, s_.l, "J7LONGI1"), gl_),
            with_group(element_entry(950, s_.q, "F2BPLATE"), gp_)});
    }
    static plntextr::ElementEntry with_group(plntextr::ElementEntry e, int g) {
        e.grobj = g;
        return e;
    }
    // The output entries as "element:group:class:object".
    std::vector<std::string> collected(int out) {
        std::vector<std::string> v;
        for (const auto& e : read_list<plntextr::ElementEntry>(out))
            v.push_back(std::to_string(int(e.elem)) + ":" + std::to_string(int(e.grobj)) + ":" +
                        std::string(host::rtrim({e.grtype, 8})) + ":" + std::to_string(int(e.obj)) + ":" +
                        std::string(host::rtrim({e.objtype, 8})));
        return v;
    }
    int reset() {
        int ier = 0;
        rtaubrz(&kModel, &kModel, &ier);
        return ier;
    }
    static constexpr int kModel = 1;
    int gp_ = 0, gm_ = 0, gw_ = 0, gc_ = 0, gl_ = 0;
};

TEST_F(ShipCollection, SwitchesOnTheExtractedObjectsGroupsAndHandsBackTheElementsNotListed) {
    struct Case {
        const char* what;
        int answered;  // the variant the host gives for W's group, 0 when it gives the one asked
        int w_value;   // W's group value after the collection
        std::vector<int> restore;
    };
    const Case cases[] = {
        {"variant kept: value 2 for the single group", 0, 2, {1}},
        {"single line given: value 1, nothing to restore", 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.answered != 0) host::extract::set_representation_answer(1, gw_, "R6PHSGRR", 1, c.answered);
        if (c.answered == 2) host::extract::set_representation_elements(1, gw_, "R6PHSGRR", 2, {301, 302});
        const auto before = states();
        const int in = entries();
        int out = 0, ier = 0;
        EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out, &ier), 0);
        own(out);
        EXPECT_EQ(ier, 0);
        const std::string p = std::to_string(s_.p), m = std::to_string(s_.m), w = std::to_string(s_.w);
        const std::string gp = std::to_string(gp_), gm = std::to_string(gm_), gw = std::to_string(gw_);
        const std::string cc = std::to_string(s_.c), gc = std::to_string(gc_);
        EXPECT_EQ(collected(out), (std::vector<std::string>{"102:" + gp + ":F2PLAGRR:" + p + ":F2BPLATE",
                                                            "302:" + gw + ":R6PHSGRR:" + w + ":F2WEB",
                                                            "201:" + gm + ":F8GMBR:" + m + ":F2PLASEC",
                                                            "401:" + gc + ":R6PHSGRR:" + cc + ":F2COLLAR"}));
        int word[10];
        ASSERT_TRUE(area_words(word));
        // P's group was on already and C's value was the one wanted: neither is recorded.
        EXPECT_EQ(read_words(word[5]), (std::vector<int>{gw_, gm_, gc_}));
        std::vector<int> restored;
        for (const auto& e : read_list<plntextr::LineModeEntry>(word[9])) {
            EXPECT_EQ(int(e.object), gw_);
            restored.push_back(e.previous);
        }
        EXPECT_EQ(restored, c.restore);
        EXPECT_EQ(host::objects::representation_flag(1, gw_), 1);
        EXPECT_EQ(host::objects::line_mode(1, gw_), c.w_value);
        EXPECT_EQ(host::objects::line_mode(1, gc_), 2);
        EXPECT_EQ(host::objects::representation_flag(1, gl_), 0) << "a class not extracted";
        EXPECT_EQ(reset(), 0);
        EXPECT_EQ(states(), before);
        write_area([] {
            plntextr::WorkArea a{};
            a.setup = 5;
            a.active = 1;
            return a;
        }());
    }
}

TEST_F(ShipCollection, DoesNothingWithoutASetupOrTheShipFlagAndOnEntriesOfNoExtractedClass) {
    const auto before = states();
    for (int word : {0, 1}) {
        plntextr::WorkArea a{};
        a.setup = word == 0 ? 0 : 5;
        a.active = word == 0 ? 1 : 0;
        write_area(a);
        const int in = entries();
        int out = 7, ier = 0;
        EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out, &ier), 0);
        EXPECT_EQ(out, 0);
        int w[10];
        ASSERT_TRUE(area_words(w));
        EXPECT_EQ(w[5], 0);
        EXPECT_EQ(w[9], 0);
    }
    EXPECT_EQ(states(), before);
    plntextr::WorkArea a{};
    a.setup = 5;
    a.active = 1;
    write_area(a);
    int out = 0, ier = 0;
    const int only_longi = list_of(std::vector<plntextr::ElementEntry>{with_group(element_entry(800, s_.l, "J7LONGI1"), gl_)});
    EXPECT_EQ(rtaubce(&kModel, &kModel, &only_longi, &out, &ier), 0);
    own(out);
    EXPECT_TRUE(list_alive(out));
    EXPECT_TRUE(read_list<plntextr::ElementEntry>(out).empty());
    int w[10];
    ASSERT_TRUE(area_words(w));
    own(w[4]);
    own(w[5]);
    own(w[9]);
    EXPECT_TRUE(list_alive(w[5]) && read_words(w[5]).empty());
    EXPECT_TRUE(list_alive(w[9]) && read_words(w[9]).empty());
    EXPECT_EQ(states(), before);
}

TEST_F(ShipCollection, AGroupWithNothingToGiveIsLeftAsItIs) {
    host::extract::set_representation_withheld(1, gw_, "R6PHSGRR");
    const auto before = states();
    const int in = entries();
    int out = 0, ier = 0;
    EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out, &ier), 0);
    own(out);
    for (const std::string& e : collected(out)) EXPECT_EQ(e.find(":" + std::to_string(gw_) + ":"), std::string::npos);
    EXPECT_EQ(host::objects::representation_flag(1, gw_), before.at(gw_).first);
    EXPECT_EQ(host::objects::line_mode(1, gw_), before.at(gw_).second);
    EXPECT_EQ(host::objects::representation_flag(1, gm_), 1);
    EXPECT_EQ(reset(), 0);
    EXPECT_EQ(states(), before);
}

// A second collection (a second view) adds to the lists of the first and keeps the value the
// first one found, so that one reset undoes both.
TEST_F(ShipCollection, ASecondCollectionAddsToTheRecordsOfTheFirst) {
    const auto before = states();
    const int in = entries();
    int out1 = 0, out2 = 0, ier = 0;
    EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out1, &ier), 0);
    own(out1);
    int first[10];
    ASSERT_TRUE(area_words(first));
    EXPECT_EQ(read_list<plntextr::LineModeEntry>(first[9]).size(), 1u);
    EXPECT_EQ(host::objects::line_mode(1, gw_), 2);
    host::extract::set_representation_answer(1, gw_, "R6PHSGRR", 1, 2);
    EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out2, &ier), 0);
    own(out2);
    EXPECT_EQ(host::objects::line_mode(1, gw_), 1);
    int second[10];
    ASSERT_TRUE(area_words(second));
    EXPECT_EQ(second[5], first[5]);
    EXPECT_EQ(second[9], first[9]);
    EXPECT_EQ(read_list<plntextr::LineModeEntry>(second[9]).size(), 1u);
    EXPECT_EQ(reset(), 0);
    EXPECT_EQ(states(), before);
}

TEST_F(ShipCollection, AFailureAtEachHostCallIsReportedAndTheResetStillRestoresTheModel) {
    const int first = entries();
    host::journal::record(true);
    int out = 0, ier = 0;
    ASSERT_EQ(rtaubce(&kModel, &kModel, &first, &out, &ier), 0);
    std::map<std::string, int> counts;
    for (const auto& call : host::journal::calls()) ++counts[call.routine];
    own(out);
    ASSERT_EQ(reset(), 0);
    // A failure the collection survives (a class whose extraction flag cannot be read counts as
    // not extracted, the error context's close never changes the result) still leaves a model
    // the reset restores; these routines' failures always end the collection.
    const std::vector<std::string> ending{"GJ0ERX", "GJ0RSE", "GTBGSG", "GJ0GRG", "GJ0GAG",
                                          "GJ2GRV", "GJ2GMV", "GUSPUS", "RTSTKFI", "GUSREA"};
    int failures = 0;
    for (const auto& [routine, count] : counts) {
        // The area's rewrite failing loses the records the call made: the reset cannot undo what
        // it does not know. A roll-back has no failure to give.
        if (routine == "GIAMOD" || routine == "GJ0RJO") continue;
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(routine + " #" + std::to_string(nth));
            TearDown();
            SetUp();
            const auto before = states();
            const int in = entries();
            host::journal::fail(routine, 77, nth);
            out = 0;
            ier = 0;
            const int result = rtaubce(&kModel, &kModel, &in, &out, &ier);
            if (std::find(ending.begin(), ending.end(), routine) != ending.end()) {
                EXPECT_EQ(result, 1);
            }
            if (result != 0) {
                ++failures;
                EXPECT_EQ(ier, 77);
                EXPECT_EQ(out, 0);
                ASSERT_FALSE(host::extract::reports().empty());
                EXPECT_EQ(host::extract::reports().back().routine, "rtaubce");
                EXPECT_EQ(host::extract::reports().back().code, 77);
            }
            own(out);
            guerjo();
            EXPECT_EQ(reset(), 0);
            EXPECT_EQ(states(), before);
            for (int& h : lists_) release(&h);
            lists_.clear();
            EXPECT_EQ(host::live_lists(), lists_before_);
        }
    }
    EXPECT_GT(failures, 0);
}

}  // namespace

namespace {

TEST_F(ShipCollection, AnEntryListOfAnotherRecordSizeIsRefusedAndNothingChanges) {
    const auto before = states();
    const int in = list_of(words({101, 102}));
    int out = 0, ier = 0;
    EXPECT_EQ(rtaubce(&kModel, &kModel, &in, &out, &ier), 1);
    EXPECT_EQ(ier, 593);
    EXPECT_EQ(out, 0);
    ASSERT_FALSE(host::extract::reports().empty());
    EXPECT_EQ(host::extract::reports().back().routine, "rtaubce");
    EXPECT_EQ(reset(), 0);
    EXPECT_EQ(states(), before);
}

}  // namespace
