#pragma once
// Schema dictionaries (module DDF, id 8): the compiled description of every entity kind of a
// model kind, and the look-ups the entity store makes in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kxelib/kxx/kxx.h"

using MDA_TF = std::uint32_t;    // entity type in the high 16 bits, form in the low 16 bits
using MDA_PTR = std::uint32_t;   // entity handle: model in bits 25-31, entity number in bits 0-24
using MDA_COUNT = std::int32_t;  // element count of a count or let field

inline constexpr MDA_TF ddf_MakeTF(unsigned type, unsigned form) {
    return static_cast<MDA_TF>((type << 16) | (form & 0xFFFFu));
}
// The kind that stands for "no kind" wherever a TF is returned for nothing.
inline constexpr MDA_TF DDF_NO_TF = ddf_MakeTF(16000, 16000);

// Field types: the rows of ddf__FldData.
enum : std::int8_t {
    DDF_SHORT = 1,
    DDF_INT = 2,
    DDF_LONG = 3,
    DDF_FLOAT = 4,
    DDF_DOUBLE = 5,
    DDF_CHAR = 6,
    DDF_FSTRING = 7,
    DDF_VSTRING = 8,
    DDF_PTR = 9,
    DDF_COUNT = 10,
    DDF_STRUCT = 11,
    DDF_ENDSTRUCT = 12,
    DDF_LET = 13,
    DDF_UNION = 14,
    DDF_ENDUNION = 15,
    DDF_SUBENT = 16,
    DDF_DERIVED = 17,
    DDF_METHOD = 18,
    DDF_ENDENT = 19,
};
inline constexpr int DDF_NUM_TYPES = 20;

// Field record flags.
enum : std::int16_t {
    DDF_ARRAY = 1,
    DDF_FIXED = 2,
    DDF_PTRFIXED = 4,
    DDF_VARIABLE = 8,
    DDF_REFANY = 16,
    DDF_REFNONE = 32,
    DDF_UNIONFLAG = 64,
    DDF_UNSIZED = 128,
};

// Field record modifiers.
enum : std::uint32_t {
    DDF_MOD_ATTR = 1,
    DDF_MOD_DEFAULT = 2,
    DDF_MOD_FUNCTION = 4,
    DDF_MOD_RANGE = 8,
    DDF_MOD_REFTYPE = 16,
    DDF_MOD_LENGTH = 32,
    DDF_MOD_MAXLENGTH = 64,
    DDF_MOD_METHOD = 128,
};

// ent_info flags of a kind.
enum : std::uint8_t {
    DDF_INFO_SUBENT = 2,
    DDF_INFO_HASPTRS = 4,
    DDF_INFO_UNSIZED = 8,
};

// Dimension-expression and let-program operations.
enum : char {
    DDF_OP_END = 'd',
    DDF_OP_VALUE = 'e',
    DDF_OP_ADD = 'f',
    DDF_OP_SUB = 'g',
    DDF_OP_MUL = 'h',
    DDF_OP_DIV = 'i',
};

// Default keys selecting ddf__DefaultMap.
inline constexpr int DDF_DEFAULT_MAP_FIRST = 50;
inline constexpr int DDF_DEFAULT_MAP_COUNT = 5;

struct DDF_DIM {
    std::int16_t a;  // below 0: counter number -a
    std::int16_t b;
    char op;
};

struct DDF_FIELD {
    std::uint32_t reserved;
    std::uint32_t modifiers;
    std::int16_t name_index;
    std::int16_t desc_index;
    std::int16_t let_index;
    std::int16_t count;
    std::int16_t ref_count;
    std::int16_t ref_index;
    std::int16_t key;
    std::int8_t type;
    std::uint8_t field_num;
    std::int16_t flags;
    std::uint8_t value_count;
    std::int8_t ndims;
    std::int8_t offset;  // padding bytes after the field's storage
    DDF_DIM dims[4];
};

struct DDF_OPCODE {
    std::int16_t a;
    std::int16_t b;
    std::int8_t target;  // minus the counter written
    char op;
};

struct DDF_VDESC {
    std::int32_t value;
    std::int32_t desc_index;
};

struct DDF {
    char name[128];
    std::int32_t version;
    std::int32_t release;
    std::int32_t attr_count;
    const char* const* attr_names;
    const std::uint32_t* attr_masks;
    std::int32_t ptr_group_count;
    const MDA_TF* ptr_data;
    const char* const* ptr_names;
    const std::int16_t* ptr_counts;
    const std::int16_t* ptr_indices;
    std::int32_t vdesc_count;
    const DDF_VDESC* vdescs;
    std::int32_t opcode_count;
    const DDF_OPCODE* opcodes;
    std::int32_t unused;
    std::int32_t tf_count;
    const MDA_TF* typeforms;
    std::int32_t fld_name_count;
    const char* const* fld_names;
    std::int32_t fld_desc_count;
    const char* const* fld_descs;
    const DDF_FIELD* fld_data;
    const std::int16_t* fld_indices;
    const char* const* ent_names;
    const std::int16_t* ent_fldcnts;
    const char* const* ent_descs;
    const std::uint32_t* ent_uattrs;
    const std::uint16_t* ent_sizes;
    const std::uint8_t* ent_info;
    std::int32_t subent_count;
    const std::int16_t* subent_tfis;
    const void* sub_super_data;
    const void* supertype_tfs;
    const void* subtype_tfs;
};

// One row of the field-type table.
struct DDF_FLDDATA {
    const char* keyword;
    const char* declaration;
    std::int32_t size;
    std::int32_t scalar;  // 4 for rows 1 to 9, not read
};

// Message codes of module DDF.
enum : KXX_CODE {
    DDF_NULL_MEMPTR = 0x80001,
    DDF_INVALID_ARG = 0x80002,
    DDF_FIELD_NOT_FOUND = 0x80003,
    DDF_MALLOC_ERR = 0x80004,
    DDF_OPEN_ERR = 0x80005,
    DDF_READ_ERR = 0x80006,
    DDF_VERSION_ERR = 0x80007,
    DDF_ID_ERR = 0x80008,
    DDF_NOT_UNION_TYPE = 0x80009,
};
extern const KXX_MODULE ddf;
extern const char* const ddf___Text[];
extern const KXX_MESSAGE ddf___Message[];

extern const DDF_FLDDATA ddf__FldData[DDF_NUM_TYPES];
extern const double ddf__DefaultMap[DDF_DEFAULT_MAP_COUNT];
extern const char* const ddf__Sections[23];
extern const DDF* ddf__Current;
extern MDA_TF ddf__SavedTF;
extern int ddf__SavedTFI;
extern MDA_COUNT* ddf__Counters;

int ddf_FindTF(const MDA_TF* typeforms, int count, MDA_TF tf);
KXX_CODE ddf_MakeFieldNum(const char* name, int* field_num);
KXX_CODE ddf_FindTFIField(int tfi, const char* name, const DDF_FIELD** field);
KXX_CODE ddf_GetFieldDefault(const DDF_FIELD* field, void* element);
KXX_CODE ddf__ComputeLet(const DDF_OPCODE* program, MDA_COUNT* field);

// One arithmetic step of a dimension expression or a let program on two operand values. Counts
// come from entity fields, which a file being read may fill with any value: the step is worked out
// wide and held to the count's range, and a zero divisor gives 0. False for another operation.
inline bool ddf__CountStep(char op, std::int64_t a, std::int64_t b, std::int32_t* value) {
    std::int64_t v = 0;
    switch (op) {
        case DDF_OP_ADD:
            v = a + b;
            break;
        case DDF_OP_SUB:
            v = a - b;
            break;
        case DDF_OP_MUL:
            v = a * b;
            break;
        case DDF_OP_DIV:
            v = b == 0 ? 0 : a / b;
            break;
        default:
            return false;
    }
    *value = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    return true;
}

KXX_CODE ddf_GetPFixedCount(MDA_TF tf, const DDF_FIELD* array_field, const DDF_FIELD** count_field);
KXX_CODE ddf_Initialize();
KXX_CODE ddf_Terminate(int options);

// Empties the one-entry TF look-up cache (whoever changes ddf__Current calls it).
inline void ddf__ClearTFCache() {
    ddf__SavedTF = DDF_NO_TF;
    ddf__SavedTFI = -1;
}
// The shared look-up idiom: TFI of tf in dict through the cache; `update` stores a search result
// in the cache when dict is the current dictionary.
inline int ddf__LookupTFI(const DDF* dict, MDA_TF tf, bool update) {
    if (dict == ddf__Current && tf == ddf__SavedTF) return ddf__SavedTFI;
    int tfi = ddf_FindTF(dict->typeforms, dict->tf_count, tf);
    if (update && dict == ddf__Current) {
        ddf__SavedTF = tf;
        ddf__SavedTFI = tfi;
    }
    return tfi;
}

// Storage sizes that depend on this build's pointer width.
inline constexpr std::size_t kDdfSlot = sizeof(void*);  // PTRFIXED/VARIABLE slot, vstring, method
// Element size of a field (fstring: its length; structure: its key; else the table's size).
std::size_t ddf__ElementSize(const DDF_FIELD* field);
