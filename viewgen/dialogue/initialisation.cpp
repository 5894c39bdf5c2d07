// The case numbers written when the dialogue starts.
#include "host/callconv.h"
#include "viewgen/viewgen.h"

extern "C" {

int a1sig0(int* ier) {
    static const char* const kActions[19] = {"CAS_DELE", "CAS_CREA", "CAS_MOVE", "CAS_DRES", "CAS_PROS",
                                             "CAS_LINK", "CAS_ISOL", "CAS_PARA", "CAS_SCAL", "CAS_ROTA",
                                             "CAS_SWAP", "CAS_MODE", "CAS_ADDC", "CAS_DELC", "CAS_MOVC",
                                             "CAS_GAPS", "CAS_GRAP", "CAS_TRAN", "CAS_ANAL"};
    *ier = 0;
    for (int k = 0; k < 19; ++k)
        if (viewgen::write_integer(kActions[k], k + 1, ier)) return host::kFailed;
    return host::kOk;
}

int a1tig9() {
    static const char* const kCases[8] = {"CAS_VIEW", "CAS_PLAN", "CAS_TEXT", "CAS_FRAM",
                                          "CAS_INDI", "CAS_SELE", "CAS_SECT", "CAS_COUP"};
    static const int kValues[8] = {1, 2, 3, 4, 1, 2, 1, 0};
    int ier = 0;
    for (int k = 0; k < 8; ++k)
        if (viewgen::write_integer(kCases[k], kValues[k], &ier)) return 0;
    a1sig0(&ier);
    return 0;
}

}  // extern "C"
