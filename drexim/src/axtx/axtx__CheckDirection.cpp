/*
 * Compares the configured direction exactly; a missing section or direction matches nothing.
 */
#include <cstring>

#include "axtx/axtx.h"

int axtx__CheckDirection(const char* direction) {
    return axtx_CfgGeneral != nullptr && axtx_CfgGeneral->direction != nullptr &&
           std::strcmp(axtx_CfgGeneral->direction, direction) == 0;
}
