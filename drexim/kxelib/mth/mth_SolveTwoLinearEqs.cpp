#include "kxelib/mth/mth_int.h"

// a00.x0 + a01.x1 = b0, a10.x0 + a11.x1 = b1, eliminating with a00 when it is above the tolerance.
KXX_CODE mth_SolveTwoLinearEqs(const double* a, const double* b, double tolerance, double* x) {
    if (std::fabs(a[0]) > tolerance) {
        const double r = a[2] / a[0];
        const double d = a[3] - r * a[1];
        if (!(std::fabs(d) > tolerance)) return MTH_SINGULAREQS;
        const double x1 = (b[1] - r * b[0]) / d;
        x[1] = x1;
        x[0] = (b[0] - a[1] * x1) / a[0];
        return 0;
    }
    if (!(std::fabs(a[1]) > tolerance) || !(std::fabs(a[2]) > tolerance)) return MTH_SINGULAREQS;
    const double x1 = b[0] / a[1];
    x[1] = x1;
    x[0] = (b[1] - a[3] * x1) / a[2];
    return 0;
}
