#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__AllocatePtr(int model, MDA_PTR* ptr) {
    MDA_MODEL& m = mda__Model[model];
    if (m.free_list != 0) {
        // Deleted numbers come back most recently deleted first.
        const auto n = static_cast<std::uint32_t>(m.free_list);
        m.free_list = static_cast<std::int32_t>(mda__Entry(m, n)->Dloc);
        *ptr = mda_MakePtr(model, n);
        return 0;
    }
    const std::int32_t n = m.next_number;
    if (n > m.last_covered) {
        const std::int32_t block = n >> kMdaDirBlockShift;
        if (block >= m.first_level_size) {
            if (m.first_level_size >= kMdaFirstLevelMax)
                return mpm__SetError(0, MDA_NO_MORE_PTR, kMdaSeverity);
            const std::int32_t size = m.first_level_size * 2;
            auto* grown = static_cast<MDA_DIR_ENTRY**>(
                std::realloc(m.directory, static_cast<std::size_t>(size) * sizeof(MDA_DIR_ENTRY*)));
            if (grown == nullptr) return mpm__SetError(0, MDA_REALLOC_ERR, kMdaSeverity);
            for (std::int32_t s = m.first_level_size; s < size; ++s) grown[s] = nullptr;
            m.directory = grown;
            m.first_level_size = size;
        }
        auto* entries =
            static_cast<MDA_DIR_ENTRY*>(std::calloc(kMdaDirBlock, sizeof(MDA_DIR_ENTRY)));
        if (entries == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        m.directory[block] = entries;
        m.last_covered += kMdaDirBlock;
    }
    m.next_number = n + 1;
    *ptr = mda_MakePtr(model, static_cast<std::uint32_t>(n));
    return 0;
}
