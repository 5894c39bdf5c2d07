#pragma once
// Debugging entry points of the entity store, meant to be called by hand from a debugger: the
// consistency checks, the dumps, saves from the debugger and the interactive entity editor.
// Each takes plain values, ignores its options word, returns 0 at once for a null model, entity
// or address, and prints on the store's debug stream mda__DbgFile.
#include <cstdint>
#include <cstdio>

#include "kxelib/mda/mda.h"

// ---- Consistency checks ------------------------------------------------------------------

enum : int {
    MDA_DBG_PRINT_MODELS = 1,   // mda_DbgCheckAllModels: a line per model
    MDA_DBG_NOTHING = 0x40000,  // mda_DbgCheckAllModels: do nothing
};
KXX_CODE mda_DbgCheckAllModels(int options);
// With MDA_ALL_MODELS every model in use is checked.
KXX_CODE mda_DbgCheckBackPtrs(int options, int model);
KXX_CODE mda_DbgCheckModel(int options, int model);
KXX_CODE mda_DbgCheckEntity(MDA_PTR ptr);
KXX_CODE mda__DbgCheckEntityDBlocks(int options, MDA_PTR ptr);
KXX_CODE mda__DbgCheckEntityMBlocks(int options, void* entity);
// Live entities of the model locked for writing.
std::int32_t mda_DbgGetLockedCount(int options, int model);

// ---- Dumps -------------------------------------------------------------------------------

KXX_CODE mda_DbgDumpDirEntry(int options, MDA_PTR ptr);
KXX_CODE mda_DbgDumpCache(int options, int model);
KXX_CODE mda_DbgDumpLocks(int options, int model);
KXX_CODE mda_DbgDumpEntity(int options, MDA_PTR ptr);
KXX_CODE mda_DbgDumpModel(int options, int model);
// The chain of memory blocks from the block whose data address is given.
KXX_CODE mda_DbgDumpMBlocks(int options, void* data);
KXX_CODE mda_DbgDumpTols(int options, int model);
KXX_CODE mda_DbgTraverseEntity(int options, MDA_PTR ptr);
KXX_CODE mda_DbgSaveModel(int options, const char* file, int model);
KXX_CODE mda_DbgSaveEntity(int options, const char* file, MDA_PTR ptr);
// `text` lists db_ptr values, decimal or "0x" hexadecimal, separated by blanks or commas.
KXX_CODE mda_DbgSaveEntities(int options, const char* file, const char* text);
KXX_CODE mda__DbgPrintField(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field);
// Subscript text of a field's elements: started with the field (and, for an UNSIZED field, its
// array block), then stepped with a null field once per element: "[0][0]", "[0][1]", ...
const char* mda__DbgGetSubs(const DDF_FIELD* field, const void* array);

// ---- Interactive entity editor -----------------------------------------------------------

enum : int { MDA_EDIT_EDITING = 0, MDA_EDIT_SKIP = 1, MDA_EDIT_DONE = 2, MDA_EDIT_CANCEL = 3 };
extern int mda__EditMode;
// Where the editor reads its answers; none: standard input.
extern std::FILE* mda__DbgInFile;
KXX_CODE mda_DbgEditEntity(int options, MDA_PTR ptr);
KXX_CODE mda__DbgEditField(void* entity, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* field);
