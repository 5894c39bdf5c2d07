/*
 * Sums the chords of a bounded surface over a 9 by 9 grid of samples, both directions in one pass.
 * An unbounded surface is answered from its parameter bounds alone.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Mean chord lengths of nine iso lines each way, eight chords each; -1 for a direction without
// end (the other then counts 1 unless known).
KXX_CODE gdx__RoughSizeSurface(int /*options*/, MDA_PTR surface, double* u_size, double* v_size) {
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    *u_size = *v_size = 0.0;
    // The negated comparisons also count a bound that is not a number as open.
    const bool u_open = !(b[0] > -kGdxUnbounded) || !(b[1] < kGdxUnbounded);
    const bool v_open = !(b[2] > -kGdxUnbounded) || !(b[3] < kGdxUnbounded);
    if (u_open) *u_size = -1.0;
    if (v_open) *v_size = -1.0;
    if (u_open || v_open) {
        // Zero still marks a bounded direction here, so open u with bounded v gives -1 and 1.
        if (*u_size == 0.0) *u_size = 1.0;
        if (*v_size == 0.0) *v_size = 1.0;
        return 0;
    }
    const auto at = [](int i, double lo, double hi) {
        // The last index returns hi itself, so rounding cannot put a sample past the bound.
        return i == 8 ? hi : lo + i * (hi - lo) / 8;
    };
    double rows[2][9][3] = {};
    double us = 0.0, vs = 0.0;
    for (int j = 0; j <= 8; ++j) {
        // Two rows are enough: each pass overwrites the older one, and prev is the row of j - 1.
        double(&cur)[9][3] = rows[j % 2];
        const double(&prev)[9][3] = rows[(j + 1) % 2];
        for (int i = 0; i <= 8; ++i) {
            gdx_EvalSurfacePnt(0, surface, at(i, b[0], b[1]), at(j, b[2], b[3]), cur[i]);
            if (i > 0) us += mth_GetDistance(3, cur[i - 1], cur[i]);
            if (j > 0) vs += mth_GetDistance(3, prev[i], cur[i]);
        }
    }
    *u_size = us / 9.0, *v_size = vs / 9.0;
    return 0;
}
