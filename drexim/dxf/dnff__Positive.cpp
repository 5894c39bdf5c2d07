/*
 * Adds a single turn to a negative angle, so -π/2 becomes 3π/2.
 */
#include <numbers>

#include "dxf/dnff.h"

double dnff__Positive(double radians) {
    return radians < 0 ? radians + 2 * std::numbers::pi : radians;
}
