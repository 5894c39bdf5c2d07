// Analytic surfaces in general position (moved, tilted, cones either way round) converted to NURBS
// and recognised back through the recorded form: the same kind with the same parameters.
#include <cmath>

#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
class RecognitionRoundTrip : public SurfaceFixture {
  protected:
    // A frame tilted off every axis: unit axis and a unit reference direction square to it.
    static constexpr double kS = 0.57735026918962573;  // 1 / sqrt(3)
    static constexpr double kT = 0.70710678118654752;  // 1 / sqrt(2)
    template <class T>
    T* Tilted(MDA_TF tf) {
        return Analytic<T>(tf, {1.5, -2, 0.25}, {kS, kS, kS}, {kT, -kT, 0});
    }
    // The surface entered, converted to NURBS and recognised back: of its own kind, else null.
    template <class T>
    T* RoundTrip(T* analytic) {
        const MDA_TF kind = analytic->hdr.TF;
        GDX_OUT nurbs{}, out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, Enter(analytic), model_, 1e-6, 0,
                                               0, 10, &nurbs),
                  0);
        EXPECT_EQ(gdx_ConvertNurbSurfToSurf(0, nurbs.db_ptr, model_, &out), 0);
        if (out.entity != nullptr && gdx__EntityTF(out.entity) == kind)
            return static_cast<T*>(out.entity);
        ADD_FAILURE() << "not recognised as its own kind";
        mda_FreeEntity(0, out.entity);
        return nullptr;
    }
    static void ExpectVec(const double* got, const double* want, double tol) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
    }
};

TEST_F(RecognitionRoundTrip, TiltedAnalyticKindsKeepTheirParameters) {
    auto* cyl = Tilted<gdx_cylinder>(GDX_CYLINDER_TF);
    cyl->radius = 0.75, cyl->top_parm = 3;
    auto* c = RoundTrip(cyl);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->radius, 0.75, 1e-12);
    EXPECT_NEAR(c->top_parm, 3, 1e-12);
    ExpectVec(c->center, cyl->center, 1e-12);
    ExpectVec(c->axis_vec, cyl->axis_vec, 1e-12);
    ExpectVec(c->ref_vec, cyl->ref_vec, 1e-12);
    mda_FreeEntity(0, c);

    for (const double angle : {0.4, -0.4}) {
        SCOPED_TRACE(angle);
        auto* cone = Tilted<gdx_cone>(GDX_CONE_TF);
        cone->radius = 2, cone->angle = angle, cone->top_parm = 1.5;
        auto* k = RoundTrip(cone);
        ASSERT_NE(k, nullptr);
        // The smaller circle is the centre's: at the top when the cone narrows.
        const double top_r = 2 + 1.5 * std::tan(angle);
        EXPECT_NEAR(k->radius, std::min(2.0, top_r), 1e-12);
        EXPECT_NEAR(k->angle, std::fabs(angle), 1e-12);
        EXPECT_NEAR(k->top_parm, 1.5, 1e-12);
        const double sign = angle > 0 ? 1 : -1;
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(k->axis_vec[j], sign * cone->axis_vec[j], 1e-12);
        mda_FreeEntity(0, k);
    }

    auto* sph = Tilted<gdx_sphere>(GDX_SPHERE_TF);
    sph->radius = 1.25;
    auto* sp = RoundTrip(sph);
    ASSERT_NE(sp, nullptr);
    EXPECT_NEAR(sp->radius, 1.25, 1e-12);
    ExpectVec(sp->center, sph->center, 1e-12);
    EXPECT_NEAR(std::fabs(mth_DotVector(3, sp->axis_vec, sph->axis_vec)), 1, 1e-12);
    mda_FreeEntity(0, sp);

    auto* tor = Tilted<gdx_torus>(GDX_TORUS_TF);
    tor->maj_radius = 4, tor->min_radius = 0.5;
    auto* t = RoundTrip(tor);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->maj_radius, 4, 1e-12);
    EXPECT_NEAR(t->min_radius, 0.5, 1e-12);
    ExpectVec(t->center, tor->center, 1e-12);
    EXPECT_NEAR(std::fabs(mth_DotVector(3, t->axis_vec, tor->axis_vec)), 1, 1e-12);
    ExpectVec(t->ref_vec, tor->ref_vec, 1e-12);
    mda_FreeEntity(0, t);
}
// A closed cylinder form whose four quarter arcs take unequal shares of the u range: the same
// cylinder, whose middle parameter is no longer half a turn from its start.
TEST_F(RecognitionRoundTrip, CylinderWithUnevenArcSpans) {
    auto* cyl = Tilted<gdx_cylinder>(GDX_CYLINDER_TF);
    cyl->radius = 1.5, cyl->top_parm = 4;
    const MDA_PTR original = Enter(cyl);
    GDX_OUT nurbs{}, out{};
    ASSERT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, original, model_, 1e-6, 0, 0, 10,
                                           &nurbs),
              0);
    {
        // Each arc is a span of its own between double knots: its shape keeps whatever length
        // its span has.
        LockedSurf l(nurbs.db_ptr);
        ASSERT_EQ(l.surf()->num_of_u_knots, 12);
        const double uneven[12] = {0, 0, 0, 0.1, 0.1, 0.3, 0.3, 0.6, 0.6, 1, 1, 1};
        std::copy_n(uneven, 12, l.surf()->u_knots);
    }
    ASSERT_EQ(gdx_ConvertNurbSurfToSurf(0, nurbs.db_ptr, model_, &out), 0);
    auto* c = static_cast<gdx_cylinder*>(out.entity);
    ASSERT_EQ(c->hdr.TF, GDX_CYLINDER_TF);
    EXPECT_NEAR(c->radius, 1.5, 1e-12);
    EXPECT_NEAR(c->top_parm, 4, 1e-12);
    ExpectVec(c->center, cyl->center, 1e-12);
    ExpectVec(c->axis_vec, cyl->axis_vec, 1e-12);
    ExpectVec(c->ref_vec, cyl->ref_vec, 1e-12);
    mda_FreeEntity(0, c);
}
}  // namespace

namespace {
using RecognitionOfBadRecords = SurfaceFixture;

// Bilinear-looking nets that are no plane: corners on one line (no normal), a corner that is not a
// number, a net of one row.
TEST_F(RecognitionOfBadRecords, PlaneFormNeedsANormalAndFourCorners) {
    const double nan = std::nan("");
    const struct {
        const char* what;
        int q;
        std::vector<double> vk;
        int nv;
        std::vector<double> net;
    } cases[] = {
        {"corners on a line", 1, {0, 0, 1, 1}, 2, {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1, 3, 3, 3, 1}},
        {"corner not a number", 1, {0, 0, 1, 1}, 2,
         {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, nan, 1}},
        {"one row", 0, {0, 1}, 1, {0, 0, 0, 1, 1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR s = NurbSurf(1, c.q, {0, 0, 1, 1}, c.vk, 2, c.nv, c.net, false);
        GDX_OUT out{};
        EXPECT_EQ(gdx__NurbSurfToPlane(GDX_RECOG_QUIET, model_, s, &out), GDX_NURBNOTPLANE);
        EXPECT_EQ(out.entity, nullptr);
    }
}

// A record whose counts disagree (more rows than its knots allow) is refused before anything is
// read, whatever form it records.
TEST_F(RecognitionOfBadRecords, CountsNotMatchingTheNetRefused) {
    for (const char type : {0, 1, 2, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(int(type));
        const MDA_PTR s = Bilinear();
        {
            LockedSurf l(s);
            l.surf()->type = type;
            l.surf()->num_of_v_ctrl_pts = 40;
        }
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertNurbSurfToSurf(0, s, model_, &out), GDX_BADDATA);
        LockedSurf l(s);
        l.surf()->num_of_v_ctrl_pts = 2;
    }
}
}  // namespace
