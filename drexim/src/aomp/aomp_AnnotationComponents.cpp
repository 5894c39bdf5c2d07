// Geometric components of annotations as DXF entities, dimension-text points put onto their
// dimension line and dimension-variable overrides as extended data.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "aomp/aomp.h"
#include "aomp/aomp_annotation.h"
#include "aomp/aomp_blocks.h"
#include "aomp/aomp_curves.h"
#include "aomp/aomp_frame.h"
#include "aotx/aotx.h"
#include "axtx/axtx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// Makes DXF entities from the pieces of host annotations: lines, arcs and circles from plain
// coordinates, curves and attached texts from data read back from the host. aomp__CreateDXFEntity
// picks the maker by piece type, then maps the element's attributes onto the result and appends
// its handle to the mapping record's list. Entities are made in axtx_DXFModel, and a code of 0
// means no error. Two further helpers serve dimensions: one moves a text point onto its line, the
// other grows a list of extended data that aomp__FreeXData must release.
constexpr double kUp[3] = {0.0, 0.0, 1.0};
// Radians to degrees by the exact factor: a shortened one (360 x 0.159154943) turns a quarter
// turn into 89.99999998 degrees, which the file now keeps.
constexpr double kAnnotationDegrees = 180.0 / std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr MDA_TF kAnnotationTextKind = ddf_MakeTF(99, 1);
// An associated text read at most this long.
constexpr int kTextField = 1023;

KXX_CODE MemoryError() { return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL); }

// A line, or an arc about the third point; a closed arc is a circle.
KXX_CODE LineOrArc(int type, const double* data, MDA_PTR* made) {
    // A line has four numbers and an arc six, so the check reads no further than the type calls
    // for.
    if (!aomp__Finite(data, type == 1 ? 4 : 6)) return aomp__NotFinite();
    if (type == 1) {
        const double a[3] = {data[0], data[1], 0.0}, b[3] = {data[2], data[3], 0.0};
        return dxcr_Line(0, 0, a, b, kUp, 0.0, axtx_DXFModel, made);
    }
    const double* start = data;
    const double* end = data + 2;
    const double centre[3] = {data[4], data[5], 0.0};
    // The radius comes from the start point; the end point gives just an angle. With centre (0,0),
    // start (2,0) and end (0,3), the arc has radius 2 and runs from 0 to 90 degrees.
    const double r = mth_GetDistance(2, centre, start);
    const double chord = mth_GetDistance(2, start, end);
    const double a1 = std::atan2(start[1] - centre[1], start[0] - centre[0]);
    const double a2 = std::atan2(end[1] - centre[1], end[0] - centre[0]);
    const double sweep = a2 - a1;
    // Two tests for a closed arc, since atan2 can describe it in two ways: equal end points give a
    // sweep of 0 and are caught by the chord, while ends at -pi and +pi give a sweep of two pi.
    // Ends nearer than 0.001 also make a full circle.
    if (mth_CheckCoinPoint(1, &sweep, &kTwoPi) || std::fabs(chord) < 0.001) {
        return dxcr_Circle(0, 0, centre, r, kUp, axtx_DXFModel, made);
    }
    return dxcr_Arc(0, 0, centre, r, a1 * kAnnotationDegrees, a2 * kAnnotationDegrees, kUp,
                    axtx_DXFModel, made);
}

}  // namespace

// The space is settled once, when the capture is evaluated. A space element gets 0 whatever the
// paper option says; another element gets 1 with that option and 0 without it.
AOMP_IN_BLOCK::AOMP_IN_BLOCK(int element)
    : AOMP_ATTRIBUTES([space = aotx_IsSpaceElement(axtx_VlkModel, element) ? 0
                               : aotx__IsPaperOptionSet()                    ? 1
                                                                             : 0](DXF_HDR& r) {
          r.block_flag = 1;
          r.space = space;
      }) {}

// Type 1 is a line, 2 an arc and 3 a curve, which ignores data and is read from the element
// itself. Another type returns 0 with nothing made, so a code of 0 does not prove that an entity
// exists.
KXX_CODE aomp__CreateDXFEntity(int element, int type, const double* data, OLM_LIST* map_info) {
    MDA_PTR made = 0;
    KXX_CODE code = 0;
    if (type == 1 || type == 2) {
        code = LineOrArc(type, data, &made);
    } else if (type == 3) {
        code = aomp__AnnotationCurve(element, map_info, &made);
    } else {
        return 0;
    }
    if (code == 0 && made != 0) {
        code = aomp_MapAttributes(0, axtx_VlkModel, element, made);
        if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    }
    return code;
}

// Reads in two steps: gyganl tells how many words the element has, then gygddc fills a buffer of
// that size, which aopr__DrawCurve turns into a curve.
KXX_CODE aomp__AnnotationCurve(int element, OLM_LIST* map_info, MDA_PTR* made) {
    *made = 0;
    int model = axtx_VlkModel, texts = 0, ext = 0, dim = 0, symbols = 0, frames = 0, comps = 0,
        masks = 0, count = 0, ier = 0;
    if (gyganl(&model, &element, &texts, &ext, &dim, &symbols, &frames, &comps, &masks, &count,
               &ier) != 0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gyganl",
                             "aomp__CreateDXFEntity");
    }
    std::vector<double> words;
    try {
        // A negative count becomes an empty buffer, and a failed allocation becomes a message code
        // so that no exception leaves the routine.
        words.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    } catch (const std::bad_alloc&) {
        return MemoryError();
    }
    int a = 0, b = 0, c = 0;
    if (count > 0 && (gygddc(&model, &element, &count, &a, &b, &c, words.data(), &ier) != 0 ||
                      ier != 0)) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gygddc",
                             "aomp__CreateDXFEntity");
    }
    AOPR_CURVE curve;
    if (KXX_CODE code = aopr__DrawCurve(words.data(), count, &curve); code != 0) return code;
    const char* mode = axtx_CfgGeneral != nullptr ? axtx_CfgGeneral->mode : nullptr;
    const bool graphic = mode != nullptr && std::strcmp(mode, "graphic") == 0;
    // SPLINE entities exist in DXF from release 13 on. Version 14 in "graphic" mode gives a
    // polyline, version 14 with no mode set a spline, and version 12 a polyline in either case.
    return axtx__GetFileVersion() >= 13 && !graphic
               ? aomp__DrawCurveToDXFSpline(curve, map_info, made)
               : aomp__DrawCurveToDXFPolyline(curve, map_info, made);
}

// The first failure ends the routine; texts finished before it stay in the model and in the list.
KXX_CODE aomp_ProcessAssocText(int element, const double* matrix, OLM_LIST* map_info) {
    int model = axtx_VlkModel, count = 0, ier = 0;
    const auto host_error = [&](const char* routine) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             "aomp_ProcessAssocText");
    };
    if (girntx(&model, &element, &count, &ier) != 0 || ier != 0) return host_error("girntx");
    // The host numbers the texts from 1.
    for (int i = 1; i <= count; ++i) {
        // The host is told of one byte less than the buffer holds, which leaves room for the
        // terminator.
        char text[kTextField + 1] = {};
        char graphism[9] = {};
        double at[3] = {}, dirs[6] = {}, rotation = 0.0;
        int length = 0, a = 0, b = 0, colour = 0, size = 0, display = 0;
        if (girtex(&model, &element, &i, &length, text, at, &a, &b, &ier, kTextField) != 0 ||
            ier != 0) {
            return host_error("girtex");
        }
        if (girtxt(&model, &element, &i, dirs, graphism, &colour, &rotation, &a, &size, &b,
                   &display, &ier, 8) != 0 ||
            ier != 0) {
            return host_error("girtxt");
        }
        if (length <= 0 || display != 1) continue;
        // The reported length may exceed the field: 2000 is cut to 1023, the last index of the
        // buffer.
        text[std::min(length, kTextField)] = '\0';
        // Strips the padding from the right and stops at the first other character, so blanks
        // inside the name stay; the table is then searched with the bare name.
        for (int k = 7; k >= 0 && (graphism[k] == ' ' || graphism[k] == '\0'); --k) {
            graphism[k] = '\0';
        }
        if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, at, at); code != 0) return code;
        const std::int32_t host_colour = colour;
        const void* mapped = axtx__GetAttribute(0, axtx_ColorTable, AXTX_TF_COLOR, &host_colour);
        // A named object, so that it lasts until the end of this pass and covers both the making
        // of the text and its attribute mapping. A colour with no mapping leaves the default as it
        // is.
        const AOMP_ATTRIBUTES coloured([mapped](DXF_HDR& r) {
            if (mapped != nullptr) r.color = *static_cast<const std::int32_t*>(mapped);
        });
        const auto* style = static_cast<const char*>(
            axtx__GetAttribute(0, axtx_CharacterFontTable, AXTX_TF_CHARACTER_FONT, graphism));
        MDA_PTR made = 0;
        if (KXX_CODE code = dxcr_Text(0, 0, at, 2.0 * size, text, rotation, 1.0, 0.0,
                                      style != nullptr ? style : "STANDARD", 0, 0, 0, nullptr,
                                      axtx_DXFModel, &made);
            code != 0) {
            return code;
        }
        if (KXX_CODE code = aomp_MapAttributes(0, model, element, made); code != 0) return code;
        if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
        if (KXX_CODE code = aomp__Count(kAnnotationTextKind); code != 0) return code;
    }
    return 0;
}

// A point within 0.001 of the line keeps its x and y; another is replaced by its perpendicular
// foot. On the line from (0,0) to (10,0), the point (4,3) becomes (4,0). The result's z is 0.
KXX_CODE aomp__SnapTextPointToDimLine(const double* point, const double* start, const double* end,
                                      double* result) {
    result[0] = point[0];
    result[1] = point[1];
    result[2] = 0.0;
    if (mth_CheckColin(2, 0.001, start, end, point) == 0) {
        double foot[2], t = 0.0;
        mth_PointToLine2D(0, start, end, point, foot, &t);
        result[0] = foot[0];
        result[1] = foot[1];
    }
    return 0;
}

// Appends an override as two items, its group code and then its value: 40 with 2.5 becomes 1070/40
// and 1040/2.5. A null list starts a new one whatever count holds; an existing list must come from
// malloc or realloc.
KXX_CODE aomp__AddXData(DXF_XDATA** list, int* count, int group_code, const void* value) {
    const int n = *list != nullptr ? *count : 0;
    // Kept apart from *list, because a failed realloc leaves the old block valid and the caller
    // must still be able to free it.
    auto* grown = static_cast<DXF_XDATA*>(
        std::realloc(*list, static_cast<std::size_t>(n + 2) * sizeof(DXF_XDATA)));
    if (grown == nullptr) return MemoryError();
    *list = grown;
    std::memset(static_cast<void*>(grown + n), 0, 2 * sizeof(DXF_XDATA));
    DXF_XDATA& code = grown[n];
    code.gc = 1070;
    code.gc_data.selector = DXFI_XD_INT;
    code.gc_data.ival = group_code;
    DXF_XDATA& item = grown[n + 1];
    // Codes 3 to 7 are strings and are copied, so the list owns its text and the caller keeps its
    // own.
    if (group_code >= 3 && group_code <= 7) {
        const char* text = static_cast<const char*>(value);
        const std::size_t length = std::strlen(text) + 1;
        char* copy = static_cast<char*>(std::malloc(length));
        if (copy == nullptr) {
            *count = n + 1;  // the group code alone is there, and is freed with the list
            return MemoryError();
        }
        std::memcpy(copy, text, length);
        item.gc = 1000;
        item.gc_data.selector = DXFI_XD_TEXT;
        item.gc_data.tval = copy;
    } else if ((group_code >= 40 && group_code <= 48) || (group_code >= 140 && group_code <= 147)) {
        item.gc = 1040;
        item.gc_data.selector = DXFI_XD_DOUBLE;
        std::memcpy(&item.gc_data.fval, value, sizeof(double));
    } else {
        // Codes outside the string and real ranges are read as 32-bit integers, so value must
        // point to one: 147 is still a real, 148 is not.
        item.gc = 1070;
        item.gc_data.selector = DXFI_XD_INT;
        std::memcpy(&item.gc_data.ival, value, sizeof(std::int32_t));
    }
    *count = n + 2;
    return 0;
}

// Needs the count that aomp__AddXData left. The selector decides what is freed, since numbers
// share the item with the text pointer. A null list is accepted.
void aomp__FreeXData(DXF_XDATA* list, int count) {
    for (int k = 0; list != nullptr && k < count; ++k) {
        if (list[k].gc_data.selector == DXFI_XD_TEXT) std::free(list[k].gc_data.tval);
    }
    std::free(list);
}
