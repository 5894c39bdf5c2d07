#include <cstdio>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetModelInfo(int model, MDA_MODEL_INFO* info) {
    // A number taken from a handle can lie beyond the table: refuse it rather than read there.
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, MPM_ERROR);
    const MDA_MODEL& m = mda__Model[model];
    std::snprintf(info->name, sizeof info->name, "%.*s", kMdaNameLen - 1, m.name);
    info->ddf = m.ddf;
    std::snprintf(info->ddf_name, sizeof info->ddf_name, "%.*s", kMdaNameLen - 1,
                  m.ddf != nullptr ? m.ddf->name : "");
    info->ddf_version = m.ddf != nullptr ? m.ddf->version * 100 + m.ddf->release : 0;
    info->user_data = m.user_data;
    info->entity_count = m.entity_count;
    info->entity_lists = m.entity_lists;
    info->backptrs = m.backptrs;
    return 0;
}
