/*
 * Shifts a NURBS surface by moving its weighted control points.
 */
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__TranslateNurbSurf(const double* vector, gdx_nurb_surf* s) {
    for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
        for (int i = 0; i < s->num_of_u_ctrl_pts; ++i) {
            double* P = s->ctrl_pts[j] + 4 * i;
            // The weight is read whether or not the surface is rational, so it must be 1 when not.
            for (int k = 0; k < 3; ++k) P[k] += P[3] * vector[k];
        }
    return 0;
}
