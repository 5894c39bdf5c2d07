#pragma once
// Private constants, helpers and routines of the mathematics module.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

inline constexpr double kMthZeroTol = 1e-13;      // the one fixed zero tolerance
inline constexpr double kMthBandPivotTol = 1e-9;  // pivots of the band decomposition
inline constexpr double kMthSweepTol = 1e-5;      // angle tolerance of the swept ranges
inline constexpr double kMthTwoPi = 6.283185307179586;
inline constexpr double kMthPi = 3.141592653589793;
inline constexpr double kMthHalfPi = 1.5707963267948966;
inline constexpr double kMthHugeAngle = 1e6;  // beyond this, angles are not turned into range

// A heap array handed to the caller (who frees it) once the routine succeeds; freed on any other
// way out, including the unwinding from a posting.
struct MthFree {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
using MthArray = std::unique_ptr<T[], MthFree>;

// count x per elements; none when the size does not fit in memory's address range.
template <typename T>
MthArray<T> mth__Allocate(std::size_t count, std::size_t per = 1) noexcept {
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max() / sizeof(T);
    if (per != 0 && count > kMax / per) return MthArray<T>();
    const std::size_t total = count * per;
    return MthArray<T>(static_cast<T*>(std::malloc((total > 0 ? total : 1) * sizeof(T))));
}

// Grows a heap array to `count` elements, keeping its contents; false (array unchanged) on failure.
template <typename T>
bool mth__Grow(MthArray<T>& array, std::size_t count) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    void* grown = std::realloc(array.get(), (count > 0 ? count : 1) * sizeof(T));
    if (grown == nullptr) return false;
    (void)array.release();
    array.reset(static_cast<T*>(grown));
    return true;
}

// Calls f(std::integral_constant<int, I>{}) for I = Begin to End - 1 in turn: the small fixed-order
// kernels index their rows with constants, so that the compiler keeps them in registers.
template <int Begin, int End, typename F>
inline void mth__Unrolled(F&& f) {
    if constexpr (Begin < End) {
        f(std::integral_constant<int, Begin>{});
        mth__Unrolled<Begin + 1, End>(f);
    }
}

// Calls f(std::integral_constant<int, M>{}) with M = m for the narrow bands of the curve and
// surface fitters (half bandwidths 1 to 4), which then run with constant offsets, and with M = 0
// for the others.
template <typename F>
inline decltype(auto) mth__ForBandwidth(std::int32_t m, F&& f) {
    switch (m) {
        case 1:
            return f(std::integral_constant<int, 1>{});
        case 2:
            return f(std::integral_constant<int, 2>{});
        case 3:
            return f(std::integral_constant<int, 3>{});
        case 4:
            return f(std::integral_constant<int, 4>{});
        default:
            return f(std::integral_constant<int, 0>{});
    }
}

// W doubles that the vector unit works on at once: the compiler's generic vectors, which it splits
// into what the target has (no instruction set is assumed).
template <int W>
struct MthLanes;
template <>
struct MthLanes<2> {
    typedef double type __attribute__((vector_size(16)));
};
template <>
struct MthLanes<4> {
    typedef double type __attribute__((vector_size(32)));
};

// Whether the 4 x 4 inverse takes the 256-bit registers: set from the processor at start-up (tests
// switch it to check that both ways give the same bits).
extern bool mth__UseAvx;

// Posts a failure of this module and returns its code.
inline KXX_CODE mth__Post(KXX_CODE code, KXX_CODE severity) {
    return mpm__SetError(0, code, severity);
}

// The unit-vector snap: when every component but one of v / mag is negligible, that one becomes
// exactly +-1 and the others exactly 0.
// `component(i)` gives component i of the vector.
template <typename Component>
bool mth__SnapsToAxis(std::int32_t n, const Component& component, double mag) noexcept {
    std::int32_t negligible = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (std::fabs(component(i) / mag) < kMthZeroTol) ++negligible;
    }
    return negligible == n - 1;
}

inline double mth__UnitComponent(double vi, double mag, bool snap) noexcept {
    const double u = vi / mag;
    if (!snap) return u;
    if (std::fabs(u) < kMthZeroTol) return 0.0;
    return u < 0.0 ? -1.0 : 1.0;
}

// One crossing of a loop boundary with a horizontal line.
struct MTH_LOOP_CROSSING {
    std::int32_t loop;  // 1 or 2
    double x;
};

// The growing set of crossings that mth_LoopInnerOuter owns and mth__FindLineLoopIntersect fills.
struct MTH_LOOP_CROSSINGS {
    std::int32_t capacity = 0;  // records; 0 while no array exists
    std::int32_t count = 0;
    MthArray<MTH_LOOP_CROSSING> records;
};
inline constexpr std::int32_t kMthCrossingStep = 50;

// Adds the crossings of one loop with the line at height y. Posts MTH_NOMEMORY (FATAL).
KXX_CODE mth__FindLineLoopIntersect(std::int32_t loop, double y, std::int32_t stride,
                                    std::int32_t n, const double* points,
                                    MTH_LOOP_CROSSINGS* crossings);

// Swept range of one run of points; posts MTH_ORIGIN_POINT for an angle asked at the origin.
KXX_CODE mth__SweepAnglesContPoints(std::int32_t options, std::int32_t stride, std::int32_t n,
                                    const double* points, double tolerance, double* start,
                                    double* end);

// Foot point of q on the line A + t.D in Dim coordinates, D = b_or_d (option bit 2) or B - A.
// False for a zero-length line: then t = 0 and the foot is A.
template <int Dim>
bool mth__FootOnLine(std::int32_t options, const double* a, const double* b_or_d, const double* q,
                     double* foot, double* t) {
    double d[Dim];
    for (int i = 0; i < Dim; ++i) d[i] = (options & 2) ? b_or_d[i] : b_or_d[i] - a[i];
    const double length2 = mth_DotVector(Dim, d, d);
    if (length2 == 0.0) {
        *t = 0.0;
        for (int i = 0; i < Dim; ++i) foot[i] = a[i];
        return false;
    }
    double dot = 0.0;
    for (int i = 0; i < Dim; ++i) dot += (q[i] - a[i]) * d[i];
    const double tv = dot / length2;
    for (int i = 0; i < Dim; ++i) foot[i] = a[i] + tv * d[i];
    *t = tv;
    return true;
}
