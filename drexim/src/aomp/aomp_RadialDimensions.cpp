// Radius, diameter and angle dimensions as DXF DIMENSION entities. Radius and diameter dimensions
// take their circle from the dimension's parents, angle dimensions their vertex from the arc of
// their dimension line; a dimension without them is exported exploded.
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_dimension_frame.h"
#include "aomp/aomp_dimensions.h"
#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr MDA_TF kAngleCount = ddf_MakeTF(99, 5);
constexpr MDA_TF kRadiusCount = ddf_MakeTF(99, 6);
constexpr MDA_TF kDiameterCount = ddf_MakeTF(99, 7);

const VLK_EXT_LINE_DATA* ExtLines() {
    return static_cast<const VLK_EXT_LINE_DATA*>(AOMP_ExtLines);
}
const VLK_DIM_LINE_DATA* DimLines() {
    return static_cast<const VLK_DIM_LINE_DATA*>(AOMP_DimLines);
}
const VLK_DIM_TEXT_DATA* Texts() {
    return static_cast<const VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
}
// Drops the first byte of the first occurrence of `marked` ("R<>", or the diameter sign before
// "<>"): the DIMENSION type draws that sign itself.
void DropSign(char* text, const char* marked) {
    if (text == nullptr) return;
    if (char* at = std::strstr(text, marked); at != nullptr) {
        std::memmove(at, at + 1, std::strlen(at + 1) + 1);
    }
}
void DropRadiusSign(char* text) {
    DropSign(text, "R<>");
}
void DropDiameterSign(char* text) {
    DropSign(text, "\xD8<>");
}

// The circle points of a radius or diameter dimension, found before its block is made.
struct Circle {
    int type;
    double c[3], a[3], b[3];
};

KXX_CODE CirclePoints(int, OLM_LIST*, void* data, AOMP_DIMENSION* dim) {
    const auto* circle = static_cast<const Circle*>(data);
    const auto* l = DimLines();
    double l0[3], l1[3];
    aomp__DimPoint(l->dim_lines[0].def_pnts, 0, l0);
    aomp__DimPoint(l->dim_lines[0].def_pnts, 1, l1);
    aomp__SnapTextPointToDimLine(Texts()->texts[0].def_pnt, l0, l1, dim->mid);
    dim->type = circle->type;
    if (circle->type == 132) {
        std::memcpy(dim->def, circle->c, sizeof dim->def);
        std::memcpy(dim->p3, circle->a, sizeof dim->p3);
        dim->edit_text = DropRadiusSign;
    } else {
        std::memcpy(dim->def, circle->a, sizeof dim->def);
        std::memcpy(dim->p3, circle->b, sizeof dim->p3);
        dim->edit_text = DropDiameterSign;
    }
    dim->df3 = dim->p3;
    return 0;
}

KXX_CODE CircleDimension(int element, OLM_LIST* map_info, int type, MDA_TF count,
                         const char* source) {
    const int model = axtx__GetVlkModel();
    if (KXX_CODE code = aomp__ReadDimParentData(model, element, map_info, AOMP_DimParents);
        code != 0) {
        return code;
    }
    const auto* parents = static_cast<const VLK_DIM_PARENT_DATA*>(AOMP_DimParents);
    Circle circle{type, {}, {}, {}};
    KXX_CODE found = -1;
    // Without a line to end on or a text to place, the dimension has no DIMENSION form either.
    if (parents != nullptr && parents->num_parents > 0 && aomp__DimLineCount() > 0 &&
        aomp__DimTextCount() > 0) {
        found = aomp__GetArcPoints(model, map_info, parents, DimLines()->dim_lines[0].def_pnts + 2,
                                   circle.c, circle.a, circle.b);
    }
    if (found != 0) {
        aomp_DimensionExplode(element, map_info);
        return 0;
    }
    return aomp__DimensionFrame(element, map_info, source, CirclePoints, &circle, count);
}

// The points of an angle dimension, found before its block is made.
struct Angle {
    double d[3], c[3], r;
    double p1[3], p2[3];
};

KXX_CODE AnglePoints(int, OLM_LIST*, void* data, AOMP_DIMENSION* dim) {
    const auto* angle = static_cast<const Angle*>(data);
    dim->type = 133;
    std::memcpy(dim->def, angle->d, sizeof dim->def);
    if (aomp__DimTextCount() > 0) {
        aomp__OffsetPointAlong(angle->c, Texts()->texts[0].def_pnt, angle->c, angle->r, dim->mid);
    } else {
        std::memcpy(dim->mid, angle->d, sizeof dim->mid);
    }
    std::memcpy(dim->p1, angle->p1, sizeof dim->p1);
    std::memcpy(dim->p2, angle->p2, sizeof dim->p2);
    std::memcpy(dim->p3, angle->c, sizeof dim->p3);
    dim->df1 = dim->p1;
    dim->df2 = dim->p2;
    dim->df3 = dim->p3;
    return 0;
}

}  // namespace

KXX_CODE aomp__OffsetPointAlong(const double* q, const double* h, const double* t, double d,
                                double* out) {
    const double from[3] = {q[0], q[1], 0.0};
    mth_OffsetPoint(from, std::atan2(h[1] - t[1], h[0] - t[0]), d, out);
    out[2] = 0.0;
    return 0;
}

KXX_CODE aomp__GetArcPoints(int model, OLM_LIST* map_info, const void* parents, const double* p,
                            double* centre, double* a, double* b) {
    const double* matrix = aomp__Placement(map_info);
    double angle = 0.0, scale = 0.0, shift[2];
    aomp_GetMatrixInfo(matrix, &angle, &scale, shift);
    const auto* record = static_cast<const VLK_DIM_PARENT_DATA*>(parents);
    int circle = 0;
    for (int k = 0; record != nullptr && record->parents != nullptr && k < record->num_parents;
         ++k) {
        int element = record->parents[k].par_jele, type = 0, form = 0, ier = 0;
        if (girtps(&model, &element, &type, &form, &ier) != 0 || ier != 0) {
            return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girtps",
                                 "aomp__GetArcPoints");
        }
        if (type == 82) {
            circle = element;
            break;
        }
    }
    if (circle == 0) return -1;
    VLK_CIRCLE_2D c{};
    if (KXX_CODE code = aopr_DrawCircle(circle, &c); code != 0) return code;
    double at[3] = {c.center[0], c.center[1], 0.0};
    gdx_ApplyMatrix3D(0, 1, matrix, at, at);
    const double t = std::atan2(p[1] - at[1], p[0] - at[0]);
    const double r = c.radius * std::fabs(scale);
    double pa[3], pb[3];
    mth_OffsetPoint(at, t, r, pa);
    mth_OffsetPoint(at, t + std::numbers::pi, r, pb);
    for (int k = 0; k < 2; ++k) {
        centre[k] = at[k];
        a[k] = pa[k];
        b[k] = pb[k];
    }
    return 0;
}

KXX_CODE aomp_RadiusDimToDXFRadiusDim(int element, OLM_LIST* map_info) {
    return CircleDimension(element, map_info, 132, kRadiusCount,
                           "src/aomp/aomp_RadiusDimToDXFRadiusDim");
}

KXX_CODE aomp_DiameterDimToDXFDiameterDim(int element, OLM_LIST* map_info) {
    return CircleDimension(element, map_info, 131, kDiameterCount,
                           "src/aomp/aomp_DiameterDimToDXFDiameterDim");
}

KXX_CODE aomp_AngleDimToDXFAngularDim(int element, OLM_LIST* map_info) {
    const auto* l = DimLines();
    const int lines = aomp__DimLineCount();
    int arc = -1;
    for (int k = 0; k < lines && arc < 0; ++k) {
        if (l->dim_lines[k].pnt_type == 2) arc = k;
    }
    if (arc < 0) {
        aomp_DimensionExplode(element, map_info);
        return 0;
    }
    Angle angle{};
    double k0[3], k1[3];
    aomp__DimPoint(l->dim_lines[arc].def_pnts, 0, k0);
    aomp__DimPoint(l->dim_lines[arc].def_pnts, 1, k1);
    aomp__DimPoint(l->dim_lines[arc].def_pnts, 2, angle.c);
    // The gap between the measured lines and the extension lines; none when it cannot be read.
    double gap = 0.0;
    int count = 0;
    if (axtx_ElemReadDoubleCurStateParam(element, "SPELRB", &gap, 1, &count, axtx__GetVlkModel()) !=
        0) {
        gap = 0.0;
    }
    const auto* x = ExtLines();
    const int exts = aomp__ExtLineCount();
    if (exts == 1 || exts == 2) {
        for (int k = 0; k < exts; ++k) {
            double e0[3], e1[3];
            aomp__DimPoint(x->ext_lines[k].def_pnts, 0, e0);
            aomp__DimPoint(x->ext_lines[k].def_pnts, 1, e1);
            aomp__OffsetPointAlong(e0, e0, e1, gap, k == 0 ? angle.p1 : angle.p2);
        }
        if (exts == 1) std::memcpy(angle.p2, angle.p1, sizeof angle.p1);
    } else if (lines == 1) {
        aomp__DimPoint(l->dim_lines[0].def_pnts, 0, angle.p1);
        aomp__DimPoint(l->dim_lines[0].def_pnts, 1, angle.p2);
    } else {
        aomp_DimensionExplode(element, map_info);
        return 0;
    }
    angle.r = mth_GetDistance(2, angle.c, k0);
    double a0 = std::atan2(k0[1] - angle.c[1], k0[0] - angle.c[0]);
    double a1 = std::atan2(k1[1] - angle.c[1], k1[0] - angle.c[0]);
    // The arc runs counter-clockwise from its first end to its second; a mirroring placement
    // has already turned it clockwise, so it runs the other way round between the mapped ends.
    // The extension points swap with them: readers measure counter-clockwise from the first.
    const double* placed = aomp__Placement(map_info);
    if (placed != nullptr && placed[0] * placed[5] - placed[1] * placed[4] < 0.0) {
        std::swap(a0, a1);
        std::swap(angle.p1, angle.p2);
    }
    // Over half a turn the end lies below the start: without the full turn the middle would
    // fall on the complement's side of the vertex.
    constexpr double kTurn = 2.0 * std::numbers::pi;
    if (a0 < 0.0) a0 += kTurn;
    if (a1 < 0.0) a1 += kTurn;
    if (a1 < a0) a1 += kTurn;
    const double m = (a0 + a1) * 0.5;
    if (KXX_CODE code = mth_OffsetPoint(angle.c, m, angle.r, angle.d); code != 0) return code;
    angle.d[2] = 0.0;
    return aomp__DimensionFrame(element, map_info, "src/aomp/aomp_AngleDimToDXFAngularDim",
                                AnglePoints, &angle, kAngleCount);
}
