/*
 * Looks a layer up in dxfi__LayerTree with a key record in which just the name is filled. An
 * unknown layer is no error: it gives flag 0, color 256 and an empty line type.
 */
#include <cstring>

#include "dxf/dxfi.h"

KXX_CODE dxfi_GetLayerInfo(int /*options*/, const char* layer, int* flag, int* color,
                           char* line_type) {
    dxf_layer_table_data key{};
    dxfi__CopyName(key.entry_name, sizeof key.entry_name, layer);
    const auto* entry = dxfi__LayerTree != nullptr
                            ? static_cast<const dxf_layer_table_data*>(
                                  otm_GetObject(OTM_QUIET, dxfi__LayerTree, &key))
                            : nullptr;
    if (entry == nullptr) {
        *flag = 0;
        *color = 256;
        line_type[0] = '\0';
        return 0;
    }
    *flag = entry->flag;
    *color = entry->color_num;
    // The bound is the entry's own field size, so the caller's buffer must hold that many bytes.
    dxfi__CopyName(line_type, sizeof entry->line_type, entry->line_type);
    return 0;
}
