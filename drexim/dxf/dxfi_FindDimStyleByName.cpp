/*
 * Finds a dimension style entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindDimStyleByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_DIMENSION_STYLE_TABLE_DATA_TF, offsetof(dxf_dimension_style_table_data, entry_name), name, found);
}
