// Whether an entity handle names a live entity of the type: an owner's list may name others.
#include "dxf/dnff.h"

bool dnff__IsKind(MDA_PTR ptr, int type) {
    if (!mda_IsValidDbptr(ptr)) return false;
    int t = 0, form = 0;
    return mda_ReadTypeForm(ptr, &t, &form) == 0 && t == type;
}
