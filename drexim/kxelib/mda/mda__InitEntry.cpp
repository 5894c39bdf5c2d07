/*
 * Fills a directory entry; the "not on disk" mark is 0 for memory-only models, kMdaNotWritten
 * otherwise.
 */
#include "kxelib/mda/mda_int.h"

void mda__InitEntry(const MDA_MODEL& model, MDA_DIR_ENTRY* entry, void* entity, MDA_TF tf,
                    std::uint32_t status) {
    entry->Mloc = entity;
    entry->Dloc = mda__MemoryOnly(model) ? 0 : kMdaNotWritten;
    entry->TF = tf;
    entry->status = status;
}
