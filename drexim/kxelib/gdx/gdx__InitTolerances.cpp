/*
 * Resets the working tolerances by copying the default table entry by entry.
 */
#include "kxelib/gdx/gdx_int.h"

void gdx__InitTolerances() {
    for (int k = 0; k < kGdxTolerances; ++k) gdx__Tolerances[k] = gdx__ToleranceDefaults[k].value;
}
