#include "kxelib/mda/mda_dbg_int.h"

void mda__DbgPrintHeader(const void* entity) {
    const auto* header = static_cast<const MDA_ENTITY_HEADER*>(entity);
    const DDF* dict = mda__Model[mda_PtrModel(header->db_ptr)].ddf;
    const int tfi = ddf_FindTF(dict->typeforms, dict->tf_count, header->TF);
    const char* name = tfi >= 0 ? dict->ent_names[tfi] : "";
    const char* desc = tfi >= 0 && dict->ent_descs != nullptr ? dict->ent_descs[tfi] : "";
    mpm_Fprintf(mda__DbgFile, "db_ptr %<PTR> (%<PTR2>)\n", header->db_ptr, header->db_ptr);
    mpm_Fprintf(mda__DbgFile, "orig db_ptr %<PTR> (%<PTR2>)\n", header->orig_db_ptr,
                header->orig_db_ptr);
    mpm_Fprintf(mda__DbgFile, "TF %<TF> (%s, \"%s\")\n", header->TF, name, desc);
}
