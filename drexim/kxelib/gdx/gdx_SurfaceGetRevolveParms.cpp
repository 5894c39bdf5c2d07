/*
 * Finds out whether a surface turns about an axis and, if so, reports the axis, sweep angle,
 * generatrix kind, planarity and reference direction. The body locks the surface and picks a way
 * by its kind: analytic kinds and surfaces of revolution answer from their own fields, a NURBS
 * surface is examined by gdx__NurbAnswer, and swept, ruled, trimmed and spline kinds are converted
 * to a temporary NURBS surface and asked again. An offset surface asks its base. The status must
 * be read before the answers, since a late failure can leave *revolved at 1.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
constexpr const char* kRoutine = "gdx_SurfaceGetRevolveParms";
// Below this turning the generatrix lies in one half-plane through the axis.
constexpr double kPlanarSpread = 1e-5;

// An entity made for the answer, deleted from the model on every way out.
GdxTempEntity gdx__MadeEntity() {
    return GdxTempEntity(kRoutine, [](MDA_PTR p) { return mda__FreePtr(2, p); });
}

// The first status that is not 0: the routine's, or the clean-up's in its place.
KXX_CODE gdx__AfterCleanup(KXX_CODE status, KXX_CODE cleanup) {
    return cleanup != 0 ? cleanup : status;
}

// Bundles the caller's output pointers so the helpers can write straight into them; it owns none
// of them.
struct GdxRevolveAnswer {
    int* revolved;
    double* angle;
    double* axis_pnt;
    double* axis_vec;
    int* gen_kind;
    int* planar;
    double* ref_dir;
};

// Answers for kinds that hold center, axis_vec and ref_vec themselves: the sweep is a full turn
// and the generatrix is planar.
template <class T>
void gdx__AnalyticAnswer(const T* s, int gen_kind, const GdxRevolveAnswer& a) {
    *a.revolved = 1, *a.angle = kGdxTwoPi;
    std::copy_n(s->center, 3, a.axis_pnt);
    std::copy_n(s->axis_vec, 3, a.axis_vec);
    *a.gen_kind = gen_kind, *a.planar = 1;
    std::copy_n(s->ref_vec, 3, a.ref_dir);
}

// Lets the NURBS analysis fill in most answers, then measures the generatrix it returned to settle
// planar and ref_dir.
KXX_CODE gdx__NurbAnswer(int model, const gdx_nurb_surf* s, const GdxRevolveAnswer& a) {
    gdx_nurb_curve* raw = nullptr;
    if (const KXX_CODE rc =
            gdx__RevolveParametersFromNurb(0, model, s, gdx_Tol(MODEL_SPACE_PNT_TOL), a.revolved,
                                           &raw, a.gen_kind, a.axis_pnt, a.axis_vec, a.angle))
        return rc;
    // Owns the generatrix from here, so it is freed if the surface does not revolve or the entity
    // cannot be made.
    GdxCurvePtr curve(raw);
    if (*a.revolved != 1) return 0;
    GdxTempEntity gen = gdx__MadeEntity();
    if (const KXX_CODE rc = mda_CreateEntity(0, curve.get(), gen.slot())) return rc;
    // Ownership passes to the model entity only after creation succeeded; from then on gen deletes
    // it.
    curve.release();
    double spread = 0.0;
    const KXX_CODE rc =
        gdx_RevSurfGeneratrixParms(0, gen.get(), a.axis_pnt, a.axis_vec, 0.0, &spread, a.ref_dir);
    // The sign of the turning does not matter, only its size: 2e-6 counts as planar, 2e-5 does
    // not.
    if (rc == 0) *a.planar = std::fabs(spread) < kPlanarSpread ? 1 : 0;
    return gdx__AfterCleanup(rc, gen.Delete(__LINE__));
}
// Whether a surface of any kind turns about an axis, and its axis, sweep and generatrix facts;
// swept and spline kinds answer through their NURBS form.
KXX_CODE SurfaceGetRevolveParmsBody(int /*options*/, MDA_PTR surface, int* revolved, double* angle,
                                    double* axis_pnt, double* axis_vec, int* gen_kind, int* planar,
                                    double* ref_dir) {
    const GdxRevolveAnswer a{revolved, angle, axis_pnt, axis_vec, gen_kind, planar, ref_dir};
    *revolved = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const int model = mda_PtrModel(surface);
    // Asks the public routine again about a NURBS copy. The copy reaches the GDX_NURB_SURF_TF
    // case, which does not convert, so the recursion ends there.
    const auto convert = [&]() -> KXX_CODE {
        int ud = 0, vd = 0;
        // The source surface's own degrees are passed on to the conversion.
        if (const KXX_CODE rc = gdx_GetSurfaceDegree(0, surface, &ud, &vd)) return rc;
        GdxTempEntity nurbs = gdx__MadeEntity();
        GDX_OUT out{};
        if (const KXX_CODE rc = gdx_ConvertSurfaceToNurbSurf(
                GDX_CONVERT_ENTER, surface, model, gdx_Tol(MODEL_SPACE_PNT_TOL), ud, vd, 10, &out))
            return rc;
        *nurbs.slot() = out.db_ptr;
        // The slot already holds the copy, so it is deleted whatever this call returns.
        const KXX_CODE rc = gdx_SurfaceGetRevolveParms(0, out.db_ptr, revolved, angle, axis_pnt,
                                                       axis_vec, gen_kind, planar, ref_dir);
        return gdx__AfterCleanup(rc, nurbs.Delete(__LINE__));
    };
    KXX_CODE rc = 0;
    switch (lock.tf()) {
        case GDX_CYLINDER_TF:
            gdx__AnalyticAnswer(lock.as<gdx_cylinder>(), 0, a);
            break;
        case GDX_CONE_TF:
            gdx__AnalyticAnswer(lock.as<gdx_cone>(), 0, a);
            break;
        case GDX_SPHERE_TF:
            gdx__AnalyticAnswer(lock.as<gdx_sphere>(), 0, a);
            break;
        case GDX_TORUS_TF:
            gdx__AnalyticAnswer(lock.as<gdx_torus>(), 1, a);
            break;
        case GDX_REV_SURF_TF: {
            // The sweep is the difference of the stored angles, so pi/2 to 2pi gives 3pi/2.
            const auto* s = lock.as<gdx_rev_surf>();
            *revolved = 1, *angle = s->end_angle - s->start_angle;
            std::copy_n(s->revolve_pnt, 3, axis_pnt);
            std::copy_n(s->revolve_vec, 3, axis_vec);
            *gen_kind = 1;
            double spread = 0.0;
            // The start angle goes along because the stored generatrix is turned by it to reach
            // the surface's start; the NURBS way passes 0 instead.
            rc = gdx_RevSurfGeneratrixParms(0, s->gen_curve, axis_pnt, axis_vec, s->start_angle,
                                            &spread, ref_dir);
            if (rc == 0) *planar = std::fabs(spread) < kPlanarSpread ? 1 : 0;
            break;
        }
        case GDX_NURB_SURF_TF:
            rc = gdx__NurbAnswer(model, lock.as<gdx_nurb_surf>(), a);
            break;
        case GDX_EXT_SURF_TF:
            if (lock.as<gdx_ext_surf>()->v_parm < 0.0) break;  // no end: no revolution
            rc = convert();
            break;
        case GDX_SPLINE_SURF_TF:
        case GDX_RULED_SURF_TF:
        case GDX_RECT_TRIM_SURF_TF:
            rc = convert();
            break;
        case GDX_OFFSET_SURF_TF:
            // All answers, ref_dir and planar included, are those of the base surface; the offset
            // distance plays no part.
            rc = gdx_SurfaceGetRevolveParms(0, lock.as<gdx_offset_surf>()->surface, revolved, angle,
                                            axis_pnt, axis_vec, gen_kind, planar, ref_dir);
            break;
        // A plane is a valid surface that does not revolve: the status is 0, *revolved stays 0 and
        // the other answers are not written.
        case GDX_PLANE_TF:
            break;
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
            break;
    }
    return lock.close(rc);
}
}  // namespace

// Runs the body under a guard that is given GDX_NOMEMORY as its status for running out of memory.
// The answers other than *revolved are meaningful only when *revolved is 1.
KXX_CODE gdx_SurfaceGetRevolveParms(int options, MDA_PTR surface, int* revolved, double* angle,
                                    double* axis_pnt, double* axis_vec, int* gen_kind, int* planar,
                                    double* ref_dir) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return SurfaceGetRevolveParmsBody(options, surface, revolved, angle, axis_pnt, axis_vec,
                                          gen_kind, planar, ref_dir);
    });
}
