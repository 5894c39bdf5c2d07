#include <cfloat>
#include <set>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// For every basis function the first and last parameter index inside its support.
bool gdx__SupportRanges(const gdx_nurb_curve* c, const double* ub, int N, std::vector<int>& rng) {
    const int p = c->degree, n = c->num_of_ctrl_pts - 1;
    const double* U = c->knots;
    rng.assign(2 * static_cast<std::size_t>(n + 1), 0);
    int f = 0, l = 0;
    for (int i = 0; i <= n; ++i) {
        while (f < N - 1 && ub[f] < U[i]) ++f;
        while (l < N - 1 && ub[l] < U[i + p + 1]) ++l;
        int last = l;
        if (ub[last] > U[i + p + 1]) --last;
        rng[2 * i] = f, rng[2 * i + 1] = last;
        if (f > last) return false;
    }
    return true;
}

// The error table of all distinct interior knots; values refused before keep DBL_MAX.
KXX_CODE gdx__ErrorTable(const gdx_nurb_curve* c, const std::set<double>& refused,
                         std::vector<GDX_KNOT_REMOVE_ERR>& table) {
    const int p = c->degree, n = c->num_of_ctrl_pts - 1;
    const double* U = c->knots;
    table.clear();
    if (n <= p) return 0;
    int first = p + 1;
    while (first < n && U[first] == U[first + 1]) ++first;
    table.resize(n - p);
    int count = 0;
    if (const KXX_CODE rc = gdx__GetNurbCurveKnotRemoveErrs(0, c, first, n, table.data(), &count))
        return rc;
    table.resize(count);
    for (GDX_KNOT_REMOVE_ERR& r : table)
        if (refused.count(r.value)) r.error = DBL_MAX;
    return 0;
}
}  // namespace

KXX_CODE gdx__GetNurbCurveDataRedInfo(int /*options*/, gdx_nurb_curve* c, const double* ub,
                                      double* ek, int N, double tolerance) {
    const int p = c->degree;
    if (c->num_of_knots - 1 == 2 * p + 1) return 0;
    std::set<double> refused;
    std::vector<GDX_KNOT_REMOVE_ERR> table;
    std::vector<int> rng;
    std::vector<double> trial(N);
    if (const KXX_CODE rc = gdx__ErrorTable(c, refused, table)) return rc;
    if (!gdx__SupportRanges(c, ub, N, rng)) return GDX_BADDATA;
    for (;;) {
        int sel = -1;
        for (int i = 0; i < static_cast<int>(table.size()); ++i)
            if (sel < 0 || table[i].error < table[sel].error) sel = i;
        if (sel < 0 || table[sel].error == DBL_MAX) return 0;
        const GDX_KNOT_REMOVE_ERR rec = table[sel];
        const double* U = c->knots;
        const int r = rec.index, s = rec.multiplicity;
        int i = 0;
        double f = rec.error;
        if ((p + s) % 2 == 0) {
            i = r - (p + s) / 2;
        } else {
            i = r - (p + s + 1) / 2 + 1;
            f = (1.0 - (U[r] - U[i]) / (U[i + p + 1] - U[i])) * rec.error;
        }
        bool within = true;
        const int m = c->num_of_knots - 1;
        for (int j = rng[2 * i]; j <= rng[2 * i + 1]; ++j) {
            trial[j] = gdx__GetNonRatBasisFuncValue(p, m, U, i, ub[j]) * f + ek[j];
            if (!(trial[j] <= tolerance)) {  // a NaN tolerance lets no knot go
                within = false;
                break;
            }
        }
        if (!within) {
            // Not tried again.
            table[sel].error = DBL_MAX;
            refused.insert(rec.value);
            continue;
        }
        for (int j = rng[2 * i]; j <= rng[2 * i + 1]; ++j) ek[j] = trial[j];
        int removed = 0;
        if (const KXX_CODE rc = gdx_RemoveOneKnotCurve(0, c, rec.value, 1,
                                                       std::sqrt(0.01 * DBL_MAX), &removed))
            return rc;
        if (c->num_of_ctrl_pts - 1 == p) return 0;
        if (const KXX_CODE rc = gdx__ErrorTable(c, refused, table)) return rc;
        if (!gdx__SupportRanges(c, ub, N, rng)) return GDX_BADDATA;
    }
}
