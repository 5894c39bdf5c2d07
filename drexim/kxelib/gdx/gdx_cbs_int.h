#pragma once
// Private helpers of the curve-bounded surface routines: the bounds and edge-curve uses read out
// of their entities, so that the routines may change those entities while they walk them.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"

// Locks an entity that must be of the kind tf: another kind's words are never read as its fields.
inline KXX_CODE gdx__LockKind(GdxLock& lock, MDA_PTR ptr, MDA_TF tf) {
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    if (lock.tf() != tf)
        return lock.close(mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR), 0, __LINE__);
    return 0;
}

// The counted array an entity of kind tf holds, read out while it is locked: get(record) gives
// its address and length. Out of memory posts nomemory, the calling routine's own code.
template <class T, class E, class F>
KXX_CODE gdx__ReadEntityArray(MDA_PTR ptr, MDA_TF tf, F get, std::vector<E>* out,
                              KXX_CODE nomemory = GDX_NOMEMORY) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, ptr, tf)) return rc;
    const auto [data, n] = get(*lock.as<const T>());
    if (data != nullptr && !gdx__ArrayHolds(data, sizeof(*data), n))
        return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR), 0, __LINE__);
    try {
        out->assign(data, data + (data != nullptr && n > 0 ? n : 0));
    } catch (const std::bad_alloc&) {
        return lock.close(mpm__SetError(0, nomemory, MPM_FATAL), 0, __LINE__);
    }
    return lock.close(0, 0, __LINE__);
}

// The base surface and the bounds of a curve-bounded surface.
inline KXX_CODE gdx__ReadCBSBounds(MDA_PTR cbs, MDA_PTR* surf, std::vector<MDA_PTR>* bounds,
                                   KXX_CODE nomemory = GDX_NOMEMORY) {
    return gdx__ReadEntityArray<gdx_curve_bounded_surf>(
        cbs, GDX_CURVE_BOUNDED_SURF_TF,
        [surf](const gdx_curve_bounded_surf& s) {
            if (surf != nullptr) *surf = s.surf;
            return std::pair{s.comp_edge_curve, s.num_of_bounds};
        },
        bounds, nomemory);
}

// The uses (sense, edge curve) of a composite edge curve.
inline KXX_CODE gdx__ReadCECUses(MDA_PTR cec, std::vector<gdx_surf_curve_use>* uses,
                                 KXX_CODE nomemory = GDX_NOMEMORY) {
    return gdx__ReadEntityArray<gdx_comp_edge_curve>(
        cec, GDX_COMP_EDGE_CURVE_TF,
        [](const gdx_comp_edge_curve& c) { return std::pair{c.surf_curves, c.num_of_edge_curves}; },
        uses, nomemory);
}

// Runs f(edge curve) over every edge curve of every bound, stopping at the first failure.
template <class F>
KXX_CODE gdx__ForEachCBSEdgeCurve(MDA_PTR cbs, F f) {
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, nullptr, &bounds)) return rc;
    for (const MDA_PTR cec : bounds) {
        std::vector<gdx_surf_curve_use> uses;
        if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
        for (const gdx_surf_curve_use& use : uses)
            if (const KXX_CODE rc = f(use.edge_curve)) return rc;
    }
    return 0;
}

// The margin added to each end of a boundary's extent [lo, hi] when an unbounded surface is given
// a finite one: a fraction of the extent, and never less than the model's point tolerance.
inline double gdx__BoundMargin(double lo, double hi, double fraction) {
    return std::max((hi - lo) * fraction, gdx_Tol(MODEL_SPACE_PNT_TOL));
}

// Runs f on the locked surface of the kind T; the surface is released modified when f says it
// changed it.
template <class T, class F>
KXX_CODE gdx__BoundInPlace(MDA_PTR surf, MDA_TF tf, F f) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, surf, tf)) return rc;
    bool modified = false;
    const KXX_CODE rc = f(lock.as<T>(), &modified);
    return lock.close(rc, rc == 0 && modified ? MDA_UNLOCK_MODIFIED : 0, __LINE__);
}

// The bound ordering of the low (low true) or the high bound of u.
void gdx__OrderBounds2D(bool low, int count, int first, int last, double eps, int outer_size,
                        double* records);

// A warning of the tessellation, issued at once while a workspace asks for warnings; it never
// stops the routine that issues it.
inline void gdx__ApproxWarning(KXX_CODE code) {
    if (gdx__ApproxData != nullptr && gdx__ApproxData->settings != nullptr &&
        gdx__ApproxData->settings->warnings != 0)
        mpm__IssueError(0, code, MPM_WARNING);
}

// The (u, v) of a parameter curve at t held in the box (u low, u high, v low, v high).
inline KXX_CODE gdx__FaceCurveUV(int options, const double* box, MDA_PTR curve, double t,
                                 double* uv) {
    double c[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options, curve, t, 0, c)) return rc;
    uv[0] = std::clamp(c[0], box[0], std::max(box[0], box[1]));
    uv[1] = std::clamp(c[1], box[2], std::max(box[2], box[3]));
    return 0;
}

// That (u, v) and the surface point there.
inline KXX_CODE gdx__FaceCurveSurfPnt(int options, MDA_PTR surf, const double* box, MDA_PTR curve,
                                      double t, double* uv, double* point) {
    if (const KXX_CODE rc = gdx__FaceCurveUV(options, box, curve, t, uv)) return rc;
    return gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], point);
}

// Writes the bound points of the facet tessellation straight into the current workspace,
// nothing merged; stops writing when the workspace cannot grow (the failure is posted).
class GdxBoundLine {
  public:
    GdxBoundLine(const double* records, const double* uv, const double* xyz, int outer_size)
        : records_(records), uv_(uv), xyz_(xyz), outer_size_(outer_size) {}
    double u(int i) const { return records_[3 * i]; }
    double v(int i) const { return records_[3 * i + 1]; }
    int index(int i) const { return static_cast<int>(records_[3 * i + 2]); }
    // The u of a loop point.
    double loop_u(int k) const { return uv_[2 * k]; }
    // The loop points before and after k on the outer loop, whose last point repeats its first.
    int before(int k) const { return k == 0 ? outer_size_ - 2 : k - 1; }
    int after(int k) const { return k + 1 >= outer_size_ ? 1 : k + 1; }
    bool neighbours(int previous, int current) const {
        return std::abs(current - previous) < 2 || (current == 0 && previous == outer_size_ - 1);
    }
    bool on_outer(int i) const { return index(i) < outer_size_; }
    void write(int i) {
        gdx_approx_data* ws = gdx__ApproxData;
        if (ws == nullptr || gdx_ReallocApproxPoints(0, 1) != 0) return;
        ws = gdx__ApproxData;
        if (!ws->parm_points.present() && gdx__AllocateApproxParmPoints() != 0) return;
        const int k = index(i), n = ws->num_of_pnts;
        std::copy_n(xyz_ + 3 * k, 3, ws->point(n));
        ws->parm(n)[0] = u(i);
        ws->parm(n)[1] = v(i);
        ws->num_of_pnts = n + 1;
    }
    void end_polyline() {
        gdx_approx_data* ws = gdx__ApproxData;
        if (ws == nullptr) return;
        while (2 * (ws->num_of_segs + 1) > ws->capacity) {
            if (gdx__ResizeApprox() != 0) return;
            ws = gdx__ApproxData;
        }
        ws->seg_ends[ws->num_of_segs++] = ws->num_of_pnts;
    }

  private:
    const double *records_, *uv_, *xyz_;
    int outer_size_;
};

// Room for `count` points in a loop point array of `dim` doubles per point; NOMEMORY keeps the
// old block in place.
inline KXX_CODE gdx__GrowLoopArray(double** array, int dim, std::int64_t count) {
    auto* grown = static_cast<double*>(std::realloc(*array, sizeof(double) * dim * count));
    if (grown == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    *array = grown;
    return 0;
}

// The first point of loop `loop`.
inline std::int64_t gdx__LoopStart(const std::int32_t* sizes, int loop) {
    std::int64_t start = 0;
    for (int l = 0; l < loop; ++l) start += sizes[l];
    return start;
}

// Points of a loop being built: model points and parameter points in step.
struct GdxLoopPoints {
    std::vector<double> xyz, uv;
    void add(const double* p, double u, double v) {
        xyz.insert(xyz.end(), p, p + 3);
        uv.insert(uv.end(), {u, v});
    }
    // A point with coordinate c of its parameter point replaced.
    void add(const double* p, const double* parm, int c, double value) {
        double q[2] = {parm[0], parm[1]};
        q[c] = value;
        add(p, q[0], q[1]);
    }
    void drop_last() {
        xyz.resize(xyz.size() - 3);
        uv.resize(uv.size() - 2);
    }
    std::size_t size() const { return uv.size() / 2; }
    const double* last_uv() const { return &uv[uv.size() - 2]; }
};

// Completes the seam values of one seam into pairs of stretches that lie inside the surface: an
// empty list becomes the whole seam, an odd one is closed at the corner it starts from (BADDATA
// when it starts inside), an even one not already reaching both corners gets the stretches to the
// corners, unless it reaches neither and `to_corners` is false. Sorted.
inline KXX_CODE gdx__CompleteSeamValues(std::vector<double>* list, bool to_corners = true) {
    if (list->empty()) {
        *list = {0.0, 1.0};
        return 0;
    }
    std::sort(list->begin(), list->end());
    if (list->size() % 2 == 1) {
        if (list->front() == 0.0)
            list->push_back(1.0);
        else if (list->front() == 1.0)
            list->push_back(0.0);
        else
            return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    } else if (!(list->front() == 0.0 && list->back() == 1.0)) {
        const bool neither = list->front() != 0.0 && list->back() != 1.0;
        if (!neither || to_corners) list->insert(list->end(), {0.0, 1.0});
    }
    std::sort(list->begin(), list->end());
    return 0;
}

// The stitching phase of a loop set on a surface closed in one direction d (0 u, 1 v) whose loops
// reach its seam: one outer loop along the first bound edge, along the seam line d = 1 through
// the near parts of the loops that meet it, back along the other bound edge and along d = 0
// through their far parts; the loops taken in are dropped.
KXX_CODE gdx__AddApproxSeamStitch1(MDA_PTR surf, int d, bool two_poles, const double* widest,
                                   std::int32_t* num_loops, std::int32_t* outer,
                                   std::int32_t* num_points, std::int32_t** counts, double** pnts,
                                   double** parm_pnts);
// The stitching phase of a loop set on a surface closed in both directions whose loops reach a
// seam: one outer loop through the seam segments of both seams and the loop parts between them.
KXX_CODE gdx__AddApproxSeamStitch2(MDA_PTR surf, std::int32_t* num_loops, std::int32_t* outer,
                                   std::int32_t* num_points, std::int32_t** counts, double** pnts,
                                   double** parm_pnts);
