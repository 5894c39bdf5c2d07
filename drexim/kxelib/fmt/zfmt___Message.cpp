// The ZFMT catalogue: texts of the DXF layer's directives.
#include "kxelib/fmt/fmt_int.h"

// Each text starts with a blank that does not reach the output: " , " prints as ", ". Entries are
// found by position, so inserting one shifts the indices below.
const char* const zfmt___Text[] = {
    " No model active.\n",
    " Description                                            Count\n"
    "------------------------------------------------------------\n",
    " %-50s     %5d\n",
    " ------------------------------------------------------------\n"
    "                                               Total   %5d\n",
    " %s:\n\n",
    " %-30s: ",
    " %d",
    " %ld",
    " %#.16g",
    " \"%s\"",
    " , ",
    " \n",
};

// The last number is the index of the text: 10 for _COMMA picks " , ".
const KXX_MESSAGE zfmt___Message[] = {
    {"_NOMODEL", KXX_EXC_NONE, 0},     {"_ENTITYHEADER", KXX_EXC_NONE, 1},
    {"_ENTITYCOUNT", KXX_EXC_NONE, 2}, {"_ENTITYTOTAL", KXX_EXC_NONE, 3},
    {"_ENTITYDESC", KXX_EXC_NONE, 4},  {"_FIELDDESC", KXX_EXC_NONE, 5},
    {"_FIELDINT", KXX_EXC_NONE, 6},    {"_FIELDLONG", KXX_EXC_NONE, 7},
    {"_FIELDDOUBLE", KXX_EXC_NONE, 8}, {"_FIELDSTRING", KXX_EXC_NONE, 9},
    {"_COMMA", KXX_EXC_NONE, 10},      {"_TERM", KXX_EXC_NONE, 11},
};

// A const object would otherwise be local to this file, and zfmt_Initialize needs it.
extern const KXX_MODULE zfmt = kxx_Catalogue(ZFMT_ID, "ZFMT", zfmt___Text, zfmt___Message);
