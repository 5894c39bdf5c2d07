// The EAM message catalogue.
#include "kxelib/eam/eam.h"

// The last number of each entry below indexes this table: EAM_INVALIDSIZE, 0x60003, is the third
// entry and takes text 2.
const char* const eam___Text[] = {
    " NULL pointer\n",
    " Out of memory\n",
    " Invalid size = %d\n",
};

const KXX_MESSAGE eam___Message[] = {
    {"NULLPOINTER", KXX_EXC_NONE, 0},
    {"NOMEMORY", KXX_EXC_MEMORY, 1},
    {"INVALIDSIZE", KXX_EXC_NONE, 2},
};

extern const KXX_MODULE eam = kxx_Catalogue(EAM_ID, "EAM", eam___Text, eam___Message);
