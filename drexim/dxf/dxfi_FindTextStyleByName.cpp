/*
 * Finds a text style entry of the current model by name, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindTextStyleByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_TEXT_STYLE_TABLE_DATA_TF, offsetof(dxf_text_style_table_data, entry_name), name, found);
}
