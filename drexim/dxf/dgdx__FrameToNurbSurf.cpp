/*
 * Spreads a frame of points over a grid of control points that may be larger, and builds a surface
 * from it. The frame's size is checked before anything is allocated, then the grid and both knot
 * arrays are filled and passed to gcr_NurbSurf. They are not freed here after that call.
 */
#include <cstring>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__FrameToNurbSurf(MDA_PTR orig, const std::vector<double>& frame, int m, int n,
                               int u_degree, int v_degree, int nu, int nv,
                               const std::vector<double>& u_knots,
                               const std::vector<double>& v_knots, const double* u_bounds,
                               const double* v_bounds, int model, MDA_PTR* out) {
    *out = 0;
    // The frame must fill the M x N grid.
    if (m < 1 || n < 1 || static_cast<long long>(m) * n * 3 > static_cast<long long>(frame.size()))
        return mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR);
    double** grid = nullptr;
    double* uk = nullptr;
    double* vk = nullptr;
    // One row for each v, holding nu points of four doubles.
    KXX_CODE rc = mda_MallocArray(0, nullptr, sizeof(double), &grid, 2, nv, 4 * nu);
    if (rc == 0) rc = mda_Malloc(0, nullptr, u_knots.size() * sizeof(double), &uk);
    if (rc == 0) rc = mda_Malloc(0, nullptr, v_knots.size() * sizeof(double), &vk);
    // The allocations stop at the first failure, so vk, the last one, never needs freeing here.
    if (rc != 0) {
        if (grid != nullptr) mda_Free(MDA_FREE_ARRAY, nullptr, grid);
        if (uk != nullptr) mda_Free(0, nullptr, uk);
        return rc;
    }
    std::memcpy(uk, u_knots.data(), u_knots.size() * sizeof(double));
    std::memcpy(vk, v_knots.data(), v_knots.size() * sizeof(double));
    for (int v = 0; v < nv; ++v)
        for (int u = 0; u < nu; ++u) {
            // The remainders wrap past the frame: with m = 4 and n = 5, u = 5 and v = 6 read row
            // 1, column 1, which starts at double 18.
            const double* p = &frame[3 * (static_cast<std::size_t>(u % m) * n + v % n)];
            double* q = grid[v] + 4 * u;
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 1.0;
        }
    return gcr_NurbSurf(0, orig, u_degree, v_degree, 0, nu, nv, grid, uk, vk, u_bounds, v_bounds,
                        model, out);
}
