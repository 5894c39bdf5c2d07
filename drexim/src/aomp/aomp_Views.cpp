// Host views as paper-space VIEWPORT entities: each bounded view shows its part of the drawing
// through its frame on the sheet; with views on layers of their own, every viewport looks straight
// down on its region and freezes the layers of the other views.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "aomp/aomp.h"
#include "aopr/aopr.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr MDA_TF kViewKind = ddf_MakeTF(30, 1);
}  // namespace

KXX_CODE aomp__GetViewData(int view, int* bplane, int* set, double* scale, int* mirror,
                           double* angle, double* origin, double* frame, int* flag) {
    int model = axtx_VlkModel, draft = 0, ws = 0, filter = 0, ier = 0;
    if (girvie(&model, &view, &draft, &ws, &filter, bplane, set, scale, mirror, angle, origin,
               frame, flag, &ier) != 0) {
        if (KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                          "girvie", "aomp__GetViewData")) {
            return code;
        }
    }
    // The elements of a view on a layer of its own already lie on the sheet.
    if (aotx__IsViewOptionSet()) {
        *angle = 0.0;
        *scale = 1.0;
    }
    return 0;
}

KXX_CODE aomp__FreezeLayers(int view, int* count, std::vector<AOMP_LAYER_NAME>* names) {
    *count = 0;
    names->clear();
    if (!aotx__IsViewOptionSet()) return 0;
    int entries = 0;
    auto* map = static_cast<AOTX_LAYER_MAP*>(otm_GetArray(0, aotx__GetLayerMap(), &entries));
    names->reserve(static_cast<std::size_t>(entries) + 1);
    bool default_layer = false;
    for (int k = 0; k < entries; ++k) {
        if (map[k].layer == 0) default_layer = true;
        if (map[k].view == view) continue;
        char name[33] = {};
        std::snprintf(name, sizeof name, "%d", map[k].layer);
        // Only a layer that received an entity is in the layer table.
        if (otm_GetObject(OTM_QUIET, aotx__GetLayerTable(), name) == nullptr) continue;
        AOMP_LAYER_NAME entry{};
        std::snprintf(entry.data(), entry.size(), "%s", name);
        names->push_back(entry);
    }
    std::free(map);
    // Layer 0 holds what lies outside all views.
    if (!default_layer) names->push_back(AOMP_LAYER_NAME{"0"});
    *count = static_cast<int>(names->size());
    return 0;
}

KXX_CODE aomp_ViewToDXFViewport(int view, OLM_LIST* map_info) {
    int model = axtx_VlkModel;
    if (aotx__IsViewInfinite(model, view)) return 0;
    int bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {0, 0}, frame[4] = {0, 0, 0, 0};
    if (KXX_CODE code =
            aomp__GetViewData(view, &bplane, &set, &scale, &mirror, &angle, origin, frame, &flag)) {
        return code;
    }
    double at[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int ier = 0;
    if (gcrbpl(&model, &bplane, at, u, v, &ier) != 0) {
        if (KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                          "gcrbpl", "aomp_ViewToDXFViewport")) {
            return code;
        }
    }
    ier = 0;
    if (girdas(&model, &set, at, u, v, &ier) != 0) {
        if (KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                          "girdas", "aomp_ViewToDXFViewport")) {
            return code;
        }
    }
    DXF_HDR record{};
    if (KXX_CODE code = dxfi_GetFromHeaderStack(0, &record)) return code;
    record.space = 1;
    if (olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record) == nullptr) {
        return mpm__SetError(0, AOMP_MEMORY_ERR, MPM_FATAL);
    }

    const bool own_layers = aotx__IsViewOptionSet() != 0;
    const double width = frame[1] - frame[0];
    const double height = frame[2] - frame[3];
    const double centre[3] = {frame[0] + width * 0.5, frame[3] + height * 0.5, 0.0};
    // A view of scale 0 is shown at scale 1, as its height is, rather than at no size at all.
    const double divisor = scale == 0.0 ? 1.0 : scale;
    double view_centre[2] = {centre[0], centre[1]};
    if (!own_layers) {
        view_centre[0] = (centre[0] - origin[0]) / divisor;
        view_centre[1] = (centre[1] - origin[1]) / divisor;
    }
    const double view_height = height / divisor;
    // The DXF model holds a viewport's twist in radians, as its reader and writer do.
    const double twist = own_layers ? 0.0 : angle * 2.0 * std::numbers::pi * 0.00277777777778;
    double direction[3] = {0, 0, 1};
    if (!own_layers) {
        mth_CrossVector(u, v, direction);
        // Axes that give no normal leave the view looking straight down, not along nothing.
        if (mth_UnitizeVector(3, direction, direction) != 0) {
            direction[0] = direction[1] = 0.0;
            direction[2] = 1.0;
        }
    }
    int frozen = 0;
    std::vector<AOMP_LAYER_NAME> names;
    aomp__FreezeLayers(view, &frozen, &names);
    std::vector<const char*> frozen_names;
    for (const AOMP_LAYER_NAME& n : names) frozen_names.push_back(n.data());

    const double zero2[2] = {0, 0}, one2[2] = {1, 1}, grid[2] = {10, 10};
    const double ucs_origin[3] = {0, 0, 0}, ucs_x[3] = {1, 0, 0}, ucs_y[3] = {0, 1, 0};
    MDA_PTR made = 0;
    KXX_CODE code = dxcr_Viewport(
        0, 0, centre, width, height, aotx_ViewportID, 1, nullptr, direction, twist, view_height,
        view_centre, 50.0, 0.0, 0.0, 16, 0, 100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, zero2,
        one2, grid, ucs_origin, ucs_x, ucs_y, frozen,
        frozen_names.empty() ? nullptr : frozen_names.data(), 0, 0, 0, "", axtx_DXFModel, &made);
    if (code == 0 && made != 0) {
        aomp_MapAttributes(0, model, view, made);
        void* counted = nullptr;
        MDA_PTR ptr = 0;
        if (mda_AllocateEntity2(0, axtx_VELKAModel, kViewKind, &counted, &ptr) == 0 &&
            mda_UnlockEntity(0, ptr) != 0) {
            code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_ViewToDXFViewport",
                                 __LINE__);
        }
        if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
        ++aotx_ViewportID;
    }
    olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    return code;
}
