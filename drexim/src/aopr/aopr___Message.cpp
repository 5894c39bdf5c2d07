// The AOPR message family of the host element readers.
#include "aopr/aopr.h"

// Adjacent literals join, so this holds two texts, not three. The readers pass the host routine
// before their own name, matching the order of the two %s.
extern const char* const aopr___Text[] = {
    " Error allocating memory.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
};
extern const KXX_MESSAGE aopr___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 1},
};
extern const KXX_MODULE aopr = kxx_Catalogue(AOPR_ID, "AOPR", aopr___Text, aopr___Message);

KXX_CODE aopr_Initialize() {
    kxx__Register(aopr);
    return 0;
}
KXX_CODE aopr_Terminate() { return 0; }
