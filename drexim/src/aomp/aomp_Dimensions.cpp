// Host dimensions as DXF DIMENSION entities: the entry that reads an annotation's components and
// runs the mapping of its kind, the frame every DIMENSION mapping follows, and the linear
// (distance) and aligned (length) dimensions.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_blocks.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_dimension_frame.h"
#include "aomp/aomp_dimensions.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// Radians to degrees by the exact factor: a shortened one (360 x 0.159154943) turns a quarter
// turn into 89.99999998 degrees, which the file now keeps.
constexpr double kDimToDegrees = 180.0 / std::numbers::pi;
// Count kinds that aomp__LinearDimToDXFLinearDim passes to the frame: the first for dimension type
// 128, the second for type 129.
constexpr MDA_TF kDistanceCount = ddf_MakeTF(99, 3);
constexpr MDA_TF kLengthCount = ddf_MakeTF(99, 4);

// Tells whether the points and both angles are finite numbers. A null pointer passes, since a
// point that is not given has no coordinates to test; LinearPoints, for one, sets df1 and df2 but
// not df3.
bool FiniteDimension(const AOMP_DIMENSION& dim) {
    const auto all = [](const double* p) {
        return p == nullptr || (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    };
    return all(dim.def) && all(dim.mid) && all(dim.df1) && all(dim.df2) && all(dim.df3) &&
           std::isfinite(dim.rotation) && std::isfinite(dim.oblique);
}

}  // namespace

// Points are stored flat as x, y pairs, so k = 1 reads elements 2 and 3. The caller must know that
// point k exists; z is always set to 0.
void aomp__DimPoint(const double* def_pnts, int k, double* p) {
    p[0] = def_pnts[2 * k];
    p[1] = def_pnts[2 * k + 1];
    p[2] = 0.0;
}

// A missing structure and a missing array both count as 0, so a positive result is what allows
// LinearPoints to index ext_lines. The two counters below keep the same rule for their arrays.
int aomp__ExtLineCount() {
    const auto* x = static_cast<const VLK_EXT_LINE_DATA*>(AOMP_ExtLines);
    return x != nullptr && x->ext_lines != nullptr ? x->num_ext_lines : 0;
}
int aomp__DimLineCount() {
    const auto* l = static_cast<const VLK_DIM_LINE_DATA*>(AOMP_DimLines);
    return l != nullptr && l->dim_lines != nullptr ? l->num_dim_lines : 0;
}
int aomp__DimTextCount() {
    const auto* t = static_cast<const VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
    return t != nullptr && t->texts != nullptr ? t->num_texts : 0;
}

// The frame gets the block, lets `compute` fill the points, then writes the DIMENSION, its
// attributes and its style overrides, and adds it to the map. Each step runs only while code is 0,
// so the first failure skips the rest but still reaches the release of the text and the lock.
KXX_CODE aomp__DimensionFrame(int element, OLM_LIST* map_info, const char* source,
                              AOMP_DIM_COMPUTE compute, void* data, MDA_TF count_kind) {
    MDA_PTR block = 0;
    KXX_CODE code = aomp_GetDimensionBlock(element, map_info, &block);
    if (code != 0) return code;
    void* b = nullptr;
    if (KXX_CODE locked = mda_LockEntity(0, block, &b); locked != 0) return locked;
    // The name is copied whole into a local buffer, which is what the DIMENSION is later created
    // with.
    char block_name[sizeof(dxf_block::bname)];
    std::memcpy(block_name, static_cast<const dxf_block*>(b)->bname, sizeof block_name);
    AOMP_DIMENSION dim;
    // After this call df1 and df2 may point into dim itself, as LinearPoints makes them do, so dim
    // must not be copied or moved before the entity is written.
    code = compute(element, map_info, data, &dim);
    char* text = nullptr;
    if (code == 0) code = aomp_GetDimensionText(AOMP_DimTexts, &text);
    // An optional hook of the mapping that works on the text in place, before the text goes into
    // the entity.
    if (code == 0 && dim.edit_text != nullptr) dim.edit_text(text);
    // A point that is no number would make the whole file unreadable.
    if (code == 0 && !FiniteDimension(dim)) code = aomp__NotFinite();
    MDA_PTR made = 0;
    if (code == 0) {
        // The rotation arrives in radians and is turned into degrees here, so pi/2 is written as
        // 90. The oblique angle is passed on unchanged and has to be in degrees already.
        code = dxcr_Dimension(0, 0, block_name, "STANDARD", dim.def, dim.mid, nullptr, dim.type, 5,
                              1, text, dim.df1, dim.df2, dim.df3, nullptr, 0.0,
                              dim.rotation * kDimToDegrees, 0.0, dim.oblique, 0.0, 1.0, 0.0, block,
                              axtx__GetDXFModel(), &made);
    }
    if (code == 0) code = aomp_MapAttributes(0, axtx__GetVlkModel(), element, made);
    if (code == 0) {
        code = aomp_AddDimStyleOverrides(element, made, AOMP_ExtLines, AOMP_DimLines, AOMP_DimTexts,
                                         nullptr);
    }
    if (code == 0 && olm_AddObject(0, map_info, OLM_LAST, &made) == nullptr) {
        code = mpm__SetError(0, AOMP_MEMORY_ERR, MPM_FATAL);
    }
    // Counted last, so a dimension that failed at any earlier step is not counted. A count_kind of
    // 0 means that nothing is counted.
    if (code == 0 && count_kind != 0) code = aomp__Count(count_kind);
    std::free(text);
    // The unlock runs after failures as well. If it fails, its error is the code returned, even
    // over an earlier one.
    if (mda_UnlockEntity(0, block) != 0) {
        code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
    }
    return code;
}

// The mappings take their input from the shared AOMP_ExtLines, AOMP_DimLines and AOMP_DimTexts, so
// the data must be set up and read before the switch. It is deleted at the end whatever the
// result, which means nothing may keep pointers into it afterwards.
KXX_CODE aomp_DimensionToDXFDimension(int annotation, int element, OLM_LIST* map_info) {
    KXX_CODE code = aomp_InitDimData();
    if (code == 0) code = aomp__ReadDimensionDefinition(element, map_info);
    if (code == 0) {
        switch (annotation) {
            case 1:
                code = aomp_DistanceDimToDXFLinearDim(element, map_info);
                break;
            case 2:
                code = aomp_LengthDimToDXFAlignedDim(element, map_info);
                break;
            case 3:
                code = aomp_AngleDimToDXFAngularDim(element, map_info);
                break;
            case 4:
                code = aomp_RadiusDimToDXFRadiusDim(element, map_info);
                break;
            case 5:
                code = aomp_DiameterDimToDXFDiameterDim(element, map_info);
                break;
            default:
                // Every other kind of annotation is exploded instead of becoming a DIMENSION.
                code = aomp_DimensionExplode(element, map_info);
                break;
        }
    }
    aomp_DeleteDimData();
    return code;
}

namespace {

// What the frame hands through its untyped data pointer to LinearPoints: the dimension type to
// write.
struct Linear {
    int type;
};

// The compute step for linear and aligned dimensions. Any of the lines and texts may be absent, so
// each point is chosen from what is there: extension lines first for the measured points, the
// dimension line first for the placement.
KXX_CODE LinearPoints(int element, OLM_LIST*, void* data, AOMP_DIMENSION* dim) {
    const auto* x = static_cast<const VLK_EXT_LINE_DATA*>(AOMP_ExtLines);
    const auto* l = static_cast<const VLK_DIM_LINE_DATA*>(AOMP_DimLines);
    const auto* t = static_cast<const VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
    const int lines = aomp__DimLineCount();
    const int exts = aomp__ExtLineCount();
    const int texts = aomp__DimTextCount();
    double l0[3] = {}, l1[3] = {}, x0[3] = {}, x1[3] = {};
    if (lines > 0) {
        aomp__DimPoint(l->dim_lines[0].def_pnts, 0, l0);
        aomp__DimPoint(l->dim_lines[0].def_pnts, 1, l1);
    }
    if (exts > 0) {
        aomp__DimPoint(x->ext_lines[0].def_pnts, 0, x0);
        aomp__DimPoint(x->ext_lines[0].def_pnts, 1, x1);
    }
    dim->type = static_cast<const Linear*>(data)->type;
    // Direction of the dimension line in radians: from (0,0) to (0,5) it is atan2(5, 0) = pi/2.
    // Without a dimension line it is 0.
    dim->rotation = lines > 0 ? std::atan2(l1[1] - l0[1], l1[0] - l0[0]) : 0.0;
    // Direction from the extension line's second point back to its first. With x0 = (0,0) and x1 =
    // (0,10) it is -pi/2, pointing away from the dimension line's side.
    const double e = exts > 0 ? std::atan2(x0[1] - x1[1], x0[0] - x1[0]) : 0.0;
    const double oblique = exts > 0 ? x->ext_lines[0].oblique_ang : 0.0;
    // Zero means no slant and must stay 0, so only other angles are shifted by 90 degrees: -30
    // becomes 60.
    dim->oblique = oblique != 0.0 ? oblique + 90.0 : 0.0;
    // The gap between the measured object and the extension lines.
    double gap = 0.0;
    int count = 0;
    if (KXX_CODE code = axtx_ElemReadDoubleCurStateParam(element, "SPELRB", &gap, 1, &count,
                                                         axtx__GetVlkModel());
        code != 0) {
        return code;
    }
    // With no extension lines the ends of the dimension line serve as the measured points.
    if (exts == 0) {
        std::memcpy(dim->p1, l0, sizeof l0);
        std::memcpy(dim->p2, l1, sizeof l1);
    } else if (exts == 1) {
        mth_OffsetPoint(x0, e, gap, dim->p1);
        if (lines > 0) {
            // Only one end has an extension line, so the other measured point is the end of the
            // dimension line that is not on it. With x0 = (0,0), x1 = (0,10), l0 = (0,8) and l1 =
            // (5,8), l0 is on the line and p2 becomes l1.
            const bool along = mth_CheckColin(2, 0.001, l0, x0, x1) != 0;
            std::memcpy(dim->p2, along ? l1 : l0, sizeof l0);
        } else {
            std::memcpy(dim->p2, x0, sizeof x0);
        }
    } else {
        double second[3];
        // The second extension line gives only its start point; its offset uses the direction e of
        // the first.
        aomp__DimPoint(x->ext_lines[1].def_pnts, 0, second);
        mth_OffsetPoint(x0, e, gap, dim->p1);
        mth_OffsetPoint(second, e, gap, dim->p2);
    }
    dim->df1 = dim->p1;
    dim->df2 = dim->p2;
    if (texts > 0 && lines > 0) {
        // With a dimension line the text point is brought onto it, and the line's second end
        // becomes the definition point.
        aomp__SnapTextPointToDimLine(t->texts[0].def_pnt, l0, l1, dim->mid);
        std::memcpy(dim->def, l1, sizeof l1);
    } else if (texts > 0 && exts > 0) {
        // Without a dimension line the text point is taken as it is, and the far end of the first
        // extension line stands in as definition point.
        dim->mid[0] = t->texts[0].def_pnt[0];
        dim->mid[1] = t->texts[0].def_pnt[1];
        dim->mid[2] = 0.0;
        std::memcpy(dim->def, x1, sizeof x1);
    }
    // Without texts, or with texts but no line to place them on, both points stay at the origin.
    return 0;
}

}  // namespace

KXX_CODE aomp__LinearDimToDXFLinearDim(int element, OLM_LIST* map_info, int type) {
    const auto* l = static_cast<const VLK_DIM_LINE_DATA*>(AOMP_DimLines);
    if (aomp__DimLineCount() > 0 && l->dim_lines[0].pnt_type == 3) {
        // A curved dimension line has no DIMENSION form: exploded once, it is counted as an
        // exploded annotation only, and no block is left behind for a DIMENSION never written.
        aomp_DimensionExplode(element, map_info);
        return 0;
    }
    // Lives on this stack frame, which is enough because the frame calls LinearPoints before it
    // returns.
    Linear linear{type};
    return aomp__DimensionFrame(element, map_info, "src/aomp/aomp__LinearDimToDXFLinearDim",
                                LinearPoints, &linear, type == 128 ? kDistanceCount : kLengthCount);
}

// In DXF dimension types, 128 is the flag for text at a user-defined position added to type 0, the
// rotated, horizontal or vertical dimension.
KXX_CODE aomp_DistanceDimToDXFLinearDim(int element, OLM_LIST* map_info) {
    return aomp__LinearDimToDXFLinearDim(element, map_info, 128);
}

// 129 is the same text flag added to type 1, the aligned dimension.
KXX_CODE aomp_LengthDimToDXFAlignedDim(int element, OLM_LIST* map_info) {
    return aomp__LinearDimToDXFLinearDim(element, map_info, 129);
}
