#include <cmath>

#include "kxelib/gdx/gdx_parmspace.h"

// Both points on one pole edge: each keeps its own free parameter, the edge parameter is set
// exactly.
KXX_CODE gdx__PointsUVPoleJump(int /*options*/, const double* first, const double* second,
                               MDA_PTR surface, int* split, double* second_out, double* first_out) {
    gdx__ClearUVJump(split, second_out, first_out);
    int poles = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &poles)) return rc;
    if (poles == 0) return 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const double pst = gdx_Tol(PARM_SPACE_PNT_TOL);
    // Edges along which k runs free: k = 0 (u) the edges v = v_min (1) and v = v_max (4), k = 1
    // (v) the edges u = u_min (8) and u = u_max (2).
    for (int k = 0; k < 2; ++k) {
        const int m = 1 - k;
        const int lo_bit = k == 0 ? 1 : 8, hi_bit = k == 0 ? 4 : 2;
        if (!(std::fabs(second[k] - first[k]) > pst) || (poles & (lo_bit | hi_bit)) == 0) continue;
        const auto on = [&](double edge) {
            return std::fabs(second[m] - edge) < pst && std::fabs(first[m] - edge) < pst;
        };
        double edge;
        if ((poles & lo_bit) != 0 && on(b[2 * m]))
            edge = b[2 * m];
        else if ((poles & hi_bit) != 0 && on(b[2 * m + 1]))
            edge = b[2 * m + 1];
        else
            continue;
        *split = 1;
        second_out[k] = second[k], first_out[k] = first[k];
        second_out[m] = first_out[m] = edge;
        return 0;
    }
    return 0;
}
