// Curve-bounded surfaces and their parameter-space helpers given bad input: faces and loops that
// hold nothing or the wrong things, surfaces without their curves, points that are not numbers.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using CbsBadInput = CbsFixture;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(CbsBadInput, UnboundedExtrudedSurfaceWithoutItsCurveIsRefused) {
    const MDA_PTR ext = Topo<gdx_ext_surf>(GDX_EXT_SURF_TF, [](gdx_ext_surf* s) {
        s->extrude_vec[2] = 1, s->gen_curve = 0, s->v_parm = -1;
    });
    int needs = -1;
    double extents[3], origin[3], gen = 0, x[3], y[3], z[3];
    EXPECT_NE(gdx__SurfaceGetBoundCoordSys(0, ext, &needs, extents, origin, &gen, x, y, z), 0);
    EXPECT_EQ(needs, 0);
}

TEST_F(CbsBadInput, LoopPointsThatAreNotNumbersGiveNoCrossing) {
    // A square whose right side has lost its coordinates: only the left side is crossed.
    const std::vector<double> square = {0.2, 0.2, kNaN, kNaN, kNaN, kNaN, 0.2, 0.8, 0.2, 0.2};
    const std::vector<std::int32_t> sizes = {5};
    const double segment[4] = {0, 0.5, 1, 0.5};
    std::int32_t capacity = 0, count = -1, *index = nullptr;
    double* records = nullptr;
    ASSERT_EQ(gdx__Get2DLoopInter(segment, 1, sizes.data(), square.data(), &capacity, &count,
                                  &records, &index),
              0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(records[0], 0.2, 1e-15);
    EXPECT_EQ(records[1], -1.0);
    std::free(records);
}
}  // namespace
