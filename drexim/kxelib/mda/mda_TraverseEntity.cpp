#include "kxelib/mda/mda_int.h"

KXX_CODE mda_TraverseEntity(int options, void* entity, MDA_WALK_CALLBACK callback) {
    if (entity == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    const int model = mda_PtrModel(header->db_ptr);
    const DDF* dict = model >= 1 && model <= kMdaMaxModels ? mda__Model[model].ddf : nullptr;
    if (dict == nullptr || header->TFI >= static_cast<std::uint32_t>(dict->tf_count))
        return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    const DDF* saved = ddf__Current;
    ddf__Current = dict;
    ddf__ClearTFCache();
    const KXX_CODE rc = mda__TraverseEntity(
        options, entity, static_cast<unsigned char*>(entity) + sizeof(MDA_ENTITY_HEADER),
        dict->fld_data + dict->fld_indices[header->TFI], callback);
    ddf__Current = saved;
    ddf__ClearTFCache();
    return rc;
}
