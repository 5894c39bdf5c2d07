/*
 * Scans for a non-empty interval holding t and returns -1 if there is none. For breaks 0, 1, 2 and
 * t = 1, the left options give 0, the others 1.
 */
#include "kxelib/gdx/gdx_kernel.h"

int gdx__SeqFindKnot(int options, int c, const double* B, double t) {
    const auto holds = [&](int i) { return B[i] < B[i + 1] && B[i] <= t && t <= B[i + 1]; };
    if (options & (GDX_EVAL_LEFT | GDX_KNOT_LEFT)) {
        for (int i = 0; i <= c - 2; ++i)
            if (holds(i)) return i;
    } else {
        for (int i = c - 2; i >= 0; --i)
            if (holds(i)) return i;
    }
    return -1;
}
