/*
 * Allocates an entity's block at the size its type index gives, marking it plain and independent,
 * and returns its data part.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__MallocKind(int options, const DDF* ddf, int tfi, void** entity) {
    MDA_MBLOCK* block = nullptr;
    if (KXX_CODE rc = mda__AllocateMBlock(options, ddf->ent_sizes[tfi], &block); rc != 0) return rc;
    block->type = MDA_MBLOCK_PLAIN;
    block->flags = MDA_MBLOCK_INDEPENDENT;
    *entity = mda__Data(block);
    return 0;
}
