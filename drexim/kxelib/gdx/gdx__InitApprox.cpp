#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__InitApprox(gdx_approx_settings* settings) {
    std::unique_ptr<gdx_approx_settings> owned(settings);
    if (owned->method == GDX_APPROX_NUM_PNTS && owned->num_of_pnts < 2)
        owned->num_of_pnts = owned->v_num_of_pnts = 2;
    if (owned->method == GDX_APPROX_PER_SEG && owned->pnts_per_seg < 2)
        owned->pnts_per_seg = owned->v_pnts_per_seg = 2;
    auto* ws = new (std::nothrow) gdx_approx_data{};
    if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    ws->capacity = owned->capacity > 0 ? owned->capacity : 5000;
    ws->increment = owned->increment > 0 ? owned->increment : 2500;
    ws->tolerance = owned->tolerance > 0.0 ? owned->tolerance : 0.001;
    ws->tolerance_sq = ws->tolerance * ws->tolerance;
    ws->method = owned->method;
    ws->u_mesh_curves = owned->u_mesh_curves >= 2 ? owned->u_mesh_curves : 5;
    ws->v_mesh_curves = owned->v_mesh_curves >= 2 ? owned->v_mesh_curves : 5;
    ws->settings = std::move(owned);
    ws->previous = gdx__ApproxData;
    gdx__ApproxData = ws;
    // A failure here has popped the new workspace already.
    return gdx__AllocateApproxData();
}
