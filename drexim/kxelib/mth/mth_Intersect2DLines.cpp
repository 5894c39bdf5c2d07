#include "kxelib/mth/mth_int.h"

// A + s.D1 = B + t.D2, eliminating with D1.x. The tolerance is compared with unnormalised values:
// e has the size of D1 x D2 / |D1.x|.
KXX_CODE mth_Intersect2DLines(std::int32_t options, double tolerance, const double* a,
                              const double* d1, const double* b, const double* d2, double* s,
                              double* t, double* point) {
    const double wx = b[0] - a[0];
    const double wy = b[1] - a[1];
    double sv = 0.0;
    double tv = 0.0;
    if (std::fabs(d1[0]) > kMthZeroTol) {
        const double r = d1[1] / d1[0];
        const double e = r * d2[0] - d2[1];
        if (!(std::fabs(e) > tolerance)) return MTH_PARALLELLINES;
        tv = (wy - r * wx) / e;
        sv = (wx + tv * d2[0]) / d1[0];
    } else {
        // D1 parallel to the y axis.
        if (!(std::fabs(d2[0]) > tolerance) || !(std::fabs(d1[1]) > tolerance)) {
            return MTH_PARALLELLINES;
        }
        tv = -wx / d2[0];
        sv = (wy + tv * d2[1]) / d1[1];
    }
    if (options & 2) {
        point[0] = b[0] + tv * d2[0];
        point[1] = b[1] + tv * d2[1];
    }
    if (options & 1) {
        *s = sv;
        *t = tv;
    }
    return 0;
}
