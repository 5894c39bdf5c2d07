#include "kxelib/mth/mth_int.h"

// Closest points of two lines; skew lines give theirs and 0, and the caller decides whether they
// meet. Bit 4 with bit 2 asks for the point on line 2 instead of the midpoint.
KXX_CODE mth_Intersect3DLines(std::int32_t options, double tolerance, const double* a,
                              const double* d1, const double* b, const double* d2, double* s,
                              double* t, double* point) {
    const double aa = mth_DotVector(3, d1, d1);
    const double cc = mth_DotVector(3, d2, d2);
    const double bb = mth_DotVector(3, d1, d2);
    double w[3];
    mth_SubtractVector(3, b, a, w);
    if (!(aa > tolerance) || !(cc > tolerance)) return MTH_PARALLELLINES;
    const double k = 1.0 - bb * bb / (aa * cc);  // squared sine of the angle between the lines
    if (!(std::fabs(k) > tolerance)) return MTH_PARALLELLINES;
    const double p = mth_DotVector(3, d1, w);
    const double q = -mth_DotVector(3, d2, w);
    const double tv = (q + bb * p / aa) / (cc - bb * bb / aa);
    const double sv = (p + tv * bb) / aa;
    if (options & 2) {
        double on2[3];
        for (int i = 0; i < 3; ++i) on2[i] = b[i] + tv * d2[i];
        if (options & 4) {
            for (int i = 0; i < 3; ++i) point[i] = on2[i];
        } else {
            for (int i = 0; i < 3; ++i) point[i] = ((a[i] + sv * d1[i]) + on2[i]) / 2.0;
        }
    }
    if (options & 1) {
        *s = sv;
        *t = tv;
    }
    return 0;
}
