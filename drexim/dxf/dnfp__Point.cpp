/*
 * Builds an AdPoint from three consecutive doubles, which must exist.
 */
#include "dxf/dnfp.h"

AdPoint dnfp__Point(const double* from) {
    return {from[0], from[1], from[2]};
}
