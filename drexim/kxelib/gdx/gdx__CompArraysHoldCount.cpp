#include "kxelib/gdx/gdx_kernel_int.h"

bool gdx__CompArraysHoldCount(const gdx_comp_curve* curve) {
    const MDA_COUNT n = curve->num_of_curves;
    // The member list is needed; the others may be left out.
    const auto holds = [n](const auto* array) {
        return array == nullptr || gdx__ArrayHolds(array, sizeof(*array), n);
    };
    return n >= 0 && gdx__ArrayHolds(curve->curves, sizeof(MDA_PTR), n) && holds(curve->sense) &&
           holds(curve->trans_code) && holds(curve->parm_range);
}
