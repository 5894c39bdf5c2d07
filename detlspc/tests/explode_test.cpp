// EXPLODE run from scripts: dittos replaced by their detail's elements placed as the dittos place
// them, each element with its attributes; the whole scope on request, refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/decl/decl.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// BRACKET (element 2): a point (3) of colour 4, line type 2 on layer 9, and a line (4); in the model
// space a point (5) and two lines (6, 7). DITTO places three dittos, 8 at (100, 200, 300), 9 at
// (3, 3, 3) scaled by 2, 10 at (7, 7, 7); then EXPLODE is picked.
constexpr const char* kExplodeModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3 colour=4 linetype=2 layer=9
line 0 0 0 1 0 0 layer=3
master
point 100 200 300
line 0 20 0 50 20 0
line 10 0 0 10 50 0
)";
constexpr const char* kPlaceThree = "name BRACKET\nelement 5\nkey 3 3 3\nkey 2\nkey 7 7 7\nkey 1\nyes\nitem 1 4\n";

class ExplodeRun : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        load(kExplodeModel);
    }
    void load(const char* text) {
        hm::clear_all();
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, kPlaceThree + script, "test", &ier);
        return ier;
    }
    std::vector<int> live_dittos() {
        std::vector<int> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kSpaceDitto); e;
             e = hm::next_element(model(), e, hm::kind::kSpaceDitto))
            out.push_back(e);
        return out;
    }
    // The points made by the explode (after the dittos), by their coordinates.
    std::vector<std::array<double, 3>> exploded_points() {
        std::vector<std::array<double, 3>> out;
        for (int e = hm::next_element(model(), 10, hm::kind::kPoint); e;
             e = hm::next_element(model(), e, hm::kind::kPoint)) {
            const auto b = hm::block(hm::record(model(), e));
            out.push_back({hm::get_real(b[0]), hm::get_real(b[1]), hm::get_real(b[2])});
        }
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

TEST_F(ExplodeRun, ExplodesOneDittoAndThenTheOthersOfItsDetailOnRequest) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> left;
        std::vector<std::array<double, 3>> points;
    };
    const Case cases[] = {
        {"one ditto", "element 8\nyes\n", {9, 10}, {{101, 202, 303}}},
        {"then all the others", "element 8\nyes\nyes\nyes\n", {}, {{101, 202, 303}, {5, 7, 9}, {8, 9, 10}}},
        {"NO keeps the others", "element 8\nyes\nyes\nno\n", {9, 10}, {{101, 202, 303}}},
        {"NO at the confirmation", "element 9\nno\nelement 10\nyes\n", {8, 9}, {{8, 9, 10}}},
        {"an answer left open", "element 8\n", {8, 9, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(run(c.script), 0);
        EXPECT_EQ(live_dittos(), c.left);
        const auto got = exploded_points();
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][std::size_t(k)], c.points[i][std::size_t(k)], 1e-12);
    }
}

// A detail of more than points and lines: OUTER (element 4) holds a circle (5, radius 1 about
// (1, 0, 0) in the XY plane) and a ditto (6) of
// INNER (2); its ditto (7) in the model space turns a quarter about z, scales by 2 and moves to
// (100, 200, 300). The circle and the inner ditto come out placed as the ditto placed them.
TEST_F(ExplodeRun, ExplodesCirclesAndNestedDittos) {
    load("model 100000 1\ndetail INNER form=4\npoint 1 2 3\nmaster\ndetail OUTER form=4\n"
         "circle 0 1 0 0 0 1 0 0 0 1 0 0 1 0 360\nelement 28:1 i:2,0 1 0 0 0 1 0 0 0 1 5 5 5\nmaster\n"
         "element 28:1 i:4,0 0 2 0 -2 0 0 0 0 2 100 200 300\n");
    int ier = 0;
    ds::run(&fdet3d, "item 1 4\nelement 7\nyes\nno\nitem 1 7\n", "test", &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(hm::record(model(), 7), nullptr);
    const int circle = hm::next_element(model(), 7, hm::kind::kCircle);
    ASSERT_NE(circle, 0);
    EXPECT_EQ(hm::header(hm::record(model(), circle)).workspace, 1);
    const auto c = hm::block(hm::record(model(), circle));
    // The plane by rows of (origin, first axis, second axis); then the centre, radius and angles.
    const double want[15] = {100, 0, -1, 200, 1, 0, 300, 0, 0, 100, 202, 300, 2, 0, 360};
    for (int k = 0; k < 15; ++k) EXPECT_NEAR(hm::get_real(c[std::size_t(k)]), want[k], 1e-12) << k;
    const auto d = live_dittos();
    ASSERT_EQ(d.size(), 2u);  // the inner ditto in OUTER, and its copy in the model space
    const hm::Word* r = hm::record(model(), d[1]);
    EXPECT_EQ(hm::header(r).workspace, 1);
    EXPECT_EQ(hm::get32(hm::block(r)[0], 0), 2);
    const auto t = hm::ditto_matrix(hm::block(r));
    const double placed[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 90, 210, 310};
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(t[std::size_t(k)], placed[k], 1e-12) << k;
}

// SHAPES (element 2) holds an ellipse (3: semi-axes 2 and 1 about (1, 0, 0) in the XY plane, its
// major axis at 30 degrees), a polynomial curve (4: (1 + 2s, 3s^2, 0)) and a plane (5 through
// (0, 0, 5) with the x and y axes); its ditto (6) turns a quarter about z, scales by 2 and moves to
// (100, 200, 300). Each comes out placed as the ditto places it.
TEST_F(ExplodeRun, ExplodesEllipsesCurvesAndPlanes) {
    load("model 100000 1\ndetail SHAPES form=4\nellipse 0 1 0 0 0 1 0 0 0 1 0 0 2 1 30 0 360\n"
         "curve 1 1 0 1 arc 13 0 1 0 0 2 0 0 0 3 0 vol 0 0 0 0 0 0\nplane 0 0 5 1 0 0 0 1 0\nmaster\n"
         "element 28:1 i:2,0 0 2 0 -2 0 0 0 0 2 100 200 300\n");
    int ier = 0;
    ds::run(&fdet3d, "item 1 4\nelement 6\nyes\nno\nitem 1 7\n", "test", &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_FALSE(printed("HOST MESSAGE 9707"));
    EXPECT_EQ(hm::record(model(), 6), nullptr);
    const int ellipse = hm::next_element(model(), 6, hm::kind::kEllipse);
    const int curve = hm::next_element(model(), 6, hm::kind::kCurve);
    const int plane = hm::next_element(model(), 6, hm::kind::kPlane);
    ASSERT_TRUE(ellipse && curve && plane);
    for (int e : {ellipse, curve, plane}) EXPECT_EQ(hm::header(hm::record(model(), e)).workspace, 1) << e;
    // The ellipse's plane by rows of (origin, first axis, second axis), its centre, semi-axes, the
    // major axis' angle in its plane and its end angles.
    const auto b = hm::block(hm::record(model(), ellipse));
    const double want[17] = {100, 0, -1, 200, 1, 0, 300, 0, 0, 100, 202, 300, 4, 2, 30, 0, 360};
    for (int k = 0; k < 17; ++k) EXPECT_NEAR(hm::get_real(b[std::size_t(k)]), want[k], 1e-12) << k;
    // The curve runs through the placed points of the detail's curve.
    const auto f = host::kernel::curve_form(model(), curve);
    ASSERT_TRUE(f);
    for (double t : {0.0, 0.5, 1.0}) {
        const auto p = f->point(1, t);
        const double placed[3] = {100 - 6 * t * t, 202 + 4 * t, 300};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[std::size_t(k)], placed[k], 1e-12) << t;
    }
    // The plane through the placed origin, with the placed axes brought back to their length.
    const auto pl = host::kernel::plane_form(model(), plane);
    ASSERT_TRUE(pl);
    const std::array<double, 9> frame{100, 200, 310, 0, 1, 0, -1, 0, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pl->o[std::size_t(k)], frame[std::size_t(k)], 1e-12);
        EXPECT_NEAR(pl->u[std::size_t(k)], frame[std::size_t(3 + k)], 1e-12);
        EXPECT_NEAR(pl->v[std::size_t(k)], frame[std::size_t(6 + k)], 1e-12);
    }
}

// A circle whose placement would make it an ellipse is refused, and nothing is exploded.
TEST_F(ExplodeRun, ACircleIsNotExplodedIntoAnEllipse) {
    load("model 100000 1\ndetail OUTER form=4\ncircle 0 1 0 0 0 1 0 0 0 1 0 0 1 0 360\nmaster\n"
         "element 28:1 i:2,0 1 0 0 0 2 0 0 0 1 100 200 300\n");
    int ier = 0;
    ds::run(&fdet3d, "item 1 4\nelement 4\nyes\nno\nitem 1 7\n", "test", &ier);
    EXPECT_TRUE(printed("HOST MESSAGE 1997"));
    EXPECT_NE(hm::record(model(), 4), nullptr);
    EXPECT_EQ(hm::next_element(model(), 4, hm::kind::kCircle), 0);
}

TEST_F(ExplodeRun, KeepsEveryElementWithItsAttributes) {
    ASSERT_EQ(run("element 9\nyes\n"), 0);
    // The ditto at (3, 3, 3) scaled by 2: its point and its line, each with the detail element's
    // colour, line type, layer, thickness and state, in the model space.
    const int point = hm::next_element(model(), 10, hm::kind::kPoint);
    const int line = hm::next_element(model(), 10, hm::kind::kLine);
    ASSERT_TRUE(point && line);
    for (const auto& [made, source] : {std::pair{point, 3}, std::pair{line, 4}}) {
        const hm::Header h = hm::header(hm::record(model(), made)), s = hm::header(hm::record(model(), source));
        EXPECT_EQ(h.colour, s.colour);
        EXPECT_EQ(h.line_type, s.line_type);
        EXPECT_EQ(h.layer, s.layer);
        EXPECT_EQ(h.thickness, s.thickness);
        EXPECT_EQ(h.state, s.state);
        EXPECT_EQ(h.workspace, int(model().g(hm::ges::kWorkspace)));
    }
    EXPECT_EQ(hm::header(hm::record(model(), point)).layer, 9);
    const auto l = hm::block(hm::record(model(), line));
    const std::array<double, 8> want{0, 2, 1, 0, 0, 3, 3, 3};  // ends 0 and 2, along x, from (3, 3, 3)
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(hm::get_real(l[k]), want[k], 1e-12) << k;
}

TEST_F(ExplodeRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    struct Case {
        const char* kept;     // what was accepted first
        const char* refused;  // then refused
    };
    const Case cases[] = {
        {"", "element 8\nno\n"},
        {"", "element 8\nno\nelement 9\nno\n"},
        {"element 8\nyes\n", "yes\nno\n"},
        {"element 8\nyes\n", "element 9\nno\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        SetUp();
        ASSERT_EQ(run(c.kept), 0);
        const std::string before = hm::print(model());
        SetUp();
        ASSERT_EQ(run(std::string(c.kept) + c.refused), 0);
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(ExplodeRun, FailuresAreShownAndUndone) {
    struct Case {
        const char* routine;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"D3TDI1", 142, "MESSAGE DETLSPC 30130 CLASS 0"},
        {"D3TDI1", 9708, "HOST MESSAGE 9708"},
        {"GMAWMB", 9708, "HOST MESSAGE 142"},  // not allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        SetUp();
        host::journal::fail(c.routine, c.code);
        ASSERT_EQ(run("element 8\nyes\n"), 0);
        EXPECT_TRUE(printed(c.message));
        EXPECT_EQ(live_dittos(), (std::vector<int>{8, 9, 10}));
        EXPECT_TRUE(exploded_points().empty());
    }
    // All dittos: the collection or the explode failing leaves the others.
    for (const char* routine : {"DITREC", "D3TDIC", "INIPIL"}) {
        SCOPED_TRACE(routine);
        SetUp();
        host::journal::fail(routine, 9708);
        ASSERT_EQ(run("element 8\nyes\nyes\nyes\n"), 0);
        EXPECT_EQ(live_dittos(), (std::vector<int>{9, 10}));
        EXPECT_EQ(exploded_points().size(), 1u);
    }
}

TEST_F(ExplodeRun, ADetailTheDeclarationsKeepFromExplodeIsRefused) {
    host::decl::reset();
    host::decl::load_files();
    ASSERT_TRUE(host::decl::load_text("[VELKA]\nVELKA.DETAIL_REFUSED.D_EXPLOD STRING BRACKET\n"));
    const int ier = run("element 8\nyes\n");
    host::decl::reset();
    ASSERT_EQ(ier, 0);
    // DITTO may still use the detail; only the explode is refused.
    EXPECT_TRUE(printed("HOST MESSAGE 142"));
    EXPECT_EQ(live_dittos(), (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(exploded_points().empty());
}

TEST_F(ExplodeRun, AModelWithoutDetailSpaceWaitsForAMenuPick) {
    hm::clear_all();
    std::string why;
    hm::put(1, hm::build("model 100000 1\npoint 1 1 1\n", &why));
    int ier = 0;
    ds::run(&fdet3d, "item 1 4\nelement 2\nitem 1 3\n", "test", &ier);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30125 CLASS 0"));
    EXPECT_TRUE(printed("MENU 6: TRANSLAT ROTATE SCALE SYMMETRY"));
}

}  // namespace
