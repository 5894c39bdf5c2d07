/*
 * Maps a parameter curve on a flat surface to a model-space NURBS curve by mapping its control
 * points. A NURBS surface goes to the patch routine, which needs a NURBS curve as well. For a
 * bounded plane or a rectangular trim of a plane, the curve is taken in NURBS form, its points are
 * placed relative to the surface's parameter box, and the box is laid out from the surface's first
 * corner along the plane's frame.
 */
#include <cmath>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// The plane under a plane or a rectangular trim: NOPLANE where the trim's base is no plane.
KXX_CODE gdx__PlaneOfSurface(MDA_PTR surface, MDA_TF tf, MDA_PTR* plane) {
    *plane = surface;
    if (tf != GDX_RECT_TRIM_SURF_TF) return 0;
    GdxLock rts;
    if (const KXX_CODE rc = rts.lock(0, surface)) return rc;
    const MDA_PTR base = rts.as<gdx_rect_trim_surf>()->surface;
    if (const KXX_CODE rc = rts.release()) return rc;
    int type = 0, form = 0;
    // Looks one level down only: a trim whose base is itself a trim answers GDX_NOPLANE.
    if (base == 0 || mda_ReadTypeForm(base, &type, &form) != 0 ||
        ddf_MakeTF(type, form) != GDX_PLANE_TF)
        return GDX_NOPLANE;
    *plane = base;
    return 0;
}

// The image of a parameter curve on a flat surface, exactly: a plane's (u, v) map is affine, so
// the curve's control points are mapped and its knots and weights kept. Surfaces of other kinds
// answer NOPLANE, not posted.
KXX_CODE gdx__ParCurToModCurOnPlane(int options, MDA_PTR curve, int model, MDA_PTR surface,
                                    GDX_OUT* out) {
    int type = 0, form = 0;
    if (surface == 0 || mda_ReadTypeForm(surface, &type, &form) != 0) return GDX_NOPLANE;
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf == GDX_NURB_SURF_TF) {
        int ct = 0, cf = 0;
        if (curve == 0 || mda_ReadTypeForm(curve, &ct, &cf) != 0 ||
            ddf_MakeTF(ct, cf) != GDX_NURB_CURVE_TF)
            return GDX_NOPLANE;
        GdxLock s, c;
        if (const KXX_CODE rc = s.lock(0, surface)) return rc;
        if (const KXX_CODE rc = c.lock(0, curve)) return s.close(rc);
        const KXX_CODE rc = gdx__ParNurbCurToModCurOnPlane(
            options, model, c.as<gdx_nurb_curve>(), s.as<gdx_nurb_surf>(), out);
        // The status is passed through both closes, curve first and then surface, the reverse of
        // the locking order.
        return s.close(c.close(rc));
    }
    MDA_PTR plane_ptr = surface;
    if (tf == GDX_PLANE_TF) {
        GdxLock p;
        if (const KXX_CODE rc = p.lock(0, surface)) return rc;
        const auto* plane = p.as<gdx_plane>();
        // A negative u_parm or v_parm counts as unbounded, and the mapping below needs a finite
        // box. The flag is kept so that the lock is released before returning.
        const bool unbounded = plane->u_parm < 0.0 || plane->v_parm < 0.0;
        if (const KXX_CODE rc = p.release()) return rc;
        if (unbounded) return GDX_NOPLANE;
    } else if (tf == GDX_RECT_TRIM_SURF_TF) {
        if (const KXX_CODE rc = gdx__PlaneOfSurface(surface, tf, &plane_ptr)) return rc;
    } else {
        return GDX_NOPLANE;
    }

    GdxNurbForm source;
    if (const KXX_CODE rc = source.Get(curve, model, gdx_Tol(PARM_SPACE_PNT_TOL), 20)) return rc;
    const gdx_nurb_curve* c = source.curve();
    double b[4], O[3];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    // A box of no width, or of no finite width, maps no parameter.
    const auto width = [](double lo, double hi) { return std::isfinite(hi - lo) && hi != lo; };
    if (!width(b[0], b[1]) || !width(b[2], b[3])) return GDX_BADDATA;
    // O is the model point at the low corner of the box, where s = t = 0.
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, b[0], b[2], O)) return rc;

    GdxLock p;
    if (const KXX_CODE rc = p.lock(0, plane_ptr)) return rc;
    const auto* plane = p.as<gdx_plane>();
    const GdxFrame frame(plane);
    double A[3], U[3], V[3];
    for (int k = 0; k < 3; ++k) {
        A[k] = plane->axis_vec[k];
        // U and V span the whole box, one unit of length per unit of parameter. For a box 0 to 4
        // by 0 to 2, the point (1, 1) has s = 0.25 and t = 0.5 and lands at O + X + Y.
        U[k] = (b[1] - b[0]) * frame.X[k], V[k] = (b[3] - b[2]) * frame.Y[k];
    }
    // A plane lying in z = 0 gets the exact normal (0, 0, 1) below, even where its axis points
    // down.
    const bool xy = std::fabs(1.0 - std::fabs(A[2])) <= gdx_Tol(NORMAL_MAG_TOL) &&
                    std::fabs(plane->center[2]) <= gdx_Tol(MODEL_SPACE_PNT_TOL);
    // Copied now because plane is read through the lock released next.
    const MDA_PTR orig = plane->hdr.orig_db_ptr;
    if (const KXX_CODE rc = p.release()) return rc;

    const bool square =
        std::fabs(1.0 - std::fabs((b[1] - b[0]) / (b[3] - b[2]))) <= gdx_Tol(MODEL_SPACE_PNT_TOL);
    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewCurveLike(model, c, !square, &r)) return rc;
    r->xy_planar = xy ? 1 : 0;
    for (int k = 0; k < 3; ++k) r->plane_normal[k] = xy ? (k == 2 ? 1.0 : 0.0) : A[k];
    for (int i = 0; i < c->num_of_ctrl_pts; ++i) {
        const double* h = c->ctrl_pts + 4 * i;
        const double w = c->rational ? h[3] : 1.0;
        const double s = (h[0] / w - b[0]) / (b[1] - b[0]), t = (h[1] / w - b[2]) / (b[3] - b[2]);
        double* q = r->ctrl_pts + 4 * i;
        // The point is mapped in Cartesian form and then multiplied by its weight again, so the
        // weight q[3] matches the stored coordinates.
        for (int k = 0; k < 3; ++k) q[k] = w * (O[k] + s * U[k] + t * V[k]);
        q[3] = w;
    }
    mda_SetOrigDbptr(0, r, orig);
    // c comes from source, so source is released only after the loop. On failure r has not been
    // delivered and must be discarded here.
    if (const KXX_CODE rc = source.Release()) {
        gdx__Discard(r);
        return rc;
    }
    return gdx__Deliver(options & GDX_CONVERT_ENTER, r, out);
}
