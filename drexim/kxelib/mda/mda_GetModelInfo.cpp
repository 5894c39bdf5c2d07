#include <cstring>

#include "kxelib/mda/mda_int.h"

namespace {
// A name cut to the field's length less its terminator: what "%.*s" writes, without the
// formatter, as the geometry model asks for its model's info on every entity it makes.
void mda__CopyModelName(char* to, const char* from) {
    const std::size_t n = strnlen(from, kMdaNameLen - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}
}  // namespace

KXX_CODE mda_GetModelInfo(int model, MDA_MODEL_INFO* info) {
    // A number taken from a handle can lie beyond the table: refuse it rather than read there.
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, MPM_ERROR);
    const MDA_MODEL& m = mda__Model[model];
    mda__CopyModelName(info->name, m.name);
    info->ddf = m.ddf;
    mda__CopyModelName(info->ddf_name, m.ddf != nullptr ? m.ddf->name : "");
    info->ddf_version = m.ddf != nullptr ? m.ddf->version * 100 + m.ddf->release : 0;
    info->user_data = m.user_data;
    info->entity_count = m.entity_count;
    info->entity_lists = m.entity_lists;
    info->backptrs = m.backptrs;
    return 0;
}
