#pragma once
// Stretches of reserved numbers without directory storage of their own.
#include <array>

#include "kxelib/mda/mda_int.h"

// A directory block holding reserved entries only, one for memory-only models and one for paged
// models (whose entries start as never written). A stretch of whole blocks that a restore skips
// points at it instead of taking a block per 2048 numbers, so a file naming one high number
// costs no more directory than one naming a low one. It is read-only: an entry in it is given a
// block of the model's own before it is written.
extern const std::array<std::array<MDA_DIR_ENTRY, kMdaDirBlock>, 2> mda__ReservedBlock;

inline bool mda__IsReservedBlock(const MDA_DIR_ENTRY* block) {
    return block == mda__ReservedBlock[0].data() || block == mda__ReservedBlock[1].data();
}
// For a walk up the numbers: the last number of n's directory block when that block is shared,
// so that the walk passes the whole block over at once (that number is reserved too), else n.
inline std::int32_t mda__PassReserved(const MDA_MODEL& m, std::int32_t n) {
    return mda__IsReservedBlock(m.directory[n >> kMdaDirBlockShift]) ? (n | (kMdaDirBlock - 1)) : n;
}
// Makes the first-level array of the directory long enough for `block` (doubling it once: blocks
// are covered one after another).
KXX_CODE mda__GrowFirstLevel(MDA_MODEL& m, std::int32_t block);
// Reserves every number from the model's next one up to `number`, not included; whole directory
// blocks in between share the reserved block. The model's list of free numbers must be empty.
KXX_CODE mda__ReserveUpTo(int model, std::uint32_t number);
// Gives the block of a reserved number storage of the model's own, so that an entity may enter
// it; a handle of another model or a number not issued is left to the caller's checks.
KXX_CODE mda__OwnReserved(int model, MDA_PTR ptr);
// Drops every directory block but the first and makes numbering start again at `next`: for a
// model that holds no entity.
void mda__ResetDirectory(MDA_MODEL& m, std::int32_t next);
