/*
 * Projects a point onto a rectangular trimmed surface by way of its base surface. Plane, cylinder,
 * sphere and torus bases are solved in closed form, others by a grid search on a temporary
 * converted surface. The base parameters are then brought into the trimmed range and the point is
 * evaluated there, so it lies on the trimmed piece even if the base's foot does not. The base
 * stays locked meanwhile.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// Holds MODEL_SPACE_PNT_TOL and gives it back on every way out.
class GdxSavedPointTol {
  public:
    GdxSavedPointTol() : saved_(gdx_Tol(MODEL_SPACE_PNT_TOL)) {}
    ~GdxSavedPointTol() { gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved_; }
    // A copy would write the saved value back a second time, at the end of its own life.
    GdxSavedPointTol(const GdxSavedPointTol&) = delete;
    GdxSavedPointTol& operator=(const GdxSavedPointTol&) = delete;

  private:
    double saved_;
};

// A base parameter as the trimmed surface's own one, kept inside [0, s1]: across the period of
// a closed direction to the nearer end.
double gdx__TrimmedParm(double t, int closed, int sense, double t0, double t1, const double* range,
                        double* s1) {
    const double ends[2] = {t0, t1};
    double s = 0.0;
    gdx__ConvertParmToTrimParm(0, t, closed, sense, ends, range, &s);
    // The upper trim value converted the same way gives the end of the range, which the caller
    // also uses as divisor when normalising.
    gdx__ConvertParmToTrimParm(0, t1, closed, sense, ends, range, s1);
    if (closed) {
        // Beyond s1 lies the trimmed-away gap, split at its middle: with a period of 10 and s1 = 4
        // the middle is 7, so 8 goes to 0 and 5 goes to 4.
        if (s > *s1) s = s > (range[1] - range[0] + *s1) / 2 ? 0.0 : *s1;
        return s;
    }
    return std::clamp(s, 0.0, *s1);
}

double gdx__Snap(double f) { return f <= kGdxEpsilon ? 0.0 : f >= 1.0 - kGdxEpsilon ? 1.0 : f; }
}  // namespace

KXX_CODE gdx__ProjectPointRTS(int options, int model, const void* surface, gdx_rect_mesh** grid,
                              const double* P, int limit, double* point, double* u_out,
                              double* v_out) {
    const auto* t = static_cast<const gdx_rect_trim_surf*>(surface);
    GdxSavedPointTol saved_tol;
    GdxLock base;
    if (const KXX_CODE rc = base.lock(0, t->surface)) return rc;
    double b[4];
    int uc = 0, vc = 0;
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, base.get(), b)) return base.close(rc);
    if (const KXX_CODE rc = gdx__GetSurfaceClosure(0, base.get(), &uc, &vc))
        return base.close(rc);
    double bu = 0, bv = 0, S[3];
    MDA_PTR piece = 0;
    gdx_rect_mesh* own_grid = nullptr;
    KXX_CODE rc = 0;
    switch (base.tf()) {
        case GDX_PLANE_TF:
        case GDX_CYLINDER_TF:
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
            rc = gdx__ProjectPointAnalSurf(0, base.get(), P, S, &bu, &bv);
            break;
        default: {
            int reparametrised = 0;
            // A nonzero piece is a temporary entity that has to be deleted below, also when the
            // search on it fails.
            rc = gdx_ConvertRTSToSurface(0, t->hdr.db_ptr, model,
                                         10.0 * gdx_Tol(MODEL_SPACE_PNT_TOL), &reparametrised,
                                         &piece);
            if (rc != 0) break;
            // This changes the shared tolerance table, so the searches below see the halved value
            // until saved_tol restores it.
            if (reparametrised) gdx__Tolerances[MODEL_SPACE_PNT_TOL] *= 0.5;
            rc = gdx_ProjectPointSurfaceGrid(GDX_SURF_PROJ_SEARCH, model, piece, grid, P, 0, 0, limit,
                                             S, &bu, &bv);
            // Not converging is no failure here: S, bu and bv are used as the search left them.
            if (rc == GDX_NOCONVERGE) rc = 0;
            if (rc == 0 && reparametrised) {
                // The piece's parameters are its own: find the point again on the base.
                const double Q[3] = {S[0], S[1], S[2]};
                // The base needs a grid slot of its own, because the caller's was passed with
                // piece. Q is a copy because S is overwritten by this call.
                rc = gdx__ProjectPointSurfaceGrid(GDX_SURF_PROJ_SEARCH, model, base.get(), &own_grid,
                                                  Q, 0, 0, limit, S, &bu, &bv);
                if (rc == GDX_NOCONVERGE) rc = 0;
            }
            break;
        }
    }
    double su = 0, sv = 0, s1u = 0, s1v = 0;
    if (rc == 0) {
        // b holds the u bounds first and the v bounds from b + 2.
        su = gdx__TrimmedParm(bu, uc, t->u_sense, t->u0, t->u1, b, &s1u);
        sv = gdx__TrimmedParm(bv, vc, t->v_sense, t->v0, t->v1, b + 2, &s1v);
        rc = gdx__EvalSurfacePnt(0, surface, su, sv, point);
    }
    if (rc == 0) {
        *u_out = (options & GDX_EVAL_NORMALISED) ? gdx__Snap(su / s1u) : su;
        *v_out = (options & GDX_EVAL_NORMALISED) ? gdx__Snap(sv / s1v) : sv;
    }
    if (own_grid != nullptr) mda_FreeEntity(0, own_grid);
    // The deletion is tried whatever rc is, but its failure becomes the result only if nothing
    // failed earlier.
    if (piece != 0 && gdx_DeleteEntity(0, piece) != 0 && rc == 0)
        rc = gdx__CleanupError("gdx__ProjectPointRTS", __LINE__);
    return base.close(rc);
}
