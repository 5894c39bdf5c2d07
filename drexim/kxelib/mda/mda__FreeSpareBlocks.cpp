/*
 * Frees the spare blocks and zeroes the bookkeeping that described them.
 */
#include "kxelib/mda/mda_int.h"

void mda__FreeSpareBlocks() {
    while (mda__Spare.count > 0) std::free(mda__Spare.blocks[--mda__Spare.count]);
    mda__Spare.oldest = 0;
    for (std::uint32_t& group : mda__Spare.groups) group = 0;
}
