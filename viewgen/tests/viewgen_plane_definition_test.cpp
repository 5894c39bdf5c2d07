// The plane-definition steps: the picked plane shown with its origin, normal and axis arrows and
// kept in the two named areas; the plane refused when a view lies on it; the perpendicularity
// check of the section functions; the panel show and hide steps.
#include <cmath>
#include <cstring>

#include "host/dialogue/program.h"
#include "host/drafting/view_operations.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "viewgen/dialogue/plane_areas.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step = int (*)();
namespace hd = host::dialogue;

// Each test sets its input through pick or put, calls the steps by address without arguments, and
// reads the outcome from the two areas, the model's elements or messages_. Nothing is returned but
// a status, so a new test has to look in those places.
class PlaneDefinition : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"PLANE1", "PRM_PLN", "PLN_NEW1", "PERPENDI"});
        // The special planes are cleared here as well as in TearDown, so a plane taken by one test
        // cannot make another test's plane count as lying on a view.
        host::drafting::reset_special_planes();
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0);
        // The names are filled with blanks to eight characters, and the lookups further down pass
        // the same padded form.
        for (const char* p : {"PANEL20 ", "PANEL5  ", "PANEL7  ", "PANEL9  "}) hd::panels().create("", "PANEL", p);
    }
    void TearDown() override {
        host::drafting::reset_special_planes();
        // The areas are deleted with the error code ignored, since many tests never write them.
        // AFailureStopsTheDefinitionAndIsReported relies on starting without an area.
        for (const char* a : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 n(a);
            int ier = 0;
            giadel(n.data(), &ier, n.size());
        }
        ViewTest::TearDown();
    }
    Step step(const char* name) {
        Step f = viewtest::step_address<Step>(name);
        if (f) return f;
        ADD_FAILURE() << name << " has no address";
        // A captureless lambda converts to Step, so a missing step gives -1 and a failed
        // comparison in the caller instead of a call through a null pointer.
        return [] { return -1; };
    }
    // The words go in row by row, one coordinate of origin, first and second axis at a time.
    // Origin (1, 2, 3) with axes (1, 0, 0) and (0, 0, 1) becomes 1 1 0, 2 0 0, 3 0 1.
    static int plane(std::array<double, 3> o, std::array<double, 3> a, std::array<double, 3> b) {
        std::vector<host::model::Word> w;
        for (std::size_t row = 0; row < 3; ++row)
            for (double x : {o[row], a[row], b[row]}) w.push_back(host::model::real_word(x));
        int e = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kPlane, 1, w, &e), 0);
        return e;
    }
    // Sets the field's element directly, without running a dialogue. The key has to be among those
    // handed to start in SetUp, because the looked-up field is dereferenced unchecked.
    static void pick(const char* key, int elem) { hd::fields().by_key(key)->element = elem; }
    static viewgen::PlaneWords words() {
        viewgen::PlaneWords w{};
        const host::Name8 n("**VLKPL1");
        // The length is in bytes and has to cover the whole of PlaneWords; a failed read is
        // recorded and leaves the zeroed value to be returned.
        const int len = 28, at = 0;
        int ier = 0;
        EXPECT_EQ(giarea(n.data(), &len, &at, &w, &ier, n.size()), 0);
        return w;
    }
    static viewgen::PlaneVector vector() {
        viewgen::PlaneVector v{};
        const host::Name8 n("**VLKPL2");
        // 32 bytes hold four 8-byte reals: the three components of the normal and the turn.
        const int len = 32, at = 0;
        int ier = 0;
        EXPECT_EQ(giarea(n.data(), &len, &at, &v, &ier, n.size()), 0);
        return v;
    }
    // The end minus the start of a space line element.
    static std::array<double, 3> arrow(int line) {
        int ier = 0;
        const int words = 8;
        unsigned char b[64];
        EXPECT_EQ(girmat(&kModel, &line, &words, b, &ier), 0);
        // A space line: its two end parameters, its unit direction, then its origin.
        std::array<double, 3> d;
        // Only the difference of the two parameters counts. With parameters 0 and 20 and direction
        // (0, -1, 0) the result is (0, -20, 0), so one comparison checks both length and sense.
        const double length = host::load_be_f64(b + 8) - host::load_be_f64(b);
        for (int i = 0; i < 3; ++i) d[std::size_t(i)] = length * host::load_be_f64(b + 16 + 8 * i);
        return d;
    }
    // A substring search over all messages gathered so far; a test that loops has to clear
    // messages_ between rounds or an earlier report would satisfy it.
    bool reported(const char* number) const {
        for (const auto& m : messages_)
            if (m.find(number) != std::string::npos) return true;
        return false;
    }
};

void expect_vec(const std::array<double, 3>& got, const std::array<double, 3>& want) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

// For this plane V x U = (1, 0, 0) x (0, 0, 1) = (0, -1, 0), which at arrow length 20 gives the
// expected (0, -20, 0). Swapping the factors would turn the sign. The axis arrows are U and V at
// the same length: (0, 0, 20) and (20, 0, 0).
TEST_F(PlaneDefinition, ModesShowTheNormalAndTheAxesTheyUse) {
    const struct {
        const char* step;
        const char* selection;
        bool axes;
        std::array<double, 3> normal;
    } cases[] = {
        // The host's plane normal for the section functions; the viewing direction otherwise.
        {"A1TPLN", "PLANE1", false, {0, -20, 0}},
        {"A1TPL1", "PRM_PLN", true, {0, -20, 0}},
        {"A1TPL2", "PLN_NEW1", true, {0, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A front plane: U = (0, 0, 1), V = (1, 0, 0) without the declaration; W = V x U.
        const int p = plane({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
        pick(c.selection, p);
        // The second definition in a branch rewrites the areas and sets the toggle back.
        const host::Name8 n("**VLKPL1");
        const viewgen::PlaneWords stale{1, 0, 0, 0, 0, 0, 0};
        const int len = 28, at = 0;
        int ier = 0;
        // The result is not checked: in the first round no step has written the area yet, while
        // later rounds overwrite what the previous case left.
        giamod(n.data(), &len, &at, &stale, &ier, n.size());
        guerjo();
        ASSERT_EQ(step(c.step)(), 0);
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        const viewgen::PlaneWords w = words();
        EXPECT_EQ(int(w.flip), 0);
        EXPECT_EQ(int(w.plane), p);
        EXPECT_EQ(int(w.in_use), 0);
        unsigned char b[24];
        const int origin = w.origin_point, three = 3;
        ASSERT_EQ(girmat(&kModel, &origin, &three, b, &ier), 0);
        // Exact comparison is meant here: the origin's 1, 2, 3 are stored values, not computed
        // ones.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(host::load_be_f64(b + 8 * i), i + 1.0);
        const viewgen::PlaneVector v = vector();
        expect_vec({v.normal[0], v.normal[1], v.normal[2]}, c.normal);
        EXPECT_EQ(double(v.turn), 0.0);
        expect_vec(arrow(w.normal_arrow), c.normal);
        if (c.axes) {
            expect_vec(arrow(w.first_arrow), {0, 0, 20});
            expect_vec(arrow(w.second_arrow), {20, 0, 0});
        } else {
            // Zero stands for an arrow that was not drawn.
            EXPECT_EQ(int(w.first_arrow), 0);
            EXPECT_EQ(int(w.second_arrow), 0);
        }
    }
}

TEST_F(PlaneDefinition, APlaneAViewLiesOnIsReportedAndStillKept) {
    host::drafting::special_plane_service(true);
    const int p = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    host::drafting::take_plane(p, o, u, v);
    pick("PLANE1", p);
    // The step still returns 0 for a refused plane, so the message is what tells this case from a
    // normal definition.
    ASSERT_EQ(step("A1TPLN")(), 0);
    EXPECT_TRUE(reported("20900"));
    EXPECT_EQ(int(words().plane), p);
}

TEST_F(PlaneDefinition, AFailureStopsTheDefinitionAndIsReported) {
    const int p = plane({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
    pick("PLANE1", p);
    // The failure is set after the plane is made and picked, so that it falls within the step.
    host::journal::fail("GCWTVE", 9708);
    ASSERT_EQ(step("A1TPLN")(), 0);
    EXPECT_TRUE(reported("9708"));
    const host::Name8 n("**VLKPL1");
    const int len = 28, at = 0;
    viewgen::PlaneWords w{};
    int ier = 0;
    EXPECT_NE(giarea(n.data(), &len, &at, &w, &ier, n.size()), 0) << "no area written";
    guerjo();
}

// A failure at any host call of the section plane's definition is reported with its number.
TEST_F(PlaneDefinition, EveryFailureOfTheDefinitionIsReported) {
    const int p = plane({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
    viewtest::sweep(
        {"GMIQID", "GMISEL", "A1SPLK", "GIIHLT", "GIRMAT", "GSEIPL", "GCWTVE"},
        [&] {
            // Both areas go before a run, so a definition never starts from what an earlier run
            // kept.
            for (const char* a : {"**VLKPL1", "**VLKPL2"}) {
                const host::Name8 n(a);
                int ier = 0;
                giadel(n.data(), &ier, n.size());
            }
            pick("PLANE1", p);
            messages_.clear();
        },
        [&](int* ier) {
            *ier = 0;
            // The step has no error argument, hence the code set to 0 above; the failure shows
            // only in the messages.
            return step("A1TPLN")();
        },
        [&](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(reported("9708"));
        });
}

// The view's plane has normal (0, 0, 1). The vertical plane's normal (0, -1, 0) is at right angles
// to it and gives 0; the parallel plane's normal (0, 0, 1) coincides with it and gives 1.
TEST_F(PlaneDefinition, SectionPlaneMustStandPerpendicularToTheCurrentView) {
    const struct {
        const char* what;
        std::array<double, 3> a, b;
        int result;
    } cases[] = {
        {"vertical plane", {1, 0, 0}, {0, 0, 1}, 0},
        {"plane parallel to the view", {1, 0, 0}, {0, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        hd::fields().by_key("PERPENDI")->events = 0;
        pick("PLANE1", plane({0, 0, 0}, c.a, c.b));
        // The check takes no argument, so the definition has to run first to supply the plane.
        ASSERT_EQ(step("A1TPLN")(), 0);
        EXPECT_EQ(step("A1TPEP")(), c.result);
        EXPECT_EQ(reported("20902"), c.result == 1);
        // The event on the field is raised only when the check passes; the count was zeroed for
        // this round.
        EXPECT_EQ(hd::fields().by_key("PERPENDI")->events, c.result == 0 ? 1 : 0);
        guerjo();
    }
    // Once "PERPENDI" holds a value, a second check raises nothing.
    put("PERPENDI", 1);
    // Zeroed after the value is put, so that only events raised by the steps below are counted.
    hd::fields().by_key("PERPENDI")->events = 0;
    pick("PLANE1", plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(step("A1TPLN")(), 0);
    EXPECT_EQ(step("A1TPEP")(), 0);
    EXPECT_EQ(hd::fields().by_key("PERPENDI")->events, 0);
}

TEST_F(PlaneDefinition, PanelsShownAndHiddenByTheirSteps) {
    const struct {
        const char* step;
        const char* panel;
        bool visible;
    } cases[] = {{"A1TPV0", "PANEL20 ", true}, {"A1TPV1", "PANEL20 ", false}, {"A1TPT1", "PANEL7  ", true},
                 {"A1TPT0", "PANEL7  ", false}, {"A1TPC0", "PANEL9  ", true},  {"A1TPC1", "PANEL9  ", false},
                 {"A1TPA4", "PANEL5  ", true},  {"A1TPA3", "PANEL5  ", false}};
    // Each show step comes directly before its hide step, so a false is read from a panel that was
    // visible a moment earlier.
    for (const auto& c : cases) {
        ASSERT_EQ(step(c.step)(), 0) << c.step;
        EXPECT_EQ(hd::panels().find(c.panel)->visible, c.visible) << c.step;
    }
    // Panel 20 missing: the actions panel is left as it was.
    hd::panels().clear();
    hd::panels().create("", "PANEL", "PANEL5  ");
    // Returns 0 although a panel is missing; the unchanged panel and the message carry the
    // outcome.
    ASSERT_EQ(step("A1TPA4")(), 0);
    EXPECT_FALSE(hd::panels().find("PANEL5  ")->visible);
    EXPECT_TRUE(reported("9444"));
    guerjo();
}

}  // namespace
