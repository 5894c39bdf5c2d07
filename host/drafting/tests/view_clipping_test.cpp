// A view's clipping record: what it takes and refuses, the copy of a view that carries it, and
// the view computation that shows only what the profile holds.
#include <algorithm>
#include <cmath>

#include "host/drafting/clipping.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/tests/model_fixture.h"

namespace {

using host::model::kind::kDrawLine;

// The view has scale 1, angle 0 and its origin at (0, 0), so draft and view coordinates are the
// same and profile corners can be compared directly with the drawn lines. The one space line runs
// at Y 15 from X -50 to 50, wider than the profile that is to cut it.
class ViewClipping : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\nline -50 15 0 50 15 0\n");
        int draft = 0, end = 0, ier = 0;
        const int any_plane = 0, first = 0;
        gircdr(&n_, &draft, &ier);
        gisvi1(&n_, &any_plane, &draft, &first, &view_, &end, &ier);
        ASSERT_NE(view_, 0);
    }
    // A stack of drafting points at the corners given.
    int corners(std::initializer_list<std::array<double, 2>> points) {
        int stack = 0, ier = 0, at = 0;
        // Only the size the list starts with, not a limit: the U below pushes eight corners.
        const int size = 4;
        EXPECT_EQ(gusini(&size, &stack, &ier), 0);
        for (const auto& p : points) {
            int e = 0;
            EXPECT_EQ(gidpt(&n_, p.data(), &e, &ier), 0);
            host::push_handle(stack, e, &ier, &at);
        }
        return stack;
    }
    // The record from the stack, which goes after.
    int clip(int stack, int surface = 0) {
        int ier = 0, quiet = 0;
        const int code = a10ccl(&n_, &view_, &stack, &surface, &ier) ? ier : 0;
        // The stack is ended whether the record was taken or refused, so callers can pass
        // corners(...) without keeping its number. The separate quiet keeps this call away from
        // the code already worked out.
        gusend(&stack, &quiet);
        return code;
    }
    int flag() {
        int f = -1, ier = 0;
        EXPECT_EQ(a10acl(&n_, &view_, &f, &ier), 0);
        return f;
    }
    int n_ = 1, view_ = 0;
};

// A U open at the top: the line at Y 15 crosses both arms, not the gap between them.
TEST_F(ViewClipping, AConcaveProfileShowsEachPieceWithinItAndItself) {
    ASSERT_EQ(clip(corners({{-30, 0}, {30, 0}, {30, 20}, {10, 20}, {10, 10}, {-10, 10}, {-10, 20}, {-30, 20}})), 0);
    int ier = 0;
    const int one = 1, two = 2, date = 1, status = 0;
    // The view has to be marked first; a10com draws only marked views.
    ASSERT_EQ(a10mvi(&n_, &view_, &one, &date, &ier), 0);
    ASSERT_EQ(a10com(&n_, &two, &status, &ier), 0) << ier;
    std::vector<std::array<double, 2>> at15;
    int edges = 0;
    const host::model::Model& m = *host::model::slot(1);
    for (int e = host::model::next_element(m, 0, kDrawLine); e; e = host::model::next_element(m, e, kDrawLine)) {
        const auto p = host::model::element_polyline(m, e);
        // No edge of the U has both ends at Y 15, so this test separates the pieces of the space
        // line from the profile's own edges. The ends are put in order because a piece may be
        // drawn either way round.
        if (p[0][1] == 15 && p[1][1] == 15) at15.push_back({std::min(p[0][0], p[1][0]), std::max(p[0][0], p[1][0])});
        else ++edges;
    }
    std::sort(at15.begin(), at15.end());
    ASSERT_EQ(at15.size(), 2u);
    EXPECT_NEAR(at15[0][0], -30, 1e-12);
    EXPECT_NEAR(at15[0][1], -10, 1e-12);
    EXPECT_NEAR(at15[1][0], 10, 1e-12);
    EXPECT_NEAR(at15[1][1], 30, 1e-12);
    // The profile itself is drawn too, one line for each of its eight sides.
    EXPECT_EQ(edges, 8);
}

// surface is 0 for none, 1 for the view pushed last and announced as a surface, and 2 for the view
// pushed but not announced, so that it is taken as a profile point.
struct Refusal {
    const char* name;
    int points, surface, error;
};
class Refusals : public ViewClipping, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, LeaveTheRecordAsItWas) {
    const Refusal& c = GetParam();
    // Four corners are the most a case can ask for, since points indexes into this list.
    std::vector<std::array<double, 2>> all{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    int stack = 0, ier = 0, at = 0;
    const int size = 4;
    gusini(&size, &stack, &ier);
    for (int i = 0; i < c.points; ++i) {
        int e = 0;
        gidpt(&n_, all[std::size_t(i)].data(), &e, &ier);
        host::push_handle(stack, e, &ier, &at);
    }
    if (c.surface) {
        // A view is no drafting point: refused as a profile point, taken as a surface.
        host::push_handle(stack, view_, &ier, &at);
    }
    EXPECT_EQ(clip(stack, c.surface == 2 ? 0 : c.surface), c.error);
    // The view starts without a record, so 0 after a refusal means that nothing was stored.
    EXPECT_EQ(flag(), c.error == 0 ? 1 : 0);
    guerjo();
}
// Three real points are the least accepted, and the surface does not count as one: two points and
// a surface make three entries and are still refused with 9708.
const Refusal kRefusals[] = {
    {"TwoPoints", 2, 0, 9708},
    {"TwoPointsAndASurface", 2, 1, 9708},
    {"ThreePointsAndASurface", 3, 1, 0},
    {"AnEntryThatIsNoPoint", 3, 2, 9707},
};
// The names become part of the test names, where GoogleTest accepts only letters and digits, so
// they are written without spaces.
INSTANTIATE_TEST_SUITE_P(A10CCL, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ViewClipping, TheCopyOfAViewCarriesItsPlacePlaneAndClippingNotItsDrawing) {
    ASSERT_EQ(clip(corners({{0, 0}, {10, 0}, {10, 10}})), 0);
    int ier = 0, copy = 0;
    const int len = 2;
    ASSERT_EQ(a10cvd(&n_, &view_, "B ", &len, &copy, &ier, 2), 0) << ier;
    int draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2], window[4];
    ASSERT_EQ(girvie(&n_, &copy, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, origin, window, &flag,
                     &ier),
              0);
    int d0 = 0, p0 = 0;
    girvie(&n_, &view_, &d0, &ws, &filter, &p0, &set, &scale, &mirror, &angle, origin, window, &flag, &ier);
    EXPECT_EQ(draft, d0);
    // The copy lies on the same draft but has a plane element of its own.
    EXPECT_NE(plane, p0);
    int f = 0;
    ASSERT_EQ(a10acl(&n_, &copy, &f, &ier), 0);
    EXPECT_EQ(f, 1);
    // Removing the record from the copy alone shows that the two views do not share one.
    ASSERT_EQ(a10dcl(&n_, &copy, &ier), 0);
    ASSERT_EQ(a10acl(&n_, &copy, &f, &ier), 0);
    EXPECT_EQ(f, 0);
    // The view's own stays.
    ASSERT_EQ(a10acl(&n_, &view_, &f, &ier), 0);
    EXPECT_EQ(f, 1);
}

}  // namespace
