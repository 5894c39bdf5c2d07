/*
 * Describes attributes by a shared zero default of four bytes; default_attr points at static
 * storage, so it must not be freed.
 */
#include "kxelib/gdx/gdx_int.h"

const std::uint32_t gdx__DefaultAttr = 0;

KXX_CODE gdx_InitAttrInfo(int /*options*/, EAM_ATTR_INFO* info) {
    info->flags = 0;
    info->size = sizeof gdx__DefaultAttr;
    info->procedure = gdx__NullAttrFunc;
    info->default_attr = &gdx__DefaultAttr;
    return 0;
}
