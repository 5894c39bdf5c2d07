// Relimiting faces: the faces picked with those the propagation joins to them gathered into a
// relimit mark, the turn of TRIM ALL into TRIM EL1, and the back steps, step by step.
#include <string>

#include "host/lists/storage.h"
#include "relimit_fixture.h"

namespace {

using namespace skinf::area;

class SkinfRelimitFaces : public SkinfRelimitTest {
  protected:
    std::vector<int> listed() { return items(stack(stacks::kMnpFaces)); }
    bool lit(int e) { return host::model::highlighted(model(), e); }
    void first_face(int face, std::vector<std::int32_t> joined) {
        declare_joined(s_, face, std::move(joined));
        pick("FRST_MNP", face);
        ASSERT_TRUE(step("SKTSM1"));
    }
};

TEST_F(SkinfRelimitFaces, TheFirstFacesMakeTheMarkAndTrimAllGoesOverToTrimEl1UntilBackedOut) {
    using namespace selection;
    open(kRelimitTrimAll);
    pick_first("SKIN1", true);
    const int vector = sel(kVec1);
    ASSERT_TRUE(live(vector));
    ASSERT_TRUE(extrapolation_available());
    host::journal::record(true);
    first_face(s_.b1, {s_.b1, s_.b2});
    ASSERT_TRUE(step("SKTSMA"));
    std::vector<std::string> road;
    for (const auto& c : host::journal::calls())
        if (c.routine == "YTCBDF4" || c.routine == "GSCPC3" || c.routine == "YTCBDF3") road.push_back(c.routine);
    EXPECT_EQ(road, (std::vector<std::string>{"YTCBDF4", "GSCPC3", "YTCBDF3"}));
    const int mark = sel(kElem2);
    EXPECT_EQ(sel(kNsel), 2);
    EXPECT_EQ(sel(kType2), 130);
    EXPECT_EQ(sel(kCurve2), 0);
    EXPECT_EQ(mark_faces(mark), (std::vector<int>{s_.b1, s_.b2}));
    EXPECT_EQ(listed(), (std::vector<int>{s_.b1, s_.b2}));
    EXPECT_TRUE(lit(s_.b1));
    EXPECT_TRUE(lit(s_.b2));
    EXPECT_FALSE(extrapolation_available());
    EXPECT_EQ(command(), 12);
    EXPECT_EQ(sel(kVec1), 0);
    EXPECT_FALSE(live(vector));

    // Backed out: the set is gone and the command is TRIM ALL again with the first side vector.
    ASSERT_TRUE(step("SKNSMA"));
    EXPECT_FALSE(live(mark));
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_EQ(sel(kElem2), 0);
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(lit(s_.b1));
    EXPECT_FALSE(lit(s_.b2));
    EXPECT_TRUE(extrapolation_available());
    EXPECT_EQ(command(), 11);
    EXPECT_EQ(sel(kSide1), 1);
    EXPECT_TRUE(live(sel(kVec1)));
    EXPECT_EQ(temp().back(), sel(kVec1));
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SkinfRelimitFaces, NextFacesJoinTheMarkOnceAndTheirBackStepTakesTheLastFaceOff) {
    using namespace selection;
    open(kRelimitTrimEl1);
    pick_first("SKI", false);
    first_face(s_.b1, {s_.b1});
    const int mark = sel(kElem2);
    declare_joined(s_, s_.b2, {s_.b2, s_.a2});
    pick("NEXT_MNP", s_.b2);
    ASSERT_TRUE(step("SKTSM2"));
    EXPECT_EQ(sel(kElem2), mark);
    EXPECT_EQ(mark_faces(mark), (std::vector<int>{s_.b1, s_.b2, s_.a2}));
    EXPECT_EQ(listed(), (std::vector<int>{s_.b1, s_.b2, s_.a2}));
    // A face of the set again: refused, nothing changes.
    host::journal::record(true);
    pick("NEXT_MNP", s_.b2);
    ASSERT_TRUE(step("SKTSM2"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("20014"), std::string::npos) << lines_.front();
    EXPECT_EQ(host::journal::count("GSCPC3"), 0);
    EXPECT_EQ(mark_faces(mark), (std::vector<int>{s_.b1, s_.b2, s_.a2}));
    // One face goes however many the step added; the mark is made again of those that stay.
    ASSERT_TRUE(step("SKNSM2"));
    const int rebuilt = sel(kElem2);
    EXPECT_FALSE(live(mark));
    EXPECT_EQ(mark_faces(rebuilt), (std::vector<int>{s_.b1, s_.b2}));
    EXPECT_EQ(listed(), (std::vector<int>{s_.b1, s_.b2}));
    EXPECT_FALSE(lit(s_.a2));
    EXPECT_TRUE(lit(s_.b2));
    ASSERT_TRUE(step("SKNSM1"));
    EXPECT_FALSE(live(rebuilt));
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
}

TEST_F(SkinfRelimitFaces, AFaceWithoutJoinedFacesShowsTheMessageAndRecordsNothing) {
    using namespace selection;
    open(kBreak);
    pick_first("SKIN1", false);
    first_face(s_.b1, {s_.b1});
    const int old_mark = sel(kElem2);
    // FRST_MNP again: the marks and the list go before the new set is looked for.
    ASSERT_TRUE(step("SKNSM1"));
    pick("SKIN1", s_.skin_a);
    first_face(s_.b2, {});
    EXPECT_FALSE(live(old_mark));
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_EQ(sel(kElem2), 0);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("4915"), std::string::npos) << lines_.front();
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfRelimitFaces, AFailingCallEndsTheFirstFaceWithItsErrorAndTheExitTakesTheMarkAway) {
    using namespace selection;
    struct Case {
        const char* routine;
        int nth;
    };
    for (const Case c : {Case{"GSDMHN", 1}, Case{"GSCPC3", 1}, Case{"GSMMHN", 2}, Case{"GIIHLT", 2}}) {
        SCOPED_TRACE(c.routine);
        open(kRelimitTrimEl1);
        pick_first("SKI", false);
        declare_joined(s_, s_.b1, {s_.b1, s_.b2});
        host::journal::fail(c.routine, 77, c.nth);
        host::journal::record(true);
        pick("FRST_MNP", s_.b1);
        ASSERT_TRUE(step("SKTSM1"));
        // The step ended there: nothing was recorded and the options were not touched.
        EXPECT_EQ(host::journal::count("HMKQEE"), 0);
        EXPECT_EQ(sel(kNsel), 1);
        EXPECT_EQ(sel(kElem2), 0);
        guerjo();
        host::journal::reset();
        // Whatever the step made of a mark goes with the command.
        leave();
        EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
    }
}

// Giving the skin's state back answers nothing the step relies on: when it fails, the step goes on
// and the saved state is freed all the same.
TEST_F(SkinfRelimitFaces, TheSkinsSavedStateIsFreedWhenGivingItBackFails) {
    using namespace selection;
    open(kRelimitTrimEl1);
    pick_first("SKI", false);
    const std::size_t lists = host::live_lists();
    host::journal::fail("YTCBDF3", 77);
    first_face(s_.b1, {s_.b1});
    EXPECT_EQ(host::live_lists(), lists);
    EXPECT_EQ(mark_faces(sel(kElem2)), std::vector<int>{s_.b1});
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

}  // namespace
