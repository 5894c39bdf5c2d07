#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/mth/mth.h"

namespace {
// The loops of cbs closed along the seam and the parameter bounds into new curve-bounded
// surfaces, each given its model curves.
KXX_CODE gdx__CloseSeamLoops(int options, MDA_PTR cbs, double tol, int max_iter, int degree,
                             MDA_PTR** made, std::int32_t* count) {
    *made = nullptr;
    *count = 0;
    if (const KXX_CODE rc = gdx_CBSGenerateParmCurves(0, tol, max_iter, degree, cbs)) return rc;
    int removed = 0;
    if (const KXX_CODE rc = gdx_CBSRemoveDegenECs(0, cbs, &removed)) return rc;
    // Loops whose parameter curves meet less closely than the point tolerance still close.
    double gap = 0.0;
    int gap_status = 0;
    if (const KXX_CODE rc = gdx__CBSGetCECParmGap(0, cbs, 0.0001, gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                  &gap, &gap_status))
        return rc;
    double parm_tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    if (gap > parm_tol) parm_tol = 1.05 * gap;
    MDA_PTR* surfaces = nullptr;
    std::int32_t n = 0;
    if (const KXX_CODE rc = gdx__CBSCloseParmLoops(options, cbs, parm_tol, &surfaces, &n))
        return rc;
    for (std::int32_t i = 0; i < n; ++i) {
        if (const KXX_CODE rc = gdx_CBSGenerateModelCurves(0, tol, max_iter, degree, surfaces[i])) {
            for (std::int32_t k = 0; k < n; ++k) gdx_DeleteEntity(0, surfaces[k]);
            std::free(surfaces);
            return rc;
        }
    }
    if (n == 0) {
        std::free(surfaces);
        surfaces = nullptr;
    }
    *made = surfaces;
    *count = n;
    return 0;
}
KXX_CODE CBSRemoveSeamCrossingBody(int options, MDA_PTR cbs, double tol, int max_iter, int degree,
                                   int* status, MDA_PTR** new_cbs, std::int32_t* new_count) {
    *status = 4;
    *new_cbs = nullptr;
    *new_count = 0;
    MDA_PTR surf = 0;
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, &surf, &bounds)) return rc;
    int u_closed = 0, v_closed = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &u_closed, &v_closed)) return rc;
    if (u_closed == 0 && v_closed == 0) return 0;
    const bool both = u_closed != 0 && v_closed != 0;

    if ((options & (GDX_SEAM_NO_ROTATE | GDX_SEAM_NO_ROTATE2)) == 0) {
        int rotation = 0, flag = 0, count = -1;
        KXX_CODE rc = gdx_CBSRotateSurfFromSeam(0, cbs, &rotation, &flag, &count);
        // The angle could not be measured: nothing was turned, so the loops are closed instead.
        if (rc == MTH_ORIGIN_POINT || rc == MTH_SELFINTERSECT_LOOP) {
            rotation = 3;
            rc = 0;
        }
        if (rc != 0) return rc;
        if (rotation == 0 && both) {
            // Turned: the loops may now close in the new parameterisation.
            if ((rc = gdx_CBSGenerateParmCurves(0, tol, max_iter, degree, cbs)) != 0) return rc;
            MDA_PTR checked = cbs;
            int all_closed = 0;
            if ((rc = gdx_CBSImproveParmCECCont(GDX_CONT_REPORT_ONLY, &checked, &all_closed)) != 0)
                return rc;
            if (all_closed != 0) {
                *status = 1;
                return 0;
            }
        } else if (rotation == 0) {
            if (flag == 0 && count <= 0) {
                *status = 1;
                return 0;
            }
        } else if (!both) {
            // Less than a full turn, or the seam already free, with no loop round the axis.
            if ((rotation == 1 && count <= 0) || (rotation == 2 && flag == 0 && count <= 0))
                return 0;
        }
    }
    MDA_PTR* made = nullptr;
    std::int32_t count = 0;
    if (const KXX_CODE rc = gdx__CloseSeamLoops(options, cbs, tol, max_iter, degree, &made, &count))
        return rc;
    *status = count > 0 ? 2 : 4;
    *new_cbs = made;
    *new_count = count;
    return 0;
}
}  // namespace

KXX_CODE gdx_CBSRemoveSeamCrossing(int options, MDA_PTR cbs, double tol, int max_iter, int degree,
                                   int* status, MDA_PTR** new_cbs, std::int32_t* new_count) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return CBSRemoveSeamCrossingBody(options, cbs, tol, max_iter, degree, status, new_cbs,
                                         new_count);
    });
}
