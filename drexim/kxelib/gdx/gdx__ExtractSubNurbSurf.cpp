#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Joins b after a (GDX_SURF_IN_U or 0), both consumed.
KXX_CODE JoinAcrossSeam(int options, GdxSurfPtr& a, GdxSurfPtr& b, int model, double* at,
                        GdxSurfPtr* out) {
    gdx_nurb_surf* m = nullptr;
    const KXX_CODE rc = gdx__MergeTwoCompatNurbSurfs(options, a.get(), b.get(),
                                                     gdx_Tol(MODEL_SPACE_PNT_TOL), model, at, &m);
    if (rc != 0) return rc;
    a.reset(), b.reset();
    out->reset(m);
    return 0;
}
}  // namespace

// A decreasing range in a closed direction runs from its first bound forward over the seam: the
// pieces on both sides are cut, joined over [0, 1] and the join smoothed where the surface allows.
KXX_CODE gdx__ExtractSubNurbSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                 double v0, double v1, int* reparametrised, MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    double b[4];
    if (const KXX_CODE rc = gdx__CheckSubRectangle(surface, u0, u1, v0, v1, b)) return rc;
    const bool uwrap = u1 < u0, vwrap = v1 < v0;

    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // Pieces [v piece][u piece]: the first of a pair starts at the range's first bound.
    const double ur[2][2] = {{u0, uwrap ? b[1] : u1}, {b[0], u1}};
    const double vr[2][2] = {{v0, vwrap ? b[3] : v1}, {b[2], v1}};
    GdxSurfPtr piece[2][2];
    for (int jv = 0; jv < (vwrap ? 2 : 1); ++jv)
        for (int iu = 0; iu < (uwrap ? 2 : 1); ++iu) {
            gdx_nurb_surf* cut = nullptr;
            const KXX_CODE rc = gdx__ExtractSubNurbSurfUtil(0, s, ur[iu][0], ur[iu][1], vr[jv][0],
                                                            vr[jv][1], tol, model, &cut);
            if (rc != 0) return lock.close(rc);
            piece[jv][iu].reset(cut);
        }
    double ujoin = 0.0, vjoin = 0.0;
    if (uwrap)
        for (int jv = 0; jv < (vwrap ? 2 : 1); ++jv)
            if (const KXX_CODE rc = JoinAcrossSeam(GDX_SURF_IN_U, piece[jv][0], piece[jv][1], model,
                                                   &ujoin, &piece[jv][0]))
                return lock.close(rc);
    if (vwrap)
        if (const KXX_CODE rc =
                JoinAcrossSeam(0, piece[0][0], piece[1][0], model, &vjoin, &piece[0][0]))
            return lock.close(rc);
    GdxSurfPtr& r = piece[0][0];
    int gone = 0;
    if (uwrap)
        if (const KXX_CODE rc = gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, r.get(), ujoin,
                                                         r->u_degree - 1, tol, &gone))
            return lock.close(rc);
    if (vwrap)
        if (const KXX_CODE rc =
                gdx_RemoveOneKnotSurface(0, r.get(), vjoin, r->v_degree - 1, tol, &gone))
            return lock.close(rc);
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(options | MDA_CREATE_BACKPTRS, r.get(), &ptr))
        return lock.close(rc);
    r.release();
    *result = ptr;
    if (!uwrap && !vwrap) *reparametrised = 0;
    return lock.close(0);
}
