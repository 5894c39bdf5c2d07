#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The piece of a copy of the generatrix swept over the piece's angles.
KXX_CODE gdx__ExtractSubRevSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                double v0, double v1, int* reparametrised, MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    double b[4];
    if (const KXX_CODE rc = gdx__CheckSubRectangle(surface, u0, u1, v0, v1, b)) return rc;
    GdxLock lock, gen_lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_rev_surf>();
    if (const KXX_CODE rc = gen_lock.lock(0, s->gen_curve)) return lock.close(rc);
    MDA_PTR gen = 0;
    KXX_CODE rc =
        gdx__CopyCurvePiece(gen_lock.get(), model, u0 == b[0] && u1 == b[1], u0, u1, &gen);
    // Angles: a start at or beyond a turn goes back one turn; across the seam the end runs on.
    double a = v0 >= kGdxTwoPi ? v0 - kGdxTwoPi : v0;
    double e = v1 > v0 ? (v0 >= kGdxTwoPi ? v1 - kGdxTwoPi : v1) : a + (b[3] - v0) + (v1 - b[2]);
    if (rc == 0)
        rc = gcr_RevSurf(0, s->hdr.orig_db_ptr, s->revolve_pnt, s->revolve_vec, a, e, gen, model,
                         result);
    bool failed_cleanup = false;
    if (rc != 0 && gen != 0 && mda__FreePtr(0, gen) != 0) failed_cleanup = true;
    if (rc == 0) {
        double gb[2];
        if (gdx_GetCurvePBounds(0, gen, gb) == 0 && a == v0 && e == v1 && gb[0] == u0 &&
            gb[1] == u1)
            *reparametrised = 0;
    }
    if (const KXX_CODE c = gen_lock.release()) return lock.close(c);
    if (failed_cleanup) return lock.close(gdx__CleanupError("gdx__ExtractSubRevSurf", __LINE__));
    return lock.close(rc);
}
