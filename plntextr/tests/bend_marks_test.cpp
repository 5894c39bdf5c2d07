// Tangent marks of single-line pipe bends: a circle at each end not along the view, on the
// first drawn member, as the bend tangent setting says.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;

// Calls rtbndin on a bend whose three nodes make a right angle and looks at the circles it adds.
// SetUp gives the bend its pipe diameter and nodes, and declare loads the tangent setting afresh.
// The helper marks builds a member with an empty drawn list and calls the routine, so what drawn
// reads afterwards from drawn_ was put there by that call. A test that changes the setting or a
// node must do so before marks.
class BendTangentMarks : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        bend_ = make("SEGMNTBE");
        const int catalogue = make("CATALOG");
        extract::set_segment_pipe(n_, bend_, p_.pipe);
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {4});
        extract::set_segment_nodes(n_, bend_, 1, 2, 3);
        extract::set_node_position(n_, 1, {0, 0, 0});
        extract::set_node_position(n_, 2, {10, 0, 0});
        extract::set_node_position(n_, 3, {10, 10, 0});
        declare("");
    }
    void TearDown() override {
        host::decl::reset();
        PlantFixture::TearDown();
    }
    void declare(const char* tangent) {
        host::decl::reset();
        std::string text = "[VLKAEC]\n";
        // An empty string leaves the setting out altogether, which is a case of its own beside
        // .TRUE. and .FALSE.
        if (*tangent) text += std::string("VLKAEC.SETUP.JQR.BEND_TANGENT_SL LOGICAL ") + tangent + "\n";
        ASSERT_TRUE(host::decl::load_text(text + "[VLKJQR]\n"));
    }
    int marks(std::array<double, 3> view, double tol = 0.01, bool drawn = true) {
        plntextr::MemberRecord m{};
        const double p[3] = {0, 0, 0};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        m.elem = e;
        // With drawn false the member carries list 0, which stands for no drawn list and differs
        // from a list that is empty.
        drawn_ = drawn ? list_of(std::vector<host::be_i32>{}) : 0;
        m.drawn = drawn_;
        const int members = list_of(std::vector<plntextr::MemberRecord>{m});
        const host::Fixed<8> t("SEGMNTBE");
        host::objects::checkpoint();  // the fixture's objects survive a roll-back
        ier = -1;
        rtbndin(&n_, &bend_, t.data(), view.data(), &tol, &members, &ier, t.size());
        return ier;
    }
    std::vector<int> drawn() {
        std::vector<int> out;
        for (host::be_i32 e : read_list<host::be_i32>(drawn_)) out.push_back(e);
        return out;
    }
    int bend_ = 0, drawn_ = 0;
};

TEST_F(BendTangentMarks, AnEndAlongTheViewGetsNoMark) {
    ASSERT_EQ(marks({1, 0, 0}), 0);  // leg 1 runs along the view
    const auto d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(host::model::generated_kind(n_, d[0]), "L_CIR");
    int points = 0, ier = 0, width = 0, count = 0;
    ASSERT_EQ(gj0drg(&n_, &d[0], &points, &ier), 0);
    own(points);
    ASSERT_EQ(gusinf(&points, &width, &count, &ier), 0);
    ASSERT_EQ(count, 4);
    std::vector<std::array<double, 3>> q;
    // List positions count from 1, so k runs to 4 inclusive while q is indexed from 0.
    for (int k = 1; k <= 4; ++k) {
        host::be_i32 pt;
        gusrea(&points, &k, &pt, &ier);
        int elem = pt, words = 3;
        host::be_f64 xyz[3];
        girmat(&n_, &elem, &words, xyz, &ier);
        q.push_back({xyz[0], xyz[1], xyz[2]});
        gieras(&n_, &elem, &ier);
    }
    const std::array<double, 3> end{10, 10, 0};
    EXPECT_EQ(q[2], end);
    // The fourth point is the centre moved by one unit along the second leg, from {10, 10, 0} to
    // {10, 11, 0}; it gives the circle's axis.
    EXPECT_EQ(q[3], (std::array<double, 3>{10, 11, 0}));
    // This is the radius 2, half of PIPEOD 4, built with the rounded factor 0.70710678. The
    // product falls about 3e-9 short of 2, so a plain 2 would miss the 1e-12 tolerance.
    const double r = 2 * 0.70710678 * std::sqrt(2.0);
    for (int i : {0, 1}) {
        EXPECT_NEAR(std::hypot(q[i][0] - 10, q[i][1] - 10, q[i][2]), r, 1e-12);
        EXPECT_NEAR(q[i][1], 10, 1e-12);  // square to the axis
    }
    EXPECT_NEAR((q[0][0] - 10) * (q[1][0] - 10) + q[0][2] * q[1][2], 0, 1e-12);  // 90 degrees apart
}

TEST_F(BendTangentMarks, TheTangentSettingDecidesMarksAndTolerance) {
    const std::array<double, 3> near_x{1, 0.05, 0};  // 2.9 degrees off leg 1
    struct Case {
        const char* tangent;
        std::size_t marks;
    };
    // Leg 1 is about 0.05 radians off the view and the tolerance passed is 0.1. Without a setting
    // that end counts as along the view and one mark remains; .TRUE. marks both ends all the same,
    // and .FALSE. marks none.
    for (const Case& c : {Case{"", 1}, Case{".TRUE.", 2}, Case{".FALSE.", 0}}) {
        declare(c.tangent);
        ASSERT_EQ(marks(near_x, 0.1), 0) << c.tangent;
        EXPECT_EQ(drawn().size(), c.marks) << c.tangent;
    }
}

TEST_F(BendTangentMarks, BadBendsAreReported) {
    ASSERT_EQ(marks({0, 0, 1}, 0.01, false), 0);  // no drawn member: nothing, success
    extract::set_segment_nodes(n_, bend_, 1, 0, 3);
    extract::set_error_stands(true);
    // The middle node number 0 is reported although the member has no drawn list, so the nodes are
    // read before the list matters.
    EXPECT_EQ(marks({0, 0, 1}, 0.01, false), 36301);
    extract::set_segment_nodes(n_, bend_, 1, 2, 3);
    // Node 2 now coincides with node 1, so the first leg has no length and no direction.
    extract::set_node_position(n_, 2, {0, 0, 0});
    EXPECT_EQ(marks({0, 0, 1}), 36302);
    extract::set_error_stands(false);
    host::journal::fail("GJ0DCG", 5000);
    extract::set_node_position(n_, 2, {10, 0, 0});
    EXPECT_EQ(marks({0, 0, 1}), 0);
    const auto& r = extract::reports();
    // The first call made no report; the third report is there although its call returned 0,
    // because the framework took that error.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].code, 36300);
    EXPECT_EQ(r[2].ints, std::vector<int>{5000});
}

}  // namespace
