#pragma once
// Stable interface: the configuration parser (module CFG, id 17).
//
// Configuration text is read against a schema dictionary whose entity kinds are the sections and
// whose fields are the parameters:
//
//   velka_general_parameters:        # a section header
//   direction = "export";            # a string
//   max_error = 100;  curve_tol = 0.001;
//   table = {1, 7}, {2, 3};          /* an array of structures */
//
// cfg_ParseFile allocates one configuration model per call and fills one entity per section the
// dictionary knows; the entities stay locked in memory until cfg_Terminate, so callers read their
// fields through the handle cfg_GetConfigEntity gives, without locking them.
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"

enum : KXX_CODE {
    CFG_BINARY_UNSUPPORTED = 0x110001,
    CFG_CB_EXP = 0x110002,
    CFG_CB_INVAL = 0x110003,
    CFG_CEQ_EXP = 0x110004,
    CFG_CLOSE_ERROR = 0x110005,
    CFG_COP_EXP = 0x110006,
    CFG_DATA_IGNORED = 0x110007,
    CFG_D_TO_I = 0x110008,
    CFG_ENT_NOT_FOUND = 0x110009,
    CFG_ENT_WO_SECTION = 0x11000A,
    CFG_IDEN_EXP = 0x11000B,
    CFG_INVALID_DDF = 0x11000C,
    CFG_INVALID_DEFAULT = 0x11000D,
    CFG_INVALID_COMBO = 0x11000E,
    CFG_INVALID_COUNT = 0x11000F,
    CFG_INVALID_MODEL = 0x110010,
    CFG_INVALID_NAME = 0x110011,
    CFG_INVALID_SECTION = 0x110012,
    CFG_I_TO_D = 0x110013,
    CFG_LOCK_ERROR = 0x110014,
    CFG_MALLOC_ERROR = 0x110015,
    CFG_MODEL_INIT_ERROR = 0x110016,
    CFG_MODEL_ALLOC_ERROR = 0x110017,
    CFG_MULT_DIM_ARRAY = 0x110018,
    CFG_NESTED_COMMENT = 0x110019,
    CFG_NEWLINE_STRING = 0x11001A,
    CFG_NO_ENTITIES = 0x11001B,
    CFG_NOT_SUPPORTED = 0x11001C,
    CFG_NOT_UNIQUE = 0x11001D,
    CFG_OB_EXP = 0x11001E,
    CFG_OB_INVAL = 0x11001F,
    CFG_OPEN_ERROR = 0x110020,
    CFG_PARAM_REDEC = 0x110021,
    CFG_PARSE_ERROR = 0x110022,
    CFG_PRINT_USAGE = 0x110023,
    CFG_PS_ERROR = 0x110024,
    CFG_PVAL_EXP = 0x110025,
    CFG_RANGE_ERROR = 0x110026,
    CFG_READ_ERROR = 0x110027,
    CFG_SECTION_MISSING = 0x110028,
    CFG_ST_ARRAY = 0x110029,
    CFG_TRAVERSE_ENT_ERROR = 0x11002A,
    CFG_TRAVERSE_MODEL_ERROR = 0x11002B,
    CFG_UNEXPECTED_EOF = 0x11002C,
    CFG_UNDEFINED_SYMBOL = 0x11002D,
    CFG_UNKNOWN_OPTION = 0x11002E,
    CFG_UNLOCK_ERROR = 0x11002F,
    CFG__ARRAY_ERROR = 0x110030,
    CFG__ADDL_ERROR = 0x110031,
    CFG__ADDT_ERROR = 0x110032,
    CFG__DELETEL_ERROR = 0x110033,
    CFG__DELETET_ERROR = 0x110034,
    CFG__DIM_ERROR = 0x110035,
    CFG__ERROR_RECORD = 0x110036,
    CFG__ERROR_PTR = 0x110037,
    CFG__GETL_ERROR = 0x110038,
    CFG__INVALID_TYPE = 0x110039,
    CFG__LIST_ERROR = 0x11003A,
    CFG__MOD_UDATA_ERROR = 0x11003B,
    CFG__RESETL_ERROR = 0x11003C,
    CFG__RESETT_ERROR = 0x11003D,
    CFG__STRUCT_COUNT_ERROR = 0x11003E,
    CFG__TREE_ERROR = 0x11003F,
    CFG__UNKNOWN_TYPE = 0x110040,
    // A failure already reported, with no code of its own.
    CFG_REPORTED = 0x11FFFF,
};

// Options of cfg_ParseFile.
enum : int { CFG_TEXT = 2 };  // the third argument is the text itself

KXX_CODE cfg_Initialize();
KXX_CODE cfg_Terminate();
// Parses a file (or, with CFG_TEXT, a text) and then the optional second text that overrides it,
// into a new configuration model over `dictionary`, whose number is stored at once.
KXX_CODE cfg_ParseFile(int options, const DDF* dictionary, const char* source,
                       const char* second_text, std::int32_t* model);
KXX_CODE cfg_GetConfigEntity(std::int32_t model, MDA_TF tf, MDA_PTR* ptr);
// Rewrites "-option value" pairs as configuration text for the second text of cfg_ParseFile and
// collects the other arguments; both texts are std::malloc'ed (none when empty), the caller frees.
KXX_CODE cfg_ProcessCommandLine(int options, std::int32_t argc, const char* const* argv,
                                const DDF* dictionary, char** config_text, char** other_args);

extern const KXX_MODULE cfg;
