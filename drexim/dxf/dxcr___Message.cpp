// The DXCR message family.
#include "dxf/dxcr.h"

extern const char* const dxcr___Text[] = {
    " Unexpected NULL memory pointer.\n", " Error allocating memory.\n",
    " Error reallocating memory.\n",      " Invalid argument.\n",
    " Invalid combination of options.\n",
};
extern const KXX_MESSAGE dxcr___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0}, {"MALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"REALLOC_ERR", KXX_EXC_MEMORY, 2}, {"INVALID_ARG", KXX_EXC_NONE, 3},
    {"INVALID_OPTIONS", KXX_EXC_NONE, 4},
};
extern const KXX_MODULE dxcr = kxx_Catalogue(DXCR_ID, "DXCR", dxcr___Text, dxcr___Message);
