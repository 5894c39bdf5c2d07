#include <cstring>

#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

KXX_CODE dnff__FindExact(int tfi, std::size_t offset, const char* name, MDA_PTR* found) {
    *found = 0;
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[tfi] <= 0) return 0;
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        const bool match = std::strcmp(static_cast<const char*>(e) + offset, name) == 0;
        if (KXX_CODE rc = mda_UnlockEntity(0, ptr); rc != 0) return rc;
        if (match) {
            *found = ptr;
            return 0;
        }
    }
    return 0;
}
