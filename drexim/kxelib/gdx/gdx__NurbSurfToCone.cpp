/*
 * Recognises a rational surface, straight in one direction and closed in the other, as a cone by
 * measuring the circles at its two ends. gdx__EndCircles samples two points on each circle,
 * gdx__NurbSurfCircleEnds derives centre, axis, radius and half angle from them, and
 * gdx__NurbSurfToCone fills the entity. Partial arcs go to the surface of revolution conversion
 * instead.
 */
#include "kxelib/gdx/gdx_recog_int.h"

namespace {
// Points on the circles at both ends of the straight direction, each pair half the circular
// range apart; A and B on the smaller circle.
void gdx__EndCircles(const gdx_nurb_surf* s, double* A, double* B, double* C, double* D) {
    const double ua = s->u_bounds[0], ub = s->u_bounds[1], va = s->v_bounds[0],
                 vb = s->v_bounds[1];
    const double um = 0.5 * (ua + ub), vm = 0.5 * (va + vb);
    if (s->v_degree == 1) {
        gdx__RecogPoint(s, ua, va, A), gdx__RecogPoint(s, um, va, B);
        gdx__RecogPoint(s, ua, vb, C), gdx__RecogPoint(s, um, vb, D);
    } else {
        gdx__RecogPoint(s, ua, va, A), gdx__RecogPoint(s, ua, vm, B);
        gdx__RecogPoint(s, ub, va, C), gdx__RecogPoint(s, ub, vm, D);
    }
    // Both pairs swap together, so A and C stay on the same straight line of the surface. The axis
    // then runs from the smaller circle to the larger.
    if (mth_GetDistance(3, A, B) > mth_GetDistance(3, C, D))
        for (int k = 0; k < 3; ++k) std::swap(A[k], C[k]), std::swap(B[k], D[k]);
}
}  // namespace

// A cylinder is a cone without angle: both read their end circles the same way.
KXX_CODE gdx__NurbSurfCircleEnds(const gdx_nurb_surf* s, double* centre, double* axis,
                                 double* ref, double* radius, double* length, double* angle) {
    double A[3], B[3], C[3], D[3], M1[3], M2[3], w[3];
    gdx__EndCircles(s, A, B, C, D);
    // Half of a full turn separates A from B, so their midpoint is the centre; on a partial arc it
    // would not be.
    gdx__Combine(M1, 0.5, A, 0.5, B);
    gdx__Combine(M2, 0.5, C, 0.5, D);
    *radius = mth_GetDistance(3, A, M1);
    std::copy_n(M1, 3, centre);
    mth_SubtractVector(3, M2, M1, axis);
    *length = mth_GetVectorMag(3, axis);
    mth_UnitizeVector(3, axis, axis);
    if (*radius < gdx_Tol(MODEL_SPACE_PNT_TOL))
        mth_SubtractVector(3, C, M2, ref);  // the smaller circle is the apex
    else
        mth_SubtractVector(3, A, M1, ref);
    mth_UnitizeVector(3, ref, ref);
    // The angle lies between the side line A to C and the axis. With radii 1 and 3 and length 2
    // the line rises 2 and widens 2, giving 45 degrees.
    mth_SubtractVector(3, C, A, w);
    mth_UnitizeVector(3, w, w);
    *angle = std::acos(std::clamp(mth_DotVector(3, w, axis), -1.0, 1.0));
    return 0;
}

KXX_CODE gdx__NurbSurfToCone(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (!s->rational || (s->u_degree != 1 && s->v_degree != 1) || (s->u_closed && s->v_closed) ||
        (s->num_of_u_ctrl_pts != 2 && s->num_of_v_ctrl_pts != 2))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTCONE));
    if ((options & GDX_RECOG_NO_ANALYTIC) || (!s->u_closed && !s->v_closed)) {
        // The lock is given up first because the conversion takes the surface handle itself; s
        // must not be read after this.
        if (const KXX_CODE rc = lock.release()) return rc;
        return gdx__NurbSurfToRevSurf(options, model, surface, out);
    }
    double centre[3], axis[3], ref[3], radius, length, angle;
    gdx__NurbSurfCircleEnds(s, centre, axis, ref, &radius, &length, &angle);
    return lock.close(gdx__RecognisedEntity<gdx_cone>(
        options, model, GDX_CONE_TF, s, out, [&](gdx_cone* c) {
            std::copy_n(centre, 3, c->center), std::copy_n(axis, 3, c->axis_vec);
            std::copy_n(ref, 3, c->ref_vec);
            c->radius = radius, c->angle = angle, c->top_parm = length;
        }));
}
