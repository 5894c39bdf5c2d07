#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// The CCOs behind the removed one move down a slot; they keep their cells.
KXX_CODE gcc__CCOListRemoveCCO(int /*options*/, CCO_LIST* list, std::int32_t index) {
    if (index < 0 || index >= list->num_ccos)
        return mpm__SetError(0, GCC_INVALID_CCOLIST_INDEX, MPM_ERROR);
    gcc__CCOFree(0, &list->ccos[index]);
    if (list->num_ccos == 1) {
        std::free(list->ccos);
        list->ccos = nullptr;
        list->num_ccos = 0;
        return 0;
    }
    for (std::int32_t i = index; i + 1 < list->num_ccos; ++i) list->ccos[i] = list->ccos[i + 1];
    --list->num_ccos;
    if (auto* shrunk = static_cast<CCO*>(std::realloc(list->ccos, sizeof(CCO) * list->num_ccos)))
        list->ccos = shrunk;
    return 0;
}
