// NURBS surfaces recognised as the kinds their form names: each analytic and swept surface
// converted to NURBS comes back as the same kind with the same parameters; near misses and
// surfaces of another shape are refused with the form's code.
#include <cmath>

#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mpm/mpm.h"

namespace {
constexpr double kPiSurfaceRecognition = M_PI;

// Each test makes a round trip with these helpers: ToNurbs turns a fixture surface into a NURBS
// surface in the model, Recognise sends that through one recognition route, and the result is
// checked either field by field or, through ExpectSameSurface, by its points. Recognised entities
// come back loose, not entered in the model, so the test that asked for one frees it with
// mda_FreeEntity.
class SurfaceRecognition : public SurfaceFixture {
  protected:
    // GDX_CONVERT_ENTER puts the result in the model, which is why the handle in db_ptr is
    // returned and not out.entity. The check does not stop the test, so after a failed conversion
    // the caller goes on with whatever out holds, starting from zero.
    MDA_PTR ToNurbs(MDA_PTR s) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, s, model_, 1e-6, 0, 0, 10, &out),
                  0);
        return out.db_ptr;
    }
    using Route = KXX_CODE (*)(int, int, MDA_PTR, GDX_OUT*);
    // With no enter option the result stays outside the model, and the caller owns out.entity.
    // Route functions take (options, model, surface, out), in that order.
    void* Recognise(Route route, MDA_PTR nurbs, int options = 0) {
        GDX_OUT out{};
        EXPECT_EQ(route(options, model_, nurbs, &out), 0);
        return out.entity;
    }
    // The recognised surface traces the original at the same fractions of their bounds.
    void ExpectSameSurface(MDA_PTR original, void* recognised, double tol) {
        // The two surfaces may run over different parameter ranges, so points are paired by their
        // fraction of each range. For i = 2, f is 0.25 and both are evaluated a quarter of the way
        // along their own u range. This needs the recognised parametrisation to be proportional to
        // the original one, not just the shape to agree.
        double a[4], b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, original, a), 0);
        ASSERT_EQ(gdx__GetSurfPBounds(0, recognised, b), 0);
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                const double f = i / 8.0, g = j / 8.0;
                double p[3], q[3];
                ASSERT_EQ(gdx__EvalSurfacePnt(0, recognised, b[0] + f * (b[1] - b[0]),
                                              b[2] + g * (b[3] - b[2]), p),
                          0);
                ASSERT_EQ(gdx_EvalSurfacePnt(0, original, a[0] + f * (a[1] - a[0]),
                                             a[2] + g * (a[3] - a[2]), q),
                          0);
                EXPECT_LT(mth_GetDistance(3, p, q), tol) << i << ", " << j;
            }
    }
    template <class T>
    static void ExpectVec(const double* got, std::array<double, 3> want, double tol) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
    }
};

TEST_F(SurfaceRecognition, AnalyticKindsComeBackWithTheirParameters) {
    {
        auto* c = static_cast<gdx_cylinder*>(Recognise(gdx__NurbSurfToCylinder, ToNurbs(Cylinder(1.5, 4))));
        // The cast above is unchecked and a route can answer with another kind, as the cylinder
        // route does for a partial cylinder, so the kind is asserted before a field is read.
        ASSERT_EQ(c->hdr.TF, GDX_CYLINDER_TF);
        EXPECT_NEAR(c->radius, 1.5, 1e-12);
        EXPECT_NEAR(c->top_parm, 4, 1e-12);
        ExpectVec<void>(c->center, {0, 0, 0}, 1e-12);
        ExpectVec<void>(c->axis_vec, {0, 0, 1}, 1e-12);
        ExpectVec<void>(c->ref_vec, {1, 0, 0}, 1e-12);
        mda_FreeEntity(0, c);
    }
    {
        const double a = 0.3;
        auto* c = static_cast<gdx_cone*>(Recognise(gdx__NurbSurfToCone, ToNurbs(Cone(1, a, 2))));
        ASSERT_EQ(c->hdr.TF, GDX_CONE_TF);
        EXPECT_NEAR(c->radius, 1, 1e-12);
        EXPECT_NEAR(c->angle, a, 1e-12);
        EXPECT_NEAR(c->top_parm, 2, 1e-12);
        ExpectVec<void>(c->axis_vec, {0, 0, 1}, 1e-12);
        mda_FreeEntity(0, c);
    }
    {
        auto* sp = static_cast<gdx_sphere*>(Recognise(gdx__NurbSurfToSphere, ToNurbs(Sphere(2))));
        ASSERT_EQ(sp->hdr.TF, GDX_SPHERE_TF);
        EXPECT_NEAR(sp->radius, 2, 1e-12);
        // Sphere() is given just a radius; the centre expected here is the place where the fixture
        // puts it, and must follow any change there.
        ExpectVec<void>(sp->center, {1, 2, 3}, 1e-12);
        ExpectVec<void>(sp->axis_vec, {0, 0, 1}, 1e-12);
        mda_FreeEntity(0, sp);
    }
    {
        auto* t = static_cast<gdx_torus*>(Recognise(gdx__NurbSurfToTorus, ToNurbs(Torus(5, 1))));
        ASSERT_EQ(t->hdr.TF, GDX_TORUS_TF);
        EXPECT_NEAR(t->maj_radius, 5, 1e-12);
        EXPECT_NEAR(t->min_radius, 1, 1e-12);
        ExpectVec<void>(t->center, {0, 0, 0}, 1e-12);
        // A torus is the same set of points with its axis up or down, so either sign is accepted.
        EXPECT_NEAR(std::fabs(t->axis_vec[2]), 1, 1e-12);
        mda_FreeEntity(0, t);
    }
    {
        auto* p = static_cast<gdx_plane*>(Recognise(gdx__NurbSurfToPlane, ToNurbs(Plane(3, 2))));
        ASSERT_EQ(p->hdr.TF, GDX_PLANE_TF);
        // The recognised plane may take either side of the 3 by 2 rectangle as its u direction.
        // The product is 6 in both cases, while a check of each side alone would fix an order that
        // the shape does not.
        EXPECT_NEAR(p->u_parm * p->v_parm, 6, 1e-12);
        EXPECT_NEAR(std::fabs(p->axis_vec[2]), 1, 1e-15);
        mda_FreeEntity(0, p);
    }
}

TEST_F(SurfaceRecognition, SweptKindsTraceTheOriginal) {
    const MDA_PTR bent = Bent();
    // Each row pairs a surface with the route it should pass and the kind expected back. Just the
    // revolved case needs an option, because its arc must come back as an arc for the points to
    // match at equal fractions.
    const struct {
        const char* what;
        MDA_PTR s;
        Route route;
        MDA_TF kind;
        int options;
    } cases[] = {
        {"extruded", Ext(bent, {0, 0.5, 2}, 3), gdx__NurbSurfToExtSurf, GDX_EXT_SURF_TF, 0},
        {"ruled", Ruled(Line({0, 0, 0}, {4, 0, 1}), bent, 0), gdx__NurbSurfToRuledSurf,
         GDX_RULED_SURF_TF, 0},
        // The generatrix as an arc again, so that it keeps the parametrisation by angle.
        {"revolved", Rev(Arc(0, 0, 0, 1, 0, kPiSurfaceRecognition / 2), {3, 0, 0}, {0, 1, 0}, 0, 1.5),
         gdx__NurbSurfToRevSurf, GDX_REV_SURF_TF, GDX_RECOG_CURVE_KINDS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* r = Recognise(c.route, ToNurbs(c.s), c.options);
        // The kind is read out of the entity itself, so a null result has to stop the test here.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(gdx__EntityTF(r), c.kind);
        ExpectSameSurface(c.s, r, 1e-9);
        mda_FreeEntity(0, r);
    }
    // A partial cylinder is a revolved surface; so is a closed one with no analytic kinds asked
    // for.
    void* partial = Recognise(gdx__NurbSurfToCylinder,
                              ToNurbs(RectTrim(Cylinder(1, 2), 0.5, 2.5, 1, 0, 2, 1)));
    EXPECT_EQ(gdx__EntityTF(partial), GDX_REV_SURF_TF);
    mda_FreeEntity(0, partial);
    // This cylinder is a full turn, so the option alone makes the difference.
    void* r = Recognise(gdx__NurbSurfToCylinder, ToNurbs(Cylinder(1, 2)), GDX_RECOG_NO_ANALYTIC);
    EXPECT_EQ(gdx__EntityTF(r), GDX_REV_SURF_TF);
    mda_FreeEntity(0, r);
}

TEST_F(SurfaceRecognition, NearMissesAndOtherShapesAreRefused) {
    // A bilinear patch whose fourth corner lies off the plane of the other three.
    const MDA_PTR warped = Bilinear();
    // The fourth corner is lifted by 2e-7 over a diagonal of length sqrt(2), an angle of about
    // 1.4e-7. That is far below a usual distance tolerance, so the case shows that the plane test
    // works on the angle.
    const MDA_PTR flat = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                  {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 2e-7, 1}, false);
    // The u range is the full turn but v covers only 0 to pi / 2, so the patch lies exactly on a
    // sphere and is still not a whole one.
    const MDA_PTR hemisphere = ToNurbs(RectTrim(Sphere(1), 0, 2 * kPiSurfaceRecognition, 1, 0, kPiSurfaceRecognition / 2, 1));
    // Each route is paired with its own refusal code, so a route that answers with a neighbour's
    // code fails as well. The cylinder in the weighted case is rational, which a flat patch has no
    // need to be.
    const struct {
        const char* what;
        Route route;
        MDA_PTR s;
        KXX_CODE code;
    } cases[] = {
        {"warped patch", gdx__NurbSurfToPlane, warped, GDX_NURBNOTPLANE},
        {"fourth corner just beyond ANGLE_TOL", gdx__NurbSurfToPlane, flat, GDX_NURBNOTPLANE},
        {"weighted patch", gdx__NurbSurfToPlane, ToNurbs(Cylinder(1, 1)), GDX_NURBNOTPLANE},
        {"polynomial as cylinder", gdx__NurbSurfToCylinder, Wavy(false), GDX_NURBNOTCYLINDER},
        {"polynomial as cone", gdx__NurbSurfToCone, Wavy(false), GDX_NURBNOTCONE},
        {"polynomial as sphere", gdx__NurbSurfToSphere, Wavy(false), GDX_NURBNOTSPHERE},
        {"polynomial as torus", gdx__NurbSurfToTorus, Wavy(false), GDX_NURBNOTTORUS},
        {"polynomial as revolved", gdx__NurbSurfToRevSurf, Wavy(false), GDX_NURBNOTREVOLVE},
        {"curved both ways as extruded", gdx__NurbSurfToExtSurf, Wavy(true), GDX_NURBNOTEXTRUDED},
        {"curved both ways as ruled", gdx__NurbSurfToRuledSurf, Wavy(true), GDX_NURBNOTRULED},
        {"a hemisphere's zone", gdx__NurbSurfToSphere, hemisphere, GDX_NURBNOTSPHERE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GDX_OUT out{};
        // Quiet: returned, not posted.
        mpm__LastError = 0;
        // The quiet call has to come before the loud one: the loud call leaves its code in
        // mpm__LastError, and the check for 0 would then see it. The reset above clears what the
        // previous case left.
        EXPECT_EQ(c.route(GDX_RECOG_QUIET, model_, c.s, &out), c.code);
        EXPECT_EQ(mpm__LastError, 0);
        // Without the quiet option the same code is both returned and posted.
        EXPECT_EQ(c.route(0, model_, c.s, &out), c.code);
        EXPECT_EQ(mpm__LastError, c.code);
    }
}

TEST_F(SurfaceRecognition, RecordedFormsAreTrustedThenChecked) {
    // Writes a form number into the NURBS record, converts, and gives back the kind of the result,
    // or 0 when no entity was produced. The result is freed here, so callers compare kinds only.
    const auto kind_of = [&](MDA_PTR nurbs, char type, int options = 0) {
        // The temporary lock ends with this statement, before the conversion works on the same
        // surface.
        LockedSurf(nurbs).surf()->type = type;
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertNurbSurfToSurf(options, nurbs, model_, &out), 0);
        const MDA_TF tf = out.entity != nullptr ? gdx__EntityTF(out.entity) : 0;
        mda_FreeEntity(0, out.entity);
        return tf;
    };
    // With the form recorded, the three cylinder cases end as they do through the direct route:
    // full turn, no analytic kinds, partial turn.
    EXPECT_EQ(kind_of(ToNurbs(Cylinder(1, 2)), 2), GDX_CYLINDER_TF);
    EXPECT_EQ(kind_of(ToNurbs(Cylinder(1, 2)), 2, GDX_RECOG_NO_ANALYTIC), GDX_REV_SURF_TF);
    EXPECT_EQ(kind_of(ToNurbs(RectTrim(Cylinder(1, 2), 0.5, 2.5, 1, 0, 2, 1)), 2),
              GDX_REV_SURF_TF);
    EXPECT_EQ(kind_of(ToNurbs(Sphere(2)), 4), GDX_SPHERE_TF);
    EXPECT_EQ(kind_of(Bilinear(), 9), GDX_SPLINE_SURF_TF);
    // A wrong record: the geometry decides.
    EXPECT_EQ(kind_of(ToNurbs(Sphere(2)), 1), GDX_SPHERE_TF);

    // No form anywhere: a copy equal to the surface.
    const MDA_PTR wavy = Wavy(true);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertNurbSurfToSurf(GDX_CONVERT_ENTER, wavy, model_, &out), 0);
    LockedSurf a(wavy), b(out.db_ptr);
    EXPECT_EQ(b.surf()->hdr.TF, GDX_NURB_SURF_TF);
    // Values are compared exactly, since a copy is expected and not a refit. The loop below covers
    // 5 rows of 16 numbers, which is 4 points of x, y, z and weight.
    EXPECT_EQ(std::vector<double>(a.surf()->u_knots, a.surf()->u_knots + 7),
              std::vector<double>(b.surf()->u_knots, b.surf()->u_knots + 7));
    for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 16; ++k) EXPECT_EQ(a.surf()->ctrl_pts[j][k], b.surf()->ctrl_pts[j][k]);

    // Bad input.
    LockedSurf(wavy).surf()->type = 42;
    EXPECT_EQ(gdx_ConvertNurbSurfToSurf(0, wavy, model_, &out), GDX_INVALIDENTITYTYPE);
    // The type is still 42 from the step above, so this also fixes the order of the checks: a bad
    // model number is reported ahead of a bad type.
    EXPECT_EQ(gdx_ConvertNurbSurfToSurf(0, wavy, 250, &out), GDX_INVALIDMODEL);
}

}  // namespace
