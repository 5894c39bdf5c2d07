// The directions of a view positioned by two selected lines: the first line's data recorded from
// the line its selection built (then erased), the viewing direction of the second selection's
// window by the layout, the two lines refused when the vector test joins them, and host failures.
#include <vector>

#include "host/dialogue/screen_windows.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step0 = int (*)();
namespace hd = host::dialogue;

// Lines whose data give their direction from the third real on: the first two along x, the
// third along y.
const char* const kModelTextViewDirections =
    "line 5 5 0 15 5 0\n"
    "line 7 7 0 27 7 0\n"
    "line 9 9 0 9 19 0\n";

// Sets a screen layout of four windows by hand and puts picks straight into the fields, so that
// the steps run without a screen. The layout is shared by the whole process, which is why it is
// saved first and restored at the end.
class ViewDirections : public viewtest::ViewTest {
public:
    void SetUp() override {
        start(kModelTextViewDirections, {"PRM_LN1", "PRM_LN2"});
        // One direction or point is one row of three reals, which reals() gives back as three
        // numbers.
        for (const char* k : {"PRM_SEL", "PRM_SCR"}) hd::fields().declare(k, 5, {hd::kReal, hd::kReal, hd::kReal});
        messages_.clear();
        saved_layout_ = hd::screen_layout();
        hd::ScreenLayout& s = hd::screen_layout();
        s.kind = 1;
        s.count = 4;
        s.window_kinds = {1, 2, 1, 3};
        // Four different directions, so that a result tells which entry of the layout was used.
        s.directions = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}};
        cs_ = viewtest::step_address<Step0>("A1TGCS");
        cr_ = viewtest::step_address<Step0>("A1TGCR");
        ASSERT_NE(cs_, nullptr);
        ASSERT_NE(cr_, nullptr);
    }
    void TearDown() override {
        hd::screen_layout() = saved_layout_;
        ViewTest::TearDown();
    }
    // Fills the fields as a selection would: second and window must both be non-zero for a line to
    // count as built in a window. The point is in the window's two coordinates.
    static void pick(const char* key, int element, int second, int window, double x = 0, double y = 0) {
        hd::Field* f = hd::fields().by_key(key);
        f->element = element;
        f->second = second;
        f->window = window;
        f->point[0] = x;
        f->point[1] = y;
    }
    static std::vector<double> reals(const char* key) {
        std::vector<double> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.real);
        return out;
    }
    // Counts from 1 by stepping through the model's lines from element 0; line(3) is the one along
    // y, and line(0) would give 0.
    static int line(int i) {
        int e = 0;
        for (int k = 0; k < i; ++k) e = host::model::next_element(*host::model::slot(kModel), e, host::model::kind::kLine);
        return e;
    }
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }

    hd::ScreenLayout saved_layout_;
    Step0 cs_ = nullptr, cr_ = nullptr;
};

TEST_F(ViewDirections, TheFirstLineBuiltIsRecordedAndErased) {
    const int before = elements_but_parameters();
    pick("PRM_LN1", line(1), 1, 1, 12.5, -3.0);
    EXPECT_EQ(cs_(), 0);
    // The first two reals are the point of the pick, and the third is filled with 0.
    EXPECT_EQ(reals("PRM_SEL"), (std::vector<double>{12.5, -3.0, 0.0}));
    EXPECT_EQ(elements_but_parameters(), before);
    EXPECT_TRUE(messages_.empty()) << ::testing::PrintToString(messages_);
}

TEST_F(ViewDirections, AFirstLineNotBuiltInAWindowLeavesTheSelectionDataUnchanged) {
    struct Case {
        int second, window;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.second << " " << c.window);
        // Emptied in each round, so that an empty field afterwards means the step wrote nothing.
        hd::fields().by_key("PRM_SEL")->values.clear();
        const int before = elements_but_parameters();
        pick("PRM_LN1", line(1), c.second, c.window, 12.5, -3.0);
        EXPECT_EQ(cs_(), 0);
        EXPECT_TRUE(reals("PRM_SEL").empty());
        EXPECT_EQ(elements_but_parameters(), before);
    }
}

// The window number is not simply the place in the table of directions. With layouts 1 and 2
// window 3 takes the second entry, (1, 0, 0); with layout 3 it takes the third, (0, 1, 0). With
// layouts 4 and 5 window 4 takes that third entry. The fourth, (1, 1, 1), is never expected.
TEST_F(ViewDirections, TheSecondLinesWindowGivesTheDirectionByTheLayout) {
    struct Case {
        int layout, window;
        std::vector<double> direction;  // empty: PRM_SCR unchanged
    };
    const Case cases[] = {
        {1, 1, {0, 0, 1}}, {1, 3, {1, 0, 0}}, {2, 3, {1, 0, 0}}, {3, 3, {0, 1, 0}},
        {4, 4, {0, 1, 0}}, {5, 4, {0, 1, 0}}, {5, 2, {1, 0, 0}},
        {3, 4, {}},  // a window of kind 3 gives none
        {1, 0, {}},  // not made in a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.window);
        hd::screen_layout().kind = c.layout;
        hd::fields().by_key("PRM_SCR")->values.clear();
        messages_.clear();
        pick("PRM_LN1", line(1), 1, 1);
        pick("PRM_LN2", line(3), 1, c.window);
        EXPECT_EQ(cr_(), 0);
        EXPECT_EQ(reals("PRM_SCR"), c.direction);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(ViewDirections, LinesTheVectorTestJoinsAreRefusedAfterTheDirection) {
    pick("PRM_LN1", line(1), 1, 1);
    pick("PRM_LN2", line(2), 1, 2);
    EXPECT_EQ(cr_(), 0);
    EXPECT_TRUE(shown("Error 21024 "));
    EXPECT_EQ(reals("PRM_SCR"), (std::vector<double>{1, 0, 0}));
}

TEST_F(ViewDirections, AHostFailureIsReportedAndLeavesNoBuiltLine) {
    int before = 0;
    const auto setup = [&] {
        hd::fields().by_key("PRM_SEL")->values.clear();
        pick("PRM_LN1", line(1), 1, 1, 1.0, 2.0);
        pick("PRM_LN2", line(3), 1, 2);
        messages_.clear();
        // Counted last, after the picks are in place; both sweeps share this variable through the
        // lambdas.
        before = elements_but_parameters();
    };
    const auto check = [&](int r, int, const char*) {
        // Both steps answer 0 even on a failure, so the message is what shows it. The element
        // count must hold for each routine in the lists, including GIERAS, which the first step
        // uses.
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(shown("Error 9708 "));
        EXPECT_EQ(elements_but_parameters(), before);
    };
    viewtest::sweep({"GMIQID", "GMISEL", "GMISEE", "GMISWN", "GMISEG", "GICAXM", "GIRMAT", "GIERAS", "GMOKEY"}, setup,
                    [this](int*) { return cs_(); }, check);
    viewtest::sweep({"GMIQID", "GMISEL", "GMISEE", "GMISWN", "GICAXM", "GIRMAT", "GIRSCR", "GMOKEY"}, setup,
                    [this](int*) { return cr_(); }, check);
}

}  // namespace
