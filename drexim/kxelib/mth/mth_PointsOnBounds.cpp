#include "kxelib/mth/mth_int.h"

namespace {

// A segment running along one coordinate: `at` is its other coordinate, compared with the
// rectangle's low and high edges in it (sides low_side and high_side); from and to are its ends in
// its own coordinate, lo and hi the corners of that side. All comparisons are strict.
void mth__SideOf(double at, double edge_lo, double edge_hi, std::int32_t low_side,
                 std::int32_t high_side, double from, double to, double lo, double hi,
                 double tolerance, std::int32_t* side, std::int32_t* direction,
                 std::int32_t* partial) {
    if (std::fabs(at - edge_lo) < tolerance) {
        *side = low_side;
    } else if (std::fabs(at - edge_hi) < tolerance) {
        *side = high_side;
    } else {
        return;
    }
    if (from < to) {
        *direction = 1;
        if (std::fabs(from - lo) < tolerance && std::fabs(to - hi) < tolerance) *partial = 0;
    } else {
        *direction = 2;
        if (std::fabs(to - lo) < tolerance && std::fabs(from - hi) < tolerance) *partial = 0;
    }
}

}  // namespace

// Which side of the parameter rectangle (u min, u max, v min, v max) a segment lies on, for the
// seams of parameter-space curves. A single point counts as running along v.
KXX_CODE mth_PointsOnBounds(std::int32_t /*options*/, const double* segment,
                            const double* rectangle, double tolerance, std::int32_t* side,
                            std::int32_t* direction, std::int32_t* partial) {
    const double pu = segment[0];
    const double pv = segment[1];
    const double qu = segment[3];
    const double qv = segment[4];
    const double umin = rectangle[0];
    const double umax = rectangle[1];
    const double vmin = rectangle[2];
    const double vmax = rectangle[3];
    *side = 0;
    *direction = 0;
    *partial = 1;
    if (std::fabs(pu - qu) < tolerance) {
        mth__SideOf(pu, umin, umax, 1, 3, pv, qv, vmin, vmax, tolerance, side, direction, partial);
    } else if (std::fabs(pv - qv) < tolerance) {
        mth__SideOf(pv, vmin, vmax, 4, 2, pu, qu, umin, umax, tolerance, side, direction, partial);
    }
    return 0;
}
