/*
 * Computes, for each distinct knot value between two indices, the error that removing one copy
 * would cause. For each value it works new poles inwards from both ends of the affected stretch
 * and measures how far the two sides disagree in the middle. The curve itself is not changed.
 * Records come out in knot order, and gdx__Reduce uses them as its starting table, where DBL_MAX
 * means the knot is not to be removed.
 */
#include <algorithm>
#include <cfloat>

#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__GetNurbCurveKnotRemoveErrs(int /*options*/, const gdx_nurb_curve* curve, int first_index,
                                         int last_index, GDX_KNOT_REMOVE_ERR* records, int* count) {
    *count = 0;
    if (!gdx__NurbCurveCountsAgree(curve)) return GDX_BADDATA;
    const int p = curve->degree, order = p + 1, nk = curve->num_of_knots;
    const double* U = curve->knots;
    const double* Pw = curve->ctrl_pts;
    const auto P = [Pw](int i) { return Pw + 4 * i; };
    // Both indices must name the last copy of an interior knot. The upper limit also keeps the
    // reads at index + 1 inside the array.
    if (first_index < order || first_index > last_index || last_index > nk - order - 1 ||
        U[first_index] == U[first_index + 1] || U[last_index] == U[last_index + 1])
        return GDX_BADDATA;
    const bool rational = curve->rational != 0;
    int written = 0;
    int r = first_index;
    while (true) {
        const double u = U[r];
        int s = 0;
        while (r - s >= 0 && U[r - s] == u) ++s;
        GDX_KNOT_REMOVE_ERR& rec = records[written++];
        rec.value = u, rec.index = r, rec.multiplicity = s;
        if (s > p + 2) {
            // Beyond what one removal handles (its polygon would start before the poles).
            rec.error = DBL_MAX;
        } else {
            // The error of one removal.
            const int first = r - p, last = r - s, off = first - 1;
            double T[2 * GDX_MAX_ORDER + 3][4];
            for (int k = 0; k < 4; ++k) T[0][k] = P(off)[k], T[last + 1 - off][k] = P(last + 1)[k];
            int i = first, j = last, ii = 1, jj = last - off;
            double wmin = DBL_MAX;
            while (j - i > 0) {
                const double ai = (u - U[i]) / (U[i + p + 1] - U[i]);
                const double aj = (u - U[j]) / (U[j + p + 1] - U[j]);
                for (int k = 0; k < 4; ++k) {
                    // Each side solves the knot insertion formula for the unknown pole, using the
                    // one it found just before.
                    T[ii][k] = (P(i)[k] - (1.0 - ai) * T[ii - 1][k]) / ai;
                    T[jj][k] = (P(j)[k] - aj * T[jj + 1][k]) / (1.0 - aj);
                }
                if (rational) wmin = std::min({wmin, T[ii][3], T[jj][3]});
                ++i, ++ii, --j, --jj;
            }
            // Without weights wmin is still DBL_MAX, so this can only reject rational curves.
            if (wmin <= 0.008) {
                rec.error = DBL_MAX;
            } else {
                double A[4], B[4];
                // No pole is left over when p + s is odd, so the two sides' last poles are
                // compared. With p + 1 copies the loop never runs, and this measures the gap
                // between two neighbouring poles.
                if (j - i < 0) {
                    for (int k = 0; k < 4; ++k) A[k] = T[ii - 1][k], B[k] = T[jj + 1][k];
                } else {
                    // One middle pole is left: it is compared with what its two new neighbours
                    // would give on reinsertion.
                    const double ai = (u - U[i]) / (U[i + p + 1] - U[i]);
                    for (int k = 0; k < 4; ++k)
                        A[k] = P(i)[k], B[k] = ai * T[ii + 1][k] + (1.0 - ai) * T[ii - 1][k];
                }
                double d2 = 0.0;
                for (int k = 0; k < 4; ++k) d2 += (A[k] - B[k]) * (A[k] - B[k]);
                double e2 = d2;
                if (rational) {
                    double ee = 0.0;
                    for (int k = 0; k < 3; ++k)
                        ee += (A[k] / A[3] - B[k] / B[3]) * (A[k] / A[3] - B[k] / B[3]);
                    // The squared distance between the projected points counts in full when
                    // larger, otherwise the mean is used: d2 = 4 and ee = 2 give 3.
                    e2 = ee > d2 ? ee : (d2 + ee) / 2;
                }
                rec.error = std::sqrt(e2);
            }
        }
        if (r >= last_index) break;
        // The next run of equal knots.
        r = r + 1;
        while (r + 1 < nk && U[r + 1] == U[r]) ++r;
    }
    *count = written;
    return 0;
}
