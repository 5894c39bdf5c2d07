// Placement of a text's box in the drawing: its corner, the point a justification names, and the
// anchor of a simple text with the justification turned to the side its box lies on.
#include <cmath>

#include "aomp/aomp_texts.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {

// (x, y) of the box turned by `angle` about `centre`, z 0.
KXX_CODE BoxPoint(double x, double y, double angle, const double* centre, double* point) {
    // The matrix turns about its own origin, so the offset (x, y) is taken from the box's centre
    // before it is moved to `centre`.
    double m[12];
    const double origin[3] = {centre[0], centre[1], 0.0};
    if (KXX_CODE code = gdx_MatrixCreate(0, 1.0, origin, 0.0, 0.0, angle, m); code != 0) {
        return code;
    }
    const double local[3] = {x, y, 0.0};
    return gdx_ApplyMatrix3D(0, 1, m, local, point);
}

// A value that is neither `low` nor `high` counts as centred: with low 0, high 2 and extent 10,
// justifications 0, 1 and 2 give -5, 0 and 5.
double Offset(int justification, int low, int high, double extent) {
    if (justification == low) return -extent / 2.0;
    if (justification == high) return extent / 2.0;
    return 0.0;
}

}  // namespace

KXX_CODE aomp__GetTextInsertionPoint(double height, double length, double angle, double scale,
                                     const double* centre, double* point) {
    return BoxPoint(-length * scale / 2.0, -height * scale / 2.0, angle, centre, point);
}

KXX_CODE aomp__GetPlacementPoint(double height, double length, double angle, const double* centre,
                                 int horizontal, int vertical, double* point) {
    // The baseline is taken as the bottom of the box.
    const int bottom = vertical == 1 ? 1 : 0;
    // Vertical 0 and 1 both give -height / 2, 2 gives the middle and 3 the top edge.
    return BoxPoint(Offset(horizontal, 0, 2, length), Offset(vertical, bottom, 3, height), angle,
                    centre, point);
}

KXX_CODE aomp__GetPlacementPoint2(double height, double length, double angle, double scale,
                                  const double* centre, int horizontal, int vertical,
                                  double* point) {
    return aomp__GetPlacementPoint(height * scale, length * scale, angle, centre, horizontal,
                                   vertical, point);
}

// The point is the anchor itself; what is worked out is whether `horizontal` and `vertical` must
// change, and both are altered in place for the caller.
KXX_CODE aomp__GetTextAlignmentPoint(double /*height*/, double /*length*/, double angle,
                                     const double* centre, const double* anchor, int* horizontal,
                                     int* vertical, double* point) {
    point[0] = anchor[0];
    point[1] = anchor[1];
    point[2] = 0.0;
    if (*horizontal == 1 && *vertical == 2) return 0;
    const double a[3] = {anchor[0], anchor[1], 0.0};
    const double direction[3] = {std::cos(angle), std::sin(angle), 0.0};
    const double c[3] = {centre[0], centre[1], 0.0};
    double foot[3], t = 0.0;
    // The foot is the box centre dropped onto the writing line through the anchor, so foot minus
    // anchor tells which way along that line the box lies.
    mth_PointToLine(2, a, direction, c, foot, &t);
    double dx = *horizontal == 0 ? foot[0] - a[0] : *horizontal == 2 ? a[0] - foot[0] : 0.0;
    double dy = *vertical == 2 ? 0.0 : *vertical == 3 ? a[1] - foot[1] : foot[1] - a[1];
    const double zero = 0.0;
    if (mth_CheckCoinPoint(1, &dx, &zero)) dx = 0.0;
    if (mth_CheckCoinPoint(1, &dy, &zero)) dy = 0.0;
    constexpr double kPi = 3.14159265358979323846, kSnap = 5e-12;
    // Angles near a quarter or three quarter turn are snapped, so the strict comparisons below
    // leave upright texts unchanged.
    double d = mth_GetAtan2(dy, dx);
    if (std::fabs(d - kPi / 2.0) <= kSnap) d = kPi / 2.0;
    if (std::fabs(d - 3.0 * kPi / 2.0) <= kSnap) d = 3.0 * kPi / 2.0;
    const auto swap = [](int* j, int a, int b) { *j = *j == a ? b : *j == b ? a : *j; };
    if (std::fabs(d - kPi) <= kSnap) return 0;
    // At 45 degrees with anchor (0, 0), centre (-3, -3) and justification 0, 0, dx and dy are both
    // -3 and d is 5 pi / 4, so the justification becomes 2, 3. Centred values 1 and 2 pass through
    // the vertical swap unchanged, as 1 does through the horizontal one.
    if (d > kPi / 2.0 && d < kPi) {
        swap(horizontal, 0, 2);
    } else if (d > kPi && d < 3.0 * kPi / 2.0) {
        swap(horizontal, 0, 2);
        swap(vertical, 0, 3);
    }
    return 0;
}
