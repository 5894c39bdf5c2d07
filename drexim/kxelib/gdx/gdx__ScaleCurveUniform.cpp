#include "kxelib/gdx/gdx_int.h"

// x -> f x + (1 - f) c in homogeneous form. A curve in z = 0 keeps its z coordinates.
KXX_CODE gdx__ScaleCurveUniform(int /*options*/, gdx_nurb_curve* curve, double scale,
                                const double* center) {
    double* P = curve->ctrl_pts;
    const int coords = curve->xy_planar && P[2] == 0.0 ? 2 : 3;
    double o[3];
    for (int c = 0; c < 3; ++c) o[c] = (1.0 - scale) * center[c];
    for (int i = 0; i < curve->num_of_ctrl_pts; ++i) {
        double* p = P + 4 * i;
        for (int c = 0; c < coords; ++c) p[c] = scale * p[c] + p[3] * o[c];
    }
    return 0;
}
