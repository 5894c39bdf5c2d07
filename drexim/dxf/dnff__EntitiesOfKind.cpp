// The model's entities of one kind, in its list order: collected first, so that writing them
// may walk other lists.
#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

std::vector<MDA_PTR> dnff__EntitiesOfKind(int tfi) {
    std::vector<MDA_PTR> out;
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[tfi] <= 0) return out;
    const MDA_PTR keep = lists->cursors[tfi];
    lists->cursors[tfi] = lists->heads[tfi];
    for (MDA_PTR p = 0; mda_CycleEntityList(lists, tfi, &p) == 0;) out.push_back(p);
    lists->cursors[tfi] = keep;
    return out;
}
