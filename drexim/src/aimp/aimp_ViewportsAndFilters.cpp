// DXF layers that are frozen or off as host layer filters, and paper-space viewports as host views
// with their window, scale, angle and origin and a filter of the layers frozen in them.
#include <array>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Each filter starts as an array of ones, gets a zero for every host layer to be hidden, and is
// then written to the model under a name. The general filter takes its hidden layers from the
// shared layer list alone; a viewport filter adds the layers frozen in that viewport, looked up by
// name in the shared layer table. The viewport routine locks its entity, notes the current plane,
// runs its host calls as one chain, and then unlocks and restores whatever the outcome. The layer
// list and table must be filled beforehand, since a null one hides nothing.
constexpr double kViewportToDegrees = 180.0 / std::numbers::pi;
constexpr MDA_TF kViewportViewKind = ddf_MakeTF(30, 1);

// Viewport filters go on counting for as long as the module is loaded.
int g_filters = 0;

// One visibility per host layer; the layers of the layer table are 0 to 254.
using Visibility = std::array<int, 256>;

KXX_CODE ViewportHostError(int ier, const char* routine, const char* function) {
    // The three values follow the order of the message text: the host error, the host routine,
    // then the translator function.
    return mpm__SetError(MPM_ISSUENOW, AIMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, function);
}

void Hide(Visibility& v, int layer) {
    // A number outside 0 to 254 is ignored, so element 255 keeps the value it was filled with.
    if (layer >= 0 && layer <= 254) v[static_cast<std::size_t>(layer)] = 0;
}

// Hides the layers that are off or frozen in the file and have a host layer; calls `unmapped`
// with the others. Gives whether one was hidden.
template <class Unmapped>
bool HideGlobal(Visibility& v, Unmapped unmapped) {
    bool hidden = false;
    if (axtx_LayerList == nullptr) return false;
    // The call carries no position, so the loop runs until the list answers null and `unmapped`
    // must not cycle the same list.
    for (void* item = olm_CycleList(0, axtx_LayerList); item != nullptr; item = olm_CycleList(0, axtx_LayerList)) {
        const auto* layer = static_cast<const AITX_LAYER*>(item);
        if (layer->hidden != 1) continue;
        if (layer->mapped == 1) {
            Hide(v, layer->host);
            // Only mapped layers count here: if every hidden layer lacks a host layer, the result
            // is false and no general filter is written.
            hidden = true;
        } else {
            unmapped(*layer);
        }
    }
    return hidden;
}

KXX_CODE WriteFilter(int model, const char* name, const Visibility& v, int* filter, const char* function) {
    const int length = static_cast<int>(std::strlen(name));
    int ier = 0;
    // The length goes twice, by address and as a trailing value, like the hidden string length of
    // a Fortran call. Success needs both a zero return and a zero ier.
    if (giwfil(&model, &length, name, v.data(), filter, &ier, static_cast<std::size_t>(length)) != 0 || ier != 0) {
        return ViewportHostError(ier, "giwfil", function);
    }
    return 0;
}

}  // namespace

KXX_CODE aimp_CreateGenFilter() {
    Visibility v;
    v.fill(1);
    const bool needed = HideGlobal(v, [](const AITX_LAYER& layer) {
        void* address = nullptr;
        // The warning takes the layer name from the locked record, so the unlock must come after
        // it. A layer that cannot be locked is passed over without a warning.
        if (mda_LockEntity(0, layer.layer, &address) != 0) return;
        mpm__SetError(MPM_ISSUENOW, AIMP_LAYER_NOT_IN_FILTER, MPM_WARNING,
                      static_cast<const dxf_layer_table_data*>(address)->entry_name);
        mda_UnlockEntity(0, layer.layer);
    });
    if (!needed) return 0;
    int model = axtx__GetVlkModel(), filter = 0;
    if (KXX_CODE code = WriteFilter(model, "DXF_GENERAL", v, &filter, "aimp_CreateGenFilter"); code != 0) {
        return code;
    }
    int ier = 0;
    const int zero = 0;
    // The second zero stands where the viewport routine passes its view.
    if (gicfil(&model, &filter, &zero, &zero, &ier) != 0 || ier != 0) {
        return ViewportHostError(ier, "gicfil", "aimp_CreateGenFilter");
    }
    return 0;
}

KXX_CODE aimp_DXFFrozenLayerToFilter(int model, int count, const char (*names)[256], int* filter) {
    Visibility v;
    v.fill(1);
    for (int k = 0; k < count; ++k) {
        const void* host = axtx_LayerTable != nullptr
                               ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_LayerTable, AXTX_TF_LAYER, names[k])
                               : nullptr;
        // A frozen name without a host layer is skipped, and the remaining names still count.
        if (host != nullptr) Hide(v, *static_cast<const std::int32_t*>(host));
    }
    // Layers hidden in the whole file are hidden in this viewport too. Unmapped ones get no
    // warning here.
    HideGlobal(v, [](const AITX_LAYER&) {});
    char name[24];
    std::snprintf(name, sizeof name, "FILTER %d", g_filters);
    // The number advances even when the write fails, so a name is not tried twice: the first calls
    // use FILTER 0, FILTER 1 and so on.
    ++g_filters;
    return WriteFilter(model, name, v, filter, "aimp_DXFFrozenLayerToFilter");
}

KXX_CODE aimp_DXFViewportToView(MDA_PTR entity, OLM_LIST* map_info, int bplane, int view) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    const auto* vp = static_cast<const dxf_view_port*>(address);
    constexpr const char* kFunction = "aimp_DXFViewportToView";
    // The viewport with id 1 gives no view and counts as success.
    if (vp->id == 1) {
        mda_UnlockEntity(0, entity);
        return 0;
    }
    // With the view option set, only a direction along Z is accepted; any X or Y part ends in the
    // warning.
    if (aitx_IsViewOptionSet() && (vp->xyzdir[0] != 0.0 || vp->xyzdir[1] != 0.0)) {
        const KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AIMP_VIEWPORT_UNSUPPORTED, MPM_WARNING);
        mda_UnlockEntity(0, entity);
        return code;
    }
    int model = axtx__GetVlkModel(), ier = 0, saved = 0;
    KXX_CODE code = 0;
    if (girbpl(&model, &saved, &ier) != 0 || ier != 0) {
        code = ViewportHostError(ier, "girbpl", kFunction);
        mda_UnlockEntity(0, entity);
        return code;
    }
    // The steps stop at the first failure; the plane current before is current again after.
    const auto steps = [&]() -> KXX_CODE {
        double angle = 0.0;
        int used = view, flag = 1;
        if (aitx__IsSpaceOptionSet()) {
            const int one = 1;
            if (gicaxm(&model, &one, &ier) != 0 || ier != 0)
                return ViewportHostError(ier, "gicaxm", kFunction);
            // Only this branch applies the twist; in the other one the angle stays 0.
            angle = vp->twist * kViewportToDegrees;
            double direction[3] = {vp->xyzdir[0], vp->xyzdir[1], vp->xyzdir[2]};
            double axes[12];
            if (KXX_CODE c = axtx_ArbitraryAxisAlgorithm(direction, axes); c != 0) return c;
            int plane = 0, out = 0;
            // The axes lie four doubles apart, so the second one starts at element 4.
            if (gcdbpl(&model, vp->xyztarget, axes, axes + 4, &one, &plane, &used, &out, &ier) != 0 || ier != 0) {
                return ViewportHostError(ier, "gcdbpl", kFunction);
            }
        } else {
            // A plane of -1 leaves the current plane alone, and then no fresh view is asked for
            // either.
            if (bplane != -1 && (gicbpl(&model, &bplane, &ier) != 0 || ier != 0)) {
                return ViewportHostError(ier, "gicbpl", kFunction);
            }
            if (bplane != -1 && view == -1) {
                // A view of its own for each viewport after the first.
                const int fresh = 1;
                if (gidvie(&model, &bplane, &fresh, &used, &ier) != 0 || ier != 0) {
                    return ViewportHostError(ier, "gidvie", kFunction);
                }
                flag = 0;
            }
            if (view != -1) used = view, flag = 0;
        }
        // The order is left, right, top, bottom. A centre of (100, 50) with width 40 and height 20
        // gives 80, 120, 60, 40.
        const double window[4] = {vp->xyzloc[0] - vp->width / 2, vp->xyzloc[0] + vp->width / 2,
                                  vp->xyzloc[1] + vp->height / 2, vp->xyzloc[1] - vp->height / 2};
        // Paper height over model height: 20 over 200 gives 0.1. A zero model height would divide
        // by zero, so it gives 1.
        const double scale = vp->vheight != 0.0 ? vp->height / vp->vheight : 1.0;
        // Chosen so that the view centre lands on the viewport centre: with scale 0.1, centre
        // (300, 200) and location (100, 50), the origin is (70, 30), and 300 * 0.1 + 70 is 100
        // again.
        const double origin[2] = {vp->xyzloc[0] - vp->xycenter[0] * scale, vp->xyzloc[1] - vp->xycenter[1] * scale};
        const int zero = 0, one = 1;
        if (gicdvi(&model, &used, &scale, &zero, &angle, origin, window, &flag, &ier) != 0 || ier != 0) {
            return ViewportHostError(ier, "gicdvi", kFunction);
        }
        if (gicdtl(&model, &used, &one, &one, &ier) != 0 || ier != 0)
            return ViewportHostError(ier, "gicdtd", kFunction);
        if (vp->lay_num > 0) {
            int filter = 0;
            // A filter that fails is reported, but the view is kept and the steps go on.
            if (aimp_DXFFrozenLayerToFilter(model, static_cast<int>(vp->lay_num), vp->lay_name, &filter) == 0 &&
                (gicfil(&model, &filter, &zero, &used, &ier) != 0 || ier != 0)) {
                ViewportHostError(ier, "gicfil", kFunction);
            }
        }
        KXX_CODE c = aimp_MapAttributes(0, entity, model, used, aimp__AttrStack(map_info));
        if (c == 0) c = aimp__IncrementVelkaEntityCount(0, kViewportViewKind);
        // The view is listed only once its attributes and its count have succeeded.
        if (c == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &used);
        return c;
    };
    code = steps();
    // A failed step may have left an error here, which must not be taken for a failure of the
    // restore.
    ier = 0;
    const bool unlocked = mda_UnlockEntity(0, entity) == 0;
    // Unlock and restore are separate statements, so a failed unlock does not prevent the restore.
    // A saved plane of 0 needs none.
    const bool restored = saved == 0 || (gicbpl(&model, &saved, &ier) == 0 && ier == 0);
    if (!unlocked || !restored) {
        // A cleanup failure replaces the code of the steps.
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aimp/aimp_DXFViewportToView", __LINE__);
    }
    return code;
}
