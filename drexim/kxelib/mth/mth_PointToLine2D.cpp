#include "kxelib/mth/mth_int.h"

// In the plane; unlike mth_PointToLine, a zero-length line is no failure and the parameter is
// never snapped.
KXX_CODE mth_PointToLine2D(std::int32_t options, const double* a, const double* b_or_d,
                           const double* q, double* foot, double* parameter) {
    (void)mth__FootOnLine<2>(options, a, b_or_d, q, foot, parameter);
    return 0;
}
