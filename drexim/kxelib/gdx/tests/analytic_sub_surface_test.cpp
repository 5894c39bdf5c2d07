// Pieces of cylinders, cones, spheres and tori as revolved surfaces: every point of the piece is
// the source's point at the mapped parameters, across the seams too, and the normals keep their
// side.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using AnalyticSubSurfaceTest = SurfaceFixture;
constexpr double kPiAnalyticSubSurface = M_PI, kTwoPi = 2 * M_PI;

// Takes off one turn at most, which is enough because a start within [0, 2 pi] plus a width of up
// to one turn stays within 4 pi. Exactly 2 pi is kept, so the far edge of a full torus is
// evaluated at the end of the range and not at 0.
double Wrap(double t) {
    return t > kTwoPi ? t - kTwoPi : t;
}

enum class Kind { kCylCone, kSphere, kTorus };

KXX_CODE Extract(Kind kind, MDA_PTR s, int model, double u0, double u1, double v0, double v1,
                 int* reparm, MDA_PTR* out) {
    switch (kind) {
        case Kind::kCylCone:
            return gdx__ExtractSubConeCylSurf(0, s, model, u0, u1, v0, v1, reparm, out);
        case Kind::kSphere:
            return gdx__ExtractSubSphereSurf(0, s, model, u0, u1, v0, v1, reparm, out);
        case Kind::kTorus:
            return gdx__ExtractSubTorusSurf(0, s, model, u0, u1, v0, v1, reparm, out);
    }
    return -1;
}

// The cross product of the u and v derivatives, left unnormalised because the caller uses only the
// sign of a dot product. The result goes through n since ASSERT_EQ needs a function returning
// void.
void Normal(MDA_PTR s, double u, double v, double* n) {
    SurfDerivs d = NewSurfDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, u, v, 1, d.data()), 0);
    mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
}
}  // namespace

// Extracts each piece, then compares a 7 by 7 grid over its bounds, edges included, with the
// source at the parameters the piece should map to. The mapping depends on the kind, because
// cylinder, cone and sphere pieces swap the roles of u and v while torus pieces keep them.
TEST_F(AnalyticSubSurfaceTest, PiecesTraceTheirSource) {
    const struct {
        const char* name;
        Kind kind;
        int source;  // 0 cylinder, 1 cone, 2 unbounded cylinder, 3 sphere, 4 torus
        double u0, u1, v0, v1;
    } cases[] = {
        {"cylinder quarter", Kind::kCylCone, 0, kPiAnalyticSubSurface / 2, kPiAnalyticSubSurface, 1, 3},
        {"cone across the seam", Kind::kCylCone, 1, 1.5 * kPiAnalyticSubSurface, kPiAnalyticSubSurface / 2, 0.5, 2},
        {"unbounded cylinder below its base", Kind::kCylCone, 2, 0.3, 2.0, -7, -2},
        {"sphere pole to pole", Kind::kSphere, 3, 0.2, 1.4, -kPiAnalyticSubSurface / 2, kPiAnalyticSubSurface / 2},
        {"sphere band across the seam", Kind::kSphere, 3, 5.0, 0.7, -0.3, 1.1},
        {"torus patch", Kind::kTorus, 4, 0.5, 2.5, 1.0, 2.0},
        {"full torus", Kind::kTorus, 4, 0.0, kTwoPi, 0.0, kTwoPi},
        {"torus tube across the seam, short", Kind::kTorus, 4, 5.5, 1.0, 1.0, 2.0},
        {"torus tube across the seam, long", Kind::kTorus, 4, 4.0, 3.5, 5.0, 0.5},
        {"torus tube from three quarters to a half", Kind::kTorus, 4, 1.5 * kPiAnalyticSubSurface, kPiAnalyticSubSurface, 0, 1},
        {"torus tube, wide from near the seam", Kind::kTorus, 4, 4.0, 1.0, 0.5, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR src = c.source == 0   ? Cylinder(2, 5)
                            : c.source == 1 ? Cone(1.5, 0.3, 4)
                            : c.source == 2 ? Cylinder(2, -1)
                            : c.source == 3 ? Sphere(3)
                                            : Torus(5, 1.5);
        // Starts at a value other than the expected 1, so the check below also shows that the call
        // wrote it.
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(Extract(c.kind, src, model_, c.u0, c.u1, c.v0, c.v1, &reparm, &piece), 0);
        EXPECT_EQ(reparm, 1);
        ASSERT_NE(piece, 0u);
        {
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, piece, &e), 0);
            EXPECT_EQ(static_cast<MDA_ENTITY_HEADER*>(e)->TF, GDX_REV_SURF_TF);
            mda_UnlockEntity(0, piece);
        }
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, piece, b), 0);
        // An end not above its start means the range crosses the seam, and its width is taken the
        // long way round through 2 pi. For the cone, 1.5 pi to 0.5 pi gives 2 pi - 1.5 pi + 0.5 pi
        // = pi. In v only the torus cases do this, so dv matters for them alone.
        const double du = c.u1 > c.u0 ? c.u1 - c.u0 : kTwoPi - c.u0 + c.u1;
        const double dv = c.v1 > c.v0 ? c.v1 - c.v0 : kTwoPi - c.v0 + c.v1;
        EXPECT_NEAR(b[3] - b[2], c.kind == Kind::kTorus ? dv : du, 1e-15);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                const double a = b[0] + i / 6.0 * (b[1] - b[0]);
                const double w = b[2] + j / 6.0 * (b[3] - b[2]);
                double su = 0, sv = 0;
                switch (c.kind) {
                    case Kind::kCylCone:
                        // The piece's first parameter runs down the source's v. For the range -7
                        // to -2 its start maps to -2, its middle to -4.5 and its end to -7.
                        // Swapping u and v alone would turn the normal over, and reversing one
                        // direction turns it back. The fraction of the bounds is used, so the
                        // length of the first parameter's range doesn't matter.
                        su = Wrap(c.u0 + w), sv = c.v1 - (a - b[0]) / (b[1] - b[0]) * (c.v1 - c.v0);
                        break;
                    case Kind::kSphere:
                        // Here the first parameter is itself the angle down from v1, with no
                        // scaling. From pole to pole, 0 maps to pi / 2 and pi to -pi / 2.
                        su = Wrap(c.u0 + w), sv = c.v1 - a;
                        break;
                    case Kind::kTorus:
                        // Both parameters are plain offsets from the start of the range in the
                        // source's own order, and either may pass the seam.
                        su = Wrap(c.u0 + a), sv = Wrap(c.v0 + w);
                        break;
                }
                double p[3], q[3];
                ASSERT_EQ(gdx_EvalSurfacePnt(0, piece, a, w, p), 0);
                ASSERT_EQ(gdx_EvalSurfacePnt(0, src, su, sv, q), 0);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-13) << a << ", " << w;
            }
        // Compared at the middle of the piece, away from the sphere's poles, where a derivative
        // vanishes. The plain mean of v0 and v1 is valid because v0 < v1 in these cases; a torus
        // range such as 5.0 to 0.5 would break it.
        if (c.kind != Kind::kTorus) {
            double n[3], m[3];
            Normal(piece, 0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), n);
            Normal(src, Wrap(c.u0 + 0.5 * du), 0.5 * (c.v0 + c.v1), m);
            EXPECT_GT(mth_DotVector(3, n, m), 0.0);
        }
    }
}

// Equal ends count as an empty range, not as a full turn. A reversed v range is refused on the
// cylinder and sphere, whose v has no seam to cross, and a bounded cylinder or cone also refuses v
// outside its height, such as 5.5 on a height of 5.
TEST_F(AnalyticSubSurfaceTest, BadRangesAreRefused) {
    const struct {
        const char* name;
        Kind kind;
        int source;
        double u0, u1, v0, v1;
    } cases[] = {
        {"cylinder u1 = u0", Kind::kCylCone, 0, 1, 1, 0, 2},
        {"cylinder v1 < v0", Kind::kCylCone, 0, 1, 2, 2, 1},
        {"cylinder above its top", Kind::kCylCone, 0, 1, 2, 1, 5.5},
        {"cone below its base", Kind::kCylCone, 1, 1, 2, -0.5, 1},
        {"sphere u1 = u0", Kind::kSphere, 3, 2, 2, 0, 1},
        {"sphere v1 < v0", Kind::kSphere, 3, 1, 2, 1, 0},
        {"torus u1 = u0", Kind::kTorus, 4, 2, 2, 0, 1},
        {"torus v1 = v0", Kind::kTorus, 4, 1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        const MDA_PTR src = c.source == 0   ? Cylinder(2, 5)
                            : c.source == 1 ? Cone(1.5, 0.3, 4)
                            : c.source == 3 ? Sphere(3)
                                            : Torus(5, 1.5);
        int reparm = -1;
        MDA_PTR piece = 5;
        EXPECT_EQ(Extract(c.kind, src, model_, c.u0, c.u1, c.v0, c.v1, &reparm, &piece),
                  GDX_BADSUBPARMS)
            << c.name;
    }
    // A sphere handed to the cylinder's extractor, a cylinder to the torus's.
    int reparm = 0;
    // Shared by both calls below, so the final check covers the two refusals together: neither may
    // leave an entity behind.
    MDA_PTR piece = 0;
    EXPECT_EQ(gdx__ExtractSubConeCylSurf(0, Sphere(1), model_, 0, 1, -1, 1, &reparm, &piece),
              GDX_BADDATA2);
    EXPECT_EQ(gdx__ExtractSubTorusSurf(0, Cylinder(1, 2), model_, 0, 1, 0, 1, &reparm, &piece),
              GDX_BADDATA2);
    EXPECT_EQ(piece, 0u);
}
