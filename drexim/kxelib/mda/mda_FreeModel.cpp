#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda_FreeModel(int options, int model) {
    // A second free of the same model must not walk a directory that is already gone.
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, MPM_ERROR);
    MDA_MODEL& m = mda__Model[model];
    if (m.callbacks.before_freeing != nullptr) m.callbacks.before_freeing(options, model);
    m.in_use = 0;
    if (m.backptr_table != nullptr) mda__FreeBackPtrs(0, model);
    mda__FlushCache(model);
    for (auto& list : m.entity_callbacks) {
        while (list != nullptr) {
            MDA_CALLBACK_NODE* next = list->next;
            delete list;
            list = next;
        }
    }
    // Whatever is still in memory (locked entities, saved copies) goes with the model.
    for (std::int32_t n = 0; n < m.next_number; ++n) {
        n = mda__PassReserved(m, n);
        MDA_DIR_ENTRY* entry = mda__Entry(m, static_cast<std::uint32_t>(n));
        if (entry->status & (MDA_DELETED | MDA_RESERVED)) continue;
        if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
        entry->Mloc = nullptr;
        if (mda__MemoryOnly(m) && entry->Dloc != 0)
            mda_FreeEntity(0, reinterpret_cast<void*>(entry->Dloc));
        entry->Dloc = 0;
    }
    mda__ReleaseModel(model);
    m.callbacks = MDA_CALLBACKS{};
    if (mda__CurModelNum == model) mda_SetCurModel(0);
    return 0;
}
