#include "kxelib/mth/mth_int.h"

void mth_RotateVector2D(double angle, const double* v, double* out) {
    double s = 0.0;
    double c = 0.0;
    mth_GetAngleSinCos(angle, &s, &c);
    const double x = v[0];
    const double y = v[1];
    out[0] = x * c - y * s;
    out[1] = x * s + y * c;
}
