/*
 * Converts degrees to radians without a negative result for small negative angles: -90 gives 3π/2.
 */
#include <numbers>

#include "dxf/dnff.h"

double dnff__ToRadians(double degrees) {
    return dnff__Positive(degrees / 180.0 * std::numbers::pi);
}
