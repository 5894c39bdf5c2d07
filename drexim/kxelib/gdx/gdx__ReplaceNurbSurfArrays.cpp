#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__ReplaceNurbSurfArrays(gdx_nurb_surf* s, bool in_u, std::span<const double> knots,
                                    int nu, int nv, const double* net) {
    // Taken loose, then added to the surface once both are in hand.
    double* k = nullptr;
    double** pts = nullptr;
    if (const KXX_CODE rc = mda_Malloc(0, nullptr, sizeof(double) * knots.size(), &k)) return rc;
    if (const KXX_CODE rc = mda_MallocArray(0, nullptr, sizeof(double), &pts, 2, nv, 4 * nu)) {
        mda_Free(0, nullptr, k);
        return rc;
    }
    std::copy(knots.begin(), knots.end(), k);
    for (int j = 0; j < nv; ++j)
        std::copy_n(net + 4 * static_cast<std::size_t>(nu) * j, 4 * nu, pts[j]);
    double*& slot = in_u ? s->u_knots : s->v_knots;
    mda_Free(0, s, slot);
    mda_Free(MDA_FREE_ARRAY, s, s->ctrl_pts);
    mda_AddMemory(0, s, k, &slot);
    mda_AddMemory(MDA_ADD_ARRAY, s, pts, &s->ctrl_pts);
    (in_u ? s->num_of_u_knots : s->num_of_v_knots) = static_cast<int>(knots.size());
    s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv;
    s->u_coords = 4 * nu;
    return 0;
}
