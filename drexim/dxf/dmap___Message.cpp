// The DMAP message family: registered at start, issued by no routine.
#include "dxf/dxfi.h"

// Indexed from 0 by dmap___Message, so order matters. Text 5 takes three string arguments, in the
// order value, parameter, mapping; text 6 takes one.
extern const char* const dmap___Text[] = {
    " Unexpected NULL memory pointer.\n",
    " Error allocating memory.\n",
    " Error reallocating memory.\n",
    " Invalid argument.\n",
    " Invalid combination of options.\n",
    " Invalid value (%s) found for parameter %s in mapping \"%s\".\n",
    " An internal error occurred in function %s.\n",
};
// The last number picks the text: INVALID_OPTIONS with 4 gives " Invalid combination of options.".
extern const KXX_MESSAGE dmap___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0},     {"MALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"REALLOC_ERR", KXX_EXC_MEMORY, 2},   {"INVALID_ARG", KXX_EXC_NONE, 3},
    {"INVALID_OPTIONS", KXX_EXC_NONE, 4}, {"INVALID_PARAMETER", KXX_EXC_NONE, 5},
    {"INTERNAL_ERR", KXX_EXC_NONE, 6},
};
extern const KXX_MODULE dmap = kxx_Catalogue(DMAP_ID, "DMAP", dmap___Text, dmap___Message);
