/*
 * Closes the open loop by repeating its first point after its last one, then has
 * gdx__ApproxAddedIsoParmLine fill the stretch between them.
 */
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_cbs_approx_int.h"

KXX_CODE gdx__ApproxCheckParmLoopClosed(int /*options*/, MDA_PTR surf, int u_open, int v_open,
                                        int open_loop, int num_loops, std::int32_t* total,
                                        std::int32_t* counts, double** xyz, double** uv) {
    if (*total < 1 || (!u_open && !v_open)) return 0;
    if (open_loop < 0 || open_loop >= num_loops || counts[open_loop] < 1)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__GrowLoopArray(xyz, 3, *total + 1)) return rc;
    if (const KXX_CODE rc = gdx__GrowLoopArray(uv, 2, *total + 1)) return rc;
    const std::int64_t first = gdx__LoopStart(counts, open_loop);
    const std::int64_t end = first + counts[open_loop], after = *total - end;
    // Read after the growth, which may have moved both arrays.
    double *X = *xyz, *U = *uv;
    // Loops behind the open one move up one place. If it holds points 4 to 9 of 12, end is 10 and
    // points 10 and 11 go to 11 and 12.
    std::memmove(X + 3 * (end + 1), X + 3 * end, sizeof(double) * 3 * after);
    std::memmove(U + 2 * (end + 1), U + 2 * end, sizeof(double) * 2 * after);
    std::memcpy(X + 3 * end, X + 3 * first, sizeof(double) * 3);
    std::memcpy(U + 2 * end, U + 2 * first, sizeof(double) * 2);
    // Index of the old end within the loop, taken before the count includes the closing point.
    const int last = counts[open_loop] - 1;
    ++counts[open_loop];
    ++*total;
    // The closing stretch runs along a line of constant u where both ends share their u.
    const bool along_u = std::fabs(U[2 * (end - 1)] - U[2 * end]) <= gdx_Tol(ZERO_TOL);
    return gdx__ApproxAddedIsoParmLine(0, surf, along_u ? 1 : 0, along_u ? 0 : 1, last, open_loop,
                                       total, counts, xyz, uv);
}
