// The OLM catalogue.
#include "kxelib/olm/olm_int.h"

// The order matters: olm___Message refers to these texts by index.
const char* const olm___Text[] = {
    " Out of memory\n",
    " Invalid size = %d\n",
    " NULL pointer\n",
    " Invalid position = %d\n",
    " Data size one (%d) does not equal data size two (%d)\n",
};

// The last value is the index into olm___Text: INVALIDSIZE has 1, the text " Invalid size = %d\n".
const KXX_MESSAGE olm___Message[] = {
    {"NOMEMORY", KXX_EXC_MEMORY, 0},  {"INVALIDSIZE", KXX_EXC_NONE, 1},
    {"NULLPOINTER", KXX_EXC_NONE, 2}, {"INVALIDPOSITION", KXX_EXC_NONE, 3},
    {"SIZENOTEQ", KXX_EXC_NONE, 4},
};

extern const KXX_MODULE olm = kxx_Catalogue(OLM_ID, "OLM", olm___Text, olm___Message);

KXX_CODE olm_Initialize() {
    kxx__Register(olm);
    return 0;
}
