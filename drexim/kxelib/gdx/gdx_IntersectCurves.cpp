#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {

struct IxPolyline {
    std::vector<double> pts;    // three doubles a point
    std::vector<double> parms;  // normalised, then curve parameters
    int n() const { return static_cast<int>(parms.size()); }
    const double* at(int i) const { return pts.data() + 3 * i; }
};

KXX_CODE IxApproximate(MDA_PTR curve, double tol, IxPolyline* out) {
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    GdxScratchApprox scratch;
    if (const KXX_CODE rc = scratch.push(2000, 500, &info)) return rc;
    gdx_SetLinearApproxAttrProc(0);
    gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
    KXX_CODE rc = gdx_SetLinearApproxTol(tol);
    if (rc == 0) rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = gdx_ApproxCurve(0, curve);
    if (rc != 0) return rc;
    const gdx_approx_data* ws = scratch.get();
    const int m = ws->num_of_pnts;
    out->pts.assign(ws->points.data(), ws->points.data() + 3 * m);
    out->parms.resize(m);
    for (int i = 0; i < m; ++i) out->parms[i] = ws->parm(i)[0];
    return 0;
}

struct IxHit {
    double ta, tb;
    double pa[3], pb[3];
    double mid[3];
};

double IxDistance(const double* a, const double* b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Box of a segment widened across its direction by r.
void IxBox(const double* a, const double* b, double r, double* box) {
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    mth_UnitizeVector(3, u, u);
    for (int c = 0; c < 3; ++c) {
        const double w = r * std::sqrt(std::max(0.0, 1.0 - u[c] * u[c]));
        box[c] = std::min(a[c], b[c]) - w;
        box[3 + c] = std::max(a[c], b[c]) + w;
    }
}

// Whether a distance is at most the tolerance; a NaN one, from a search that overflowed, is not.
bool IxWithin(double d, double tol) { return d <= tol; }

bool IxOverlap(const double* a, const double* b) {
    for (int c = 0; c < 3; ++c)
        if (a[3 + c] < b[c] || b[3 + c] < a[c]) return false;
    return true;
}

// The pairs (i, j) of segment i of the first polyline and segment j of the second whose boxes
// (IxBox, widened by r of each) overlap, in the order of i, then j. Both polylines are split in
// halves, the halves' point extents (widened by r, which holds every box of theirs) tested
// against each other, so that only the few segment pairs near each other get their boxes.
std::vector<std::pair<int, int>> IxMeetingSegments(const IxPolyline* poly, const double* r) {
    // Node k of level l holds segments [k 2^l, (k + 1) 2^l) and the extents of their points;
    // every entry is written before it is read, so none is cleared first.
    struct Tree {
        std::vector<std::unique_ptr<double[]>> levels;
        std::vector<int> sizes;
        std::unique_ptr<double[]> boxes;  // each segment's IxBox, made when first needed
        std::vector<char> made;
    } tree[2];
    for (int k = 0; k < 2; ++k) {
        Tree& t = tree[k];
        const int n = poly[k].n() - 1;
        t.boxes.reset(new double[6 * n]);
        t.made.assign(n, 0);
        std::unique_ptr<double[]> level(new double[6 * n]);
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < 3; ++c) {
                const double u = poly[k].at(j)[c], v = poly[k].at(j + 1)[c];
                level[6 * j + c] = std::min(u, v), level[6 * j + 3 + c] = std::max(u, v);
            }
        t.levels.push_back(std::move(level));
        t.sizes.push_back(n);
        while (t.sizes.back() > 1) {
            const double* below = t.levels.back().get();
            const int m = t.sizes.back();
            std::unique_ptr<double[]> up(new double[6 * ((m + 1) / 2)]);
            for (int q = 0; q < m; q += 2) {
                const double* a = &below[6 * q];
                const double* b = q + 1 < m ? &below[6 * (q + 1)] : a;
                for (int c = 0; c < 3; ++c)
                    up[3 * q + c] = std::min(a[c], b[c]), up[3 * q + 3 + c] = std::max(a[3 + c], b[3 + c]);
            }
            t.levels.push_back(std::move(up));
            t.sizes.push_back((m + 1) / 2);
        }
    }
    const auto box = [&](int k, int j) {
        Tree& t = tree[k];
        if (!t.made[j]) IxBox(poly[k].at(j), poly[k].at(j + 1), r[k], &t.boxes[6 * j]), t.made[j] = 1;
        return &t.boxes[6 * j];
    };
    // Extents widened by r the way the boxes are by their widths (at most r): rounding is
    // monotone, so extents that part hold no two segments whose boxes meet.
    const auto near = [&](const double* a, const double* b) {
        for (int c = 0; c < 3; ++c)
            if (a[3 + c] + r[0] < b[c] - r[1] || b[3 + c] + r[1] < a[c] - r[0]) return false;
        return true;
    };
    std::vector<std::pair<int, int>> pairs;
    struct Node {
        int la, ka, lb, kb;
    };
    std::vector<Node> stack;
    stack.push_back({static_cast<int>(tree[0].levels.size()) - 1, 0,
                     static_cast<int>(tree[1].levels.size()) - 1, 0});
    while (!stack.empty()) {
        const Node q = stack.back();
        stack.pop_back();
        if (!near(&tree[0].levels[q.la][6 * q.ka], &tree[1].levels[q.lb][6 * q.kb])) continue;
        if (q.la == 0 && q.lb == 0) {
            if (IxOverlap(box(0, q.ka), box(1, q.kb))) pairs.emplace_back(q.ka, q.kb);
            continue;
        }
        // Split the node of the higher level; its children are those of the level below.
        const bool split_a = q.la >= q.lb;
        const int l = (split_a ? q.la : q.lb) - 1, k = 2 * (split_a ? q.ka : q.kb);
        const int m = tree[split_a ? 0 : 1].sizes[l];
        for (int c = std::min(k + 1, m - 1); c >= k; --c)
            stack.push_back(split_a ? Node{l, c, q.lb, q.kb} : Node{q.la, q.ka, l, c});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The points of a curve at both ends of its segments, evaluated when a segment is first asked
// for; a null point where the curve could not be evaluated.
class IxSegmentEnds {
  public:
    explicit IxSegmentEnds(const void* curve) : curve_(curve) {}
    void at(int segment, double t0, double t1, const double** ends) {
        if (segment != segment_) {
            segment_ = segment;
            ok_[0] = gdx__EvalLockedCurveDerivs(0, curve_, t0, 0, points_[0]) == 0;
            ok_[1] = gdx__EvalLockedCurveDerivs(0, curve_, t1, 0, points_[1]) == 0;
        }
        for (int e = 0; e < 2; ++e) ends[e] = ok_[e] ? points_[e] : nullptr;
    }

  private:
    const void* curve_;
    int segment_ = -1;
    bool ok_[2] = {false, false};
    double points_[2][3] = {};
};

// Writes the hits (newest first) into arrays of the standard allocator.
KXX_CODE IxDeliver(int options, const std::vector<IxHit>& hits, const double* ra, const double* rb,
                   int* count, double** parms, double** points) {
    if (hits.empty()) return 0;
    const std::size_t n = hits.size();
    auto* P = static_cast<double*>(std::malloc(sizeof(double) * 2 * n));
    auto* X = static_cast<double*>(std::malloc(sizeof(double) * 6 * n));
    if (P == nullptr || X == nullptr) {
        std::free(P);
        std::free(X);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const IxHit& h = hits[n - 1 - k];
        P[2 * k] = options & 1 ? gdx__ToNormalised(h.ta, ra[0], ra[1]) : h.ta;
        P[2 * k + 1] = options & 1 ? gdx__ToNormalised(h.tb, rb[0], rb[1]) : h.tb;
        for (int c = 0; c < 3; ++c) X[6 * k + c] = h.pa[c], X[6 * k + 3 + c] = h.pb[c];
    }
    *count = static_cast<int>(n);
    *parms = P;
    *points = X;
    return 0;
}

KXX_CODE IntersectCurvesBody(int options, MDA_PTR curve_a, MDA_PTR curve_b, double itol,
                             double accuracy, int* count, double** parms, double** points) {
    *count = 0;
    // Every test below is a comparison with these: a NaN would accept every pair and merge none.
    if (!(itol >= 0.0 && itol <= DBL_MAX && accuracy > 0.0 && accuracy <= DBL_MAX))
        return mpm__SetError(0, GDX_INVALIDTOLERANCE, MPM_ERROR);
    double range[2][2];
    int closed[2] = {0, 0};
    const MDA_PTR curves[2] = {curve_a, curve_b};
    for (int k = 0; k < 2; ++k) {
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curves[k], range[k])) return rc;
        if (const KXX_CODE rc = gdx_GetCurveClosure(0, curves[k], &closed[k])) return rc;
    }
    double atol[2] = {5000.0 * accuracy, 5000.0 * accuracy};
    const double proj_tol = 2.0 * accuracy, cap = std::max(10000.0 * accuracy, itol);
    IxPolyline poly[2];
    for (int k = 0; k < 2; ++k) {
        if (const KXX_CODE rc = IxApproximate(curves[k], atol[k], &poly[k])) return rc;
        if (poly[k].n() == 1 && atol[k] > itol) {
            atol[k] = itol;
            if (const KXX_CODE rc = IxApproximate(curves[k], atol[k], &poly[k])) return rc;
        }
    }
    std::vector<IxHit> hits;
    const auto to_curve = [&](int k, double p) {
        return gdx__FromNormalised(p, range[k][0], range[k][1]);
    };

    // A curve that approximates to one point.
    if (poly[0].n() == 1 || poly[1].n() == 1) {
        IxHit h{};
        if (poly[0].n() == 1 && poly[1].n() == 1) {
            if (!IxWithin(IxDistance(poly[0].at(0), poly[1].at(0)), itol)) return 0;
            h.ta = to_curve(0, poly[0].parms[0]), h.tb = to_curve(1, poly[1].parms[0]);
            for (int c = 0; c < 3; ++c) h.pa[c] = poly[0].at(0)[c], h.pb[c] = poly[1].at(0)[c];
        } else {
            const int single = poly[0].n() == 1 ? 0 : 1, other = 1 - single;
            const double* P = poly[single].at(0);
            int nearest = 0;
            for (int i = 1; i < poly[other].n(); ++i)
                if (IxDistance(poly[other].at(i), P) < IxDistance(poly[other].at(nearest), P))
                    nearest = i;
            const double unit[2] = {0.0, 1.0};
            double u = 0.0, foot[3];
            gdx__ProjectPntCurveNewton(GDX_EVAL_NORMALISED, curves[other], closed[other], unit, P,
                                       poly[other].parms[nearest], 8, proj_tol, 1e-05, &u,
                                       &foot[0]);
            if (!IxWithin(IxDistance(P, foot), itol)) return 0;
            const double ts = to_curve(single, poly[single].parms[0]), to = to_curve(other, u);
            h.ta = single == 0 ? ts : to, h.tb = single == 0 ? to : ts;
            for (int c = 0; c < 3; ++c) {
                (single == 0 ? h.pa : h.pb)[c] = P[c];
                (single == 0 ? h.pb : h.pa)[c] = foot[c];
            }
        }
        hits.push_back(h);
        return IxDeliver(options, hits, range[0], range[1], count, parms, points);
    }

    // Two single segments.
    if (poly[0].n() == 2 && poly[1].n() == 2) {
        for (int k = 0; k < 2; ++k)
            if (atol[k] > itol) {
                atol[k] *= 0.01;
                if (const KXX_CODE rc = IxApproximate(curves[k], atol[k], &poly[k])) return rc;
            }
        if (poly[0].n() == 2 && poly[1].n() == 2) {
            double da[3], db[3], s = 0.0, t = 0.0;
            for (int c = 0; c < 3; ++c)
                da[c] = poly[0].at(1)[c] - poly[0].at(0)[c],
                db[c] = poly[1].at(1)[c] - poly[1].at(0)[c];
            const double z = gdx_Tol(ZERO_TOL);
            if (mth_Intersect3DLines(1, gdx_Tol(PARALLEL_LINES_TOL), poly[0].at(0), da,
                                     poly[1].at(0), db, &s, &t, nullptr) != 0 ||
                s < -z || s > 1 + z || t < -z || t > 1 + z)
                return 0;
            const double* pa = poly[0].parms.data();
            const double* pb = poly[1].parms.data();
            const double ranges[4] = {pa[0], pa[1], pb[0], pb[1]};
            IxHit h{};
            double ua = 0.0, ub = 0.0;
            gdx__LocMinDistance2Curves(GDX_EVAL_NORMALISED, curve_a, curve_b,
                                       (1 - s) * pa[0] + s * pa[1], (1 - t) * pb[0] + t * pb[1],
                                       ranges, 5, 1e-07, itol, &ua, &ub, h.pa, h.pb);
            if (!IxWithin(IxDistance(h.pa, h.pb), itol)) return 0;
            h.ta = to_curve(0, ua), h.tb = to_curve(1, ub);
            hits.push_back(h);
            return IxDeliver(options, hits, range[0], range[1], count, parms, points);
        }
    }

    // General case: segments whose boxes meet are searched from their starts and middles.
    for (int k = 0; k < 2; ++k)
        for (double& p : poly[k].parms) p = to_curve(k, p);
    if (poly[0].n() < 2 || poly[1].n() < 2) return 0;
    const double r[2] = {std::max(atol[0], itol), std::max(atol[1], itol)};
    const std::vector<std::pair<int, int>> pairs = IxMeetingSegments(poly, r);
    // The curves stay locked through the searches, which evaluate them thousands of times.
    GdxLock lock[2];
    const void* data[2] = {};
    for (int k = 0; k < 2; ++k) {
        if (const KXX_CODE rc = lock[k].lock(0, curves[k])) return rc;
        data[k] = lock[k].get();
    }
    const double span[2] = {0.1 * (range[0][1] - range[0][0]), 0.1 * (range[1][1] - range[1][0])};
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const int na = poly[0].n() - 1, nb = poly[1].n() - 1;
    // The curves' points at both ends of each segment searched, for the searches' closure tests:
    // one segment pair is searched from up to nine starts, up to three times each.
    IxSegmentEnds ends_a(data[0]), ends_b(data[1]);
    for (const auto& [i, j] : pairs) {
        const double a0 = poly[0].parms[i], a1 = poly[0].parms[i + 1];
        const double sa[3] = {a0, 0.5 * (a0 + a1), a1};
        const int nsa = i == na - 1 ? 3 : 2;
        const double b0 = poly[1].parms[j], b1 = poly[1].parms[j + 1];
        const double sb[3] = {b0, 0.5 * (b0 + b1), b1};
        const int nsb = j == nb - 1 ? 3 : 2;
        const double ranges[4] = {a0, a1, b0, b1};
        const double* ends[4];
        ends_a.at(i, a0, a1, ends);
        ends_b.at(j, b0, b1, ends + 2);
        const auto search = [&](double u0, double v0, int limit, double converge, double tol,
                                double* ua, double* ub, double* pa, double* pb) {
            return gdx__LocMinDistance2LockedCurves(0, data[0], data[1], u0, v0, ranges, ends,
                                                    limit, converge, tol, ua, ub, pa, pb);
        };
        for (int x = 0; x < nsa; ++x)
            for (int y = 0; y < nsb; ++y) {
                IxHit h{};
                double ua = 0.0, ub = 0.0;
                int res = search(sa[x], sb[y], 5, 1e-04, itol, &ua, &ub, h.pa, h.pb);
                double d = IxDistance(h.pa, h.pb);
                if (!IxWithin(d, cap) || ((res == -2 || res == -3) && d > itol)) continue;
                if (d > itol) {
                    search(ua, ub, 6, 1e-07, itol, &ua, &ub, h.pa, h.pb);
                    d = IxDistance(h.pa, h.pb);
                    if (!IxWithin(d, itol)) continue;
                }
                if (d > 0.0005 * itol) {
                    IxHit f{};
                    double fa = 0.0, fb = 0.0;
                    search(ua, ub, 19, 1e-09, 0.0005 * itol, &fa, &fb, f.pa, f.pb);
                    if (IxDistance(f.pa, f.pb) < d) {
                        ua = fa, ub = fb;
                        for (int c = 0; c < 3; ++c) h.pa[c] = f.pa[c], h.pb[c] = f.pb[c];
                    }
                }
                h.ta = ua, h.tb = ub;
                for (int c = 0; c < 3; ++c) h.mid[c] = 0.5 * (h.pa[c] + h.pb[c]);
                if (closed[0] && std::fabs(h.ta - range[0][0]) <= ptol) h.ta = range[0][1];
                if (closed[1] && std::fabs(h.tb - range[1][0]) <= ptol) h.tb = range[1][1];
                // On a closed curve parameters on either side of the seam are neighbours.
                const auto apart = [&](int k, double u, double v) {
                    const double d = std::fabs(u - v), period = range[k][1] - range[k][0];
                    return closed[k] ? std::min(d, period - d) : d;
                };
                const bool duplicate = std::any_of(hits.begin(), hits.end(), [&](const IxHit& o) {
                    return IxDistance(o.mid, h.mid) <= 20.0 * itol && apart(0, o.ta, h.ta) <= span[0] &&
                           apart(1, o.tb, h.tb) <= span[1];
                });
                if (duplicate) continue;
                hits.push_back(h);
            }
    }
    for (int k = 0; k < 2; ++k)
        if (const KXX_CODE rc = lock[k].release()) return rc;
    return IxDeliver(options, hits, range[0], range[1], count, parms, points);
}
}  // namespace

KXX_CODE gdx_IntersectCurves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double itol,
                             double accuracy, int* count, double** parms, double** points) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return IntersectCurvesBody(options, curve_a, curve_b, itol, accuracy, count, parms, points);
    });
}
