/*
 * Finds a line type entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindLineTypeByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_LINE_TYPE_TABLE_DATA_TF, offsetof(dxf_line_type_table_data, entry_name), name, found);
}
