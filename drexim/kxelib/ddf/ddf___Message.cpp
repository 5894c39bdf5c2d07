// The DDF message catalogue.
#include "kxelib/ddf/ddf_int.h"

// The order matters: each message row refers to its text by position. Texts with %s need a file
// name when formatted.
const char* const ddf___Text[] = {
    " Unexpected NULL memory pointer.\n",
    " Invalid argument.\n",
    " Specified field was not found.\n",
    " Error allocating memory.\n",
    " Error opening DDF file %s.\n",
    " Error reading DDF file %s.\n",
    " Binary DDF file %s has wrong version number.\n",
    " File %s is not a binary DDF.\n",
    " Field type of union expected but not found.\n",
};

// Rows follow the DDF message codes, which start at 0x80001: DDF_FIELD_NOT_FOUND, 0x80003, is the
// third row and uses text 2.
const KXX_MESSAGE ddf___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0},     {"INVALID_ARG", KXX_EXC_NONE, 1},
    {"FIELD_NOT_FOUND", KXX_EXC_NONE, 2}, {"MALLOC_ERR", KXX_EXC_NONE, 3},
    {"OPEN_ERR", KXX_EXC_NONE, 4},        {"READ_ERR", KXX_EXC_NONE, 5},
    {"VERSION_ERR", KXX_EXC_NONE, 6},     {"ID_ERR", KXX_EXC_NONE, 7},
    {"NOT_UNION_TYPE", KXX_EXC_NONE, 8},
};

extern const KXX_MODULE ddf = kxx_Catalogue(DDF_ID, "DDF", ddf___Text, ddf___Message);
