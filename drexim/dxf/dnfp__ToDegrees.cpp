#include <cmath>
#include <numbers>

#include "dxf/dnfp.h"

double dnfp__ToDegrees(double radians) {
    const double degrees = radians / std::numbers::pi * 180.0;
    if (std::isfinite(degrees) || !std::isfinite(radians)) return degrees;
    // Past the largest angle in degrees only the place within the turn is left to keep.
    return std::fmod(radians, 2.0 * std::numbers::pi) / std::numbers::pi * 180.0;
}
