// The DXFI message family.
#include "dxf/dxfi.h"

// Templates are picked by position, so a new one goes at the end; inserting one earlier shifts the
// numbers used in dxfi___Message. The last takes its wording from a %s argument.
extern const char* const dxfi___Text[] = {
    " Memory allocation error.\n",
    " unexpected NULL memory pointer.\n",
    " File already exists.\n",
    " Model specified to be formatted does not contain any entities.\n",
    " Model specified as target of parse is not empty.\n",
    " Writing of R13 DWG files is unsupported.\n",
    " Invalid model specified as target of parse.\n",
    " Invalid model specified as target of format.\n",
    " Parsing of DWG files is unavailable.\n",
    " Formatting of DWG files is unavailable.\n",
    " %s\n",
};
// The third value is an index into dxfi___Text: MODEL_EMPTY has 3 and so uses the fourth template.
extern const KXX_MESSAGE dxfi___Message[] = {
    {"MALLOC_ERROR", KXX_EXC_MEMORY, 0},
    {"NULL_MEMPTR", KXX_EXC_NONE, 1},
    {"FILE_EXISTS", KXX_EXC_NONE, 2},
    {"MODEL_EMPTY", KXX_EXC_NONE, 3},
    {"MODEL_NOT_EMPTY", KXX_EXC_NONE, 4},
    {"NO_FORMAT_DWG_R13", KXX_EXC_NONE, 5},
    {"INVALID_PARSE_MODEL", KXX_EXC_NONE, 6},
    {"INVALID_FORMAT_MODEL", KXX_EXC_NONE, 7},
    {"DWG_PARSE_UNSUPPORTED", KXX_EXC_NONE, 8},
    {"DWG_FORMAT_UNSUPPORTED", KXX_EXC_NONE, 9},
    {"TRELLIFORM_ERR", KXX_EXC_NONE, 10},
};
// Ties the module's id and name to both arrays.
extern const KXX_MODULE dxfi = kxx_Catalogue(DXFI_ID, "DXFI", dxfi___Text, dxfi___Message);
