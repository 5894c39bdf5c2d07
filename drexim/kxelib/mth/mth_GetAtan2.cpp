/*
 * Returns atan2 with negative angles moved up a full turn, and 0 at the origin.
 */
#include "kxelib/mth/mth_int.h"

double mth_GetAtan2(double y, double x) {
    if (x == 0.0 && y == 0.0) return 0.0;
    double a = std::atan2(y, x);
    while (a < 0.0) a += kMthTwoPi;
    return a;
}
