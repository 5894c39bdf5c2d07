// The detail branch's tests, which offer the profile, a face and the profile's end by what was
// picked so far, and its callback, which takes the picked profile back.
#include "host/lists/handle_lists.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using DetailStep = int (*)();
namespace hd = host::dialogue;

class DetailBranch : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        put("VAR_VIEW", views().at(0));
    }
    static DetailStep step(const char* name) {
        DetailStep f = viewtest::step_address<DetailStep>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f : [] { return -1; };
    }
    // Rows of picked elements, as the monitor keeps a list of picks.
    static void rows(const char* key, const std::vector<int>& elements) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (int e : elements) f->values.push_back({hd::kInteger, e, 0, ""});
        f->pointer = int(elements.size());
    }
    static int drafting_point(double x) {
        int e = 0, ier = 0;
        const double p[2] = {x, 0};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static bool exists(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
    // A profile display holding one element, as the profile's steps leave it on "PROF_PIL".
    int displayed() {
        const int size = 4, shown = drafting_point(50);
        int stack = 0, at = 0, ier = 0;
        // The display a case showed before goes first.
        viewtest::release_dialogue_stacks({"PROF_PIL"});
        EXPECT_EQ(gusini(&size, &stack, &ier), 0);
        EXPECT_EQ(host::push_handle(stack, shown, &ier, &at), 0);
        put("PROF_PIL", stack);
        return shown;
    }
};

TEST_F(DetailBranch, TestsAnswerByWhatWasPicked) {
    const struct {
        int profile, faces;
        int k2, k1, vd;  // 0: the prompt is offered
    } cases[] = {
        {0, 0, 0, 0, 1},
        {1, 0, 0, 1, 1},
        {2, 0, 0, 0, 0},
        {3, 0, 0, 0, 0},
        {0, 1, 1, 0, 1},
        {2, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << " points, " << c.faces << " faces");
        std::vector<int> profile(std::size_t(c.profile), 7), faces(std::size_t(c.faces), 9);
        rows("PROF_LST", profile);
        rows("FSUR_DR0", faces);
        EXPECT_EQ(step("A1TZK2")(), c.k2);
        EXPECT_EQ(step("A1TZK1")(), c.k1);
        EXPECT_EQ(step("A1TZVD")(), c.vd);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DetailBranch, AHostFailureSkipsThePromptAfterReportingIt) {
    rows("PROF_LST", {7, 7});
    const struct {
        const char* test;
        const char* routine;
    } cases[] = {{"A1TZK2", "GMIQVA"}, {"A1TZK1", "GMIQID"}, {"A1TZVD", "GMIKEY"}, {"A1TZVD", "GMIPTR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.test << " " << c.routine);
        messages_.clear();
        host::journal::fail(c.routine, 9708);
        EXPECT_EQ(step(c.test)(), 1);
        host::journal::reset();
        guerjo();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("9708"), std::string::npos);
    }
}

TEST_F(DetailBranch, TheCallbackDeletesTheProfilesPointsAndForgetsASingleFace) {
    const struct {
        int faces;
        std::size_t faces_after;
    } cases[] = {{1, 0}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.faces << " faces");
        const std::vector<int> profile = {drafting_point(1), drafting_point(2), drafting_point(3)};
        rows("PROF_LST", profile);
        rows("FSUR_DR0", std::vector<int>(std::size_t(c.faces), 9));
        hd::Field* list = hd::fields().by_key("PROF_LST");
        hd::Field* face = hd::fields().by_key("FSUR_DR0");
        const int marked = list->modified, face_marked = face->modified;
        EXPECT_EQ(step("A1TBLK")(), 0);
        for (int p : profile) EXPECT_FALSE(exists(p)) << p;
        EXPECT_TRUE(list->values.empty());
        EXPECT_EQ(list->modified, marked + 1);
        EXPECT_EQ(face->values.size(), c.faces_after);
        EXPECT_EQ(face->modified, face_marked + (c.faces == 1 ? 1 : 0));
    }
    EXPECT_TRUE(messages_.empty());
}

// A profile display that cannot be removed keeps the profile's points and rows; the list is
// still marked and a single face forgotten.
TEST_F(DetailBranch, TheCallbackKeepsTheProfileWhenItsDisplayCannotBeRemoved) {
    const std::vector<int> profile = {drafting_point(1), drafting_point(2)};
    rows("PROF_LST", profile);
    rows("FSUR_DR0", {9});
    hd::Field* list = hd::fields().by_key("PROF_LST");
    const int marked = list->modified;
    host::journal::fail("GUSINI", 9708);  // the profile stack the display is kept on
    EXPECT_EQ(step("A1TBLK")(), 0);
    host::journal::reset();
    guerjo();
    for (int p : profile) EXPECT_TRUE(exists(p)) << p;
    EXPECT_EQ(list->values.size(), 2u);
    EXPECT_EQ(list->modified, marked + 1);
    EXPECT_TRUE(hd::fields().by_key("FSUR_DR0")->values.empty());
    ASSERT_EQ(messages_.size(), 1u);  // by the display's removal, once
    EXPECT_NE(messages_[0].find("9708"), std::string::npos);
}

// A point that is gone already is passed over; a row that cannot be read ends the callback,
// which reports why.
TEST_F(DetailBranch, TheCallbackGoesOnPastAMissingPointAndReportsARowItCannotRead) {
    const int kept = drafting_point(1), gone = drafting_point(2), last = drafting_point(3);
    int ier = 0;
    ASSERT_EQ(gidelt(&kModel, &gone, &ier), 0);
    rows("PROF_LST", {kept, gone, last});
    EXPECT_EQ(step("A1TBLK")(), 0);
    EXPECT_FALSE(exists(kept));
    EXPECT_FALSE(exists(last));
    EXPECT_TRUE(hd::fields().by_key("PROF_LST")->values.empty());
    EXPECT_TRUE(messages_.empty());

    const int a = drafting_point(4), b = drafting_point(5);
    rows("PROF_LST", {a, b});
    host::journal::fail("GMISEL", 9708, 2);
    EXPECT_EQ(step("A1TBLK")(), 0);
    host::journal::reset();
    guerjo();
    EXPECT_FALSE(exists(b));  // the last row went before the next could not be read
    EXPECT_TRUE(exists(a));
    EXPECT_EQ(hd::fields().by_key("PROF_LST")->values.size(), 1u);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_[0].find("9708"), std::string::npos);
}

// A profile of one point is taken back when the dialogue is left: the point a pick made goes
// with it, and the display is drawn again from what is left. A longer profile stays.
TEST_F(DetailBranch, AOnePointProfileIsTakenBackWithItsDisplay) {
    const struct {
        int points;
        bool temporary;
    } cases[] = {{1, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.temporary ? " temporary" : " kept") << " points");
        std::vector<int> profile;
        for (int i = 0; i < c.points; ++i) {
            int ier = 0;
            if (c.temporary) {
                ASSERT_EQ(gictem(&kModel, &ier), 0);
            }
            profile.push_back(drafting_point(1 + i));
        }
        rows("PROF_LST", profile);
        const int shown = displayed();
        hd::Field* list = hd::fields().by_key("PROF_LST");
        const int marked = list->modified;
        EXPECT_EQ(step("A1TNL0")(), 0);
        const bool taken = c.points == 1;
        EXPECT_EQ(list->values.size(), taken ? 0u : profile.size());
        EXPECT_EQ(list->modified, marked + (taken ? 1 : 0));
        EXPECT_EQ(exists(profile[0]), !(taken && c.temporary));
        EXPECT_EQ(exists(shown), !taken);
    }
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
