#include "kxelib/mda/mda_dir_int.h"

namespace {
constexpr std::array<MDA_DIR_ENTRY, kMdaDirBlock> mda__ReservedEntries(std::intptr_t dloc) {
    std::array<MDA_DIR_ENTRY, kMdaDirBlock> block{};
    for (MDA_DIR_ENTRY& e : block) e = MDA_DIR_ENTRY{nullptr, dloc, 0, MDA_RESERVED};
    return block;
}
}  // namespace

// Constant: it lies in read-only memory, where a write by mistake faults at once.
constinit const std::array<std::array<MDA_DIR_ENTRY, kMdaDirBlock>, 2> mda__ReservedBlock{
    mda__ReservedEntries(0), mda__ReservedEntries(kMdaNotWritten)};

KXX_CODE mda__ReserveUpTo(int model, std::uint32_t number) {
    MDA_MODEL& m = mda__Model[model];
    const MDA_DIR_ENTRY* shared = mda__ReservedBlock[mda__MemoryOnly(m) ? 0 : 1].data();
    while (static_cast<std::uint32_t>(m.next_number) < number) {
        const std::int32_t n = m.next_number;
        const bool whole = n > m.last_covered && n % kMdaDirBlock == 0 &&
                           static_cast<std::uint32_t>(n) + kMdaDirBlock <= number;
        if (!whole) {
            MDA_PTR ptr = 0;
            if (KXX_CODE rc = mda_ReserveEntity2(0, model, &ptr); rc != 0) return rc;
            continue;
        }
        if (KXX_CODE rc = mda__GrowFirstLevel(m, n >> kMdaDirBlockShift); rc != 0) return rc;
        m.directory[n >> kMdaDirBlockShift] = const_cast<MDA_DIR_ENTRY*>(shared);
        m.last_covered += kMdaDirBlock;
        m.next_number = n + kMdaDirBlock;
    }
    return 0;
}
