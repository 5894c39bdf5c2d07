/*
 * Runs gdx__ECGenerateParmCurve on each edge curve of a loop with the sense it has there, stopping
 * at the first failure.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CECGenerateParmCurves(int options, MDA_PTR surface, double tol, int max_iter,
                                    int degree, MDA_PTR cec, int* generated) {
    *generated = 0;
    std::vector<gdx_surf_curve_use> uses;
    if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
    for (const gdx_surf_curve_use& use : uses) {
        int made = 0, status = 0;
        if (const KXX_CODE rc = gdx__ECGenerateParmCurve(options, surface, use.sense, 1, tol,
                                                         max_iter, degree, use.edge_curve, &made,
                                                         &status))
            return rc;
        // One curve made is enough to set the flag, and it stays set if a later edge curve fails.
        if (made != 0) *generated = 1;
    }
    return 0;
}
