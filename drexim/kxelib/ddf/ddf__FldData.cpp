// Constant tables of the dictionary module and its process-wide state.
#include <numbers>

#include "kxelib/ddf/ddf_int.h"

// vstring and method fields hold addresses, so their size follows the build's pointer width.
const DDF_FLDDATA ddf__FldData[DDF_NUM_TYPES] = {
    {"", "", 0, 0},
    {"short", "short     ", 2, 4},
    {"int", "int       ", 4, 4},
    {"long", "long      ", 4, 4},
    {"float", "float     ", 4, 4},
    {"double", "double    ", 8, 4},
    {"char ", "char      ", 1, 4},
    {"fstring", "char      ", 1, 4},
    {"vstring", "char      ", static_cast<std::int32_t>(kDdfSlot), 4},
    {"ptr", "MDA_PTR   ", 4, 4},
    {"count", "MDA_COUNT ", 4, 0},
    {"struct", "struct    ", 0, 0},
    {"endstruct", "} ", 0, 0},
    {"let", "MDA_COUNT ", 4, 0},
    {"union", "", 2, 0},
    {"endunion", "", 0, 0},
    {"subent", "", 0, 0},
    {"derived", "", 0, 0},
    {"method", "int     (*", static_cast<std::int32_t>(kDdfSlot), 0},
    {"endent", "", 0, 0},
};

// Selected by default keys 50 to 54, in this order.
const double ddf__DefaultMap[DDF_DEFAULT_MAP_COUNT] = {0.0, 1.0, std::numbers::pi,
                                                       std::numbers::pi / 2, std::numbers::pi / 4};

// Names of the dictionary's tables, in the order of the pointer members of DDF.
const char* const ddf__Sections[23] = {
    "attr_names",  "attr_masks",  "ptr_data",       "ptr_names",     "ptr_counts",  "ptr_indices",
    "vdescs",      "opcodes",     "typeforms",      "fld_names",     "fld_descs",   "fld_data",
    "fld_indices", "ent_names",   "ent_fldcnts",    "ent_descs",     "ent_uattrs",  "ent_sizes",
    "ent_info",    "subent_tfis", "sub_super_data", "supertype_tfs", "subtype_tfs",
};

// The dictionary that look-ups by name or kind work in; null until one is made current. A change
// must be followed by ddf__ClearTFCache, or the cached index could belong to the previous
// dictionary.
const DDF* ddf__Current = nullptr;
// The last kind looked up and its index, valid for the current dictionary only. Starting as
// DDF_NO_TF with -1 makes the empty cache answer "not found" for that kind.
MDA_TF ddf__SavedTF = DDF_NO_TF;
int ddf__SavedTFI = -1;
// Indexed by the positive counter number, while records and let programs store it negated.
MDA_COUNT* ddf__Counters = nullptr;
