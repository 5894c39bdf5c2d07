#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// What the sampler hands out, freed on every way out.
struct Samples {
    int count = 0;
    double* pts = nullptr;
    double* parms = nullptr;
    double* marks = nullptr;
    double length = 0.0;
    int closed_smoothly = 0, planar = 0, straight = 0;
    ~Samples() {
        std::free(pts);
        std::free(parms);
        std::free(marks);
    }
};

// A curve record in memory, freed unless released.
struct Record {
    gdx_nurb_curve* c = nullptr;
    ~Record() { gdx__Discard(c); }
    gdx_nurb_curve* release() { return std::exchange(c, nullptr); }
};

// A short curve: one Bezier segment through up to p + 1 points, one interior knot for p + 2, a
// least-squares fit of p + 2 control points above.
KXX_CODE ShortCurve(int model, const Samples& s, int p, double ptol, gdx_nurb_curve** out) {
    const int n = s.count;
    std::vector<double> knots;
    if (n <= p + 1) {
        knots.assign(n, 0.0);
        knots.resize(2 * n, 1.0);
        return gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, s.pts, n, n, s.parms, knots.data(),
                                        2, ptol, out);
    }
    if (n == p + 2) {
        double mid = 0.0;
        for (int i = 1; i <= p; ++i) mid += s.parms[i];
        knots.assign(p + 1, 0.0);
        knots.push_back(mid / p);
        knots.resize(2 * p + 3, 1.0);
        return gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, s.pts, n, p + 1, s.parms,
                                        knots.data(), 2, ptol, out);
    }
    double* parms = s.parms;
    double* unused = nullptr;
    return gdx__LeastSquaresNurbCurve(GDX_FIT_AVERAGED_KNOTS, s.pts, n, 3, &parms, 1, &unused, -1,
                                      p + 2, p + 1, ptol, model, out);
}

// The refined data set: the samples span by span between the corners kept by the first
// reduction, every span given at least p inner points, and knots of multiplicity p at the corners.
class Refinement {
  public:
    Refinement(GDX_CURVE_EVALUATOR eval, const Samples& s, const std::vector<double>& e, int p,
               int mode)
        : eval_(eval), s_(s), e_(e), p_(p), mode_(mode) {}
    std::vector<double> pts, parms, knots;

    KXX_CODE Build(const gdx_nurb_curve* poly) {
        const double t0 = e_.front(), t1 = e_.back();
        AddPoint(s_.pts, t0);
        knots.assign(p_ + 1, t0);
        int a = 1;
        for (int r = 2; r < poly->num_of_knots; ++r) {
            const double K = poly->knots[r];
            int b = 1;
            while (a + b < static_cast<int>(e_.size()) - 2 && e_[a + b] < K) ++b;
            const std::size_t first = parms.size();
            if (b > p_) {
                for (int x = a + 1; x <= a + b - 1; ++x) AddPoint(Sample(x), e_[x]);
            } else if (const KXX_CODE rc = FillSpan(a, b)) {
                return rc;
            }
            const std::size_t inner = parms.size() - first;
            for (std::size_t w = 0; w + p_ <= inner; ++w) {
                double sum = 0.0;
                for (int j = 0; j < p_; ++j) sum += parms[first + w + j];
                knots.push_back(sum / p_);
            }
            knots.insert(knots.end(), p_, K);
            AddPoint(Sample(a + b), K);
            if (K >= t1) {
                knots.push_back(t1);
                break;
            }
            a += b;
        }
        return 0;
    }

  private:
    const double* Sample(int x) const { return s_.pts + 3 * (x - 1); }
    void AddPoint(const double* q, double u) {
        pts.insert(pts.end(), q, q + 3);
        parms.push_back(u);
    }
    // Too few inner samples: the largest parameter gaps halved until p inner values, evaluated.
    KXX_CODE FillSpan(int a, int b) {
        std::vector<double> A;
        for (int x = a; x <= a + b; ++x) A.push_back(s_.parms[x - 1]);
        for (int g = 0; g < p_ - b + 1; ++g) {
            std::size_t big = 0;
            for (std::size_t j = 1; j + 1 < A.size(); ++j)
                if (A[j + 1] - A[j] > A[big + 1] - A[big]) big = j;
            A.insert(A.begin() + static_cast<std::ptrdiff_t>(big) + 1, 0.5 * (A[big] + A[big + 1]));
        }
        std::vector<double> q(3 * p_);
        for (int j = 0; j < p_; ++j) {
            double d[6];
            if (const KXX_CODE rc = eval_(A[j + 1], 0, d)) return rc;
            if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return GDX_BADDATA;
            std::copy(d, d + 3, q.begin() + 3 * j);
        }
        if (mode_ == 1) {
            for (int j = 0; j < p_; ++j) AddPoint(&q[3 * j], A[j + 1]);
            return 0;
        }
        // Chord length: the span's parameter width shared out by the legs to the corner.
        std::vector<double> leg(p_ + 1);
        const double* prev = pts.data() + pts.size() - 3;
        double total = 0.0;
        for (int j = 0; j <= p_; ++j) {
            const double* next = j < p_ ? &q[3 * j] : Sample(a + b);
            leg[j] = mth_GetDistance(3, prev, next);
            total += leg[j];
            prev = next;
        }
        const double width = e_[a + b] - e_[a];
        double u = parms.back();
        for (int j = 0; j < p_; ++j) {
            // Coinciding points leave no chord: equal shares then.
            u += total > 0.0 ? leg[j] * width / total : width / (p_ + 1);
            AddPoint(&q[3 * j], u);
        }
        return 0;
    }
    GDX_CURVE_EVALUATOR eval_;
    const Samples& s_;
    const std::vector<double>& e_;
    int p_, mode_;
};

double* Ctrl(gdx_nurb_curve* c, int i) { return c->ctrl_pts + 4 * i; }

void SetMark(std::vector<double>& m, int i, double v) {
    if (i >= 0 && i < static_cast<int>(m.size())) m[i] = v;
}

// The control points beside a corner control point put on one line with it.
void RepairCorner(gdx_nurb_curve* c, int J, double tol, std::vector<double>& m) {
    double* Pm = Ctrl(c, J - 1);
    double* P = Ctrl(c, J);
    double* Pp = Ctrl(c, J + 1);
    double dir[3], Fm[3], Fp[3], s = 0.0;
    for (int k = 0; k < 3; ++k) dir[k] = 0.5 * (Pp[k] - Pm[k]);
    mth_PointToLine(2, P, dir, Pm, Fm, &s);
    mth_PointToLine(2, P, dir, Pp, Fp, &s);
    const double dm = mth_GetDistance(3, Pm, Fm), dp = mth_GetDistance(3, Pp, Fp);
    if (dm <= tol && dp <= tol) {
        SetMark(m, J - 2, 0.4 * dm), SetMark(m, J - 1, 0.4 * dm);
        SetMark(m, J + 1, 0.4 * dp), SetMark(m, J + 2, 0.4 * dp);
    } else {
        double away[3], u[3] = {0.0, 0.0, 0.0};
        if (dm < dp)
            for (int k = 0; k < 3; ++k) away[k] = Pp[k] - Fp[k];
        else
            for (int k = 0; k < 3; ++k) away[k] = Pm[k] - Fm[k];
        mth_UnitizeVector(3, away, u);
        const double delta = 0.5 * tol;
        for (int k = 0; k < 3; ++k) Fm[k] += delta * u[k], P[k] += delta * u[k], Fp[k] += delta * u[k];
        SetMark(m, J, delta);
        SetMark(m, J - 2, 0.4 * std::fabs(dm - delta)), SetMark(m, J - 1, 0.4 * std::fabs(dm - delta));
        SetMark(m, J + 1, 0.4 * std::fabs(dp - delta)), SetMark(m, J + 2, 0.4 * std::fabs(dp - delta));
    }
    for (int k = 0; k < 3; ++k) Pm[k] = Fm[k], Pp[k] = Fp[k];
}

// A closed curve: the first and last legs of the polygon made parallel to the mean end tangent.
KXX_CODE RepairSeam(gdx_nurb_curve* c, GDX_CURVE_EVALUATOR eval, double t0, double t1,
                    std::vector<double>& m) {
    double a[6], b[6], ua[3], ub[3], dir[3];
    if (const KXX_CODE rc = eval(t0, 1, a)) return rc;
    if (const KXX_CODE rc = eval(t1, 1, b)) return rc;
    mth_UnitizeVector(3, a + 3, ua);
    mth_UnitizeVector(3, b + 3, ub);
    for (int k = 0; k < 3; ++k) dir[k] = 0.5 * (ua[k] + ub[k]);
    const int N = c->num_of_ctrl_pts;
    const int ends[2][2] = {{1, 0}, {N - 2, N - 1}};
    for (const auto& [i, through] : ends) {
        double foot[3], s = 0.0;
        double* P = Ctrl(c, i);
        mth_PointToLine(2, Ctrl(c, through), dir, P, foot, &s);
        m[i] = 0.3 * mth_GetDistance(3, P, foot);
        for (int k = 0; k < 3; ++k) P[k] = foot[k];
    }
    return 0;
}

// Sampling, corners from the reduced polyline, interpolation of the refined data and the G1
// repair; the record in memory on success.
KXX_CODE General(int model, GDX_CURVE_EVALUATOR eval, double t0, double t1, int p, double tol,
                 double ptol, int mode, Samples& s, gdx_nurb_curve** out) {
    const int n = s.count;
    std::vector<double> e(n + 2);
    e[0] = t0, e[n + 1] = t1;
    if (mode == 1) {
        std::copy(s.parms, s.parms + n, e.begin() + 1);
    } else {
        // A curve standing still between two samples gives both one chord-length parameter:
        // refused, as no curve through them follows its chords.
        std::vector<double> run(n, 0.0);
        for (int i = 1; i < n; ++i) {
            run[i] = run[i - 1] + mth_GetDistance(3, s.pts + 3 * (i - 1), s.pts + 3 * i);
            if (!(run[i] > run[i - 1])) return GDX_BADDATA;
        }
        for (int i = 0; i < n; ++i) e[i + 1] = t0 + (t1 - t0) * run[i] / run[n - 1];
        e[1] = t0, e[n] = t1;
    }
    Record poly;
    if (const KXX_CODE rc = gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, s.pts, n, 2, &e[1],
                                                     e.data(), 2, ptol, &poly.c))
        return rc;
    if (const KXX_CODE rc = gdx__GetNurbCurveDataRedInfo(0, poly.c, &e[1], s.marks, n, 50.0 * tol))
        return rc;

    Refinement ref(eval, s, e, p, mode);
    if (const KXX_CODE rc = ref.Build(poly.c)) return rc;
    const int N = static_cast<int>(ref.parms.size());
    Record fit;
    if (const KXX_CODE rc = gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, ref.pts.data(), N, p + 1,
                                                     ref.parms.data(), ref.knots.data(), 2, ptol,
                                                     &fit.c))
        return rc;

    std::vector<double> m(N, 0.0);
    const double* U = fit.c->knots;
    for (int j = p + 1; j < N;) {  // interior knots, run by run
        int r = 1;
        while (j + r < N && U[j + r] == U[j]) ++r;
        if (r == p) RepairCorner(fit.c, j - 1, tol, m);
        j += r;
    }
    if (s.closed_smoothly)
        if (const KXX_CODE rc = RepairSeam(fit.c, eval, t0, t1, m)) return rc;
    if (const KXX_CODE rc = gdx__GetNurbCurveDataRedInfo(0, fit.c, ref.parms.data(), m.data(), N,
                                                         0.6 * tol))
        return rc;
    if (t0 != 0.0 || t1 != 1.0)
        if (const KXX_CODE rc = gdx_ReparmNurbCurve(0, fit.c, 0.0, 1.0)) return rc;
    *out = fit.release();
    return 0;
}
KXX_CODE ApproxG1CurveWithG1NurbBody(int options, int model, GDX_CURVE_EVALUATOR eval, double t0,
                                     double t1, int p, double tol, double ptol, int mode,
                                     MDA_PTR* curve) {
    if (p < 2 || p > 5) return GDX_BADDATA;
    // A point tolerance that is not a number stays so, for the sampling to refuse.
    ptol = tol < ptol ? tol : ptol;
    Samples s;
    if (const KXX_CODE rc = gdx__GetPntsForG1NurbCurvApprox(
            0, eval, t0, t1, p, tol, ptol, mode, &s.count, &s.pts, &s.parms, &s.length,
            &s.closed_smoothly, &s.planar, &s.straight, &s.marks))
        return rc;

    Record result;
    KXX_CODE rc = 0;
    // One sample is a point. Two samples apart are a line even when their length, the point
    // tolerance, is zero.
    if (s.count == 1 || s.length <= ptol || s.straight) {
        GDX_OUT out{};
        rc = s.count == 1 ? gdx__PointToNurbCurve(0, model, s.pts, &out)
                             : gdx__LineToNurbCurve(0, model, s.pts, s.pts + 3 * (s.count - 1), &out);
        if (rc == 0) result.c = static_cast<gdx_nurb_curve*>(out.entity);
    } else if (s.length <= 10.0 * tol) {
        rc = ShortCurve(model, s, p, ptol, &result.c);
    } else {
        rc = General(model, eval, t0, t1, p, tol, ptol, mode, s, &result.c);
    }
    if (rc != 0) return rc;
    if ((rc = mda_CreateEntity(options, result.c, curve)) == 0) result.release();
    return rc;
}
}  // namespace

KXX_CODE gdx_ApproxG1CurveWithG1Nurb(int options, int model, GDX_CURVE_EVALUATOR eval, double t0,
                                     double t1, int p, double tol, double ptol, int mode,
                                     MDA_PTR* curve) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ApproxG1CurveWithG1NurbBody(options, model, eval, t0, t1, p, tol, ptol, mode, curve);
    });
}
