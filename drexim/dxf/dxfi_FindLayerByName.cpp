/*
 * Scans the current model's layer entities, not dxfi__LayerTree, for the name.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindLayerByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_LAYER_TABLE_DATA_TF, offsetof(dxf_layer_table_data, entry_name), name, found);
}
