// The OTM catalogue.
#include "kxelib/otm/otm_int.h"

// Referred to by index from otm___Message, so a text moved here must be renumbered there.
const char* const otm___Text[] = {
    " Out of memory\n",
    " Invalid size = %d\n",
    " NULL pointer\n",
    " Object Tree Manager Logic Error\n",
    " Invalid return from compare function = %d\n",
    " Object not found\n",
    " Invalid option\n",
    " Data size one (%d) does not equal data size two (%d)\n",
    " Function pointer one does not equal function pointer two\n",
};

// Rows follow the codes in otm.h: OTM_NOTFOUND, 0x30006, is the sixth row, and its 5 picks the
// sixth text, " Object not found\n".
const KXX_MESSAGE otm___Message[] = {
    {"NOMEMORY", KXX_EXC_MEMORY, 0},     {"INVALIDSIZE", KXX_EXC_NONE, 1},
    {"NULLPOINTER", KXX_EXC_NONE, 2},    {"LOGICERROR", KXX_EXC_NONE, 3},
    {"INVALIDCOMPARE", KXX_EXC_NONE, 4}, {"NOTFOUND", KXX_EXC_NONE, 5},
    {"INVALIDOPTION", KXX_EXC_NONE, 6},  {"SIZENOTEQ", KXX_EXC_NONE, 7},
    {"FUNCTIONNOTEQ", KXX_EXC_NONE, 8},
};

extern const KXX_MODULE otm = kxx_Catalogue(OTM_ID, "OTM", otm___Text, otm___Message);

KXX_CODE otm_Initialize() {
    kxx__Register(otm);
    return 0;
}
