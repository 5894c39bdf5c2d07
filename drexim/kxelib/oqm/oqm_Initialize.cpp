// The OQM catalogue; the module registers it and nothing else.
#include "kxelib/oqm/oqm.h"

const char* const oqm___Text[] = {
    " Out of memory\n",
    " NULL pointer\n",
    " No objects in que\n",
};

const KXX_MESSAGE oqm___Message[] = {
    {"NOMEMORY", KXX_EXC_NONE, 0},
    {"NULLPOINTER", KXX_EXC_NONE, 1},
    {"NOOBJECTS", KXX_EXC_NONE, 2},
};

extern const KXX_MODULE oqm = kxx_Catalogue(OQM_ID, "OQM", oqm___Text, oqm___Message);

KXX_CODE oqm_Initialize() {
    kxx__Register(oqm);
    return 0;
}
