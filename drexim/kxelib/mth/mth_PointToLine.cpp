#include "kxelib/mth/mth_int.h"

// In space. The parameter is snapped to exactly 0, and in the plain two-point form (options 0) to
// exactly 1, at the ends of the line.
KXX_CODE mth_PointToLine(std::int32_t options, const double* a, const double* b_or_d,
                         const double* q, double* foot, double* parameter) {
    double t = 0.0;
    if (!mth__FootOnLine<3>(options, a, b_or_d, q, foot, &t)) {
        *parameter = 0.0;
        return MTH_DEGENERATE_LINE;
    }
    if (std::fabs(t) < kMthZeroTol) {
        t = 0.0;
    } else if (options == 0 && std::fabs(1.0 - t) < kMthZeroTol) {
        t = 1.0;
    }
    *parameter = t;
    return 0;
}
