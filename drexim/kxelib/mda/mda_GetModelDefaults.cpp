#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetModelDefaults(int /*options*/, MDA_MODEL_INFO* info) {
    info->name[0] = '\0';
    info->ddf = nullptr;
    info->backptrs = 0;
    info->stats = 0;
    info->page_buffers = kDofDefaultBuffers;
    info->page_size = kDofDefaultPageSize;
    info->user_data = nullptr;
    info->callbacks = MDA_CALLBACKS{};
    return 0;
}
