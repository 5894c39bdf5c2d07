// Drafting arrows as a named "ARROW" block of their lines and head circle, placed by an INSERT at
// the origin: the pieces are made in drawing coordinates already.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_blocks.h"
#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr MDA_TF kArrowKind = ddf_MakeTF(100, 1);
constexpr double kArrowUp[3] = {0.0, 0.0, 1.0};
constexpr double kOrigin[3] = {0.0, 0.0, 0.0};
constexpr double kArrowToRadians = 2.0 * std::numbers::pi * 0.00277777777778;

// Lives as long as the module: later exports go on numbering where earlier ones stopped.
int g_arrow_blocks = 0;

enum class Head { kNone, kClosed, kOpen, kCircle };

Head HeadOf(int type) {
    switch (type) {
        case 1: case 2: case 6: return Head::kClosed;
        case 3: case 4: case 5: return Head::kOpen;
        case 7: case 8: case 9: case 10: return Head::kCircle;
        default: return Head::kNone;
    }
}

// A piece takes the arrow's attributes and joins the current list; a failure ends the arrow.
KXX_CODE Keep(MDA_PTR made, int element, OLM_LIST* list) {
    if (KXX_CODE code = aomp_MapAttributes(0, axtx_VlkModel, element, made); code != 0) return code;
    olm_AddObject(0, list, OLM_LAST, &made);
    return 0;
}

KXX_CODE Line(const double* a, const double* b, int element, OLM_LIST* list) {
    MDA_PTR made = 0;
    if (KXX_CODE code = dxcr_Line(0, 0, a, b, kArrowUp, 0.0, axtx_DXFModel, &made); code != 0)
        return code;
    return Keep(made, element, list);
}

}  // namespace

KXX_CODE aomp__CreateArrowComps(VLK_ARROW_2D* arrow, int element, OLM_LIST* map_info) {
    const double* matrix = aomp__Placement(map_info);
    double h[3] = {arrow->xyhead[0], arrow->xyhead[1], 0.0};
    double t[3] = {arrow->xytail[0], arrow->xytail[1], 0.0};
    if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, h, h); code != 0) return code;
    if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, t, t); code != 0) return code;
    arrow->symlen *= axtx_CfgOutput != nullptr ? axtx_CfgOutput->symbol_scale : 1.0;
    const Head head = HeadOf(arrow->headtype);
    if (head == Head::kNone) return 0;
    const double length = arrow->scale * arrow->symlen;
    // A head or tail that is no number would write a piece the file cannot hold.
    if (!aomp__Finite(h, 3) || !aomp__Finite(t, 3) || !std::isfinite(length)) {
        return aomp__NotFinite();
    }
    if (head == Head::kCircle) {
        MDA_PTR circle = 0;
        KXX_CODE code = dxcr_Circle(0, static_cast<MDA_PTR>(element), h, length / 2.0, kArrowUp,
                                    axtx_DXFModel, &circle);
        if (code == 0) code = Keep(circle, element, map_info);
        if (code != 0) return code;
        return Line(h, t, element, map_info);
    }
    // The head opens towards the tail: its sides leave the head at d + a and d - a.
    const double d = mth_GetAtan2(t[1] - h[1], t[0] - h[0]);
    const double a = arrow->symang * kArrowToRadians;
    const double side = length / std::cos(a);
    const double p1[3] = {h[0] + side * std::cos(d + a), h[1] + side * std::sin(d + a), 0.0};
    const double p2[3] = {h[0] + side * std::cos(d - a), h[1] + side * std::sin(d - a), 0.0};
    // An opening angle that is no number gives sides that are none.
    if (!aomp__Finite(p1, 3) || !aomp__Finite(p2, 3)) return aomp__NotFinite();
    if (KXX_CODE code = Line(h, p1, element, map_info); code != 0) return code;
    if (KXX_CODE code = Line(h, p2, element, map_info); code != 0) return code;
    if (head == Head::kClosed) {
        if (KXX_CODE code = Line(p1, p2, element, map_info); code != 0) return code;
    }
    return Line(h, t, element, map_info);
}

KXX_CODE aomp_ArrowToDXF(int element, OLM_LIST* map_info) {
    void* record = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, kArrowKind, &record);
    if (code == 0) code = aopr_Arrow(element, record);
    MDA_PTR insert = 0;
    if (code == 0) {
        AOMP_INNER_LIST pieces(map_info, 10);
        if (pieces.list == nullptr) code = mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
        if (code == 0) {
            const AOMP_IN_BLOCK in_block(element);
            code = aomp__CreateArrowComps(static_cast<VLK_ARROW_2D*>(record), element,
                                          pieces.list);
        }
        const std::vector<MDA_PTR> made = pieces.handles();
        if (code == 0 && !made.empty()) {
            aomp_SetSpaceFlag();
            char name[32], name2[32];
            // A host detail or the start file may already bear the next name.
            do {
                std::snprintf(name, sizeof name, "ARROW%d", ++g_arrow_blocks);
            } while (!aomp__TakeBlockName(name));
            std::snprintf(name2, sizeof name2, "%s", name);
            MDA_PTR block = 0;
            code = dxcr_Block(0, 0, 64, name, name2, "", kOrigin, nullptr,
                              static_cast<int>(made.size()), 0, made.data(), nullptr,
                              axtx_DXFModel, &block);
            if (code == 0) {
                aomp_MapAttributes(0, axtx_VlkModel, element, block);
                code = dxcr_Insert(0, 0, name, kOrigin, 1.0, 1.0, 1.0, 0.0, 1, 1, 0.0, 0.0, 0, 0,
                                   block, nullptr, axtx_DXFModel, &insert);
            }
            if (code == 0) aomp_MapAttributes(0, axtx_VlkModel, element, insert);
            olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
        }
    }
    if (insert != 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &insert);
    if (record != nullptr) {
        MDA_PTR counted = 0;
        if (mda_CreateEntity(0, record, &counted) != 0) {
            return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_ArrowToDXF",
                                 __LINE__);
        }
    }
    return code;
}
