#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AllocateEntityList2(int options, int kinds, int model, MDA_ENTITY_LIST** list) {
    auto* l = static_cast<MDA_ENTITY_LIST*>(std::calloc(1, sizeof(MDA_ENTITY_LIST)));
    *list = l;
    if (l == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    l->kinds = kinds;
    l->options = options;
    const auto n = static_cast<std::size_t>(kinds > 0 ? kinds : 1);
    l->heads = static_cast<MDA_PTR*>(std::calloc(n, sizeof(MDA_PTR)));
    l->cursors = static_cast<MDA_PTR*>(std::calloc(n, sizeof(MDA_PTR)));
    l->before_tails = static_cast<MDA_PTR*>(std::calloc(n, sizeof(MDA_PTR)));
    l->tails = static_cast<MDA_PTR*>(std::calloc(n, sizeof(MDA_PTR)));
    l->counts = static_cast<std::int32_t*>(std::calloc(n, sizeof(std::int32_t)));
    if (l->heads == nullptr || l->cursors == nullptr || l->before_tails == nullptr ||
        l->tails == nullptr || l->counts == nullptr) {
        mda_FreeEntityList(l);
        *list = nullptr;
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    }
    if (KXX_CODE rc = mda_AllocateAppData2(MDA_APPDATA_ZERO, sizeof(MDA_ENTLINK), model, &l->links);
        rc != 0) {
        mda_FreeEntityList(l);
        *list = nullptr;
        return rc;
    }
    return 0;
}
