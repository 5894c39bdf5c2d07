// DXF hatches as patterned drafting shapes, and the host colour pattern nearest to the colour of a
// filled drafting shape.
#include <cstdlib>
#include <cstring>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The first colour pattern met by any scan, kept for as long as the module is loaded.
int g_default_pattern = -1;

// The colours a colour's pattern may have, and the colour whose pattern stands in for it.
struct Range {
    int low = 0, high = -1, base = -1;
};
Range RangeOf(int c) {
    if (c >= 1 && c <= 5) return {6 + 15 * (c - 1), 20 + 15 * (c - 1), -1};
    if (c <= 20) return {6, 20, 1};
    if (c <= 80) {
        const int k = (c - 21) / 15;
        return {21 + 15 * k, 35 + 15 * k, 2 + k};
    }
    if (c <= 95) return {81, 95, -1};
    if (c <= 110) return {96, 110, -1};
    if (c <= 118) return {111, 118, 3};
    if (c <= 125) return {119, 125, 4};
    return {};
}

// The colour the element is drawn in: inside a block reference the colour of the reference
// through the colour table, else the element's own.
int ColourOf(int element, OLM_LIST* map_info) {
    OLM_LIST* stack = aimp__AttrStack(map_info);
    if (stack != nullptr && stack->count >= 2) {
        const auto* top = static_cast<const DXFI_ATTR*>(olm_GetObject(0, stack, OLM_FIRST));
        const std::int32_t dxf = top != nullptr ? std::abs(top->color) : 0;
        const void* host = axtx_ColorTable != nullptr
                               ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_ColorTable, AXTX_TF_COLOR, &dxf)
                               : nullptr;
        return host != nullptr ? *static_cast<const std::int32_t*>(host) : 1;
    }
    int model = axtx__GetVlkModel(), show = 0, pick = 0, colour = 0, reserved = 0, width = 0, type = 0,
        ier = 0;
    girvis(&model, &element, &show, &pick, &colour, &reserved, &width, &type, &ier);
    return colour;
}

void Remember(int colour, int pattern) {
    const std::int32_t pair[2] = {colour, pattern};
    if (OTM_TREE* tree = aimp__GetColorTree(); tree != nullptr) otm_AddObject(0, tree, pair);
}

}  // namespace

KXX_CODE aimp_DXFHatchToPattern(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFHatchToPattern",
                     [&](void* address, AIMP_MADE* made) {
                         const auto* h = static_cast<const dxf_hatch*>(address);
                         made->kind = VLK_TF_SHAPE_2D;
                         aicr__PatternLeftOut = false;
                         const KXX_CODE code = aicr_DrawPattern(
                             map_info, h->name, h->solidfill, static_cast<int>(h->numpath),
                             h->path, h->dxfhdr.extrusion, axtx__GetVlkModel(), &made->element);
                         if (code == 0 && aicr__PatternLeftOut) {
                             mpm__SetError(MPM_ISSUENOW, AIMP_HATCH_FILL_LEFT_OUT, MPM_WARNING,
                                           h->name, h->dxfhdr.handle);
                         }
                         return code;
                     });
}

KXX_CODE aimp__AddColorPattern(int element, OLM_LIST* map_info) {
    // The default pattern was found in a model of an earlier import; it stands only while it is a
    // pattern of this one.
    if (int c = 0, ier = 0; g_default_pattern != -1 && (girpac(&g_default_pattern, &c, &ier) != 0 || ier != 0)) {
        g_default_pattern = -1;
    }
    const int colour = ColourOf(element, map_info);
    const Range range = RangeOf(colour);
    int chosen = -1;
    if (OTM_TREE* tree = aimp__GetColorTree(); tree != nullptr) {
        const std::int32_t key[2] = {colour, 0};
        if (const void* found = otm_GetObject(OTM_QUIET, tree, key); found != nullptr) {
            std::memcpy(&chosen, static_cast<const char*>(found) + 4, sizeof chosen);
        }
    }
    if (chosen == -1) {
        int candidate = -1, candidate_colour = 0, base = -1, exact = -1;
        int pattern = 0, next = 0, type = 0, end = 0, ier = 0;
        while (exact == -1) {
            if (gispat(&pattern, &next, &type, &end, &ier) != 0 || ier != 0 || end == 1) break;
            pattern = next;
            if (type != 3) continue;
            int p = 0;
            if (girpac(&pattern, &p, &ier) != 0 || ier != 0) continue;
            if (g_default_pattern == -1) g_default_pattern = pattern;
            if (p == colour) {
                exact = pattern;
                break;
            }
            if (p >= range.low && p <= range.high) {
                // Colours 1 to 5 take the pattern nearest the end of their range, the others
                // the one nearest themselves.
                const int aim = colour >= 1 && colour <= 5 ? range.high : colour;
                if (candidate == -1 || std::abs(aim - p) < std::abs(aim - candidate_colour)) {
                    candidate = pattern;
                    candidate_colour = p;
                }
            }
            if (p == range.base) base = pattern;
        }
        if (exact != -1) {
            chosen = exact;
        } else if (candidate != -1) {
            chosen = candidate;
        } else if (base != -1) {
            chosen = base;
        } else if (g_default_pattern != -1) {
            chosen = g_default_pattern;
            mpm__SetError(MPM_ISSUENOW, AIMP_PATTERN_NOT_FOUND, MPM_WARNING, colour, chosen);
        }
        if (chosen == -1) {
            mpm__SetError(MPM_ISSUENOW, AIMP_NO_COLOR_PATTERNS_FOUND, MPM_WARNING);
            return 0;
        }
        Remember(colour, chosen);
    }
    int model = axtx__GetVlkModel(), ier = 0;
    const int mode = 1;
    gicpsh(&model, &element, &chosen, &mode, &ier);
    return 0;
}
