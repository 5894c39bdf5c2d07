#include "kxelib/mda/mda_int.h"

KXX_CODE mda_SetTF(void* entity, MDA_TF tf) {
    auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    const int model = mda_PtrModel(header->db_ptr);
    MDA_MODEL& m = mda__Model[model];
    const int tfi = ddf__LookupTFI(m.ddf, tf, false);
    if (tfi < 0) return mpm__SetError(0, KXX_STATUS_NO_TF, kMdaSeverity);
    const int old_tfi = static_cast<int>(header->TFI);
    header->TF = tf;
    header->TFI = static_cast<std::uint32_t>(tfi);
    if (mda_PtrNumber(header->db_ptr) == 0) return 0;
    mda__Entry(header->db_ptr)->TF = tf;
    if (KXX_CODE rc = mda_RemoveFromEntityList(m.entity_lists, old_tfi, header->db_ptr); rc != 0)
        return rc;
    if (KXX_CODE rc = mda_AddToEntityList(m.entity_lists, tfi, header->db_ptr); rc != 0) return rc;
    return mda_MarkEntityModified(0, header->db_ptr);
}
