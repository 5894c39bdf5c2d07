#include "kxelib/gdx/gdx_int.h"

// Weighted points move by w d, which moves the curve by d.
KXX_CODE gdx__TranslateNurbCurve(const double* vector, gdx_nurb_curve* curve) {
    const bool rational = curve->rational == 1;
    for (int i = 0; i < curve->num_of_ctrl_pts; ++i) {
        double* p = curve->ctrl_pts + 4 * i;
        const double w = rational ? p[3] : 1.0;
        for (int c = 0; c < 3; ++c) p[c] += w * vector[c];
    }
    return 0;
}
