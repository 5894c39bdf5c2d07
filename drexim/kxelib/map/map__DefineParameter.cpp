#include "kxelib/map/map_int.h"

KXX_CODE map__DefineParameter(int /*options*/, KXX_CODE code, std::int32_t kind, void* variable) {
    const MAP_PARAMETER record{code, kind, variable};
    if (map__Parameters == nullptr) return mpm__SetError(0, MAP_TREE_ERR, kMapSeverity);
    if (otm_GetObject(OTM_QUIET, map__Parameters, &record) != nullptr)
        return mpm__SetError(0, MAP_PARAM_ALREADY_DEFINED, kMapSeverity, mpm_GetMsgName(code));
    if (otm_AddObject(0, map__Parameters, &record) == nullptr)
        return mpm__SetError(0, MAP_TREE_ERR, kMapSeverity);
    return 0;
}
