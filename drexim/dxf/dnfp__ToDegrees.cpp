#include <numbers>

#include "dxf/dnfp.h"

double dnfp__ToDegrees(double radians) {
    return radians / std::numbers::pi * 180.0;
}
