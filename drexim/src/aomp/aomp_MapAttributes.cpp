// The attributes of a host element put onto the DXF entity made from it: the default-attribute
// record first, then show state, colour, line type and layer through the run's mapping tables.
#include <strings.h>

#include <cstring>

#include "aomp/aomp.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {
constexpr MDA_TF kHatch = ddf_MakeTF(335, 0);
constexpr MDA_TF kColourKind = AXTX_TF_COLOR;

// The record's line type against "BYLAYER", ignoring case. Nearly every record holds it as
// written, which its bytes tell; a name not starting with a B cannot be it in any case.
bool ByLayer(const char* line_type) {
    // The compared size takes in the closing zero, so "BYLAYER2" does not match. Eight bytes are
    // read whatever the name's length, so the buffer must hold at least that many.
    if (std::memcmp(line_type, "BYLAYER", sizeof "BYLAYER") == 0) return true;
    return (line_type[0] == 'B' || line_type[0] == 'b') && ::strcasecmp(line_type, "BYLAYER") == 0;
}

// A colour without an entry in the table becomes 256, which is BYLAYER in DXF.
std::int32_t MappedColour(std::int32_t colour) {
    const void* v = axtx__GetAttribute(0, axtx_ColorTable, kColourKind, &colour);
    return v != nullptr ? *static_cast<const std::int32_t*>(v) : 256;
}
}  // namespace

// Reads the host attributes first, then locks the entity and overwrites its header step by step.
// The order matters: the later steps test what the default record left in the colour and the line
// type.
KXX_CODE aomp_MapAttributes(int /*options*/, int model, int element, MDA_PTR entity) {
    int layer = -1, line_type = -1, width = -1, pick = -1, reserved = -1, colour = -1, show = -1;
    // With a model or element below 1 nothing is read: the values stay -1, and the table lookups
    // below run with -1 as their key.
    if (model >= 1 && element >= 1) {
        // While a dimension system is expanded its own attributes stand for its members'.
        const int source = aotx_Current_Dimension_System > 0 ? aotx_Current_Dimension_System
                                                             : element;
        int ier = 0;
        if (girvis(&model, &source, &show, &pick, &colour, &reserved, &width, &line_type, &ier) !=
                0 ||
            ier != 0) {
            mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girvis",
                          "aomp_MapAttributes");
            // A failed read goes on with every value back at -1, so nothing half filled reaches
            // the tables. The layer is read separately just below.
            layer = line_type = width = pick = reserved = colour = show = -1;
        }
        ier = 0;
        girlay(&model, &source, &layer, &ier);
        // Outside 1 to 125 the element has no colour of its own, which also covers the -1 of a
        // failed read. The model's mode then picks the group whose colour applies: in mode 2 an
        // element on layer 7 asks for the colour of group 7.
        if (colour < 1 || colour > 125) {
            int mode = 0;
            ier = 0;
            girmcm(&model, &mode, &ier);
            int group = 0;
            switch (mode) {
                case 1: group = axtx_Set; break;
                case 2: group = layer; break;
                case 3: {
                    int type = 0, form = 0;
                    girtps(&model, &source, &type, &form, &ier);
                    group = type;
                    break;
                }
                case 4: group = axtx_View; break;
                default: group = 0;
            }
            ier = 0;
            girmco(&model, &group, &mode, &colour, &ier);
        }
    }
    void* address = nullptr;
    // Past this point the entity is locked, so an early return has to unlock it first.
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    auto* e = dxfi__Entity(address);
    if (dxfi__Header(address)->TF == kHatch) {
        int kind = 0, pattern = 0, pattern_colour = 0, ier = 0;
        // The pattern is asked of the element itself, not of the dimension system that may stand
        // in for it above.
        girpsh(&model, &element, &kind, &pattern, &ier);
        ier = 0;
        if (girpac(&pattern, &pattern_colour, &ier) != 0 || ier != 0) {
            if (KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR,
                                              ier, "girpac", "aomp_MapAttributes");
                code != 0) {
                mda_UnlockEntity(0, entity);
                return code;
            }
        }
        dxfi_SetEntityHeader(DXFI_CLEAR_HANDLES, address);
        // Must follow the header call, which would put the default colour over it. A mapped
        // pattern colour also survives the 256 test below, unless a colour-width table is
        // configured.
        e->dxfhdr.color = MappedColour(pattern_colour);
    } else {
        dxfi_SetEntityHeader(DXFI_CLEAR_HANDLES, address);
    }
    // With this table configured the line width decides the colour, even over one from the default
    // record. A width the table lacks leaves the colour as it was.
    if (axtx_CfgGeneral != nullptr && axtx_CfgGeneral->color_width_table != nullptr) {
        if (width < 1) {
            e->dxfhdr.color = MappedColour(-1);
        } else {
            const std::int32_t w = width;
            const void* v = axtx__GetAttribute(0, axtx_ColorWidthTable, AXTX_TF_COLOR_WIDTH, &w);
            if (v != nullptr) e->dxfhdr.color = *static_cast<const std::int32_t*>(v);
        }
    } else if (e->dxfhdr.color == 256) {
        e->dxfhdr.color = MappedColour(colour);
    }
    // Only BYLAYER gives way to the table, so a line type set by the defaults, such as the "DOT2"
    // of a dot pattern, is kept.
    if (ByLayer(e->dxfhdr.line_type)) {
        const std::int32_t lt = line_type;
        if (const auto* name = static_cast<const char*>(
                axtx__GetAttribute(0, axtx_LineTypeTable, AXTX_TF_LINE_TYPE, &lt))) {
            dxfi__CopyName(e->dxfhdr.line_type, sizeof e->dxfhdr.line_type, name);
        }
    }
    if (!aotx__IsViewOptionSet()) {
        const std::int32_t l = layer;
        if (const auto* name = static_cast<const char*>(
                axtx__GetAttribute(0, axtx_LayerTable, AXTX_TF_LAYER, &l))) {
            dxfi__CopyName(e->dxfhdr.lay_name, sizeof e->dxfhdr.lay_name, name);
        }
    }
    // In DXF a visibility of 1 hides the entity. An unread state is -1 and leaves the header's
    // value.
    if (show == 0) e->dxfhdr.visibility = 1;
    // Comes after the last change to the layer name and before the unlock, as it reads the locked
    // record.
    aotx__AddLayerName(e->dxfhdr.lay_name);
    return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, entity);
}
