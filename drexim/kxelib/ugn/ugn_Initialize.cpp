// The UGN catalogue and the module's start and stop.
#include <cstdlib>
#include <cstring>

#include "kxelib/ugn/ugn_int.h"

const char* const ugn___Text[] = {
    " Error allocating memory.\n",
    " Environment variable name too long.\n",
    " Error while accessing environment alias table.\n",
    " Option \"%s\" was specified more than once.\n",
    " Option \"%s\" requires a value to be specified.\n",
    " Type \"%s\" for option \"%s\" is not a known type.\n",
    " Unknown option \"%s\" found.\n",
    " Invalid type/form \"%s\" specified for option \"%s\".\n",
    " Zero length name found in options structure at index %d.\n",
    " Invalid type string found in options structure at index %d.\n",
    " Invalid group found in options structure at index %d.\n",
    " Options \"-%s\" and \"-%s\" can not be specified at the same time.\n",
    " Required option \"-%s\" is inside an option group.\n",
    " Required option \"-%s\" not specified.\n",
    " The magnitude of a floating point number exceeded the maximum allowable exponent.  "
    "Maximum allowable exponent will be used.\n",
    " The magnitude of a floating point number was less than the minimum allowable exponent.  "
    "Minimum allowable exponent will be used.\n",
    " \"%lf\" is an invalid float. An invalid floating point number was found. Number will be "
    "processed as 0.0.\n",
};

const KXX_MESSAGE ugn___Message[] = {
    {"MALLOC_ERR", KXX_EXC_MEMORY, 0},
    {"ENV_VAR_TOO_LONG", KXX_EXC_NONE, 1},
    {"ENVALIAS_ERR", KXX_EXC_NONE, 2},
    {"OPTS_REPEATED_OPTION", KXX_EXC_NONE, 3},
    {"OPTS_VALUE_MISSING", KXX_EXC_NONE, 4},
    {"OPTS_ILLEGAL_TYPE", KXX_EXC_NONE, 5},
    {"OPTS_UNKNOWN_OPTION", KXX_EXC_NONE, 6},
    {"OPTS_INVALID_TF", KXX_EXC_NONE, 7},
    {"OPTS_INVALID_NAME", KXX_EXC_NONE, 8},
    {"OPTS_INVALID_TYPE", KXX_EXC_NONE, 9},
    {"OPTS_INVALID_GROUP", KXX_EXC_NONE, 10},
    {"OPTS_CONFLICT", KXX_EXC_NONE, 11},
    {"OPTS_REQUIRED_IN_GROUP", KXX_EXC_NONE, 12},
    {"OPTS_REQUIRED_NOT_FOUND", KXX_EXC_NONE, 13},
    {"MAXEXP_ERR", KXX_EXC_NONE, 14},
    {"MINEXP_ERR", KXX_EXC_NONE, 15},
    {"BAD_FLOAT", KXX_EXC_NONE, 16},
};

extern const KXX_MODULE ugn = kxx_Catalogue(UGN_ID, "UGN", ugn___Text, ugn___Message);

std::int32_t ugn__TempCount = 0;
char ugn__TempName[kUgnNameBuffer] = {};
OLM_LIST* ugn__TempList = nullptr;
OTM_TREE* ugn__EnvAlias = nullptr;

KXX_CODE ugn_Initialize() {
    kxx__Register(ugn);
    ugn_Terminate();  // a second start must not lose the names of the first
    ugn__TempCount = 0;
    ugn__EnvAlias = otm_CreateTree(0, sizeof(UGN_ALIAS), ugn__AliasCompare, nullptr);
    ugn__TempList = olm_CreateList(0, sizeof(char*), 5, nullptr);
    return 0;
}
