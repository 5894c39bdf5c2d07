#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace gdx_data_reduction {
namespace {
// The error table in fixed places: a record keeps its place while knots go, dropped records leave
// the chain of live ones, and a tournament tree finds the smallest error (the first place on
// ties, as a scan of the closed-up table would) in logarithmic time.
class GdxRemovalTable {
  public:
    explicit GdxRemovalTable(std::vector<GDX_KNOT_REMOVE_ERR> records)
        : rec_(std::move(records)), prev_(rec_.size()), next_(rec_.size()) {
        const int nb = static_cast<int>(rec_.size());
        for (int k = 0; k < nb; ++k) prev_[k] = k - 1, next_[k] = k + 1 < nb ? k + 1 : -1;
        while (leaves_ < nb) leaves_ *= 2;
        tree_.assign(2 * static_cast<std::size_t>(leaves_), -1);
        for (int k = 0; k < nb; ++k) {
            Clean(rec_[k]);
            tree_[leaves_ + k] = k;
        }
        for (int v = leaves_ - 1; v >= 1; --v) tree_[v] = Better(tree_[2 * v], tree_[2 * v + 1]);
    }
    // The place of the smallest error, or -1 when none is left.
    int Smallest() const { return tree_[1]; }
    GDX_KNOT_REMOVE_ERR& operator[](int k) { return rec_[k]; }
    int Prev(int k) const { return prev_[k]; }
    int Next(int k) const { return next_[k]; }
    void SetError(int k, double error) {
        rec_[k].error = error;
        Clean(rec_[k]);
        Update(k);
    }
    void Drop(int k) {
        if (prev_[k] >= 0) next_[prev_[k]] = next_[k];
        if (next_[k] >= 0) prev_[next_[k]] = prev_[k];
        tree_[leaves_ + k] = -1;
        Update(k);
    }

  private:
    // An error that is no number never passes the bound test: the same as one never tried again.
    static void Clean(GDX_KNOT_REMOVE_ERR& r) {
        if (std::isnan(r.error)) r.error = DBL_MAX;
    }
    int Better(int a, int b) const {
        if (a < 0) return b;
        if (b < 0) return a;
        return rec_[b].error < rec_[a].error ? b : a;
    }
    void Update(int k) {
        for (int v = (leaves_ + k) / 2; v >= 1; v /= 2) tree_[v] = Better(tree_[2 * v], tree_[2 * v + 1]);
    }
    std::vector<GDX_KNOT_REMOVE_ERR> rec_;
    std::vector<int> prev_, next_, tree_;
    int leaves_ = 1;
};

// The index of the last copy of a knot value that is in the knot vector.
int gdx__LastCopy(const gdx_nurb_curve* c, double value) {
    const double* U = c->knots;
    return static_cast<int>(std::upper_bound(U, U + c->num_of_knots, value) - U) - 1;
}

// The first and last parameter index in the support of basis function i: the first with
// ub >= U[i], and the first with ub >= U[i+p+1], one back when it lies beyond; both at most N-1.
void gdx__Support(const gdx_nurb_curve* c, const double* ub, int N, int i, int* first, int* last) {
    const int p = c->degree;
    const double *U = c->knots, *end = ub + N;
    *first = std::min(static_cast<int>(std::lower_bound(ub, end, U[i]) - ub), N - 1);
    int l = std::min(static_cast<int>(std::lower_bound(ub, end, U[i + p + 1]) - ub), N - 1);
    if (ub[l] > U[i + p + 1]) --l;
    *last = l;
}

// The error of one removal of the knot whose last copy is at index r.
KXX_CODE gdx__RemovalError(const gdx_nurb_curve* c, int r, double* error) {
    GDX_KNOT_REMOVE_ERR rec{};
    int count = 0;
    if (const KXX_CODE rc = gdx__GetNurbCurveKnotRemoveErrs(0, c, r, r, &rec, &count)) return rc;
    *error = rec.error;
    return 0;
}

KXX_CODE gdx__Reduce(gdx_nurb_curve* c, const double* ub, double* ek, int N, double tolerance) {
    const int p = c->degree;
    int n = c->num_of_ctrl_pts - 1;
    if (N < 1) return GDX_BADDATA;  // no basis function has a parameter in its support
    std::vector<GDX_KNOT_REMOVE_ERR> records(n - p);
    {
        const double* U = c->knots;
        int first = p + 1;
        while (first < n && U[first] == U[first + 1]) ++first;
        int count = 0;
        if (const KXX_CODE rc = gdx__GetNurbCurveKnotRemoveErrs(0, c, first, n, records.data(), &count))
            return rc;
        records.resize(count);
    }
    // Every basis function needs a parameter in its support.
    for (int i = 0; i <= n; ++i) {
        int f = 0, l = 0;
        gdx__Support(c, ub, N, i, &f, &l);
        if (f > l) return GDX_BADDATA;
    }
    GdxRemovalTable table(std::move(records));
    std::vector<double> trial(N);
    for (;;) {
        const int sel = table.Smallest();
        if (sel < 0 || table[sel].error == DBL_MAX) return 0;
        const GDX_KNOT_REMOVE_ERR rec = table[sel];
        const double* U = c->knots;
        const int r = gdx__LastCopy(c, rec.value), s = rec.multiplicity;
        int i = 0;
        double f = rec.error;
        if ((p + s) % 2 == 0) {
            i = r - (p + s) / 2;
        } else {
            i = r - (p + s + 1) / 2 + 1;
            f = (1.0 - (U[r] - U[i]) / (U[i + p + 1] - U[i])) * rec.error;
        }
        int lo = 0, hi = -1;
        gdx__Support(c, ub, N, i, &lo, &hi);
        bool within = true;
        const int m = c->num_of_knots - 1;
        for (int j = lo; j <= hi; ++j) {
            trial[j] = gdx__GetNonRatBasisFuncValue(p, m, U, i, ub[j]) * f + ek[j];
            if (!(trial[j] <= tolerance)) {  // a NaN tolerance lets no knot go
                within = false;
                break;
            }
        }
        if (!within) {
            table.SetError(sel, DBL_MAX);  // not tried again
            continue;
        }
        for (int j = lo; j <= hi; ++j) ek[j] = trial[j];
        int removed = 0;
        if (const KXX_CODE rc = gdx_RemoveOneKnotCurve(0, c, rec.value, 1,
                                                       std::sqrt(0.01 * DBL_MAX), &removed))
            return rc;
        if (removed == 0) {
            // Refused by the weight test after all: tried again it would be refused again.
            table.SetError(sel, DBL_MAX);
            continue;
        }
        n = c->num_of_ctrl_pts - 1;
        if (n == p) return 0;
        // The neighbours whose removal errors the changed poles and knots reach; the others keep
        // theirs (every later one sits one knot lower now, found again by its value).
        double error = 0.0;
        int k = table.Prev(sel);
        for (int step = 0; step < p && k >= 0; ++step, k = table.Prev(k)) {
            const int idx = gdx__LastCopy(c, table[k].value);
            if (idx > r - p - 1 && table[k].error < DBL_MAX) {
                if (const KXX_CODE rc = gdx__RemovalError(c, idx, &error)) return rc;
                table.SetError(k, error);
            }
        }
        k = table.Next(sel);
        for (int step = 0; step < p && k >= 0; ++step, k = table.Next(k)) {
            const int idx = gdx__LastCopy(c, table[k].value);
            if (idx <= r + p - s && table[k].error < DBL_MAX) {
                if (const KXX_CODE rc = gdx__RemovalError(c, idx, &error)) return rc;
                table.SetError(k, error);
            }
        }
        if (s > 1) {
            table[sel].multiplicity = s - 1;
            if (const KXX_CODE rc = gdx__RemovalError(c, r - 1, &error)) return rc;
            table.SetError(sel, error);
        } else {
            table.Drop(sel);
        }
    }
}
}  // namespace
}  // namespace gdx_data_reduction

KXX_CODE gdx__GetNurbCurveDataRedInfo(int /*options*/, gdx_nurb_curve* c, const double* ub,
                                      double* ek, int N, double tolerance) {
    const int p = c->degree;
    if (c->num_of_knots - 1 == 2 * p + 1) return 0;
    try {
        return gdx_data_reduction::gdx__Reduce(c, ub, ek, N, tolerance);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
}
