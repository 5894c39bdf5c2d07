#include <cstring>

#include "kxelib/gcc/gcc.h"

namespace {
// Joins b onto a by how it connects (b turned round where its far end meets a).
KXX_CODE gcc__JoinByConnection(std::int32_t type, CCO* a, CCO* b) {
    if (type == 1 || type == 2) gcc__CCOReverse(0, b);
    return gcc__CCOsCat(type <= 1 ? 1 : 2, b, a);
}
}  // namespace

// Chains the CCOs end to end, greedily: the first CCO is grown by every later one that meets one
// of its ends until none does, then set aside as finished. The last one left may still close
// onto the first finished chain.
KXX_CODE gcc__CCOListContSenseOrder(int /*options*/, CCO_LIST* list, double tolerance) {
    CCO_LIST done{};
    const auto finish = [&]() -> KXX_CODE {
        if (const KXX_CODE rc = gcc__CCOListAddCCO(0, list->orig_ptr, &list->ccos[0], &done))
            return rc;
        return gcc__CCOListRemoveCCO(0, list, 0);
    };
    KXX_CODE rc = 0;
    while (rc == 0 && list->num_ccos > 1) {
        const std::int32_t before = list->num_ccos;
        for (std::int32_t j = 1; rc == 0 && j < list->num_ccos; ++j) {
            const std::int32_t type =
                gcc__CCOPairConnectionType(0, tolerance, &list->ccos[0], &list->ccos[j]);
            if (type == 4) continue;
            rc = gcc__JoinByConnection(type, &list->ccos[0], &list->ccos[j]);
            if (rc == 0) rc = gcc__CCOListRemoveCCO(0, list, j);
        }
        if (rc == 0 && list->num_ccos == before) rc = finish();
    }
    if (rc == 0 && list->num_ccos == 1) {
        if (done.num_ccos > 0) {
            const std::int32_t type =
                gcc__CCOPairConnectionType(0, tolerance, &list->ccos[0], &done.ccos[0]);
            if (type != 4) {
                rc = gcc__JoinByConnection(type, &list->ccos[0], &done.ccos[0]);
                if (rc == 0) rc = gcc__CCOListRemoveCCO(0, &done, 0);
            }
        }
        if (rc == 0) rc = finish();
    }
    // Whatever was finished goes back, also after a failure, so nothing is lost.
    for (std::int32_t i = 0; i < done.num_ccos; ++i) {
        const KXX_CODE add = gcc__CCOListAddCCO(0, done.orig_ptr, &done.ccos[i], list);
        if (rc == 0) rc = add;
    }
    gcc__CCOListFree(0, &done);
    return rc;
}
