#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools.h"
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

bool IxOverlap(const double* a, const double* b) {
    for (int c = 0; c < 3; ++c)
        if (a[3 + c] < b[c] || b[3 + c] < a[c]) return false;
    return true;
}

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
            if (IxDistance(poly[0].at(0), poly[1].at(0)) > itol) return 0;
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
            if (IxDistance(P, foot) > itol) return 0;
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
            if (IxDistance(h.pa, h.pb) > itol) return 0;
            h.ta = to_curve(0, ua), h.tb = to_curve(1, ub);
            hits.push_back(h);
            return IxDeliver(options, hits, range[0], range[1], count, parms, points);
        }
    }

    // General case: segments whose boxes meet are searched from their starts and middles.
    for (int k = 0; k < 2; ++k)
        for (double& p : poly[k].parms) p = to_curve(k, p);
    const double r[2] = {std::max(atol[0], itol), std::max(atol[1], itol)};
    const int nb = poly[1].n() - 1;
    std::vector<double> boxes(6 * nb);
    for (int j = 0; j < nb; ++j) IxBox(poly[1].at(j), poly[1].at(j + 1), r[1], &boxes[6 * j]);
    // Boxes of runs of consecutive segments, so that most pairs are passed over by the run.
    constexpr int kRun = 32;
    const int nruns = (nb + kRun - 1) / kRun;
    std::vector<double> runs(6 * nruns);
    for (int g = 0; g < nruns; ++g) {
        double* box = &runs[6 * g];
        for (int c = 0; c < 3; ++c) box[c] = 1e300, box[3 + c] = -1e300;
        for (int j = g * kRun; j < std::min(nb, (g + 1) * kRun); ++j)
            for (int c = 0; c < 3; ++c) {
                box[c] = std::min(box[c], boxes[6 * j + c]);
                box[3 + c] = std::max(box[3 + c], boxes[6 * j + 3 + c]);
            }
    }
    const double span[2] = {0.1 * (range[0][1] - range[0][0]), 0.1 * (range[1][1] - range[1][0])};
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const int na = poly[0].n() - 1;
    for (int i = 0; i < na; ++i) {
        double box[6];
        IxBox(poly[0].at(i), poly[0].at(i + 1), r[0], box);
        const double a0 = poly[0].parms[i], a1 = poly[0].parms[i + 1];
        double sa[3] = {a0, 0.5 * (a0 + a1), a1};
        const int nsa = i == na - 1 ? 3 : 2;
        for (int j = 0; j < nb; ++j) {
            if (j % kRun == 0 && !IxOverlap(box, &runs[6 * (j / kRun)])) {
                j += kRun - 1;
                continue;
            }
            if (!IxOverlap(box, &boxes[6 * j])) continue;
            const double b0 = poly[1].parms[j], b1 = poly[1].parms[j + 1];
            const double sb[3] = {b0, 0.5 * (b0 + b1), b1};
            const int nsb = j == nb - 1 ? 3 : 2;
            const double ranges[4] = {a0, a1, b0, b1};
            for (int x = 0; x < nsa; ++x)
                for (int y = 0; y < nsb; ++y) {
                    IxHit h{};
                    double ua = 0.0, ub = 0.0;
                    int res = gdx__LocMinDistance2Curves(0, curve_a, curve_b, sa[x], sb[y], ranges,
                                                         5, 1e-04, itol, &ua, &ub, h.pa, h.pb);
                    double d = IxDistance(h.pa, h.pb);
                    if (d > cap || ((res == -2 || res == -3) && d > itol)) continue;
                    if (d > itol) {
                        gdx__LocMinDistance2Curves(0, curve_a, curve_b, ua, ub, ranges, 6, 1e-07,
                                                   itol, &ua, &ub, h.pa, h.pb);
                        d = IxDistance(h.pa, h.pb);
                        if (d > itol) continue;
                    }
                    if (d > 0.0005 * itol) {
                        IxHit f{};
                        double fa = 0.0, fb = 0.0;
                        gdx__LocMinDistance2Curves(0, curve_a, curve_b, ua, ub, ranges, 19, 1e-09,
                                                   0.0005 * itol, &fa, &fb, f.pa, f.pb);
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
                    const bool duplicate =
                        std::any_of(hits.begin(), hits.end(), [&](const IxHit& o) {
                            return IxDistance(o.mid, h.mid) <= 20.0 * itol &&
                                   apart(0, o.ta, h.ta) <= span[0] &&
                                   apart(1, o.tb, h.tb) <= span[1];
                        });
                    if (duplicate) continue;
                    hits.push_back(h);
                }
        }
    }
    return IxDeliver(options, hits, range[0], range[1], count, parms, points);
}
}  // namespace

KXX_CODE gdx_IntersectCurves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double itol,
                             double accuracy, int* count, double** parms, double** points) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return IntersectCurvesBody(options, curve_a, curve_b, itol, accuracy, count, parms, points);
    });
}
