#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_CopyFromOList(int options, void* entity, OLM_LIST* list, std::int32_t* count,
                           void* slot) {
    const std::int32_t n = list != nullptr ? list->count : 0;
    const std::size_t size = list != nullptr ? list->object_size : 0;
    *count = n;
    *static_cast<void**>(slot) = nullptr;
    if (n == 0) return 0;
    if (KXX_CODE rc = mda_Malloc(0, entity, static_cast<std::size_t>(n) * size, slot); rc != 0)
        return rc;
    auto* out = *static_cast<unsigned char**>(slot);
    for (OLM_NODE* node = list->first; node != nullptr; node = node->next, out += size)
        std::memcpy(out, olm_Object(node), size);
    if (options & MDA_OLIST_BACKPTRS)
        return mda__SetBackPtrs(0, static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr);
    return 0;
}
