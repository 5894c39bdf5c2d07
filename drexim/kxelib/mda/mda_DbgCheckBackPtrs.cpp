#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/mda/mda_dbg_int.h"

namespace {
// Every model's back-pointer state while the check runs: what was recorded, and the rebuild.
struct MDA_DBGTABLES {
    std::uint8_t flag = 0;
    MDA_APP_DATA* saved = nullptr;
    MDA_APP_DATA* rebuilt = nullptr;
};
MDA_DBGTABLES mda__DbgTables[kMdaModelSlots];
bool mda__DbgInconsistent = false;
KXX_CODE mda__DbgBackPtrFailure = 0;

using MDA_PARENTS = std::unique_ptr<MDA_PTR, decltype(&std::free)>;

// The parents of ptr as the given table of its model records them.
KXX_CODE mda__DbgParentsIn(MDA_PTR ptr, MDA_APP_DATA* table, std::vector<MDA_PTR>* out) {
    MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    MDA_APP_DATA* const attached = m.backptr_table;
    m.backptr_table = table;
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    const KXX_CODE rc = mda_GetParents(0, ptr, &count, &parents);
    m.backptr_table = attached;
    const MDA_PARENTS owned(parents, &std::free);
    if (rc == 0 && count > 0) out->assign(parents, parents + count);
    return rc;
}

void mda__DbgNotCalled(MDA_PTR ptr, bool* first, const char* routines, MDA_PTR parent) {
    if (*first) {
        std::fprintf(mda__DbgFile, "Inconsistencies in references to #%d:%ld:\n", mda_PtrModel(ptr),
                     static_cast<long>(mda_PtrNumber(ptr)));
        *first = false;
    }
    std::fprintf(mda__DbgFile, "   mda_%s was not called from parent #%d:%ld.\n", routines,
                 mda_PtrModel(parent), static_cast<long>(mda_PtrNumber(parent)));
    mda__DbgInconsistent = true;
}

int mda__DbgCompareParents(MDA_PTR ptr) {
    const MDA_DBGTABLES& t = mda__DbgTables[mda_PtrModel(ptr)];
    std::vector<MDA_PTR> saved;
    std::vector<MDA_PTR> rebuilt;
    if (KXX_CODE rc = mda__DbgParentsIn(ptr, t.saved, &saved); rc != 0) {
        mda__DbgBackPtrFailure = rc;
        return 1;
    }
    if (KXX_CODE rc = mda__DbgParentsIn(ptr, t.rebuilt, &rebuilt); rc != 0) {
        mda__DbgBackPtrFailure = rc;
        return 1;
    }
    // Each reference found consumes one recorded entry.
    std::vector<bool> used(saved.size(), false);
    bool first = true;
    for (MDA_PTR parent : rebuilt) {
        bool matched = false;
        for (std::size_t k = 0; k < saved.size() && !matched; ++k) {
            if (!used[k] && saved[k] == parent) used[k] = matched = true;
        }
        if (!matched) mda__DbgNotCalled(ptr, &first, "Add/ModifyPtr", parent);
    }
    for (std::size_t k = 0; k < saved.size(); ++k) {
        if (!used[k]) mda__DbgNotCalled(ptr, &first, "Delete/ModifyPtr", saved[k]);
    }
    return 0;
}
}  // namespace

// The recorded back pointers of every model are set aside, rebuilt from the references the
// entities hold, compared, and put back: the check changes nothing.
KXX_CODE mda_DbgCheckBackPtrs(int options, int model) {
    if (model == 0) return 0;
    if (!mda__DbgModelInUse(model)) return MDA_INVALID_MODEL;
    if (mda__Model[model].backptr_table == nullptr) {
        std::fprintf(mda__DbgFile, "No backpointer information in model.\n");
        return 0;
    }
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        MDA_MODEL& md = mda__Model[m];
        mda__DbgTables[m] = MDA_DBGTABLES{};
        if (!md.in_use) continue;
        mda__DbgTables[m].flag = md.backptrs;
        mda__DbgTables[m].saved = md.backptr_table;
        md.backptr_table = nullptr;
    }
    KXX_CODE rc = mda_SetBackPtrs(MDA_ALL_MODELS, 0);
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        if (mda__Model[m].in_use) mda__DbgTables[m].rebuilt = mda__Model[m].backptr_table;
    }
    mda__DbgInconsistent = false;
    mda__DbgBackPtrFailure = 0;
    const bool all = (options & MDA_ALL_MODELS) != 0;
    for (int m = all ? 1 : model; rc == 0 && m <= (all ? kMdaMaxModels : model); ++m) {
        if (!mda__Model[m].in_use) continue;
        mda_TraverseModel(0, m, mda__DbgCompareParents);
        rc = mda__DbgBackPtrFailure;
    }
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        MDA_MODEL& md = mda__Model[m];
        if (!md.in_use) continue;
        md.backptrs = mda__DbgTables[m].flag;
        md.backptr_table = mda__DbgTables[m].rebuilt;
        if (KXX_CODE freed = mda__FreeBackPtrs(0, m); freed != 0 && rc == 0) rc = freed;
        md.backptr_table = mda__DbgTables[m].saved;
        mda__DbgTables[m] = MDA_DBGTABLES{};
    }
    if (rc != 0) return rc;
    return mda__DbgInconsistent ? MDA_BAD_BACKPTRS : 0;
}
