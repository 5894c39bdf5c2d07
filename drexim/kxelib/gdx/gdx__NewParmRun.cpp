/*
 * Allocates a run of n points as two zeroed pieces, the struct and one block of 7n doubles, which
 * gdx__SetParmRunBlock cuts into four arrays.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__NewParmRun(int n, gdx_parm_run** run) {
    auto* r = static_cast<gdx_parm_run*>(std::calloc(1, sizeof(gdx_parm_run)));
    auto* block = n > 0 ? static_cast<double*>(std::calloc(7 * static_cast<std::size_t>(n),
                                                           sizeof(double)))
                        : nullptr;
    if (r == nullptr || (n > 0 && block == nullptr)) {
        std::free(r);
        std::free(block);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    gdx__SetParmRunBlock(r, n, block);
    *run = r;
    return 0;
}

void gdx__SetParmRunBlock(gdx_parm_run* run, int n, double* block) {
    run->num_of_pnts = n;
    // For n = 10 the arrays start at 0, 20, 30 and 40, the last with three doubles per point.
    run->uv_pnts = block;
    run->crv_parms = block + 2 * n;
    run->fit_parms = block + 3 * n;
    run->model_pnts = block + 4 * n;
}
