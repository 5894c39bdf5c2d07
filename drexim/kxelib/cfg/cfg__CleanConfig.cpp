#include "kxelib/cfg/cfg_int.h"

// Frees every value list, parameter table, the section table and the count table; the first
// failure is reported and returned, and the freeing goes on past it.
KXX_CODE cfg__CleanConfig() {
    KXX_CODE result = 0;
    auto check = [&result](KXX_CODE rc, KXX_CODE code) {
        if (rc != 0 && result == 0) result = cfg__OutputError(0, code);
    };
    if (cfg__Sections != nullptr) {
        cfg__Sections->cursor = 0;
        while (auto* section = static_cast<CFG_SECTION*>(otm_CycleTree(0, cfg__Sections))) {
            if (section->params == nullptr) continue;
            section->params->cursor = 0;
            while (auto* param = static_cast<CFG_PARAM*>(otm_CycleTree(0, section->params))) {
                cfg__FreeValues(param->values);
                check(olm_DeleteList(0, param->values), CFG__DELETEL_ERROR);
                param->values = nullptr;
            }
            check(otm_DeleteTree(0, section->params), CFG__DELETET_ERROR);
            section->params = nullptr;
        }
        check(otm_DeleteTree(0, cfg__Sections), CFG__DELETET_ERROR);
    }
    if (cfg__Counts != nullptr) check(otm_DeleteTree(0, cfg__Counts), CFG__DELETET_ERROR);
    cfg__Sections = nullptr;
    cfg__Counts = nullptr;
    cfg__Default = cfg__Section = nullptr;
    cfg__Param = nullptr;
    return result;
}
