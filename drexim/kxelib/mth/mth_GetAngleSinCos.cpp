/*
 * Computes sine and cosine together; when one is within kMthZeroTol of zero it becomes 0 and the
 * other 1 or -1, keeping its sign.
 */
#include "kxelib/mth/mth_int.h"

// Multiples of pi/2 give exact values.
void mth_GetAngleSinCos(double angle, double* sine, double* cosine) {
    double s = std::sin(angle);
    double c = std::cos(angle);
    if (std::fabs(s) < kMthZeroTol) {
        s = 0.0;
        c = c < 0.0 ? -1.0 : 1.0;
    } else if (std::fabs(c) < kMthZeroTol) {
        c = 0.0;
        s = s < 0.0 ? -1.0 : 1.0;
    }
    *sine = s;
    *cosine = c;
}
