#include "kxelib/mda/mda_int.h"

KXX_CODE mda_MallocEntity2(int options, int model, MDA_TF tf, void** entity) {
    const DDF* ddf = mda__Model[model].ddf;
    void* memory = nullptr;
    if (KXX_CODE rc = mda__MallocEntity(0, ddf, tf, &memory); rc != 0) return rc;
    auto* header = static_cast<MDA_ENTITY_HEADER*>(memory);
    header->TF = tf;
    header->TFI = static_cast<std::uint32_t>(ddf__LookupTFI(ddf, tf, false));
    header->db_ptr = mda_MakePtr(model, 0);
    header->orig_db_ptr = header->db_ptr;
    *entity = memory;
    if (options & MDA_DEFAULTS) return mda_DefaultEntity(0, memory);
    return 0;
}
