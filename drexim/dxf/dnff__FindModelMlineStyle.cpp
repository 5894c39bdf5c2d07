/*
 * Looks up a model's multiline style by name; the result is 0 either way, so test `*found`.
 */
#include <cstddef>

#include "dxf/dnff.h"

KXX_CODE dnff__FindModelMlineStyle(const char* name, MDA_PTR* found) {
    *found = 0;
    if (name == nullptr || name[0] == '\0') return 0;
    dxfi__FindByName(DXF_MLINESTYLE_OBJECT_TF, offsetof(dxf_mlinestyle_object, name), name, found);
    return 0;
}
