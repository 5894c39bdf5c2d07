/*
 * Cleans the knot ends of a NURB surface in both directions, so that a bound that is a knot ends
 * up with p + 1 equal copies at its end of the vector. gdx__AnalyseEndKnots finds the state of the
 * ends, and a surface with none dirty returns untouched. Otherwise a work record receives the old
 * data, padded where needed, and bound knots are inserted there. TrimRange then picks the kept
 * range, and only that range is copied back into the caller's surface. The steps share the two Dir
 * records, whose counts must be updated after insertion because TrimRange relies on them.
 */
#include <cstring>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// One direction of the cleaning: its ends, extension and trim range on the work knots.
struct Dir {
    int p = 0, nk = 0, nc = 0;
    double t0 = 0.0, t1 = 0.0;
    // e.cs and e.ce count the copies of t0 and t1; 0 means the bound is not a knot, and that end
    // is then neither filled up nor trimmed.
    GdxEndKnots e{};
    int before = 0, after = 0;  // one span added at the start, at the end
    int first = 0, last = 0;    // kept knots of the work vector
};

// The kept range of the work knots K (nk of them); a bound with p copies gets its (p+1)-th.
void TrimRange(Dir& d, double* K, int nk) {
    d.first = 0, d.last = nk - 1;
    if (d.e.cs > 0) {
        // The search has no index check: it ends because cs > 0 promises an exact copy of t0. With
        // p = 3 and t0 at indices 1, 2 and 3, i stops at 3, first becomes 0, and K[0] is
        // overwritten to make the fourth copy.
        int i = nk - 1;
        while (K[i] != d.t0) --i;
        d.first = i - d.p;
        if (d.e.cs == d.p) K[d.first] = d.t0;
    }
    if (d.e.ce > 0) {
        // Mirror of the start: the first copy of t1 from index p on. With p = 3 and copies at 8, 9
        // and 10, last becomes 11 and K[11] is set to t1.
        int i = d.p;
        while (K[i] != d.t1) ++i;
        d.last = i + d.p;
        if (d.e.ce == d.p) K[d.last] = d.t1;
    }
}

KXX_CODE ForceCleanEndKnotsNurbSurfBody(gdx_nurb_surf* s, int* modified) {
    // The counts are checked against each other first, since the copies below size their blocks
    // from them.
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    Dir u, v;
    u.p = s->u_degree, u.nk = s->num_of_u_knots, u.nc = s->num_of_u_ctrl_pts;
    u.t0 = s->u_bounds[0], u.t1 = s->u_bounds[1];
    v.p = s->v_degree, v.nk = s->num_of_v_knots, v.nc = s->num_of_v_ctrl_pts;
    v.t0 = s->v_bounds[0], v.t1 = s->v_bounds[1];
    if (const KXX_CODE rc = gdx__AnalyseEndKnots(s->u_knots, u.nk, u.p, u.t0, u.t1, &u.e))
        return rc;
    if (const KXX_CODE rc = gdx__AnalyseEndKnots(s->v_knots, v.nk, v.p, v.t0, v.t1, &v.e))
        return rc;
    if (!u.e.dirty_start && !u.e.dirty_end && !v.e.dirty_start && !v.e.dirty_end) return 0;
    // Bounds that leave no span cannot be cleaned.
    if (!(u.t0 < u.t1) || !(v.t0 < v.t1)) return GDX_BADDATA;
    *modified = 1;

    // The work record: the old knots and net, one span longer at the ends that need it.
    for (Dir* d : {&u, &v}) d->before = d->e.first<d->p, d->after = d->e.last> d->nc;
    const int wnu = u.nc + u.before + u.after, wnv = v.nc + v.before + v.after;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, mda_PtrModel(s->hdr.db_ptr), GDX_NURB_SURF_TF, &e))
        return rc;
    // The work record is held by GdxSurfPtr from here on, so the early returns below need no
    // release of their own.
    const GdxSurfPtr work(static_cast<gdx_nurb_surf*>(e));
    gdx_nurb_surf* w = work.get();
    KXX_CODE rc = 0;
    w->u_degree = u.p, w->v_degree = v.p, w->u_order = u.p + 1, w->v_order = v.p + 1;
    w->num_of_u_ctrl_pts = wnu, w->num_of_v_ctrl_pts = wnv, w->u_coords = 4 * wnu;
    w->num_of_u_knots = wnu + u.p + 1, w->num_of_v_knots = wnv + v.p + 1;
    w->rational = s->rational;
    std::memcpy(w->u_bounds, s->u_bounds, sizeof w->u_bounds);
    std::memcpy(w->v_bounds, s->v_bounds, sizeof w->v_bounds);
    rc = mda_Malloc(0, w, sizeof(double) * w->num_of_u_knots, &w->u_knots);
    if (rc == 0) rc = mda_Malloc(0, w, sizeof(double) * w->num_of_v_knots, &w->v_knots);
    if (rc == 0) rc = mda_MallocArray(0, w, sizeof(double), &w->ctrl_pts, 2, wnv, 4 * wnu);
    if (rc != 0) return rc;
    // Padding repeats the outermost knot. If t0 had its last copy at index 2 with p = 3, the kept
    // range would start at -1; the extra knot shifts it to 0.
    const auto extend = [](const double* K, int nk, const Dir& d, double* out) {
        if (d.before) *out++ = K[0];
        std::memcpy(out, K, sizeof(double) * nk);
        if (d.after) out[nk] = K[nk - 1];
    };
    extend(s->u_knots, u.nk, u, w->u_knots);
    extend(s->v_knots, v.nk, v, w->v_knots);
    for (int j = 0; j < v.nc; ++j)
        std::memcpy(&w->ctrl_pts[j + v.before][4 * u.before], s->ctrl_pts[j],
                    sizeof(double) * 4 * u.nc);
    // The added row repeats its neighbour, matching the repeated knot. Its padded u columns are
    // still unset at this point.
    if (v.before) std::memcpy(w->ctrl_pts[0], w->ctrl_pts[1], sizeof(double) * 4 * wnu);
    if (v.after) std::memcpy(w->ctrl_pts[wnv - 1], w->ctrl_pts[wnv - 2], sizeof(double) * 4 * wnu);
    // Runs over all wnv rows, the added ones included, so the corners of the padded net are filled
    // too.
    for (int j = 0; j < wnv; ++j) {
        double* row = w->ctrl_pts[j];
        if (u.before) std::memcpy(row, row + 4, 4 * sizeof(double));
        if (u.after) std::memcpy(row + 4 * (wnu - 1), row + 4 * (wnu - 2), 4 * sizeof(double));
    }

    // Bound knots up to multiplicity p, u before v, start before end.
    int mult = 0;
    for (Dir* d : {&u, &v}) {
        const int opt = d == &u ? GDX_INSERT_IN_U : 0;
        // With p = 3 and one copy present, two are inserted. Ends with no copy, or with p or more,
        // are left alone.
        if (rc == 0 && d->e.cs > 0 && d->e.cs < d->p) {
            rc = gdx_InsertKnotSurface(opt, w, d->t0, d->p - d->e.cs, &mult);
            // Records the new multiplicity, which TrimRange and the periodic test read later.
            d->e.cs = d->p;
        }
        if (rc == 0 && d->e.ce > 0 && d->e.ce < d->p) {
            rc = gdx_InsertKnotSurface(opt, w, d->t1, d->p - d->e.ce, &mult);
            d->e.ce = d->p;
        }
    }
    if (rc == 0) {
        // Insertion changes the work record's counts, so they are read from w again rather than
        // taken from wnu and wnv.
        TrimRange(u, w->u_knots, w->num_of_u_knots);
        TrimRange(v, w->v_knots, w->num_of_v_knots);
        const int nku = u.last - u.first + 1, nkv = v.last - v.first + 1;
        // A knot vector of k entries carries k - p - 1 points: 8 kept knots at degree 3 leave 4.
        const int ncu = nku - u.p - 1, ncv = nkv - v.p - 1;
        rc = mda_Realloc(0, s, s->u_knots, sizeof(double) * nku, &s->u_knots);
        if (rc == 0) rc = mda_Realloc(0, s, s->v_knots, sizeof(double) * nkv, &s->v_knots);
        if (rc == 0)
            rc = mda_ReallocArray(0, s, s->ctrl_pts, sizeof(double), &s->ctrl_pts, 2, ncv, 4 * ncu);
        if (rc == 0) {
            std::memcpy(s->u_knots, w->u_knots + u.first, sizeof(double) * nku);
            std::memcpy(s->v_knots, w->v_knots + v.first, sizeof(double) * nkv);
            // Control point i starts at knot i, so the first kept knot index is also the index of
            // the first kept row or column.
            for (int j = 0; j < ncv; ++j)
                std::memcpy(s->ctrl_pts[j], &w->ctrl_pts[v.first + j][4 * u.first],
                            sizeof(double) * 4 * ncu);
            s->num_of_u_knots = nku, s->num_of_v_knots = nkv;
            s->num_of_u_ctrl_pts = ncu, s->num_of_v_ctrl_pts = ncv, s->u_coords = 4 * ncu;
            // The flag is dropped only when both ends of the direction reached multiplicity p.
            if (u.e.cs >= u.p && u.e.ce >= u.p) s->u_periodic = 0;
            if (v.e.cs >= v.p && v.e.ce >= v.p) s->v_periodic = 0;
        }
    }
    return rc;
}
}  // namespace

KXX_CODE gdx_ForceCleanEndKnotsNurbSurf(int /*options*/, gdx_nurb_surf* s, int* modified) {
    *modified = 0;
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return ForceCleanEndKnotsNurbSurfBody(s, modified); });
}
