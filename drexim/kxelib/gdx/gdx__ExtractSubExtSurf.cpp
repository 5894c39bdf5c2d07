#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The iso-curve at v0 between u0 and u1 (forward across the seam when u1 < u0) extruded over
// [v0, v1]: a copy of the generatrix cut to the piece and moved along the extrusion by v0.
KXX_CODE gdx__ExtractSubExtSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                double v0, double v1, int* reparametrised, MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    if (u1 == u0 || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    double b[4];
    if (const KXX_CODE rc = gdx__CheckSubRectangle(surface, u0, u1, v0, v1, b)) return rc;
    GdxLock lock, gen_lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_ext_surf>();
    if (const KXX_CODE rc = gen_lock.lock(0, s->gen_curve)) return lock.close(rc);
    double range[2];
    KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, range);
    // A bounded extrusion runs u over [0, 1] across the generatrix.
    const bool bounded = s->v_parm > 0.0;
    const auto on_gen = [&](double u) {
        return bounded ? gdx__FromNormalised(u, range[0], range[1]) : u;
    };
    MDA_PTR gen = 0;
    const bool whole_u = u0 == b[0] && u1 == b[1];
    if (rc == 0)
        rc = gdx__CopyCurvePiece(gen_lock.get(), model, whole_u, on_gen(u0), on_gen(u1), &gen);
    if (rc == 0 && v0 != 0.0) {
        double move[12];
        for (int k = 0; k < 12; ++k) move[k] = gdx__IdentityMatrix[k];
        move[3] = v0 * s->extrude_vec[0];
        move[7] = v0 * s->extrude_vec[1];
        move[11] = v0 * s->extrude_vec[2];
        rc = gdx_TransformCurve(0, gen, move);
    }
    if (rc == 0)
        rc = gcr_ExtSurf(0, s->hdr.orig_db_ptr, s->extrude_vec, gen, v1 - v0, model, result);
    bool failed_cleanup = false;
    if (rc != 0 && gen != 0 && mda__FreePtr(0, gen) != 0) failed_cleanup = true;
    // The piece keeps the source's parameters only when u already ran over [0, 1] on the same
    // generatrix range and v starts at 0.
    if (rc == 0 && whole_u && v0 == 0.0 && (bounded || (range[0] == 0.0 && range[1] == 1.0)))
        *reparametrised = 0;
    if (const KXX_CODE c = gen_lock.release()) return lock.close(c);
    if (failed_cleanup) return lock.close(gdx__CleanupError("gdx__ExtractSubExtSurf", __LINE__));
    return lock.close(rc);
}
