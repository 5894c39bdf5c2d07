#include <cstdlib>

#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda__GrowFirstLevel(MDA_MODEL& m, std::int32_t block) {
    if (block < m.first_level_size) return 0;
    if (m.first_level_size >= kMdaFirstLevelMax)
        return mpm__SetError(0, MDA_NO_MORE_PTR, kMdaSeverity);
    const std::int32_t size = m.first_level_size * 2;
    auto* grown = static_cast<MDA_DIR_ENTRY**>(
        std::realloc(m.directory, static_cast<std::size_t>(size) * sizeof(MDA_DIR_ENTRY*)));
    if (grown == nullptr) return mpm__SetError(0, MDA_REALLOC_ERR, kMdaSeverity);
    for (std::int32_t s = m.first_level_size; s < size; ++s) grown[s] = nullptr;
    m.directory = grown;
    m.first_level_size = size;
    return 0;
}

KXX_CODE mda__CoverNumber(MDA_MODEL& m, std::int32_t n) {
    const std::int32_t block = n >> kMdaDirBlockShift;
    if (KXX_CODE rc = mda__GrowFirstLevel(m, block); rc != 0) return rc;
    auto* entries = static_cast<MDA_DIR_ENTRY*>(std::calloc(kMdaDirBlock, sizeof(MDA_DIR_ENTRY)));
    if (entries == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    m.directory[block] = entries;
    m.last_covered += kMdaDirBlock;
    return 0;
}
