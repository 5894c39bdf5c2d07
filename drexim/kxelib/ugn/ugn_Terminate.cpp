#include <cstdlib>

#include "kxelib/ugn/ugn_int.h"

KXX_CODE ugn_Terminate() {
    if (ugn__EnvAlias) {
        ugn__EnvAlias->cursor = 0;
        while (auto* record = static_cast<UGN_ALIAS*>(otm_CycleTree(0, ugn__EnvAlias))) {
            std::free(record->value);
            record->value = nullptr;
        }
        otm_DeleteTree(0, ugn__EnvAlias);
        ugn__EnvAlias = nullptr;
    }
    if (ugn__TempList) {
        ugn__TempList->cursor = 0;
        while (auto* name = static_cast<char**>(olm_CycleList(0, ugn__TempList))) std::free(*name);
        olm_DeleteList(0, ugn__TempList);
        ugn__TempList = nullptr;
    }
    return 0;
}
