#include <cmath>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// The knots and points of a curve while knots are inserted into it from left to right: a front
// part taken out, where the insertions land, and the rest still in the curve. An insertion moves
// only the values beside it, so that splitting a long curve stays linear in its length.
class ParmSplInsertions {
  public:
    explicit ParmSplInsertions(gdx_nurb_curve* c) : c_(c) {}
    int knots() const { return static_cast<int>(K_.size()) + c_->num_of_knots - bk_; }
    int points() const { return static_cast<int>(P_.size() / 4) + c_->num_of_ctrl_pts - bp_; }
    double knot(int i) const {
        const int front = static_cast<int>(K_.size());
        return i < front ? K_[i] : c_->knots[bk_ + i - front];
    }
    // Inserts u, r times, after knot k, the last of its run (Boehm's insertion).
    void Insert(double u, int k, int r) {
        const int p = c_->degree;
        Take(k + p + 1, k + 1);
        gdx_nurb_curve view = *c_;
        view.num_of_knots = knots(), view.num_of_ctrl_pts = points();
        view.knots = K_.data(), view.ctrl_pts = P_.data();
        double fresh[4 * 2 * GDX_MAX_ORDER];
        gdx__NewPointsKnotInsert(0, &view, u, k, r, fresh);
        // Points k - p + 1 .. k - 1 give way to the p + r - 1 new ones.
        std::vector<double> tail(P_.begin() + 4 * k, P_.end());
        P_.resize(4 * static_cast<std::size_t>(k - p + 1));
        P_.insert(P_.end(), fresh, fresh + 4 * (p + r - 1));
        P_.insert(P_.end(), tail.begin(), tail.end());
        K_.insert(K_.begin() + k + 1, r, u);
    }
    // Back into the curve.
    KXX_CODE Flush() {
        if (K_.empty() && P_.empty()) return 0;
        Take(knots(), points());
        const KXX_CODE rc = gdx__SetNurbArrays(c_, static_cast<int>(K_.size()), K_.data(),
                                               static_cast<int>(P_.size() / 4), P_.data());
        K_.clear(), P_.clear(), bk_ = bp_ = 0;
        return rc;
    }

  private:
    void Take(int nk, int np) {
        while (static_cast<int>(K_.size()) < nk && bk_ < c_->num_of_knots)
            K_.push_back(c_->knots[bk_++]);
        for (; static_cast<int>(P_.size() / 4) < np && bp_ < c_->num_of_ctrl_pts; ++bp_)
            P_.insert(P_.end(), c_->ctrl_pts + 4 * bp_, c_->ctrl_pts + 4 * bp_ + 4);
    }
    gdx_nurb_curve* c_;
    std::vector<double> K_, P_;
    int bk_ = 0, bp_ = 0;
};
}  // namespace

// Knots raised to multiplicity p cut the curve into Bezier segments; each segment's control
// points become power coefficients in the local parameter t - t[i].
KXX_CODE gdx__NurbCurveToParmSpl(int options, int model, const gdx_nurb_curve* curve, double tol,
                                 GDX_OUT* out) {
    const int p = curve->degree, q = p + 1;
    gdx_nurb_curve* work = nullptr;
    const int last0 = curve->num_of_knots - 1;
    if (curve->bounds[0] > curve->knots[0] || curve->bounds[1] < curve->knots[last0]) {
        GDX_OUT piece{};
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, model, curve, curve->bounds[0],
                                                    curve->bounds[1], tol, &piece))
            return rc;
        work = static_cast<gdx_nurb_curve*>(piece.entity);
        if (const KXX_CODE rc = gdx_ReparmNurbCurve(0, work, 0.0, 1.0)) {
            gdx__Discard(work);
            return rc;
        }
    } else if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &work)) {
        return rc;
    }
    // Freed on every way out, a failed allocation's included.
    const std::unique_ptr<gdx_nurb_curve, void (*)(void*)> owned(work, gdx__Discard);
    const double ktol = gdx_Tol(KNOT_TOL);
    std::vector<int> mults;
    mults.reserve(work->num_of_knots);
    ParmSplInsertions ins(work);
    int j = q, nsegs = 1;
    while (ins.knot(j) < ins.knot(ins.knots() - 1)) {
        ++nsegs;
        const double u = ins.knot(j);
        const int nk = ins.knots();
        // A run near the end stops short of the end knots, which close the last segment.
        const double end = ins.knot(nk - 1);
        int m = 1;
        for (int k = j + 1; k < nk && ins.knot(k) - u < ktol && ins.knot(k) < end; ++k) ++m;
        if (m < p) {
            // Inside the knot range u is a knot of span k, the last of its run, and no
            // snapping applies; elsewhere, and on short vectors, the span search decides.
            int k = j;
            while (k + 1 < nk && ins.knot(k + 1) == u) ++k;
            int s = 0;
            for (int i = k; i > 0 && ins.knot(i) == u; --i) ++s;
            if (nk >= 100 && u > ins.knot(p) && u < ins.knot(nk - q)) {
                if (s < p) ins.Insert(u, k, p - s);
            } else {
                int mult = 0;
                KXX_CODE rc = ins.Flush();
                if (rc == 0) rc = gdx_InsertKnotCurve(0, work, u, p, &mult);
                if (rc != 0) return rc;
            }
            m = p;
        }
        mults.push_back(m);
        j += m;
    }
    if (const KXX_CODE rc = ins.Flush()) return rc;
    mults.push_back(q);  // the end run
    int dim = 3;
    double z = 0.0;
    if (work->xy_planar) {
        dim = 2;
    } else if (work->planar && std::fabs(work->plane_normal[0]) <= kGdxEpsilon &&
               std::fabs(work->plane_normal[1]) <= kGdxEpsilon) {
        dim = 2;
        z = work->ctrl_pts[2];
    }
    void* e = nullptr;
    KXX_CODE rc = mda_MallocEntity2(0, model, GDX_SPLINE_CURVE_TF, &e);
    auto* spline = static_cast<gdx_spline_curve*>(e);
    if (rc == 0) {
        mda_SetOrigDbptr(1, spline, curve->hdr.orig_db_ptr);
        spline->xy_planar = curve->xy_planar;
        rc = mda_Malloc(0, spline, sizeof(double) * (nsegs + 1), &spline->t);
    }
    if (rc == 0)
        rc = mda_MallocArray(0, spline, sizeof(double), &spline->xyz_coefs, 2, nsegs, 3 * q);
    double** B = nullptr;
    if (rc == 0) rc = gdx__AllocateBezierMatrix(0, q, &B);
    if (rc != 0) {
        if (spline != nullptr) mda_FreeEntity(0, spline);
        return rc;
    }
    const double* U = work->knots;
    const double* P = work->ctrl_pts;
    spline->t[0] = U[0];
    for (int s = 0, e0 = q, c = 0; s < nsegs; ++s) {
        double* row = spline->xyz_coefs[s];
        if (dim == 2) {
            row[2 * q] = z;
            for (int k = 1; k < q; ++k) row[2 * q + k] = 0.0;
        }
        spline->t[s + 1] = U[e0];
        const double delta = spline->t[s + 1] - spline->t[s];
        double scale = 1.0;
        for (int k = 0; k <= p; ++k) {
            for (int d = 0; d < dim; ++d) {
                double a = 0.0;
                for (int i = 0; i <= k; ++i) a += B[k][i] * P[4 * (c + i) + d];
                row[d * q + k] = a / scale;
            }
            scale *= delta;
        }
        e0 += mults[s];
        c += mults[s];
    }
    gdx__FreeBezierMatrix(0, B);
    spline->type = 6;
    spline->degree = p;
    spline->nsegs = nsegs;
    spline->order = q;
    return gdx__Deliver(options, spline, out);
}
