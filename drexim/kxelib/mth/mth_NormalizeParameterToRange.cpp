#include <limits>

#include "kxelib/mth/mth_int.h"

// Bit 1 maps into (lo, lo + r], bit 2 or no bit into [lo, lo + r).
KXX_CODE mth_NormalizeParameterToRange(std::int32_t options, double lo, double range, double* t) {
    if (range < std::numeric_limits<double>::epsilon()) {
        return mth__Post(MTH_INVALID_RANGE, MPM_ERROR);
    }
    double v = *t;
    if ((options & 1) && lo < v && v <= lo + range) return 0;
    if ((options & 2) && lo <= v && v < lo + range) return 0;
    v = std::fmod(v - lo, range) + lo;
    if (v < lo) v += range;
    if ((options & 1) && v == lo) v += range;
    *t = v;
    return 0;
}
