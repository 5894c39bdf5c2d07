/*
 * Completes the general section in three stages: keywords are checked or defaulted, optional paths
 * are expanded, then the required table names are tested and expanded. The first failure is
 * returned, and fields handled before it keep their new values.
 */
#include "axtx/axtx.h"
#include "kxelib/mpm/mpm.h"

namespace {
constexpr const char* kDirections[] = {"import", "export"};
constexpr const char* kTypes[] = {"dxf", "dwg"};
// An invalid mode falls back to "concept", the first entry, while an absent one becomes "graphic".
constexpr const char* kModes[] = {"concept", "graphic", "out_of_scale"};
// Likewise a misspelled overwrite becomes "no", the cautious choice, though a missing one means
// "yes".
constexpr const char* kOverwrite[] = {"no", "yes"};
}  // namespace

KXX_CODE axtx__InitializeGeneralParams(VLKCFG_GENERAL* r) {
    // Direction has no default when absent; an unknown word becomes "import" with a warning.
    if (r->direction == nullptr) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_PARAMETER, MPM_ERROR, "direction");
    }
    KXX_CODE code = axtx_ValChar(0, r, "direction", kDirections, &r->direction);
    if (code == 0) {
        code = r->type ? axtx_ValChar(0, r, "type", kTypes, &r->type)
                       : axtx__DefaultField(r, &r->type, "dxf");
    }
    if (code == 0) {
        code = r->mode ? axtx_ValChar(0, r, "mode", kModes, &r->mode)
                       : axtx__DefaultField(r, &r->mode, "graphic");
    }
    if (code == 0) {
        code = r->overwrite ? axtx_ValChar(0, r, "overwrite", kOverwrite, &r->overwrite)
                            : axtx__DefaultField(r, &r->overwrite, "yes");
    }
    if (code != 0) return code;
    // These three may be missing without an error being raised here.
    for (char** field : {&r->color_width_table, &r->exchange_file, &r->log_file}) {
        if ((code = axtx__ExpandField(r, field)) != 0) return code;
    }
    const struct {
        char** field;
        const char* name;
    } required[] = {{&r->color_table, "color_table"},
                    {&r->line_type_table, "line_type_table"},
                    {&r->character_font_table, "character_font_table"},
                    {&r->layer_table, "layer_table"},
                    {&r->pattern_table, "pattern_table"}};
    // Tables are taken in the order listed, so when several are missing the first one is named in
    // the message.
    for (const auto& table : required) {
        if (*table.field == nullptr) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_PARAMETER, MPM_ERROR, table.name);
        }
        if ((code = axtx__ExpandField(r, table.field)) != 0) return code;
    }
    return 0;
}
