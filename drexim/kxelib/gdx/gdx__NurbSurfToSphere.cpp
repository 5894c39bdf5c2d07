/*
 * Recognises a sphere from evaluated points: the poles P and R give centre and radius, and E,
 * half-way along the meridian, gives the reference direction. Surfaces open in both directions, or
 * callers that want no analytic form, go to the surface-of-revolution conversion instead.
 */
#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToSphere(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (!s->rational || (s->u_degree != 2 && s->v_degree != 2) || (s->u_closed && s->v_closed))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTSPHERE));
    if ((options & GDX_RECOG_NO_ANALYTIC) || (!s->u_closed && !s->v_closed)) {
        // The other conversion locks the same surface itself, so this lock is given up first.
        if (const KXX_CODE rc = lock.release()) return rc;
        return gdx__NurbSurfToRevSurf(options, model, surface, out);
    }
    const double ua = s->u_bounds[0], ub = s->u_bounds[1], va = s->v_bounds[0],
                 vb = s->v_bounds[1];
    const double um = 0.5 * (ua + ub), vm = 0.5 * (va + vb), mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // Two poles P and R and the point E half-way between them on a meridian.
    double P[3], R[3], E[3], F[3], M[3], N[3];
    gdx__RecogPoint(s, ua, va, P);
    gdx__RecogPoint(s, ub, va, R);
    // The corners at ua and ub coincide when u runs round the axis, so the poles must then be
    // taken along v.
    if (mth_GetDistance(3, P, R) < mtol) {
        gdx__RecogPoint(s, ua, vb, R);
        gdx__RecogPoint(s, ua, vm, E);
    } else {
        gdx__RecogPoint(s, um, va, E);
    }
    gdx__Combine(M, 0.5, P, 0.5, R);
    const double radius = 0.5 * mth_GetDistance(3, P, R);
    // On a sphere the middle of the surface lies on the equator opposite E.
    gdx__RecogPoint(s, um, vm, F);
    gdx__Combine(N, 0.5, E, 0.5, F);
    // With poles (0,0,-5) and (0,0,5), E = (5,0,0) and F = (-5,0,0), M and N are both the origin
    // and radius is 5. Written as a negated less-than, the test also refuses a NaN distance.
    if (!(mth_GetDistance(3, M, N) < mtol))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTSPHERE));
    return lock.close(gdx__RecognisedEntity<gdx_sphere>(
        options, model, GDX_SPHERE_TF, s, out, [&](gdx_sphere* sp) {
            std::copy_n(M, 3, sp->center);
            mth_SubtractVector(3, R, P, sp->axis_vec);
            mth_UnitizeVector(3, sp->axis_vec, sp->axis_vec);
            mth_SubtractVector(3, E, M, sp->ref_vec);
            mth_UnitizeVector(3, sp->ref_vec, sp->ref_vec);
            sp->radius = radius;
        }));
}
