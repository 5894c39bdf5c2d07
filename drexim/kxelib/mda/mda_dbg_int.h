#pragma once
// Shared pieces of the store's debugging entry points.
#include <cstdint>
#include <vector>

#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_int.h"

// Issues a message at once on the debug stream.
template <typename... Args>
KXX_CODE mda__DbgIssue(KXX_CODE code, KXX_CODE severity, Args... args) {
    return mpm__IssueError(MPM_TOKENS, code, severity, MPM_TOKEN_STREAM, mda__DbgFile,
                           MPM_TOKEN_END, args...);
}

// A model number naming a model in use; any other is refused with INVALID_MODEL.
bool mda__DbgModelInUse(int model);
// The directory entry of a db_ptr that names one; any other is refused with INVALID_PTR.
MDA_DIR_ENTRY* mda__DbgEntry(MDA_PTR ptr);
// Prints the deleted notice of a DELETED entry; true when it did.
bool mda__DbgDeleted(MDA_PTR ptr, const MDA_DIR_ENTRY* entry);
// The header lines of an entity: its db_ptr, its origin and its kind.
void mda__DbgPrintHeader(const void* entity);
// The entities that reference ptr, as a list; the look-up's code.
KXX_CODE mda__DbgPrintParents(MDA_PTR ptr);
// Name of a field of the current dictionary; `none` when it has none.
const char* mda__DbgFieldName(const DDF_FIELD* field, const char* none);
// The array block of an UNSIZED field being visited (its slot is the walker's published
// address), none for any other field.
const void* mda__DbgUnsizedBlock(const DDF_FIELD* field);

// The memory blocks of an entity's chain, from its first block, as far as their headers are
// intact; `bad` is the first block whose magic is damaged (none when the chain ended cleanly).
struct MDA_DBGCHAIN {
    std::vector<MDA_MBLOCK*> blocks;
    MDA_MBLOCK* bad = nullptr;
};
MDA_DBGCHAIN mda__DbgChain(MDA_MBLOCK* first);
// Whether a block's link slot lies inside one of the chain's blocks (so it can be read), and
// holds the data address of the block after it.
bool mda__DbgSlotInChain(const MDA_DBGCHAIN& chain, void** slot);
bool mda__DbgLinkCorrect(const MDA_DBGCHAIN& chain, std::size_t index);

// Subscript state shared by the dumps and the editor.
inline constexpr int kMdaSubsText = 32;  // at most 31 characters
struct MDA_DBGSUBS {
    bool array;
    int ndims;
    std::uint32_t dims[kMdaMaxDims];
    std::int64_t index[kMdaMaxDims];
    char text[kMdaSubsText];
};
extern MDA_DBGSUBS mda__DbgSubs;
extern int mda__DbgCallNum;  // visit counter of the walk listing
