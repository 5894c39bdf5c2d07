#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda__DbgCheckEntityMBlocks(int /*options*/, void* entity) {
    if (entity == nullptr) return 0;
    const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const MDA_DBGCHAIN chain = mda__DbgChain(mda__Block(entity));
    for (std::size_t i = 0; i < chain.blocks.size(); ++i) {
        if (chain.blocks[i]->link != nullptr && !mda__DbgLinkCorrect(chain, i))
            mda__DbgIssue(MDA_DBG_BADMEMREF, MPM_ERROR, self);
    }
    // A damaged header's link to the next block cannot be trusted: the check ends there.
    if (chain.bad != nullptr)
        mda__DbgIssue(MDA_BAD_MBLOCK, MPM_ERROR, static_cast<void*>(chain.bad));
    return 0;
}
