// Dispatch of the chosen elements to their mapping routines, the default attributes pushed for
// each, the views' layers and viewports.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "aomp/aomp.h"
#include "aomp/aomp_annotation.h"
#include "aomp/aomp_texts.h"
#include "aomp/aomp_dimensions.h"
#include "aopr/aopr.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/fmt/fmt.h"
#include "kxelib/mpm/mpm.h"

namespace {
// Numbering starts at 1 because aotx__GetLayerNum gives 0 to the pair with neither plane nor view.
int g_layer_counter = 1;  // lives as long as the module
std::map<std::string, long> g_left_by_kind;  // of the current run

// The errors and fatal messages issued so far in the run.
int ErrorsIssued() {
    // The level counts are indexed from MPM_INFO, hence the subtraction. aotx_DispatchEntity
    // compares this sum before and after a mapping to tell an error from a mere warning.
    return mpm__ErrorLevelCount[MPM_ERROR - MPM_INFO] + mpm__ErrorLevelCount[MPM_FATAL - MPM_INFO];
}

// The name a user knows the element's kind by, as the run's summary lists it.
const char* KindName(int element) {
    // The result points either to a literal or into the vlkdat_ddf table, so the caller must not
    // free it. Every failure to find a description ends in "?", which then becomes a kind of its
    // own in the summary.
    int model = axtx_VlkModel, type = 0, form = 0, ier = 0;
    // Negative values are refused here because the casts to unsigned below would turn them into
    // large, meaningless keys.
    if (girtps(&model, &element, &type, &form, &ier) != 0 || ier != 0 || type < 0 || form < 0) return "?";
    const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count,
                             ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)));
    if (k < 0 || vlkdat_ddf.ent_descs[k] == nullptr || vlkdat_ddf.ent_descs[k][0] == '\0') return "?";
    return vlkdat_ddf.ent_descs[k];
}

// Declared ahead because aotx_DispatchEntity calls it, while its body, further down, calls back
// into aotx_DispatchEntity through aotx__DispatchTextDim.
KXX_CODE DispatchByType(int element, OLM_LIST* map_info);
}  // namespace

void aotx__ResetLeftOut() { g_left_by_kind.clear(); }

// Builds one text from a header, a row for each kind in name order and a total, then issues it as
// a single message. With 3 elements of one kind and 2 of another there are two rows and a total of
// 5. When nothing was left out no message appears.
void aotx__IssueLeftOutSummary() {
    if (g_left_by_kind.empty()) return;
    // The message takes an int while the counts are long: where long has 64 bits, 3000000000 is
    // shown as 2147483647 instead of wrapping to a negative number.
    const auto as_int = [](long n) { return static_cast<int>(std::min<long>(n, INT_MAX)); };
    // The same pointer goes through all the message calls and is released once, with free, after
    // the summary is issued.
    char* rows = nullptr;
    mpm_GetMessage(0, ZFMT__ENTITYHEADER, &rows);
    long total = 0;
    for (const auto& [kind, n] : g_left_by_kind) {
        mpm_GetMessage(0, ZFMT__ENTITYCOUNT, &rows, kind.c_str(), as_int(n));
        total += n;
    }
    mpm_GetMessage(0, ZFMT__ENTITYTOTAL, &rows, as_int(total));
    mpm_IssueMessage(0, AOTX_LEFT_OUT_SUMMARY, rows);
    std::free(rows);
}

void aotx__ElementLeftOut(int element, KXX_CODE status) {
    // Besides counting, this tells the aotx_DispatchEntity calls further out that the loss has
    // already been named, so it must be raised for each element reported.
    ++aotx_ElementsLost;
    const char* kind = KindName(element);
    // The kind is counted apart from the message, so the summary stays complete even where the log
    // stops naming elements.
    ++g_left_by_kind[kind];
    char reason[128];
    if (status == AOMP_NOT_FINITE) {
        std::snprintf(reason, sizeof reason, "a value of it is not a finite number.");
    } else if (status == AOMP_DEGENERATE) {
        std::snprintf(reason, sizeof reason, "it has no extent (a radius of zero or less, or too few points).");
    } else {
        // For other codes the reason is the name of the message, as the mapping that failed is
        // expected to have explained itself in the log already.
        const char* name = mpm_GetMsgName(status);
        std::snprintf(reason, sizeof reason, "%s (see the message before).",
                      name != nullptr && name[0] != '\0' ? name : "its mapping failed");
    }
    mpm__SetError(MPM_ISSUENOW, AOTX_ELEMENT_LEFT_OUT, MPM_ERROR, element, kind, reason);
}

// Finds the number of a (plane, view) pair or hands out the next one. In a fresh module the first
// new pair gets 1 and the second 2, and asking for the first again gives 1. The pairs stored here
// are also the list aotx_ProcessDrawViews works from.
int aotx__GetLayerNum(int bplane, int view) {
    if (bplane == 0 && view == 0) return 0;
    // The layer of the probe is 0, not -1: with -1 in both view and layer the tree's comparison
    // would accept any view of the plane.
    const AOTX_LAYER_MAP probe{bplane, view, 0};
    if (const auto* found =
            static_cast<const AOTX_LAYER_MAP*>(otm_GetObject(OTM_QUIET, aotx_LayerMap, &probe))) {
        return found->layer;
    }
    const AOTX_LAYER_MAP entry{bplane, view, g_layer_counter++};
    otm_AddObject(0, aotx_LayerMap, &entry);
    return entry.layer;
}

// Copies a header from the stack, changes its layer and space for this element and pushes the copy
// in front. A return of 1 means a header was pushed and the caller must remove it; any other value
// means the stack is as it was.
KXX_CODE aotx_SetDXFEntityHeader(int bplane, int view, int element) {
    DXF_HDR record{};
    if (KXX_CODE code = dxfi_GetFromHeaderStack(0, &record); code != 0) return code;
    int model = axtx_VlkModel;
    if (aotx__IsViewOptionSet()) {
        // In view mode the layer stands for the plane and view, not for the host layer. An
        // infinite view goes to layer "0" in space 1 and takes no layer number, so it adds no pair
        // to the layer map here.
        if (view > 0 && aotx__IsViewInfinite(model, view)) {
            dxfi__CopyName(record.lay_name, sizeof record.lay_name, "0");
            record.space = 1;
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "%d", aotx__GetLayerNum(bplane, view));
            dxfi__CopyName(record.lay_name, sizeof record.lay_name, name);
            record.space = 0;
        }
    } else {
        // Outside view mode space elements stay in space 0, and the others move to space 1 only
        // when the paper option is set.
        if (aotx_IsSpaceElement(model, element)) {
            record.space = 0;
        } else {
            record.space = aotx__IsPaperOptionSet() ? 1 : 0;
        }
        int layer = 0, ier = 0;
        girlay(&model, &element, &layer, &ier);
        const std::int32_t key = layer;
        // If the host layer has no name in the table, the copied header keeps the layer name it
        // came with.
        if (const auto* name = static_cast<const char*>(
                axtx__GetAttribute(0, axtx_LayerTable, AXTX_TF_LAYER, &key))) {
            dxfi__CopyName(record.lay_name, sizeof record.lay_name, name);
        }
    }
    if (olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record) == nullptr) {
        return mpm__SetError(0, AOTX_MEMORY_ERR, MPM_FATAL);
    }
    return 1;
}

// Sets up the shared state for each entry, dispatches it and takes the state down again. The
// status returned is that of the last entry dispatched; earlier failures show in the log and in
// aotx_ElementsLost. The user data of map_info must be present, as it carries the matrix.
KXX_CODE aotx_DispatchList(OLM_LIST* list, OLM_LIST* map_info) {
    KXX_CODE status = 0;
    int model = axtx_VlkModel;
    if (list == nullptr || map_info == nullptr || map_info->user == nullptr) return 0;
    const int count = static_cast<int>(list->count);
    list->cursor = 0;
    for (int k = 0; k < count; ++k) {
        const auto* entry = static_cast<const AOTX_ENTRY*>(olm_CycleList(0, list));
        if (entry == nullptr) break;
        int ier = 0;
        if (entry->bplane > 0) gicbpl(&model, &entry->bplane, &ier);
        // The buffer behind user must hold at least 12 doubles, 96 bytes. Matrix, view and set are
        // put in place before the dispatch because the mapping routines are not handed the entry
        // itself.
        std::memcpy(map_info->user, entry->matrix, sizeof entry->matrix);
        axtx_View = entry->view;
        axtx_Set = entry->set;
        const KXX_CODE pushed = aotx_SetDXFEntityHeader(entry->bplane, entry->view, entry->element);
        status = aotx_DispatchEntity(entry->element, map_info);
        // Removes the header pushed for this element. Without the test for 1, a failed push would
        // take away a header that belongs to someone else.
        if (pushed == 1) olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
        // The handles an element's mapping appended are read only within that mapping: the
        // places they took serve the next element's instead of growing with the drawing.
        olm_RemoveAll(0, map_info);
    }
    list->cursor = 0;
    return status;
}

// Types 96 and 29 have fixed names and other kinds take theirs from the vlkdat_ddf table. A pair
// the table lacks, say 77 and 1, is shown as "Type = 77, Form = 1". The message is a warning,
// which ErrorsIssued does not count, so an unsupported element is not reported as a loss.
KXX_CODE aotx__UnsupportedEntityMessage(int type, int form, int element) {
    char text[64];
    const char* name = text;
    if (type == 96) {
        name = "User DRAW Geometric Element";
    } else if (type == 29) {
        name = "User SPACE Geometric Element";
    } else {
        const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count,
                                 ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)));
        if (type >= 0 && form >= 0 && k >= 0) {
            name = vlkdat_ddf.ent_names[k];
        } else {
            std::snprintf(text, sizeof text, "Type = %d, Form = %d", type, form);
        }
    }
    return mpm__SetError(MPM_ISSUENOW, AOTX_UNSUPPORTED_VELKA_ENTITY, MPM_WARNING, name, element);
}

int aotx_GetAnnotationType(int element) {
    int model = axtx_VlkModel, type = 0, ier = 0;
    gyratp(&model, &element, &type, &ier);
    return type;
}

// Form 3 is a set, whose members are dispatched one by one; other forms are sorted by annotation
// type. With the concept option type 5 becomes a DIMENSION and without it is exploded, type 12 is
// exploded either way, type 9 becomes text, and type 8 only draws a warning.
KXX_CODE aotx__DispatchTextDim(int type, int form, int element, OLM_LIST* map_info) {
    if (form == 3) {
        // A set within a set would walk without end when it holds itself.
        if (aotx_Current_Dimension_System != 0) {
            return aotx__UnsupportedEntityMessage(type, form, element);
        }
        aotx_Current_Dimension_System = element;
        // Each member goes its own way: a DIMENSION in the concept modes, exploded in the others.
        // The host gives no components of a set as a whole, so the set itself is not exploded.
        KXX_CODE status = 0;
        int model = axtx_VlkModel, member = 0, end = 0, ier = 0;
        while (true) {
            // member keeps its value from one call to the next, so nothing in the loop may alter
            // it.
            if (gyssee(&model, &element, &member, &end, &ier) != 0 || ier != 0) {
                status = mpm__SetError(MPM_ISSUENOW, AOTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                       "gyssee", "aotx__DispatchTextDim");
                break;
            }
            // The end flag is tested before member is used, so the call that reports the end
            // dispatches nothing.
            if (end != 0) break;
            // Going through aotx_DispatchEntity gives each member its own loss report, and one
            // failing member does not stop the rest.
            status = aotx_DispatchEntity(member, map_info);
        }
        // Reached after a failed read too. If the value were left set, every later set would be
        // refused as nested.
        aotx_Current_Dimension_System = 0;
        return status;
    }
    const int annotation = aotx_GetAnnotationType(element);
    if (annotation >= 1 && annotation <= 7 && aotx__IsConceptOptionSet()) {
        return aomp_DimensionToDXFDimension(annotation, element, map_info);
    }
    if (annotation == 9) return aomp_SimpleTextToDXFText(element, map_info);
    // Dimensions not written as DIMENSIONs, leaders, tolerances and roughness symbols.
    if ((annotation >= 1 && annotation <= 7) || (annotation >= 11 && annotation <= 17)) {
        return aomp_DimensionExplode(element, map_info);
    }
    return mpm__SetError(MPM_ISSUENOW, AOTX_UNSUPPORTED_ANNOTATION_ENTITY, MPM_WARNING, annotation,
                         element);
}

// An element whose mapping failed with an error, or was refused as having no place in a drawing,
// is a loss: named once, by the innermost element that failed (a detail's member, not the ditto
// that placed it).
KXX_CODE aotx_DispatchEntity(int element, OLM_LIST* map_info) {
    const int errors = ErrorsIssued();
    const long lost = aotx_ElementsLost;
    const KXX_CODE status = DispatchByType(element, map_info);
    // A non-zero status alone is not enough, since a plain warning gives one too. If a ditto's
    // member fails, the count rises from 0 to 1 inside the call; the ditto's own status may then
    // be non-zero, but the count has moved and the ditto is not reported again.
    if (status != 0 && aotx_ElementsLost == lost &&
        (ErrorsIssued() > errors || status == AOMP_NOT_FINITE || status == AOMP_DEGENERATE)) {
        aotx__ElementLeftOut(element, status);
    }
    return status;
}

namespace {

// Picks the mapping routine from the host type, and for some types also from form, file version or
// options. A return of 0 covers elements deliberately passed over, which therefore count as no
// loss.
KXX_CODE DispatchByType(int element, OLM_LIST* map_info) {
    int model = axtx_VlkModel, type = 0, form = 0, ier = 0;
    if (girtps(&model, &element, &type, &form, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AOTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girtps",
                             "aotx_DispatchEntity");
    }
    switch (type) {
        case 1: return aomp_SpacePointToDXFPoint(element, map_info);
        case 2: return aomp_SpaceLineToDXF(element, map_info);
        case 3:
            // SPLINE and ELLIPSE entities exist from DXF release 13 on, so older targets get a
            // polyline. The same threshold governs types 86 and 89.
            return axtx__GetFileVersion() >= 13 ? aomp_SpaceCurveToDXFSpline(element, map_info)
                                                : aomp_SpaceCurveToDXFPolyline(element, map_info);
        case 20: return aomp_SpaceCircleToDXF(element, map_info);
        case 21: return aomp_SpaceEllipseToDXF(element, map_info);
        case 22: return aomp_SpaceParabolaToDXFPolyline(element, map_info);
        case 23: return aomp_SpaceHyperbolaToDXFPolyline(element, map_info);
        case 24: return aomp_CompositeCurveToDXFPolyline(element, map_info);
        case 28: return aomp_DittoToDXFInsert(element, map_info);
        // The plane of -1 tells aotx__ProcessView to leave the current background plane alone. A
        // view it refuses gives 0 and is skipped silently.
        case 30: return aotx__ProcessView(element, -1) ? aomp_ViewToDXFViewport(element, map_info) : 0;
        case 64: return aomp_GraphicPrimitiveToDXF(element, map_info);
        case 80: return aomp_DrawPointToDXFPoint(element, map_info);
        case 81: return aomp_DrawLineToDXF(element, map_info);
        case 82: return aomp_DrawCircleToDXF(element, map_info);
        case 86:
            return axtx__GetFileVersion() >= 13 ? aomp_DrawEllipseToDXFEllipse(element, map_info)
                                                : aomp_DrawEllipseToDXFPolyline(element, map_info);
        case 87: return aomp_DrawParabolaToDXFPolyline(element, map_info);
        case 88: return aomp_DrawHyperbolaToDXFPolyline(element, map_info);
        case 89:
            return axtx__GetFileVersion() >= 13 ? aomp_DrawCurveToDXFSpline(element, map_info)
                                                : aomp_DrawCurveToDXFPolyline(element, map_info);
        case 90:
            return aotx__IsViewOptionSet() ? aomp_ExplodeDrawDitto(element, map_info)
                                           : aomp_DrawDittoToDXFInsert(element, map_info);
        case 91:
        case 99:
            // Unlike the default branch this is an error, so aotx_DispatchEntity counts the
            // element as lost.
            return mpm__SetError(MPM_ISSUENOW, AOTX_INVALID_TEXT_DIMENSION_TYPE, MPM_ERROR);
        case 94: return aomp_DrawSymbolToDXFBlock(element, map_info);
        case 95: return aomp_SymOccurToDXFInsert(element, map_info);
        case 98:
        case 133: return aotx__DispatchTextDim(type, form, element, map_info);
        case 100: return aomp_ArrowToDXF(element, map_info);
        case 102: {
            int kind = 0, pattern = 0;
            girpsh(&model, &element, &kind, &pattern, &ier);
            // Kinds 4 and 5 write nothing and succeed. Kinds 1 to 3 are patterns, and whatever
            // remains is drawn as a polyline.
            if (kind == 4 || kind == 5) return 0;
            if (kind == 1) return aomp_PatternToDXFInsert(element, map_info, pattern);
            if (kind == 2) return aomp_DotPatternToDXFInsert(element, map_info, pattern);
            if (kind == 3) {
                // HATCH belongs to DXF release 14 and later; before that the colour pattern is
                // written as an INSERT.
                return axtx__GetFileVersion() >= 14
                           ? aomp_ColorPatternToDXFHatch(element, map_info, pattern)
                           : aomp_ColorPatternToDXFInsert(element, map_info, pattern);
            }
            return aomp_DrawShapeToDXFPolyline(element, map_info);
        }
        case 110: return aomp_DrawLineStringToDXFPolyline(element, map_info);
        case 1000:
            if (form == 2) return aomp_DrawDetailToDXFBlock(element, map_info);
            if (form == 4) return aomp_DetailToDXFBlock(element, map_info);
            return aotx__UnsupportedEntityMessage(type, form, element);
        default: return aotx__UnsupportedEntityMessage(type, form, element);
    }
}

}  // namespace

// Answers 1 when the view is to be written and 0 when not. Only a flag of 1 from girvie refuses a
// view: without the view option, or when the view cannot be read, the answer is 1.
int aotx__ProcessView(int view, int bplane) {
    if (!aotx__IsViewOptionSet()) return 1;
    int model = axtx_VlkModel, ier = 0;
    if (bplane != -1) gicbpl(&model, &bplane, &ier);
    int draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2], window[4];
    if (girvie(&model, &view, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, origin,
               window, &flag, &ier) != 0) {
        return 1;
    }
    return flag == 1 ? 0 : 1;
}

// Writes a viewport for each pair in the layer map that aotx__ProcessView accepts. It must run
// after the dispatch, because the map fills up as aotx_SetDXFEntityHeader asks for layer numbers.
// The first non-zero status ends the loop.
KXX_CODE aotx_ProcessDrawViews(OLM_LIST* map_info) {
    if (!aotx__IsViewOptionSet()) return 0;
    int count = 0;
    auto* entries = static_cast<AOTX_LAYER_MAP*>(otm_GetArray(0, aotx_LayerMap, &count));
    KXX_CODE status = 0;
    for (int k = 0; k < count && status == 0; ++k) {
        if (aotx__ProcessView(entries[k].view, entries[k].bplane) == 1) {
            status = aomp_ViewToDXFViewport(entries[k].view, map_info);
        }
    }
    // The array from otm_GetArray belongs to the caller, so it is freed on the failing path as
    // well.
    std::free(entries);
    return status;
}
