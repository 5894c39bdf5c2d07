#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_int.h"

namespace {
int mda__CompTolerance(const void* key, const void* object) {
    return std::strcmp(static_cast<const MDA_TOLERANCE*>(key)->name,
                       static_cast<const MDA_TOLERANCE*>(object)->name);
}

// Undoes a failed allocation: the slot becomes free and nothing stays allocated for it.
KXX_CODE mda__AbandonModel(int number, int previous, KXX_CODE code) {
    mda__ReleaseModel(number);
    mda__Model[number].in_use = 0;
    if (mda__CurModelNum == number) mda_SetCurModel(previous);
    return code;
}
}  // namespace

KXX_CODE mda_AllocateModel(int options, MDA_MODEL_INFO* info, int* model) {
    if (info->ddf == nullptr) return mpm__SetError(0, MDA_NO_DDF, kMdaSeverity);
    int number = 0;
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        if (!mda__Model[m].in_use) {
            number = m;
            break;
        }
    }
    if (number == 0) return mpm__SetError(0, MDA_NO_MORE_MODEL, kMdaSeverity);

    MDA_MODEL& m = mda__Model[number];
    m = MDA_MODEL{};
    std::snprintf(m.name, sizeof m.name, "%.*s", kMdaNameLen - 1, info->name);
    m.ddf = info->ddf;
    m.user_data = info->user_data;
    m.callbacks = info->callbacks;
    m.backptrs = info->backptrs;
    m.stats = info->stats;
    m.page_buffers = info->page_buffers;
    m.page_size = info->page_size;
    m.cache_size = kMdaCacheSize;
    const int previous = mda__CurModelNum;

    m.tolerances = otm_CreateTree(0, sizeof(MDA_TOLERANCE), mda__CompTolerance, nullptr);
    if (m.tolerances == nullptr) return mda__AbandonModel(number, previous, mpm__LastError);
    m.default_tol = kMdaDefaultTol;

    m.first_level_size = kMdaFirstLevelStart;
    m.directory = static_cast<MDA_DIR_ENTRY**>(
        std::calloc(static_cast<std::size_t>(m.first_level_size), sizeof(MDA_DIR_ENTRY*)));
    if (m.directory != nullptr)
        m.directory[0] =
            static_cast<MDA_DIR_ENTRY*>(std::calloc(kMdaDirBlock, sizeof(MDA_DIR_ENTRY)));
    if (m.directory == nullptr || m.directory[0] == nullptr)
        return mda__AbandonModel(number, previous, mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
    m.last_covered = kMdaDirBlock - 1;

    if (options & MDA_MEMORY_ONLY) {
        m.cache_size = 0;
    } else {
        m.cache = static_cast<MDA_CACHE_SLOT*>(
            std::malloc(static_cast<std::size_t>(m.cache_size) * sizeof(MDA_CACHE_SLOT)));
        if (m.cache == nullptr)
            return mda__AbandonModel(number, previous,
                                     mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
        for (int s = 0; s < m.cache_size; ++s) m.cache[s] = MDA_CACHE_SLOT{&mda__DefCacheStat, 0};
        const int dof_options = DOF_FREELISTS | DOF_TEMPORARY | (m.stats ? DOF_STATS : 0);
        if (KXX_CODE rc = dof_Open(dof_options, nullptr, m.page_buffers, m.page_size, &m.paging);
            rc != 0)
            return mda__AbandonModel(number, previous, rc);
    }

    m.options = options;
    *model = number;
    mda_SetCurModel(number);

    m.in_use = 1;
    if (KXX_CODE rc = mda_AllocateEntityList2(0, m.ddf->tf_count, number, &m.entity_lists); rc != 0)
        return mda__AbandonModel(number, previous, rc);
    if (m.backptrs) {
        if (KXX_CODE rc = mda_AllocateAppData2(MDA_APPDATA_ZERO, sizeof(MDA_BACKPTR), number,
                                               &m.backptr_table);
            rc != 0)
            return mda__AbandonModel(number, previous, rc);
    }
    m.in_use = 0;
    for (auto& list : m.entity_callbacks) list = nullptr;
    MDA_PTR zero = MDA_NULL_PTR;
    if (KXX_CODE rc = mda_ReserveEntity2(0, number, &zero); rc != 0)
        return mda__AbandonModel(number, previous, rc);

    m.in_use = 1;
    if (m.callbacks.after_allocation != nullptr) m.callbacks.after_allocation(options, number);
    if ((options & MDA_RESTORE_CURRENT) && previous != 0) mda_SetCurModel(previous);
    return 0;
}
