#include "kxelib/mda/mda_int.h"

KXX_CODE mda_SetOrigDbptr(int options, void* entity, MDA_PTR orig) {
    auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    if ((options & 1) || header->orig_db_ptr == header->db_ptr) header->orig_db_ptr = orig;
    return 0;
}
