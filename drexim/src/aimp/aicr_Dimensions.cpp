// Host dimensions made from DXF definition points: the temporary points, lines or circles a kind
// of host dimension is measured on, the dimension itself, and the temporaries erased again.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "aimp/aimp_dimensions.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kToDegrees = 360.0 / (2.0 * kPi);
// Temporary geometry carries no thickness of its own.
constexpr double kNoWeight = 0.0;

// A host call that answers with ier; its refusal is issued under the host routine's and the
// creating routine's names.
template <class Call>
KXX_CODE Host(const char* routine, const char* function, Call call) {
    int ier = 0;
    if (call(&ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             function);
    }
    return 0;
}

// Completes a new dimension and erases the temporaries it was measured on. A failure stops at
// once: what is left stays in the model.
KXX_CODE Complete(int model, int dimension, std::initializer_list<int> temporaries,
                  const char* function) {
    if (KXX_CODE code =
            Host("gydapa", function, [&](int* ier) { return gydapa(&model, &dimension, ier); })) {
        return code;
    }
    for (int element : temporaries) {
        if (KXX_CODE code =
                Host("gieras", function, [&](int* ier) { return gieras(&model, &element, ier); })) {
            return code;
        }
    }
    return 0;
}

double Distance2D(const double* a, const double* b) {
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Angle of the half-turn test of a line-angle: whether `a` lies in the half-turn counter-clockwise
// from `from`.
bool InHalfTurn(double a, double from) {
    return from < kPi ? (from <= a && a <= from + kPi) : (a >= from || a <= from - kPi);
}

}  // namespace

KXX_CODE aicr_DistanceDim(int model, const double* p13, const double* p14, const double* p11,
                          double rotation, double /*oblique*/, int* dimension) {
    constexpr const char* kFunction = "aicr_DistanceDim";
    int k = 5;
    double angle = 0.0;
    double foot1[2] = {p13[0], p13[1]}, foot2[2] = {p14[0], p14[1]};
    if (std::fabs(rotation) <= 0.001) {
        k = 3;
        foot1[1] = foot2[1] = p11[1];
    } else if (std::fabs(rotation - 90.0) <= 0.001) {
        k = 4;
        foot1[0] = foot2[0] = p11[0];
    } else {
        angle = rotation;
    }
    int first = 0, second = 0;
    if (KXX_CODE code = aicr_DrawPoint(p13, model, &first)) return code;
    if (KXX_CODE code = aicr_DrawPoint(p14, model, &second)) return code;
    const int major = 3, kind[2] = {4, k}, zero = 0, one = 1;
    const double none = 0.0;
    if (KXX_CODE code = Host("gycdbe", kFunction, [&](int* ier) {
            return gycdbe(&model, &major, kind, &zero, &angle, &one, p11, &none, &zero, &first,
                          &second, foot1, foot2, dimension, ier);
        })) {
        return code;
    }
    return Complete(model, *dimension, {first, second}, kFunction);
}

KXX_CODE aicr_LengthDim(int model, const double* p13, const double* p14, const double* p11,
                        int* dimension) {
    constexpr const char* kFunction = "aicr_LengthDim";
    int line = 0;
    if (KXX_CODE code = aicr_DrawLine(p13, 1, p14, 1, model, kNoWeight, &line)) return code;
    const int zero = 0, one = 1, two = 2;
    const double none = 0.0;
    if (KXX_CODE code = Host("gycdln", kFunction, [&](int* ier) {
            return gycdln(&model, &one, &one, p11, &none, &zero, &line, &two, &zero, &zero,
                          dimension, ier);
        })) {
        return code;
    }
    return Complete(model, *dimension, {line}, kFunction);
}

KXX_CODE aicr_RadiusDim(int model, const double* p10, const double* p15, const double* /*p11*/,
                        int* dimension) {
    constexpr const char* kFunction = "aicr_RadiusDim";
    int circle = 0;
    if (KXX_CODE code =
            aicr_DrawCircle(p10, Distance2D(p10, p15), 0.0, 360.0, model, kNoWeight, &circle)) {
        return code;
    }
    const int one = 1;
    if (KXX_CODE code = Host("gycdrc", kFunction, [&](int* ier) {
            return gycdrc(&model, &one, p15, p10, &circle, dimension, ier);
        })) {
        return code;
    }
    return Complete(model, *dimension, {circle}, kFunction);
}

KXX_CODE aicr_DiameterDim(int model, const double* p10, const double* p15, int* dimension) {
    constexpr const char* kFunction = "aicr_DiameterDim";
    const double centre[3] = {p10[0] + 0.5 * (p15[0] - p10[0]), p10[1] + 0.5 * (p15[1] - p10[1]),
                              0.0};
    int circle = 0;
    if (KXX_CODE code = aicr_DrawCircle(centre, Distance2D(centre, p15), 0.0, 360.0, model,
                                        kNoWeight, &circle)) {
        return code;
    }
    const int one = 1;
    if (KXX_CODE code = Host("gycddc", kFunction, [&](int* ier) {
            return gycddc(&model, &one, p15, &circle, dimension, ier);
        })) {
        return code;
    }
    return Complete(model, *dimension, {circle}, kFunction);
}

KXX_CODE aicr__GetArcAngs(const double* centre, int n, double (*points)[3], double* angles) {
    for (int k = 0; k < n; ++k) {
        points[k][0] -= centre[0];
        points[k][1] -= centre[1];
        std::int32_t status = 0;
        angles[k] = 0.0;
        mth_GetAngle2DPoint(0, points[k], &angles[k], &status);
        // At the centre no angle can be told.
        if (status != 1) angles[k] = 0.0;
    }
    return 0;
}

KXX_CODE aicr_CirAngleDim(int model, const double* p15, const double* p13, const double* p14,
                          const double* p10, int* dimension) {
    constexpr const char* kFunction = "aicr_CirAngleDim";
    double points[3][3] = {{p13[0], p13[1], 0.0}, {p14[0], p14[1], 0.0}, {p10[0], p10[1], 0.0}};
    double a[3] = {0, 0, 0};
    if (KXX_CODE code = aicr__GetArcAngs(p15, 3, points, a)) return code;
    double s = a[0], e = a[1];
    const double m = a[2];
    // The sweep from s to e, counter-clockwise, passes the point on the dimension arc.
    if (s <= m && m <= e) {
    } else if (e <= m && m <= s) {
        std::swap(s, e);
    } else if (s < e) {
        std::swap(s, e);
    }
    while (e < s) e += 2.0 * kPi;
    int arc = 0;
    if (KXX_CODE code = aicr_DrawCircle(p15, Distance2D(p15, p14), s * kToDegrees, e * kToDegrees,
                                        model, kNoWeight, &arc)) {
        return code;
    }
    const int zero = 0, one = 1;
    const double none = 0.0;
    if (KXX_CODE code = Host("gycdac", kFunction, [&](int* ier) {
            return gycdac(&model, &one, &one, p10, &none, &zero, &arc, dimension, ier);
        })) {
        return code;
    }
    return Complete(model, *dimension, {arc}, kFunction);
}

KXX_CODE aicr_LinAngleDim(int model, const double* p15, const double* p13, const double* p10,
                          const double* p14, const double* p16, const double* p11, int* dimension) {
    constexpr const char* kFunction = "aicr_LinAngleDim";
    const double d1[3] = {p10[0] - p15[0], p10[1] - p15[1], 0.0};
    const double d2[3] = {p14[0] - p13[0], p14[1] - p13[1], 0.0};
    double c[3] = {0, 0, 0};
    if (KXX_CODE code = mth_Intersect2DLines(2, 0.0001, p15, d1, p13, d2, nullptr, nullptr, c)) {
        // Parallel lines make no angle to dimension.
        return mpm__SetError(MPM_ISSUENOW, code, MPM_ERROR);
    }
    const double r = Distance2D(c, p16);
    const bool p15_off = Distance2D(c, p15) > 1e-13;
    const double* a = p15_off ? p15 : p10;
    const double* b = Distance2D(c, p13) > 1e-13 ? p13 : p14;
    double points[3][3] = {{a[0], a[1], 0.0}, {b[0], b[1], 0.0}, {p16[0], p16[1], 0.0}};
    double ang[3] = {0, 0, 0};
    if (KXX_CODE code = aicr__GetArcAngs(c, 3, points, ang)) return code;
    double a0 = ang[0], a1 = ang[1];
    const double a2 = ang[2];
    // From a0 to a1 counter-clockwise is at most a half-turn.
    if ((a0 > a1 && a0 - a1 <= kPi) || (a0 <= a1 && a1 - a0 >= kPi)) std::swap(a0, a1);
    const int sector = (InHalfTurn(a2, a0) ? 1 : 0) + (InHalfTurn(a2, a1) ? 2 : 0);
    double t1 = a0, t2 = a1 + kPi;
    switch (sector) {
        case 1:
            t1 = a0, t2 = a1;
            break;
        case 2:
            t1 = a1 + kPi, t2 = a0 + kPi;
            break;
        case 3:
            t1 = a1, t2 = a0 + kPi;
            break;
        default:
            break;
    }
    double q1[3] = {0, 0, 0}, q2[3] = {0, 0, 0};
    mth_OffsetPoint(c, t1, r, q1);
    mth_OffsetPoint(c, t2, r, q2);
    const bool reversed = !mth_CheckColin(2, 0.001, c, p15_off ? p15 : p10, q1);
    double s = std::atan2(q1[1] - c[1], q1[0] - c[0]);
    double e = std::atan2(q2[1] - c[1], q2[0] - c[0]);
    if (std::fabs(e - s) > kPi) (s < e ? s : e) += 2.0 * kPi;
    const int sweep = (e - s > 0.0 && e - s <= kPi) ? 2 : 1;
    int l1 = 0, l2 = 0;
    if (KXX_CODE code = aicr_DrawLine(p15, 1, p10, 1, model, kNoWeight, &l1)) return code;
    if (KXX_CODE code = aicr_DrawLine(p13, 1, p14, 1, model, kNoWeight, &l2)) return code;
    int first = reversed ? l2 : l1, second = reversed ? l1 : l2;
    const int zero = 0, one = 1;
    const double none = 0.0;
    const double arc1[2] = {q1[0], q1[1]}, arc2[2] = {q2[0], q2[1]};
    if (KXX_CODE code = Host("gycdal", kFunction, [&](int* ier) {
            return gycdal(&model, &one, &one, p16, &none, &zero, &first, &second, arc1, arc2,
                          &sweep, dimension, ier);
        })) {
        return code;
    }
    if (KXX_CODE code = Host("gymdvp", kFunction,
                             [&](int* ier) { return gymdvp(&model, dimension, &one, p11, ier); })) {
        return code;
    }
    return Complete(model, *dimension, {l1, l2}, kFunction);
}
