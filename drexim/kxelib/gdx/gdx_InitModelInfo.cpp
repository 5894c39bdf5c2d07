#include <cstring>

#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_InitModelInfo(int /*options*/, MDA_MODEL_INFO* info) {
    std::memset(info->name, 0, sizeof info->name);
    std::memcpy(info->name, "GDX", 3);
    info->ddf = gdx__DDF;
    // Deletion asks the store for the parents of an entity.
    info->backptrs = 1;
    info->callbacks.parse_file = nullptr;
    info->callbacks.after_allocation = gdx__AllocateModel;
    info->callbacks.before_freeing = gdx__FreeModel;
    info->callbacks.on_current = nullptr;
    return 0;
}
