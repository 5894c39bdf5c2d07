/*
 * Finds a view port entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindViewPortByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_VIEW_PORT_TABLE_DATA_TF, offsetof(dxf_view_port_table_data, entry_name), name, found);
}
