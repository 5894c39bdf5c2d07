// Planes made from a pick: the principal plane or window a name gives, the plane of the window
// picked, and a picked wall sorted by the sheet-metal type test.
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/dialogue/screen_windows.h"
#include "host/drafting/window_planes.h"
#include "host/kernel/declared.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using PlanePickStep = int (*)();
namespace hd = host::dialogue;
namespace hm = host::model;
namespace hk = host::kernel;

// The origin and axes are copied from the plane element's words; the normal is worked out from the
// axes, as the element holds none.
struct PickedPlane {
    double origin[3], u[3], v[3], normal[3];
};

// The steps take no arguments: they read the pick from dialogue fields (SELNAME, SELWIN, WALL_FP)
// and leave their choice in others. They return 0 even when a name is refused, so the tests judge
// them by the chosen element, the number of planes and the messages.
class PlanePicks : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("dpoint 0 0\n", {"SELWIN", "PLN_NEW1", "WALL_FP", "FLATPAT", "FIX_WALL"}, {"SELNAME"});
        // Three reals each, for the right and up axes that A1TSPC writes beside its plane.
        for (const char* k : {"VECT1", "VECT2"}) hd::fields().declare(k, 5, {hd::kReal, hd::kReal, hd::kReal});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    }
    void TearDown() override {
        // Window names, the screen layout and the declared kernel answers are not part of the
        // fixture, so each is put back here before the next test.
        host::drafting::reset_window_names();
        hd::screen_layout() = hd::ScreenLayout{};
        hk::reset();
        ViewTest::TearDown();
    }
    static int step(const char* name) {
        auto f = viewtest::step_address<PlanePickStep>(name);
        EXPECT_NE(f, nullptr) << name;
        // A missing step gives -1, which no test expects, instead of a call through a null
        // pointer.
        return f ? f() : -1;
    }
    // The plane chosen in "PLN_NEW1": its origin, unit axes and unit normal.
    static PickedPlane chosen_plane() {
        PickedPlane p{};
        const int plane = hd::fields().by_key("PLN_NEW1")->element;
        EXPECT_TRUE(hm::is_kind(*hm::slot(kModel), plane, hm::kind::kPlane, 1));
        double w[9] = {};
        int ier = 0;
        EXPECT_EQ(viewgen_read_plane(plane, w, &ier), 0);
        for (int r = 0; r < 3; ++r) p.origin[r] = w[3 * r], p.u[r] = w[3 * r + 1], p.v[r] = w[3 * r + 2];
        // The normal is u x v, so its sense follows the order of the axes. Parallel axes would
        // give length 0 and then NaN, which fails the comparisons made with it.
        const double n[3] = {p.u[1] * p.v[2] - p.u[2] * p.v[1], p.u[2] * p.v[0] - p.u[0] * p.v[2],
                             p.u[0] * p.v[1] - p.u[1] * p.v[0]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) p.normal[k] = n[k] / l;
        return p;
    }
    static int viewgen_read_plane(int plane, double* w, int* ier) {
        int words = 9;
        std::vector<hm::Word> b(9);
        // The word count goes in as 9, the size of the buffer. On failure w is left untouched, so
        // the caller keeps its zeros.
        if (girmat(&kModel, &plane, &words, b.data(), ier)) return 1;
        for (int k = 0; k < 9; ++k) w[k] = hm::get_real(b[std::size_t(k)]);
        return 0;
    }
    static int planes() {
        int n = 0;
        const auto& m = *hm::slot(kModel);
        // Element 0 both starts the walk and ends it.
        for (int e = hm::next_element(m, 0, hm::kind::kPlane); e; e = hm::next_element(m, e, hm::kind::kPlane)) ++n;
        return n;
    }
};

TEST_F(PlanePicks, APrincipalPlaneNameGivesItsPlaneThroughTheOrigin) {
    const double r3 = 1 / std::sqrt(3.0);
    struct Case {
        std::string name;
        double nx, ny, nz;
    };
    // The number after the equals sign does not move the plane: Z=25 still gives z = 0 through the
    // origin, and X= needs no number at all.
    for (const Case& c : std::vector<Case>{{"XY", 0, 0, 1}, {"Z=25", 0, 0, 1}, {"YZ", 1, 0, 0}, {"X=", 1, 0, 0},
                                           {"XZ", 0, 1, 0}, {"Y=-3", 0, 1, 0}, {"XYZ", r3, r3, r3}}) {
        SCOPED_TRACE(c.name);
        put("SELNAME", c.name);
        EXPECT_EQ(step("A1TSP1"), 0);
        const PickedPlane p = chosen_plane();
        // Both normals have unit length, so a product of 1 or -1 means the same plane; the
        // absolute value accepts either sense.
        EXPECT_NEAR(std::fabs(p.normal[0] * c.nx + p.normal[1] * c.ny + p.normal[2] * c.nz), 1.0, 1e-14);
        for (double x : p.origin) EXPECT_EQ(x, 0.0);
        int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0, ier = 0;
        const int plane = hd::fields().by_key("PLN_NEW1")->element;
        ASSERT_EQ(girvis(&kModel, &plane, &show, &pick, &colour, &reserved, &width, &line_type, &ier), 0);
        EXPECT_EQ(colour, 2);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanePicks, ANameOfNoPlaneIsRefusedWithNoPlaneMade) {
    for (const char* name : {"ZX", "XYA", "", "W="}) {
        SCOPED_TRACE(name);
        messages_.clear();
        put("SELNAME", std::string(name));
        EXPECT_EQ(step("A1TSP1"), 0);
        // The starting model holds only a draw point, so a count of 0 shows that no plane was
        // made, even for a moment's use and then left.
        EXPECT_EQ(planes(), 0);
        EXPECT_EQ(messages_.size(), 1u);
    }
}

// A host call failing anywhere leaves no plane behind unchosen, and its error is reported.
TEST_F(PlanePicks, AFailingCallLeavesNoPlaneBehind) {
    auto& screen = hd::screen_layout();
    // A1TSPC needs a window to pick, so one is laid out; the two A1TSP1 cases go by name, one for
    // a coordinate plane and one for the oblique plane.
    screen.count = 1;
    screen.directions[0] = {0, -1, 0};
    screen.ups[0] = {0, 0, 1};
    hd::fields().by_key("SELWIN")->window = 1;
    for (const auto& c : {std::pair{"A1TSPC", ""}, std::pair{"A1TSP1", "XY"}, std::pair{"A1TSP1", "XYZ"}}) {
        const char* name = c.first;
        const char* plane_name = c.second;
        SCOPED_TRACE(std::string(name) + " " + plane_name);
        put("SELNAME", std::string(plane_name));
        viewtest::sweep({"GICAXM", "GMIQID", "GIRSCR", "GCWPLN", "GCWPLC", "GICCOL"},
                        [&] {
                            // A pass that went through made its plane: it goes before the next.
                            const auto& m = *hm::slot(kModel);
                            // The search restarts from 0 each time because the element just found
                            // has been erased and cannot serve as the place to go on from.
                            for (int e; (e = hm::next_element(m, 0, hm::kind::kPlane)) != 0;) {
                                int ier = 0;
                                ASSERT_EQ(gieras(&kModel, &e, &ier), 0);
                            }
                            // The field would otherwise still name the plane erased above and pass
                            // for a choice of this run.
                            hd::fields().by_key("PLN_NEW1")->element = 0;
                            messages_.clear();
                        },
                        [&](int*) { return step(name); },
                        [&](int r, int, const char*) {
                            EXPECT_EQ(r, 0);
                            // Two outcomes are allowed: a plane chosen, exactly one in the model
                            // and no message, or nothing chosen, no plane and one message.
                            const int chosen = hd::fields().by_key("PLN_NEW1")->element;
                            EXPECT_EQ(planes(), chosen != 0 ? 1 : 0);
                            // The last call, back to axis system 0, fails unreported.
                            EXPECT_LE(messages_.size(), 1u);
                            EXPECT_EQ(messages_.empty(), chosen != 0);
                        });
    }
}

// A window's name gives the plane of the screen in that window: its right and its up.
TEST_F(PlanePicks, AWindowNameGivesThePlaneOfThatWindow) {
    auto& screen = hd::screen_layout();
    screen.count = 2;
    // The arrays count from 0 and window numbers from 1, so entry 1 is window 2, the one named
    // SIDE below.
    screen.directions[1] = {1, 0, 0};
    screen.ups[1] = {0, 0, 1};
    host::drafting::set_window_name(2, "SIDE");
    put("SELNAME", "SIDE");
    EXPECT_EQ(step("A1TSP1"), 0);
    const PickedPlane p = chosen_plane();
    // The right axis is up x direction: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    EXPECT_EQ((std::vector<double>{p.u[0], p.u[1], p.u[2]}), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ((std::vector<double>{p.v[0], p.v[1], p.v[2]}), (std::vector<double>{0, 0, 1}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanePicks, ThePickedWindowGivesItsPlaneAndItsAxes) {
    auto& screen = hd::screen_layout();
    screen.count = 2;
    screen.directions[1] = {0, -1, 0};
    screen.ups[1] = {0, 0, 1};
    hd::fields().by_key("SELWIN")->window = 2;
    EXPECT_EQ(step("A1TSPC"), 0);
    const PickedPlane p = chosen_plane();
    // Seen from -y with z up, x runs to the right.
    EXPECT_EQ((std::vector<double>{p.u[0], p.u[1], p.u[2]}), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ((std::vector<double>{p.v[0], p.v[1], p.v[2]}), (std::vector<double>{0, 0, 1}));
    std::vector<double> vect1, vect2;
    // The axes are also published as field values, and must equal those of the plane itself.
    for (const auto& v : hd::fields().by_key("VECT1")->values) vect1.push_back(v.real);
    for (const auto& v : hd::fields().by_key("VECT2")->values) vect2.push_back(v.real);
    EXPECT_EQ(vect1, (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(vect2, (std::vector<double>{0, 0, 1}));
    // A pick in no window of the screen makes none.
    hd::fields().by_key("SELWIN")->window = 3;
    // The count stays at 1, the plane of the first pick. Unlike a refused name, a pick outside the
    // windows gives no message.
    EXPECT_EQ(step("A1TSPC"), 0);
    EXPECT_EQ(planes(), 1);
    EXPECT_TRUE(messages_.empty());
}

// The part goes to the flat pattern when the type test says sheet metal, else to the fixed wall,
// also when the test fails; an empty pick chooses nothing.
TEST_F(PlanePicks, APickedWallIsSortedByTheSheetMetalTest) {
    // Any element will do as the wall, since the type test's answer is declared below and not
    // worked out from geometry.
    const int part = hm::next_element(*hm::slot(kModel), 0, hm::kind::kDrawPoint);
    EXPECT_EQ(viewtest::routine<PlanePickStep>("A1TSHX")(), 0);
    EXPECT_EQ(hd::fields().by_key("FLATPAT")->element, 0);
    EXPECT_EQ(hd::fields().by_key("FIX_WALL")->element, 0);
    struct Case {
        int code, answer;
        const char* chosen;
    };
    // In the last case the test answers 1, sheet metal, but with error 9708: the error must
    // outweigh the answer.
    for (const Case& c : {Case{0, 1, "FLATPAT"}, Case{0, 0, "FIX_WALL"}, Case{9708, 1, "FIX_WALL"}}) {
        SCOPED_TRACE(c.chosen);
        // Both fields are emptied so that a choice left by the case before cannot satisfy this
        // one.
        for (const char* k : {"FLATPAT", "FIX_WALL"}) hd::fields().by_key(k)->element = 0;
        hk::reset();
        hk::Answer a;
        a.code = c.code;
        a.ints = {c.answer};
        // The answer is bound to this part as its key, so the step has to pass the picked element
        // to the type test to receive it.
        hk::declare("A8SMTY", hk::key_of({part}), a);
        put("WALL_FP", part);
        hd::fields().by_key("WALL_FP")->element = part;
        EXPECT_EQ(viewtest::routine<PlanePickStep>("A1TSHX")(), 0);
        EXPECT_EQ(hd::fields().by_key(c.chosen)->element, part);
    }
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
