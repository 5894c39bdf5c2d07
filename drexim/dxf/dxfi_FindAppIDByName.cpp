/*
 * Finds an application table entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindAppIDByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_APPLICATION_TABLE_DATA_TF, offsetof(dxf_application_table_data, entry_name), name, found);
}
