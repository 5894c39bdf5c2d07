#include <cstdlib>

#include "kxelib/mda/mda_dir_int.h"

void mda__ResetDirectory(MDA_MODEL& m, std::int32_t next) {
    const std::int32_t blocks = (m.last_covered + 1) / kMdaDirBlock;
    for (std::int32_t b = 1; b < blocks && b < m.first_level_size; ++b) {
        if (!mda__IsReservedBlock(m.directory[b])) std::free(m.directory[b]);
        m.directory[b] = nullptr;
    }
    if (m.last_covered >= kMdaDirBlock) m.last_covered = kMdaDirBlock - 1;
    m.free_list = 0;
    m.next_number = next;
}
