#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_cbs_approx_int.h"

namespace {
// The working copy and the pieces it is split into, deleted however the tessellation ends.
struct GdxCBSWork {
    MDA_PTR copy = 0;
    MDA_PTR* pieces = nullptr;
    std::int32_t count = 0;

    // 0, or the clean-up error when a deletion fails.
    KXX_CODE clean() {
        bool failed = false;
        for (std::int32_t i = 0; i < count; ++i)
            if (pieces[i] != 0 && gdx_DeleteEntity(0, pieces[i]) != 0) failed = true;
        std::free(pieces);
        pieces = nullptr, count = 0;
        if (copy != 0 && gdx_DeleteEntity(0, copy) != 0) failed = true;
        copy = 0;
        return failed ? mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxCBS", 118) : 0;
    }
    ~GdxCBSWork() { clean(); }
};

// Whether a direction of bounds (a, b) has a range its parameters can be fractions of.
bool gdx__CBSBoundedDir(const double* b, int k) {
    return std::isfinite(b[2 * k + 1] - b[2 * k]) && b[2 * k + 1] > b[2 * k];
}

// A piece is tessellated on a copy of the surface bounded to its loops, perhaps turned about its
// axis: its parameter points, from index first on, are carried over to the surface given. The two
// differ by their bounds and a shift of the parameters, found where the piece's middle lies on
// the surface given. A direction in which the surface given has no bounds has no fractions: its
// values are given in the surface's own parameter.
KXX_CODE gdx__CBSParmsToSurf(MDA_PTR from, MDA_PTR to, int first) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr || !ws->parm_points.present() || ws->num_of_pnts <= first) return 0;
    double bf[4], bt[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, from, bf)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, to, bt)) return rc;
    const bool bounded[2] = {gdx__CBSBoundedDir(bt, 0), gdx__CBSBoundedDir(bt, 1)};
    // The middle of an unbounded direction is its origin.
    const auto middle = [&](int k) {
        return bounded[k] ? 0.5 * (bt[2 * k] + bt[2 * k + 1]) : 0.0;
    };
    // The surface's own parameters of a stored point, and back.
    const auto own = [&](int k, double t) {
        return bounded[k] ? bt[2 * k] + t * (bt[2 * k + 1] - bt[2 * k]) : t;
    };
    const auto stored = [&](int k, double t) {
        return bounded[k] ? (t - bt[2 * k]) / (bt[2 * k + 1] - bt[2 * k]) : t;
    };
    double mid[3], near[3], at[2] = {0.0, 0.0};
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, from, 0.5, 0.5, mid)) return rc;
    if (const KXX_CODE rc =
            gdx_ProjectPointSurface(0, to, mid, middle(0), middle(1), 50, near, &at[0], &at[1]);
        rc != 0 && rc != GDX_NOCONVERGE)
        return rc;
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    for (int k = 0; k < 2; ++k) {
        const double lo = bf[2 * k], hi = bf[2 * k + 1];
        const double shift = at[k] - 0.5 * (lo + hi);
        // A direction the copy left alone keeps its values exactly: an end off by rounding would
        // be given back at the other end of the range.
        if (bounded[k] && lo == bt[2 * k] && hi == bt[2 * k + 1] &&
            std::fabs(shift) <= tol * (hi - lo))
            continue;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double& t = ws->parm(i)[k];
            t = stored(k, lo + t * (hi - lo) + shift);
        }
    }
    // The shift is exact where the turn moves the parameters evenly; a rational form moves them
    // unevenly, and a point that falls off the surface so is found on it anew, kept on the turn
    // its neighbours are on.
    const double off_tol = 1e-6 * ws->tolerance;
    for (int i = first; i < ws->num_of_pnts; ++i) {
        double* uv = ws->parm(i);
        const double* p = ws->point(i);
        double w[2], s[3];
        for (int k = 0; k < 2; ++k) {
            w[k] = !bounded[k]   ? uv[k]
                   : uv[k] < 0.0 ? uv[k] + 1.0
                   : uv[k] > 1.0 ? uv[k] - 1.0
                                 : uv[k];
            w[k] = own(k, w[k]);
        }
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, to, w[0], w[1], s)) return rc;
        const double off = mth_GetDistance(3, s, p);
        if (!(off > off_tol)) continue;
        double found[2];
        if (const KXX_CODE rc =
                gdx_ProjectPointSurface(0, to, p, w[0], w[1], 50, s, &found[0], &found[1]);
            rc != 0 && rc != GDX_NOCONVERGE)
            return rc;
        if (!(mth_GetDistance(3, s, p) < off)) continue;
        for (int k = 0; k < 2; ++k) {
            found[k] = stored(k, found[k]);
            uv[k] = bounded[k] ? found[k] + std::round(uv[k] - found[k]) : found[k];
        }
    }
    return 0;
}

KXX_CODE gdx__ApproxCBSWork(const gdx_curve_bounded_surf* cbs, GdxCBSWork* w, double* deviation) {
    const gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const double tol = ws->tolerance;
    const MDA_PTR self = cbs->hdr.db_ptr;
    if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(self), self, &w->copy)) return rc;
    int bound_status = 0;
    if (const KXX_CODE rc = gdx_CBSBoundSurf(0, w->copy, &bound_status)) return rc;
    if (const KXX_CODE rc = gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, tol, 10, 3, w->copy))
        return rc;
    if (cbs->implicit_outer != 0) {
        // The natural boundary never crosses a seam: nothing to repair.
        if (const KXX_CODE rc = gdx_CBSRemoveImplicit(0, w->copy)) return rc;
    } else {
        int closed = 1;
        if (const KXX_CODE rc = gdx_CBSImproveModelCECCont(1, &w->copy, &closed)) return rc;
        if (closed == 0) mpm__SetError(0, GDX_UNCLOSED_LOOP, MPM_WARNING);
    }
    // A hole may cross a seam all the same, and the sweeps read it only closed inside the
    // rectangle: it is closed there with the bounds made explicit.
    if (cbs->implicit_outer == 0 || cbs->num_of_bounds > 0) {
        int seam_status = 0;
        if (const KXX_CODE rc = gdx_CBSRemoveSeamCrossing(0, w->copy, tol, 10, 3, &seam_status,
                                                          &w->pieces, &w->count))
            return rc;
    }
    std::vector<MDA_PTR> work;
    if (w->count > 0)
        work.assign(w->pieces, w->pieces + w->count);
    else
        work.push_back(w->copy);
    for (const MDA_PTR e : work) {
        if (const KXX_CODE rc = gdx__CBSChangeModPrefFlag(0, 0, e)) return rc;
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, e, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
        const auto* piece = lock.as<const gdx_curve_bounded_surf>();
        double d = 0.0;
        const gdx_approx_data* cur = gdx__ApproxData;
        const int first = cur != nullptr ? cur->num_of_pnts : 0;
        KXX_CODE rc = cur != nullptr && cur->settings->facets == 1
                          ? gdx__ApproxCBSAsFacets(0, piece, &d)
                          : gdx__ApproxCBSAsMesh(0, piece, &d);
        if (rc == 0) rc = gdx__CBSParmsToSurf(piece->surf, cbs->surf, first);
        if (rc == 0 && *deviation < d) *deviation = d;
        if (const KXX_CODE closed = lock.close(rc)) return closed;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxCBS(int /*options*/, const gdx_curve_bounded_surf* cbs, double* deviation) {
    *deviation = 0.0;
    GdxCBSWork work;
    const KXX_CODE rc = gdx__ApproxCBSWork(cbs, &work, deviation);
    const KXX_CODE cleaned = work.clean();
    return cleaned != 0 ? cleaned : rc;
}
