/*
 * Builds the piece of a plane as a degree 1 by 1 NURBS surface: four corner points are evaluated,
 * laid into a 2 by 2 net and given clamped knots equal to the rectangle's bounds. The source stays
 * locked until the new surface has been made.
 */
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// A plane is linear in u and v: the bilinear patch through the rectangle's corners is the piece,
// with the plane's own parameters.
KXX_CODE gdx__ExtractSubPlaneSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, int* reparametrised, MDA_PTR* result) {
    *result = 0;
    *reparametrised = 0;
    // Written as negated comparisons so that NaN bounds are refused along with empty and
    // decreasing ranges.
    if (!(u1 > u0) || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const void* plane = lock.get();
    double corners[4][3];
    const double at[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (int k = 0; k < 4; ++k)
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, plane, at[k][0], at[k][1], corners[k]))
            return lock.close(rc);
    double** net = nullptr;
    double *uk = nullptr, *vk = nullptr;
    KXX_CODE rc = mda_MallocArray(0, nullptr, sizeof(double), &net, 2, 2, 8);
    if (rc == 0) rc = mda_Malloc(0, nullptr, 4 * sizeof(double), &uk);
    if (rc == 0) rc = mda_Malloc(0, nullptr, 4 * sizeof(double), &vk);
    if (rc != 0) {
        // The pointers start as null, so buffers not reached before the failure are skipped.
        for (void* b : {static_cast<void*>(net), static_cast<void*>(uk), static_cast<void*>(vk)})
            if (b != nullptr) mda_Free(0, nullptr, b);
        return lock.close(rc);
    }
    for (int k = 0; k < 4; ++k) {
        // Rows run in v and columns in u, four doubles a point: corner 2, at (u0, v1), goes to the
        // start of net[1].
        double* P = net[k / 2] + 4 * (k % 2);
        for (int c = 0; c < 3; ++c) P[c] = corners[k][c];
        P[3] = 1.0;
    }
    // Two points of degree 1 need 2 + 1 + 1 = 4 knots; u from 2 to 5 gives 2, 2, 5, 5.
    const double ukv[4] = {u0, u0, u1, u1}, vkv[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k) uk[k] = ukv[k], vk[k] = vkv[k];
    const double ub[2] = {u0, u1}, vb[2] = {v0, v1};
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(plane)->orig_db_ptr;
    return lock.close(
        gcr_NurbSurf(GCR_NO_CHECKS, orig, 1, 1, 1, 2, 2, net, uk, vk, ub, vb, model, result));
}
