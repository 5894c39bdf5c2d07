// Whether a DXF entity is handled as a space (3D) entity.
#include <cstring>

#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"

AXTX_LISTED_SPACE axtx_ListedSpace;

int axtx__Is3D(MDA_PTR ptr) {
    if (axtx__CheckDirection("import")) {
        const char* space = axtx_CfgInput != nullptr ? axtx_CfgInput->model_space : nullptr;
        if (space == nullptr || std::strcmp(space, "space") != 0) return 0;
        // Inside an insert or a dimension, the space of the insert or dimension decides.
        if (axtx_InsertProcFlag == 1) return axtx_InsertSpaceFlag == 0 ? 1 : 0;
        if (axtx_DimensionProcFlag == 1) return axtx_DimensionSpaceFlag == 0 ? 1 : 0;
    }
    if (axtx_ListedSpace.ptr != 0 && axtx_ListedSpace.ptr == ptr) {
        const int listed = axtx_ListedSpace.space;
        axtx_ListedSpace = {};
        return listed == 0 ? 1 : 0;
    }
    void* entity = nullptr;
    if (mda_LockEntity(0, ptr, &entity) != 0) return 0;
    const int model_space = dxfi__Entity(entity)->dxfhdr.space == 0 ? 1 : 0;
    mda_UnlockEntity(0, ptr);
    return model_space;
}
