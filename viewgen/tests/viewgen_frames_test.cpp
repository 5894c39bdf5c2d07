// The frame of the current view shown as grips and temporary lines, the frame function's picks
// handed over at entry, and the removal of an indication's arrow.
#include <algorithm>
#include <array>
#include <set>

#include "host/drafting/services.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class FrameDisplay : public viewtest::ViewTest {
protected:
    // A model whose infinity length is 1000, one view of the given scale and frame made current.
    void with_view(const std::string& scale, const std::string& frame) {
        start("tolerances 0.01 0.001 1000 0.01 0.01\ndraft D1\nbplane 0 0 0 1 0 0 0 1 0\nview " + scale +
                  " 0 10 20 " + frame + "\n",
              {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("FRAME"));
        const int view = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view, &ier), 0);
    }
    static int show() {
        auto step = viewtest::step_address<int (*)()>("A1TG32");
        EXPECT_NE(step, nullptr);
        return step ? step() : -1;
    }
    static std::array<double, 4> reals_of(int elem) {
        unsigned char w[32] = {};
        int ier = 0, held = 0;
        EXPECT_EQ(girsiz(&kModel, &elem, &held, &ier), 0);
        const int n = std::min(held, 4);
        EXPECT_EQ(girmat(&kModel, &elem, &n, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16), host::load_be_f64(w + 24)};
    }
    static bool temporary(int elem) {
        int type = 0, form = 0, third = 0, ier = 0;
        EXPECT_EQ(girtp3(&kModel, &elem, &type, &form, &third, &ier), 0);
        return third == 1;
    }
    // The elements of the model that are not in before.
    static std::vector<int> added_since(const std::set<int>& before) {
        std::vector<int> out;
        for (int e : all_elements())
            if (!before.count(e)) out.push_back(e);
        return out;
    }
    static std::set<int> all_elements() {
        const auto& m = *host::model::slot(1);
        std::set<int> out;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) out.insert(e);
        return out;
    }
};

// A view at scale 2 with origin (10, 20): a draft point (x, y) is at ((x - 10) / 2, (y - 20) / 2)
// in the view.
TEST_F(FrameDisplay, AFiniteFrameIsShownAsGripsAndTemporarySidesInViewCoordinates) {
    with_view("2", "-30 50 60 -20");
    const std::set<int> before = all_elements();
    EXPECT_EQ(show(), 0);
    EXPECT_TRUE(messages_.empty());
    // Four temporary sides, and the four corner grips and the centre grip, which are not.
    std::vector<std::array<double, 2>> grips;
    int sides = 0;
    for (int e : added_since(before)) {
        if (temporary(e)) {
            ++sides;
            continue;
        }
        const auto r = reals_of(e);
        grips.push_back({r[0], r[1]});
    }
    EXPECT_EQ(sides, 4);
    std::sort(grips.begin(), grips.end());
    const std::vector<std::array<double, 2>> expected = {{-20, -20}, {-20, 20}, {0, 0}, {20, -20}, {20, 20}};
    ASSERT_EQ(grips.size(), expected.size());
    for (std::size_t i = 0; i < grips.size(); ++i) {
        EXPECT_NEAR(grips[i][0], expected[i][0], 1e-12) << i;
        EXPECT_NEAR(grips[i][1], expected[i][1], 1e-12) << i;
    }
}

TEST_F(FrameDisplay, NoOutlineForAFrameThatIsInfiniteOrReachesBeyondTheModel) {
    const struct {
        const char* scale;
        const char* frame;
    } cases[] = {
        {"1", "-1000 1000 1000 -1000"},  // the infinite frame
        {"0.01", "-30 50 60 -20"},        // its corners lie beyond the infinity length in the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        with_view(c.scale, c.frame);
        const int before = elements_but_parameters();
        EXPECT_EQ(show(), 0);
        EXPECT_EQ(elements_but_parameters(), before);
        EXPECT_TRUE(messages_.empty());
    }
}

// A host call failing at any point is reported, and nothing of the outline stays behind.
TEST_F(FrameDisplay, AHostFailureIsReportedAndLeavesNoPartOfTheOutline) {
    int before = 0;
    viewtest::sweep(
        {"GIRCUR", "GIRVIE", "GIRTOL", "GCDTPT", "GICTEM", "GCDLN"},
        [&] {
            with_view("2", "-30 50 60 -20");
            before = elements_but_parameters();
            messages_.clear();
        },
        [](int* ier) {
            *ier = 0;
            return show();
        },
        [&](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(elements_but_parameters(), before);
            EXPECT_FALSE(messages_.empty());
        });
}

// A failure before the outline is cleared takes nothing away: the words still hold the outline
// shown earlier.
TEST_F(FrameDisplay, AFailedReadLeavesTheOutlineShownEarlier) {
    with_view("2", "-30 50 60 -20");
    EXPECT_EQ(show(), 0);
    const std::set<int> shown = all_elements();
    host::journal::reset();
    host::journal::record(true);
    host::journal::fail("GIRVIE", 9708, 1);
    EXPECT_EQ(show(), 0);
    EXPECT_EQ(host::journal::count("GIRVIE"), 1);
    host::journal::reset();
    EXPECT_EQ(all_elements(), shown);
    EXPECT_FALSE(messages_.empty());
}

// Clearing a partly shown outline deletes only what it made: a temporary mode that was on stays
// on.
TEST_F(FrameDisplay, AFailedOutlineLeavesTheTemporaryModeAsItWas) {
    with_view("2", "-30 50 60 -20");
    int ier = 0;
    const int on = 1;
    ASSERT_EQ(gictmm(&on, &ier), 0);
    host::journal::reset();
    host::journal::record(true);
    host::journal::fail("GCDTPT", 9708, 2);
    EXPECT_EQ(show(), 0);
    EXPECT_EQ(host::journal::count("GCDTPT"), 2);
    host::journal::reset();
    EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 1);
}

// Once a frame was changed its view is defined again with its own values and the frame shown
// again; a view that cannot be read is left as it is, and nothing is reported.
TEST_F(FrameDisplay, AChangedFrameIsShownAgainWithItsViewDefinedAsItWas) {
    for (const bool read_fails : {false, true}) {
        SCOPED_TRACE(read_fails);
        with_view("2", "-30 50 60 -20");
        host::journal::reset();
        host::journal::record(true);
        if (read_fails) host::journal::fail("GIRVIE", 9708, 1);
        auto step = viewtest::step_address<int (*)()>("A1TNF0");
        ASSERT_NE(step, nullptr);
        const std::set<int> elements = all_elements();
        EXPECT_EQ(step(), 0);
        EXPECT_EQ(host::journal::count("GICDVI"), read_fails ? 0 : 1);
        host::journal::reset();
        EXPECT_EQ(added_since(elements).size(), 9u);
        EXPECT_TRUE(messages_.empty());
        int ier = 0;
        const int view = views().at(0);
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier),
                  0);
        EXPECT_EQ(scale, 2);
        EXPECT_EQ(origin[0], 10);
        EXPECT_EQ(origin[1], 20);
        EXPECT_EQ(frame[0], -30);
        EXPECT_EQ(frame[1], 50);
        EXPECT_EQ(frame[2], 60);
        EXPECT_EQ(frame[3], -20);
    }
}

// The outline shown before the frame changed goes: only one set of grips stays in the drawing.
TEST_F(FrameDisplay, AChangedFrameReplacesTheOutlineShownBefore) {
    with_view("2", "-30 50 60 -20");
    const std::set<int> elements = all_elements();
    EXPECT_EQ(show(), 0);
    auto step = viewtest::step_address<int (*)()>("A1TNF0");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(added_since(elements).size(), 9u);
    EXPECT_TRUE(messages_.empty());
}

// At the frame function's entry a point or a line picked in another function goes to the
// selection the frame modification reads; a pick not made moves nothing.
TEST_F(FrameDisplay, EntryHandsOverThePicksMadeBeforeIt) {
    const struct {
        const char* step;
        const char* from;
        const char* to;
    } cases[] = {{"A1TG30", "C0M_PTD1", "PTD_POS1"}, {"A1TG31", "C0M_LND1", "CADRE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        with_view("1", "-30 50 60 -20");
        auto step = viewtest::step_address<int (*)()>(c.step);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step(), 0);
        EXPECT_FALSE(has(c.to));
        EXPECT_EQ(hd::fields().by_key(c.to)->element, 0);
        hd::fields().by_key(c.from)->element = 41;
        hd::fields().by_key(c.from)->values.assign(1, hd::Value{hd::kInteger, 41, 0, ""});
        EXPECT_EQ(step(), 0);
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(hd::fields().by_key(c.to)->element, 41);
    }
}

}  // namespace
