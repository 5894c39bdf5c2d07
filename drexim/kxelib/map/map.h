#pragma once
// Mapping parameters (module MAP, id 19): the registry of the library's tunable mapping
// parameters, each named by a message code and held in its definer's variable, and the debugging
// dumps of the registry and of mapping tables.
#include <cstdint>
#include <cstdio>

#include "kxelib/fmt/fmt.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

// Kinds of a parameter's variable.
enum : std::int32_t {
    MAP_INTEGER = 0,  // std::int32_t
    MAP_REAL = 1,     // double
    MAP_ENUM = 2,     // std::int32_t holding a message code
    MAP_BOOLEAN = 3,  // std::int32_t, nonzero for true
};

struct MAP_PARAMETER {
    std::int32_t code;  // the key
    std::int32_t kind;
    void* variable;  // the definer's; never owned
};

// ---- Mapping tables, as the dumps read them -----------------------------------------------

// Flags of a defined mapping.
enum : std::uint32_t {
    MAP_CHAINABLE = 1u << 24,
    MAP_HIDDEN = 1u << 25,
    MAP_GENERAL = 1u << 26,
    MAP_TRANSIENT = 1u << 27,
    MAP_CONDITIONAL = 1u << 28,
};
// Options of an operation.
enum : std::uint32_t { MAP_COMMIT = 0x10000 };
// Next-operation values of an operation.
enum : std::int32_t { MAP_CONDITIONAL_HEAD = -1, MAP_FINAL_OPERATION = 0 };

using MAP_FUNCTION = void (*)();

// A defined mapping: a function, or a list of other mappings (no function).
struct MAP_MAPPING {
    const char* name;  // key of the defined-mapping tree
    std::int32_t ncomponents;
    const char* const* components;
    FMT_DTF_RECORD dtf;  // the input kind
    std::int32_t reserved[2];
    MAP_FUNCTION function;
    std::uint32_t flags;
};

// A parameter value given to one operation.
struct MAP_PARAM_VALUE {
    std::int32_t code;
    std::int32_t kind;
    union {
        std::int32_t integer;
        double real;
    } value;
};

struct MAP_OPERATION {
    std::uint32_t options;
    const MAP_MAPPING* mapping;
    std::int32_t target_model;  // 0: the default
    std::int32_t next;          // MAP_CONDITIONAL_HEAD, MAP_FINAL_OPERATION or the next one
    std::int32_t nparams;
    const MAP_PARAM_VALUE* params;
};

// The enabled operations of one entity kind: an object list of MAP_OPERATION.
struct MAP_ENABLED {
    FMT_DTF_RECORD dtf;
    OLM_LIST* operations;
};

struct MAP_TABLE {
    OTM_TREE* defined;  // MAP_MAPPING by name
    OTM_TREE* enabled;  // MAP_ENABLED
};

// Option bits of the dumps. The table dump prints its defined mappings, its enabled mappings
// and its mapping file; bits 2, 4 and 8 each keep only one of the three.
enum : int {
    MAP_DUMP_HIDDEN = 1,        // defined mappings: the hidden ones too
    MAP_DUMP_DEFINED_ONLY = 2,  // parameters: the mapping-file form
    MAP_DUMP_ENABLED_ONLY = 4,  // parameters: the mapping-file form
    MAP_DUMP_FILE_ONLY = 8,
    MAP_DUMP_FILE_FORM = 16,  // parameters: the mapping-file form
};

// ---- Message codes -------------------------------------------------------------------------

enum : KXX_CODE {
    MAP_INVALID_PTR = 0x130001,
    MAP_NULL_MEMPTR = 0x130002,
    MAP_MALLOC_ERR = 0x130003,
    MAP_REALLOC_ERR = 0x130004,
    MAP_INVALID_ARG = 0x130005,
    MAP_INVALID_OPTIONS = 0x130006,
    MAP_ALREADY_DEFINED = 0x130007,
    MAP_UNDEFINED = 0x130008,
    MAP_LIST_TOO_LONG = 0x130009,
    MAP_TOO_MANY_PARAMS = 0x13000a,
    MAP_EMPTY_PARAM = 0x13000b,
    MAP_UNKNOWN_TOKEN = 0x13000c,
    MAP_SYNTAX_ERR = 0x13000d,
    MAP_TREE_ERR = 0x13000e,
    MAP_LIST_ERR = 0x13000f,
    MAP_NO_MAPPING = 0x130010,
    MAP_EMPTY_LIST = 0x130011,
    MAP_NOT_DEFINED = 0x130012,
    MAP_INCORRECT_TYPE = 0x130013,
    MAP_NO_FORMS = 0x130014,
    MAP_PARAM_ALREADY_DEFINED = 0x130015,
    MAP_UNDEFINED_PARAM = 0x130016,
    MAP_INTERNAL_ERR = 0x130017,
    MAP_FILE_DOES_NOT_EXIST = 0x130018,
    MAP_OPEN_ERR = 0x130019,
    MAP_READ_ERR = 0x13001a,
    MAP_PARSE_ERR = 0x13001b,
    MAP_NO_MODEL = 0x13001c,
    MAP_FILE_ERR = 0x13001d,
    MAP_NOT_LISTABLE = 0x13001e,
    MAP_CONDITIONAL_NO_MATCH = 0x13001f,
    MAP_HAS_PARENTS = 0x130020,
    MAP_UNEXPECTED_DTF = 0x130021,
    MAP_NON_GENERAL_MAP = 0x130022,
    MAP_NO_TARGET_DDF = 0x130023,
    MAP_NO_PROCESS_CONDITIONAL = 0x130024,
    MAP_INVOKE_NONCONDITIONAL = 0x130025,
    MAP_CNDTL_NEST_TOO_DEEP = 0x130026,
};

extern const KXX_MODULE map;
extern const char* const map___Text[];
extern const KXX_MESSAGE map___Message[];

// ---- State ---------------------------------------------------------------------------------

extern OTM_TREE* map__Parameters;  // the registry; none before map_Initialize
extern std::FILE* map__TraceFile;  // where the dumps write
extern std::int32_t map__TraceLevel;

// ---- Routines ------------------------------------------------------------------------------

KXX_CODE map_Initialize();
KXX_CODE map_Terminate();
KXX_CODE map__DefineParameter(int options, KXX_CODE code, std::int32_t kind, void* variable);
KXX_CODE map_DbgSetTracing(std::int32_t level);
KXX_CODE map_DbgDumpParameters(int options);
KXX_CODE map_DbgDumpTable(int options, const MAP_TABLE* table);
KXX_CODE map_DbgDumpMapping(int options, const MAP_TABLE* table, const char* name);
