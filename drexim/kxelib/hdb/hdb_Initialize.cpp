// The HDB catalogue; the module registers it and nothing else.
#include "kxelib/hdb/hdb.h"

const char* const hdb___Text[] = {
    " ",
};

const KXX_MESSAGE hdb___Message[] = {
    {"_DUMMY", KXX_EXC_NONE, 0},
};

extern const KXX_MODULE hdb = kxx_Catalogue(HDB_ID, "HDB", hdb___Text, hdb___Message);

KXX_CODE hdb_Initialize() {
    kxx__Register(hdb);
    return 0;
}
