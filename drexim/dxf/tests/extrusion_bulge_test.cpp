// Object coordinate systems of extrusion directions (the arbitrary-axis rule) and the arcs of
// bulged segments, against their closed forms.
#include <cmath>
#include <numbers>

#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

using Extrusion = DxfModelTest;

// Columns 0, 1, 2 of a matrix.
void ExpectAxes(const double* m, const std::array<double, 9>& axes, double tol) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[4 * r + c], axes[3 * c + r], tol) << "column " << c << " row " << r;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m[4 * r + 3], 0.0);
}

TEST_F(Extrusion, ArbitraryAxisRuleOnAxesIsExact) {
    const struct {
        std::array<double, 3> n;
        std::array<double, 9> axes;  // X, Y, Z columns
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0, 2}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0, 0.0005}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},  // too short: the world
        {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0, -1}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {{1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {{0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n[0] + 10 * c.n[1] + 100 * c.n[2]);
        double m[12];
        EXPECT_EQ(dgdx__DXFExtVecToGDXMtx(0, c.n.data(), m), 0);
        ExpectAxes(m, c.axes, 0.0);
    }
    // An OCS point (x, y, z) of extrusion (0, 0, -1) lies at (-x, y, -z).
    const double down[3] = {0, 0, -1}, p[3] = {1, 2, 3};
    double m[12], w[3];
    dgdx__DXFExtVecToGDXMtx(0, down, m);
    gdx_ApplyMatrix3D(0, 1, m, p, w);
    EXPECT_EQ(w[0], -1.0);
    EXPECT_EQ(w[1], 2.0);
    EXPECT_EQ(w[2], -3.0);
}

// Closed forms of the two branches: near Z, X = (Nz, 0, -Nx)/|.|; else X = (-Ny, Nx, 0)/|.|;
// Y = N x X.
TEST_F(Extrusion, GeneralDirectionsFollowTheClosedForm) {
    const std::array<double, 3> dirs[] = {
        {0.01, 0.005, 1}, {0.015625, 0, 1}, {0.015624, 0.015624, 1}, {1, 2, 3}, {-4, 0.5, -0.25}};
    for (const auto& d : dirs) {
        SCOPED_TRACE(d[0]);
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double n[3] = {d[0] / len, d[1] / len, d[2] / len};
        double x[3];
        if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
            const double l = std::hypot(n[2], n[0]);
            x[0] = n[2] / l, x[1] = 0, x[2] = -n[0] / l;
        } else {
            const double l = std::hypot(n[0], n[1]);
            x[0] = -n[1] / l, x[1] = n[0] / l, x[2] = 0;
        }
        const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2],
                             n[0] * x[1] - n[1] * x[0]};
        double m[12];
        dgdx__DXFExtVecToGDXMtx(0, d.data(), m);
        ExpectAxes(m, {x[0], x[1], x[2], y[0], y[1], y[2], n[0], n[1], n[2]}, 4e-16);
    }
    // |Nx| exactly 1/64 takes the world-Z branch: X has no z part.
    const double edge[3] = {0.015625, 0, std::sqrt(1 - 0.015625 * 0.015625)};
    double m[12];
    dgdx__DXFExtVecToGDXMtx(0, edge, m);
    EXPECT_EQ(m[8], 0.0);
    EXPECT_NEAR(m[4], 1.0, 1e-15);
}

TEST_F(Extrusion, MatrixToExtrusionKeepsTheColumnLengthAndTheInPlanePart) {
    double ext[3], rel[12];
    ASSERT_EQ(dgdx__GDXMtxToDXFExtVec(0, gdx__IdentityMatrix, ext, rel), 0);
    EXPECT_EQ(ext[0], 0.0);
    EXPECT_EQ(ext[2], 1.0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rel[i], gdx__IdentityMatrix[i]);

    const double scaled[12] = {3, 0, 0, 1, 0, 3, 0, 2, 0, 0, 3, 5};
    dgdx__GDXMtxToDXFExtVec(0, scaled, ext, rel);
    EXPECT_EQ(ext[2], 3.0);
    // A placement whose Z axis is the extrusion: what remains is a rotation about Z plus a
    // translation in the OCS, so the two composed give the placement back.
    const double n[3] = {1, 2, 2};
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, n, ocs);
    const double rot[12] = {std::cos(0.3), -std::sin(0.3), 0, 4, std::sin(0.3), std::cos(0.3), 0,
                            -1, 0, 0, 1, 7};
    double placed[12];
    gdx_ConcatMatrix(0, ocs, rot, placed);
    dgdx__GDXMtxToDXFExtVec(0, placed, ext, rel);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ext[i], n[i] / 3, 1e-15);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(rel[i], rot[i], 1e-15) << i;
}

TEST_F(Extrusion, BulgeArcsAgainstClosedForms) {
    const int gdx = NewGdxModel();
    const struct {
        double bulge;
        double cx, cy, radius, a1, a2;
        bool swapped;
    } cases[] = {
        {1, 1, 0, 1, std::numbers::pi, 2 * std::numbers::pi, false},
        {0.5, 1, 0.75, 1.25, 3.7850937623830774, 5.639684198386302, false},
        {-0.5, 1, -0.75, 1.25, 0.6435011087932844, 2.498091544796509, true},
        {-1, 1, 0, 1, 0, std::numbers::pi, true},
    };
    const double p1[2] = {0, 0}, p2[2] = {2, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bulge);
        double center[3] = {}, start[2], end[2];
        ASSERT_EQ(dgdx__ArcFromBulgeAndPoints(0, c.bulge, p1, p2, center, start, end), 0);
        EXPECT_NEAR(center[0], c.cx, 1e-15);
        EXPECT_NEAR(center[1], c.cy, 1e-15);
        EXPECT_EQ(start[0], c.swapped ? 2.0 : 0.0);
        EXPECT_EQ(end[0], c.swapped ? 0.0 : 2.0);
        center[2] = 0.5;
        MDA_PTR arc = 0;
        ASSERT_EQ(dgdx__MakeBulgeArc(0, 0, nullptr, center, start, end, gdx, &arc), 0);
        const auto a = Read<gdx_arc>(arc);
        EXPECT_NEAR(a.radius, c.radius, 1e-15);
        EXPECT_NEAR(a.start_angle, c.a1, 1e-15);
        EXPECT_NEAR(a.end_angle, c.a2, 1e-15);
        EXPECT_EQ(a.z_depth, 0.5);
        // The sagitta: the arc's middle lies |bulge| of the half chord off the chord.
        const double mid = (a.start_angle + a.end_angle) / 2;
        EXPECT_NEAR(a.center[0] + a.radius * std::cos(mid), 1.0, 1e-15);
        EXPECT_NEAR(std::fabs(a.center[1] + a.radius * std::sin(mid)), std::fabs(c.bulge), 1e-15);
    }
    // Coincident points: no radius, no arc.
    double center[3] = {}, start[2], end[2];
    dgdx__ArcFromBulgeAndPoints(0, 1, p1, p1, center, start, end);
    MDA_PTR arc = 7;
    EXPECT_EQ(dgdx__MakeBulgeArc(0, 0, nullptr, center, start, end, gdx, &arc), GCR_ARC_RADIUS);
    EXPECT_EQ(arc, 0u);
    // Only into a geometry model.
    EXPECT_EQ(dgdx__MakeBulgeArc(0, 0, nullptr, center, start, end, model_, &arc),
              GCR_INVALID_MODEL);
}

// Tiny and huge bulges: an arc of sweep 4 atan|b| on radius c (1 + b^2) / (4 |b|) over chord c,
// a near-straight segment and a near-full circle alike.
TEST_F(Extrusion, TinyAndHugeBulgesKeepSweepAndRadius) {
    const int gdx = NewGdxModel();
    const double p1[2] = {0, 0}, p2[2] = {2, 0};
    for (const double b : {1e-6, -1e-6, 1e6, -1e6}) {
        SCOPED_TRACE(b);
        double center[3] = {}, start[2], end[2];
        dgdx__ArcFromBulgeAndPoints(0, b, p1, p2, center, start, end);
        MDA_PTR arc = 0;
        ASSERT_EQ(dgdx__MakeBulgeArc(0, 0, nullptr, center, start, end, gdx, &arc), 0);
        const auto a = Read<gdx_arc>(arc);
        const double radius = 2 * (1 + b * b) / (4 * std::fabs(b));
        EXPECT_NEAR(a.radius / radius, 1.0, 1e-15);
        EXPECT_NEAR(a.end_angle - a.start_angle, 4 * std::atan(std::fabs(b)), 1e-12);
        EXPECT_GE(a.start_angle, 0.0);
        EXPECT_LT(a.start_angle, 2 * std::numbers::pi);
    }
}

}  // namespace
