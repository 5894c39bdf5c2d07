/*
 * Reads a torus off a corner A, the points half-way round in each direction and one a quarter of
 * the way round the major circle. Surfaces not closed both ways, or with equal radii, go to the
 * surface-of-revolution conversion, which locks the surface itself and so needs this lock
 * released.
 */
#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToTorus(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (!s->rational || (s->u_degree != 2 && s->v_degree != 2))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTTORUS));
    const double ua = s->u_bounds[0], ub = s->u_bounds[1], va = s->v_bounds[0],
                 vb = s->v_bounds[1];
    double A[3], B[3], C[3];
    gdx__RecogPoint(s, ua, va, A);
    gdx__RecogPoint(s, ua, 0.5 * (va + vb), B);
    gdx__RecogPoint(s, 0.5 * (ua + ub), va, C);
    const double hC = 0.5 * mth_GetDistance(3, A, C), hB = 0.5 * mth_GetDistance(3, A, B);
    // The smaller half-distance belongs to the tube circle.
    const bool tube_in_u = hC < hB;
    // With A = (12,0,0), B = (-12,0,0) and C = (8,0,0), hB is 12 and hC is 2, so the tube runs in
    // u, minor is 2 and major is 10.
    const double minor = tube_in_u ? hC : hB, major = (tube_in_u ? hB : hC) - minor;
    if ((options & GDX_RECOG_NO_ANALYTIC) || std::fabs(minor - major) <= gdx_Tol(ZERO_TOL) ||
        !s->u_closed || !s->v_closed) {
        if (const KXX_CODE rc = lock.release()) return rc;
        return gdx__NurbSurfToRevSurf(options, model, surface, out);
    }
    const double* far = tube_in_u ? B : C;
    double M[3], ref[3], G[3], GM[3], axis[3];
    gdx__Combine(M, 0.5, A, 0.5, far);
    mth_SubtractVector(3, A, M, ref);
    // A quarter of the way round the major circle.
    gdx__RecogPoint(s, tube_in_u ? 0.0 : 0.25, tube_in_u ? 0.25 : 0.0, G, GDX_EVAL_NORMALISED);
    mth_SubtractVector(3, G, M, GM);
    // A quarter turn keeps GM off the line of ref; half a turn would make them parallel and the
    // product zero. With GM = (0,12,0) and ref = (12,0,0) the axis comes out along -z.
    mth_CrossVector(GM, ref, axis);
    return lock.close(gdx__RecognisedEntity<gdx_torus>(
        options, model, GDX_TORUS_TF, s, out, [&](gdx_torus* t) {
            std::copy_n(M, 3, t->center);
            mth_UnitizeVector(3, axis, t->axis_vec);
            mth_UnitizeVector(3, ref, t->ref_vec);
            t->maj_radius = major, t->min_radius = minor;
        }));
}
