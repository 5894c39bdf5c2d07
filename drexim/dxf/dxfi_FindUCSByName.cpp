/*
 * Finds a UCS entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindUCSByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_UCS_TABLE_DATA_TF, offsetof(dxf_ucs_table_data, entry_name), name, found);
}
