// MODIFY on dittos: each transformation's placed matrix against the one worked out by hand, the
// scale as the cube root of |det|, DUPLICAT, refusal and chaining.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/model/space_details.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;
using M12 = std::array<double, 12>;

// The detail (2); a point (4) at (100, 200, 300); the z axis (5); the x axis (6); a line through
// the origin at 135 degrees from the x axis (7); a point (8) at (1, 0, 0); a line (9) far from
// the z axis and across it.
constexpr const char* kModifyModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
master
point 100 200 300
line 0 0 0 0 0 1
line 0 0 0 1 0 0
line 0 0 0 -1 1 0
point 1 0 0
line 0 5 1 1 5 1
)";

// DITTO places the ditto (element 10) at (100, 200, 300) with scale 2, then MODIFY takes it.
constexpr const char* kPlaceAndModify = "name BRACKET\nkey 2\nelement 4\nyes\nitem 1 3\n";

// A ditto's matrix after a linear part L (by columns) and a translation c applied to 2I at
// (100, 200, 300): L 2I, L (100, 200, 300) + c.
M12 after(const std::array<double, 9>& l, const std::array<double, 3>& c) {
    // The point (4) that kPlaceAndModify picks as the ditto's place, so these numbers must follow
    // any change to that point in kModifyModel.
    const double p[3] = {100, 200, 300};
    M12 m{};
    // The nine values are three columns, the images of the x, y and z axes. The 2 is the scale
    // keyed when the ditto is placed; a multiple of the identity commutes with L, so doubling each
    // value is enough.
    for (int k = 0; k < 9; ++k) m[k] = 2 * l[k];
    // Values 9 to 11 are the ditto's origin. With L by columns, l[j], l[3 + j] and l[6 + j] make
    // up its row j: a quarter turn about z takes (100, 200, 300) to (-200, 100, 300) before c is
    // added.
    for (int j = 0; j < 3; ++j) m[9 + j] = l[j] * p[0] + l[3 + j] * p[1] + l[6 + j] * p[2] + c[j];
    return m;
}

// A turn about the z axis by a (radians), by columns.
std::array<double, 9> turn_z(double a) {
    // The first three values are where the x axis goes, (cos a, sin a, 0). Writing the matrix by
    // rows here would turn the other way.
    return {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
}
// The identity, for pure translations; after(kSame, {0, 0, 0}) is therefore the ditto just as
// DITTO placed it, which the refusal and failure tests compare with.
constexpr std::array<double, 9> kSame{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Model slot 1 holds the model under test. It is rebuilt by each run, so a test can loop over many
// cases and count on the same element numbers in each.
class DittoTransformationRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        // Done here and not in run(), so that a fault a test sets with journal::fail before
        // calling run() is still in force when the script plays.
        host::journal::reset();
    }
    void TearDown() override { hm::clear_all(); }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    void run(const std::string& script) {
        std::string why;
        auto m = hm::build(kModifyModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        int ier = 0;
        // The script handed in starts where MODIFY has just been picked and the ditto is already
        // element 10, so it gives only the answers to MODIFY.
        ASSERT_EQ(ds::run(&fdet3d, kPlaceAndModify + script, "test", &ier), 0);
    }
    // Walks the dittos from element 0 until next_element gives 0. The order is that of the walk,
    // and the expected lists rely on it: the ditto first placed, then its duplicates as they were
    // made.
    std::vector<M12> dittos() {
        std::vector<M12> out;
        const hm::Model& m = *hm::slot(1);
        for (int e = hm::next_element(m, 0, hm::kind::kSpaceDitto); e;
             e = hm::next_element(m, e, hm::kind::kSpaceDitto))
            out.push_back(hm::ditto_matrix(hm::block(hm::record(m, e))));
        return out;
    }
};

// Uses only the nine linear values. The absolute value matters for the symmetries: a flip of a
// ditto of scale 2 has determinant -8, and its scale must still come out as 2.
double cube_root_det(const M12& a) {
    // A determinant is the same for a matrix and its transpose, so storage by columns needs no
    // care here.
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    return std::cbrt(std::fabs(det));
}

TEST_F(DittoTransformationRun, EachTransformationPlacesTheMatrixWorkedOutByHand) {
    const double q = std::numbers::pi / 2;
    // The expected matrices stand in the order dittos() returns them, and the one scale applies to
    // each of them.
    struct Case {
        const char* name;
        std::string script;
        std::vector<M12> placed;
        double scale;
    };
    // A fixed point P gives c = P - L P: a quarter turn about (1, 0, 0) gives (1, -1, 0), and
    // central symmetry there gives (2, 0, 0). Moving to point 8 is (1, 0, 0) - (100, 200, 300).
    // The ditto's own planes pass through its origin, so its XY flip sends z to 600 - z and leaves
    // the origin in place. The line at 135 degrees is reached from the x axis by -45, the shorter
    // turn, while the second and third line give the full 135. A keyed scale of 3 replaces the 2
    // and does not multiply it.
    const Case cases[] = {
        {"translation by keyed components", "element 10\nkey 5 -6 7\nyes\n", {after(kSame, {5, -6, 7})}, 2},
        {"translation to a point", "element 10\nelement 8\nyes\n", {after(kSame, {-99, -200, -300})}, 2},
        {"translation along a line by a length", "element 10\nelement 6\nkey 10\nyes\n",
         {after(kSame, {10, 0, 0})}, 2},
        {"rotation about a line", "item 6 2\nelement 10\nelement 5\nkey 90\nyes\n", {after(turn_z(q), {0, 0, 0})}, 2},
        {"rotation about a point and a direction", "item 6 2\nelement 10\nelement 8\nelement 5\nkey 90\nyes\n",
         {after(turn_z(q), {1, -1, 0})}, 2},
        {"rotation by two lines that meet", "item 6 2\nelement 10\nelement 6\nelement 7\nyes\n",
         {after(turn_z(-q / 2), {0, 0, 0})}, 2},
        {"rotation by the angle of a second and third line", "item 6 2\nelement 10\nelement 5\nelement 9\nelement 7\nyes\n",
         {after(turn_z(3 * q / 2), {0, 0, 0})}, 2},
        {"two rotations chain", "item 6 2\nelement 10\nelement 5\nkey 90\nelement 5\nkey 90\nyes\n",
         {after(turn_z(2 * q), {0, 0, 0})}, 2},
        {"scaling to a keyed scale", "item 6 3\nelement 10\nkey 3\nyes\n",
         {M12{3, 0, 0, 0, 3, 0, 0, 0, 3, 100, 200, 300}}, 3},
        {"central symmetry", "item 6 4\nelement 10\nelement 8\nyes\n",
         {after({-1, 0, 0, 0, -1, 0, 0, 0, -1}, {2, 0, 0})}, 2},
        {"symmetry about a line", "item 6 4\nelement 10\nelement 5\nyes\n",
         {after({-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0})}, 2},
        {"flip in the ditto's XY plane", "item 6 4\nelement 10\nitem 15 2\nyes\n",
         {after({1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 600})}, 2},
        {"flip in the ditto's YZ plane", "item 6 4\nelement 10\nitem 15 3\nyes\n",
         {after({-1, 0, 0, 0, 1, 0, 0, 0, 1}, {200, 0, 0})}, 2},
        {"flip in the ditto's XZ plane", "item 6 4\nelement 10\nitem 15 4\nyes\n",
         {after({1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 400, 0})}, 2},
        {"duplicate by a translation", "item 5 2\nelement 10\nkey 0 0 5\nyes\n",
         {after(kSame, {0, 0, 0}), after(kSame, {0, 0, 5})}, 2},
        {"duplicates chain from the new ditto", "item 5 2\nelement 10\nkey 0 0 5\nkey 0 0 5\nyes\n",
         {after(kSame, {0, 0, 0}), after(kSame, {0, 0, 5}), after(kSame, {0, 0, 10})}, 2},
        {"NO undoes the last application only", "element 10\nkey 1 0 0\nkey 0 1 0\nno\nyes\n",
         {after(kSame, {1, 0, 0})}, 2},
        {"NO undoes a duplicate", "item 5 2\nelement 10\nkey 0 0 5\nno\nyes\n", {after(kSame, {0, 0, 0})}, 2},
        {"an unanswered change is not kept", "element 10\nkey 1 0 0\n", {after(kSame, {0, 0, 0})}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        const auto got = dittos();
        // Must stop the test on a mismatch, since the loop below indexes c.placed by the count of
        // dittos found.
        ASSERT_EQ(got.size(), c.placed.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The tolerance is needed because the cosine of a quarter turn is about 6e-17 in
            // doubles, not 0, and is then multiplied by coordinates in the hundreds.
            for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[i][k], c.placed[i][k], 1e-12) << "ditto " << i << " value " << k;
            EXPECT_NEAR(cube_root_det(got[i]), c.scale, 1e-12);
        }
    }
}

TEST_F(DittoTransformationRun, PlanesGiveAnAxisAMirrorOrAnOrigin) {
    // The plane z = 10 (element 10) added to the model: the ditto DITTO places is element 11.
    const double q = std::numbers::pi / 2;
    // Stands in for run(), which has no place to add the plane between building the model and
    // playing the script. It adds no prefix, so cases that modify a ditto start with
    // kPlaceAndModify themselves.
    const auto with_plane = [](const std::string& script) {
        std::string why;
        auto m = hm::build(kModifyModel, &why);
        ASSERT_TRUE(m) << why;
        // An origin followed by two axes in the plane, x and y, which makes its normal the z axis.
        const std::array<double, 9> plane{0, 0, 10, 1, 0, 0, 0, 1, 0};
        int e = 0;
        ASSERT_EQ(hm::make_plane(*m, plane, &e), 0);
        // The scripts name the plane as 10 and the ditto as 11, so another number here would make
        // them pick the wrong elements.
        ASSERT_EQ(e, 10);
        hm::put(1, std::move(m));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, script, "test", &ier), 0);
    };
    struct Case {
        const char* name;
        std::string script;
        M12 placed;
    };
    // After NO the turn is about point 4 instead of 8: (100, 200, 300) - (-200, 100, 300) = (300,
    // 100, 0). The mirror in z = 10 sends z to 20 - z, so the ditto ends at -280. The last case
    // never enters MODIFY: the z axis meets the plane at (0, 0, 10), and no scale is keyed, so it
    // stays 1.
    const Case cases[] = {
        {"rotation about the normal of a plane through a point",
         std::string(kPlaceAndModify) + "item 6 2\nelement 11\nelement 10\nelement 8\nkey 90\nyes\n",
         after(turn_z(q), {1, -1, 0})},
        {"rotation about a point and the normal of a plane",
         std::string(kPlaceAndModify) + "item 6 2\nelement 11\nelement 8\nelement 10\nkey 90\nyes\n",
         after(turn_z(q), {1, -1, 0})},
        {"NO at the angle goes back to the point of the plane",
         std::string(kPlaceAndModify) + "item 6 2\nelement 11\nelement 10\nelement 8\nno\nelement 4\nkey 90\nyes\n",
         after(turn_z(q), {300, 100, 0})},
        {"mirror in a plane", std::string(kPlaceAndModify) + "item 6 4\nelement 11\nelement 10\nyes\n",
         after({1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 20})},
        {"ditto where a line meets a plane", "name BRACKET\nelement 5\nelement 10\nyes\n",
         M12{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with_plane(c.script);
        const auto got = dittos();
        ASSERT_EQ(got.size(), 1u);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[0][k], c.placed[k], 1e-12) << k;
    }
    // A line along the plane does not meet it.
    with_plane("name BRACKET\nelement 6\nelement 10\n");
    const auto& o = ds::output();
    EXPECT_NE(std::find(o.begin(), o.end(), "HOST MESSAGE 6"), o.end());
    EXPECT_TRUE(dittos().empty());
}

TEST_F(DittoTransformationRun, UnusableAnswersGiveTheirMessagesAndChangeNothing) {
    struct Case {
        const char* name;
        std::string script;
        const char* message;
    };
    // All but the first and last pick the ditto properly and then give a bad value. The last
    // answers the flip with no ditto picked.
    const Case cases[] = {
        {"a point is no ditto", "element 4\n", "HOST MESSAGE 27"},
        {"keyed vector of no length", "element 10\nkey 0 0 0\n", "HOST MESSAGE 256"},
        {"keyed vector beyond the largest length", "element 10\nkey 200000 0 0\n", "HOST MESSAGE 256"},
        {"two numbers for an angle", "item 6 2\nelement 10\nelement 5\nkey 1 2\n", "HOST MESSAGE 256"},
        {"keyed scale beyond the limits", "item 6 3\nelement 10\nkey 0\n", "HOST MESSAGE 256"},
        {"flip before a ditto is taken", "item 6 4\nitem 15 3\n", "MESSAGE DETLSPC 30115 CLASS 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added yes confirms whatever might be pending, so a refused answer that had still
        // been applied would show up in the matrix.
        run(c.script + "yes\n");
        const auto& o = ds::output();
        EXPECT_NE(std::find(o.begin(), o.end(), c.message), o.end());
        const auto got = dittos();
        ASSERT_EQ(got.size(), 1u);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[0][k], after(kSame, {0, 0, 0})[k], 1e-12);
    }
}

TEST_F(DittoTransformationRun, AFailedMatrixServiceLeavesTheDittoAsItWas) {
    struct Case {
        const char* routine;
        const char* script;
        const char* message;  // none for the flip, which goes back to its step silently
    };
    // ANANG1 appears twice because an angle can be reached in two ways, from two lines that meet
    // or from an axis and two further lines.
    const Case cases[] = {
        {"MATROT", "item 6 2\nelement 10\nelement 5\nkey 90\n", "HOST MESSAGE 256"},
        {"PROSCA", "item 6 2\nelement 10\nelement 6\nelement 7\n", "HOST MESSAGE 256"},
        {"ANANG1", "item 6 2\nelement 10\nelement 6\nelement 7\n", "HOST MESSAGE 256"},
        {"ANANG1", "item 6 2\nelement 10\nelement 5\nelement 9\nelement 7\n", "HOST MESSAGE 256"},
        {"MATHOM", "item 6 4\nelement 10\nelement 8\n", "HOST MESSAGE 256"},
        {"MATAFD", "item 6 4\nelement 10\nelement 5\n", "HOST MESSAGE 256"},
        {"MATAFP", "item 6 4\nelement 10\nitem 15 2\n", nullptr},
    };
    for (const Case& c : cases) {
        // The routine's name alone would not tell the two ANANG1 cases apart, so the script goes
        // into the trace too.
        SCOPED_TRACE(std::string(c.routine) + ": " + c.script);
        host::journal::reset();
        // Set after the reset and before run(), so each case plays with its own fault.
        host::journal::fail(c.routine, 9708);
        run(std::string(c.script) + "yes\n");
        const auto& o = ds::output();
        // Comparing a std::string with a null pointer is undefined, so the search is made only
        // when a message is expected.
        if (c.message) {
            EXPECT_NE(std::find(o.begin(), o.end(), c.message), o.end());
        }
        const auto got = dittos();
        ASSERT_EQ(got.size(), 1u);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[0][k], after(kSame, {0, 0, 0})[k], 1e-12);
    }
}

TEST_F(DittoTransformationRun, AFailedApplicationIsReportedAndUndone) {
    host::journal::fail("D3TTDR", 9708);
    run("element 10\nkey 1 0 0\nyes\n");
    const auto& o = ds::output();
    EXPECT_NE(std::find(o.begin(), o.end(), "MESSAGE DETLSPC 30101 CLASS 0"), o.end());
    ASSERT_EQ(dittos().size(), 1u);
    // The x of the ditto's origin, which would be 101 had the translation been kept. It can be
    // compared exactly because the old value must come back, not a recomputed one.
    EXPECT_EQ(dittos()[0][9], 100.0);
}

}  // namespace

namespace {

// Uses no fixture because the model's text differs from case to case, so it clears the model and
// the journal itself.
TEST(DittoScaling, ADittoThatMayNotBeScaledIsRefusedAndAnotherAskedFor) {
    struct Case {
        const char* name;
        const char* detail_extra;  // a further element of the detail
        const char* fault;         // a host call made to fail
        // Also tells whether a refusal is expected: 1, the scale at placing, means the keyed 3 was
        // not applied, and the message check below relies on that.
        double scale;              // the ditto's after the keyed scale 3
    };
    const Case cases[] = {
        {"a ditto that may be scaled", "", nullptr, 3},
        {"its detail holds an element of type 18", "element 18:1 0\n", nullptr, 1},
        {"the chain look-up fails", "", "RECCHN", 1},
        {"the detail's check fails", "", "DTRCEL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hm::clear_all();
        host::journal::reset();
        // The extra element goes in before "master", which closes the detail, so that it belongs
        // to BRACKET and not to the model space.
        const std::string text = std::string("model 100000 1\ndetail BRACKET form=4\npoint 1 2 3\n") + c.detail_extra +
                                 "master\npoint 100 200 300\n";
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        if (c.fault) host::journal::fail(c.fault, 9708);
        // Read before the script runs, while the point is still the last element. The ditto takes
        // the next number: 5 without the extra element, 6 with it, and the point is one less.
        const int ditto = hm::slot(1)->elements() + 1;
        const std::string script = "name BRACKET\nelement " + std::to_string(ditto - 1) + "\nyes\nitem 1 3\nitem 6 3\nelement " +
                                   std::to_string(ditto) + "\nkey 3\nyes\n";
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, script, "test", &ier), 0);
        const auto& o = ds::output();
        // Checks both ways: the message must be there when scaling is refused and absent when it
        // is allowed.
        EXPECT_EQ(std::find(o.begin(), o.end(), "MESSAGE DETLSPC 30101 CLASS 0") != o.end(), c.scale == 1);
        const M12 placed = hm::ditto_matrix(hm::block(hm::record(*hm::slot(1), ditto)));
        const double k = c.scale;
        EXPECT_EQ(placed, (M12{k, 0, 0, 0, k, 0, 0, 0, k, 100, 200, 300}));
    }
    // The last case leaves a fault set and a model in slot 1, which tests that run later in the
    // same process would otherwise inherit.
    hm::clear_all();
    host::journal::reset();
}

}  // namespace
