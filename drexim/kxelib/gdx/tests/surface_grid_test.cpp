// Work arrays and point grids of NURBS and parametric spline surfaces: every grid point is the
// surface's point at its pair of parameters, in the order asked for.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceGridTest = SurfaceFixture;

// Points of the grid by pointwise evaluation, v fastest unless u_fastest.
void ExpectGrid(MDA_PTR surf, int options, const std::vector<double>& u,
                const std::vector<double>& v, const std::vector<double>& grid, bool normalised) {
    // Each point is evaluated again on its own through the general surface evaluator, so the grid
    // routine is not compared with itself.
    const int nu = static_cast<int>(u.size()), nv = static_cast<int>(v.size());
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(normalised ? 1 : 0, surf, u[i], v[j], p), 0);
            // With 6 u values and 4 v values, the point i = 2, j = 1 is number 2 * 4 + 1 = 9 when
            // v runs fastest and 1 * 6 + 2 = 8 when u does.
            const double* g = &grid[3 * ((options & GDX_GRID_U_FASTEST) ? j * nu + i : i * nv + j)];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(g[k], p[k], 2e-15 * (1 + std::fabs(p[k]))) << u[i] << ", " << v[j];
        }
}
}  // namespace

// The row pointers must step through a single block without gaps, so that a[0] can also be used as
// a flat array. Writing the last element touches the far end of that block.
TEST_F(SurfaceGridTest, WorkArraysAreOneBlock) {
    double** a = nullptr;
    ASSERT_EQ(gdx__MallocArray2D(3, 4, &a), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], a[0] + 4 * i);
    a[2][3] = 1.0;
    EXPECT_EQ(gdx__FreeArray2D(a), 0);
    double*** b = nullptr;
    ASSERT_EQ(gdx__MallocArray3D(2, 3, 4, &b), 0);
    // Element (i, j, 0) sits 4 * (3 * i + j) doubles from the start, so b[1][2] begins at 20 and
    // b[1][2][3] is the last of the 24.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b[i][j], b[0][0] + 4 * (3 * i + j));
    b[1][2][3] = 1.0;
    gdx__FreeArray3D(b);
    // A zero dimension is refused instead of yielding an empty array.
    EXPECT_EQ(gdx__MallocArray2D(0, 4, &a), GDX_BADDATA);
}

TEST_F(SurfaceGridTest, NurbsGridsAreTheSurfacesPoints) {
    // The lists include both ends, the inner knots 0.4 and 2.5, and a repeated value, which must
    // give the same point twice. Normalised values are mapped to the bounds first, so v = 0.25
    // stands for 1 + 0.25 * 2 = 1.5. The single-value and long lists make the grid very uneven in
    // shape.
    const struct {
        const char* name;
        int options;
        std::vector<double> u, v;
    } cases[] = {
        {"whole range, knots included", 0, {0, 0.2, 0.4, 0.4, 0.7, 1}, {1, 1.5, 2.5, 3}},
        {"u fastest", GDX_GRID_U_FASTEST, {0, 0.2, 0.4, 0.7, 1}, {1, 1.5, 2.5, 2.6, 3}},
        {"normalised, ends within epsilon",
         GDX_GRID_NORMALISED,
         {1e-17, 0.3, 0.9, 1 - 1e-17},
         {0, 0.25, 1}},
        {"one u value, many v", 0, {0.55}, {1, 1.1, 1.2, 1.3, 1.4, 1.6, 2.2, 2.4, 2.8, 2.9}},
        {"many u, one v", GDX_GRID_U_FASTEST, {0.1, 0.2, 0.3, 0.5, 0.6, 0.8, 0.9}, {2.75}},
        {"part of the range", 0, {0.45, 0.5, 0.6}, {2.6, 2.7}},
    };
    for (const bool rational : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rational " << rational);
            const MDA_PTR surf = Wavy(rational);
            LockedSurf s(surf);
            std::vector<double> grid(3 * c.u.size() * c.v.size(), 7.0);
            ASSERT_EQ(gdx__GetNurbSurfGridPoints(c.options, s.surf(), c.u.data(),
                                                 static_cast<int>(c.u.size()), c.v.data(),
                                                 static_cast<int>(c.v.size()), grid.data()),
                      0);
            ExpectGrid(surf, c.options, c.u, c.v, grid, (c.options & GDX_GRID_NORMALISED) != 0);
        }
}

TEST_F(SurfaceGridTest, ValuesOutsideTheBoundsAreRefused) {
    LockedSurf s(Wavy(true));
    // The bound is moved inside the last knot, 3, so 2.81 still lies within the knots and is
    // refused only because of the bounds.
    s.surf()->v_bounds[1] = 2.8;
    // The first and third rows start with valid values, so the later ones need checking too. NAN
    // compares false with everything, so a test for being below or above the range would let it
    // through.
    const struct {
        std::vector<double> u, v;
    } cases[] = {
        {{0, 1 + 1e-12}, {1, 2}},
        {{-1e-12, 1}, {1, 2}},
        {{0, 1}, {1, 2.81}},
        {{NAN, 1}, {1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<double> grid(12, 7.0);
        EXPECT_EQ(
            gdx__GetNurbSurfGridPoints(0, s.surf(), c.u.data(), 2, c.v.data(), 2, grid.data()),
            GDX_PARMOUTOFRANGE);
        // The fill is intact, so a refused request writes nothing, not even the points whose
        // parameters were valid.
        EXPECT_EQ(grid, std::vector<double>(12, 7.0));
    }
}

TEST_F(SurfaceGridTest, SplineGridsAreTheSurfacesPoints) {
    // Two u segments of a bicubic by biquadratic patch table, one v segment split in two.
    std::vector<std::vector<double>> patches;
    // Two segments each way make 4 patches, each with 3 * 4 * 3 = 36 coefficients. Nothing makes
    // neighbouring patches meet, so at the breakpoints u = 1 and v = 0 the grid and the pointwise
    // evaluation agree only if both choose the same patch.
    for (int n = 0; n < 4; ++n) {
        std::vector<double> a;
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 3; ++i)
                for (int k = 0; k < 3; ++k) a.push_back(std::sin(1.0 + n + 2 * i + 3 * j + 5 * k));
        patches.push_back(a);
    }
    const MDA_PTR surf = Spline(3, 2, {0, 1, 2.5}, {-1, 0, 1}, patches);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, surf, &e), 0);
    const auto* s = static_cast<const gdx_spline_surf*>(e);
    // The second row stays within the first patch, while the fourth needs only the last, so
    // segments without values have to be skipped.
    const struct {
        int options;
        std::vector<double> u, v;
    } cases[] = {
        {0, {0, 0.5, 1, 1, 2, 2.5}, {-1, -0.5, 0, 0.75, 1}},
        {GDX_GRID_U_FASTEST, {0.2, 0.4}, {-1, -0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.1}},
        {GDX_GRID_NORMALISED, {0, 0.3, 1}, {0, 1}},
        {0, {1.5}, {0.5}},  // the first segments hold no value
    };
    for (const auto& c : cases) {
        std::vector<double> grid(3 * c.u.size() * c.v.size(), 7.0);
        ASSERT_EQ(
            gdx__GetParmSplSurfGridPoints(c.options, s, c.u.data(), static_cast<int>(c.u.size()),
                                          c.v.data(), static_cast<int>(c.v.size()), grid.data()),
            0);
        ExpectGrid(surf, c.options, c.u, c.v, grid, (c.options & GDX_GRID_NORMALISED) != 0);
    }
    // The last u breakpoint is 2.5, so 2.6 is out of range although the other three values are
    // valid.
    const double u[2] = {0, 2.6}, v[2] = {-1, 1};
    double grid[12];
    EXPECT_EQ(gdx__GetParmSplSurfGridPoints(0, s, u, 2, v, 2, grid), GDX_PARMOUTOFRANGE);
    mda_UnlockEntity(0, surf);
}

// The points and first derivatives, asked alone, agree with those of a second-order request,
// on knots and with the left-hand spans too.
TEST_F(SurfaceGridTest, FirstOrderEvaluationAgreesWithHigherOrders) {
    for (const bool rational : {false, true}) {
        const MDA_PTR surf = Wavy(rational);
        // Both requests get the same options, so they must settle on the same span. At u = 0 and v
        // = 1 there is no span to the left, and the evaluation must still succeed.
        for (const int options : {0, 4, 8, 12})  // left-hand spans in u, v, both
            for (const double u : {0.0, 0.1, 0.4, 0.8, 1.0})
                for (const double v : {1.0, 1.7, 2.5, 3.0}) {
                    const SurfDerivs a = Eval(surf, u, v, 1, options);
                    const SurfDerivs b = Eval(surf, u, v, 2, options);
                    // Only the point and the two first derivatives are compared, as these are what
                    // a first-order request provides.
                    for (const auto& [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}})
                        for (int k = 0; k < 3; ++k)
                            EXPECT_NEAR(At(a, i, j)[k], At(b, i, j)[k],
                                        1e-14 * (1 + std::fabs(At(b, i, j)[k])))
                                << u << ", " << v << " options " << options;
                }
    }
}
