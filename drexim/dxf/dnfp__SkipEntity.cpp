/*
 * Counts a skipped entity by kind; negative and too large kinds share the last slot.
 */
#include "dxf/dnfp.h"

void dnfp__SkipEntity(int kind) {
    const int slot = kind >= 0 && kind < kDnfpSkipSlots - 1 ? kind : kDnfpSkipSlots - 1;
    ++dnfp__Skipped[slot];
}
