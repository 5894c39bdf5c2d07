#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// The polygon of a parameter CCO within the tolerance: the cells' curves in order of travel,
// each turned round when its cell is, the joint points repeated; a gap cell gives its two ends.
KXX_CODE gcc__CCOApprox(int /*options*/, const CCO* cco, double tolerance, double** points,
                        std::int32_t* count) {
    *points = nullptr;
    *count = 0;
    gdx_approx_params params;
    if (const KXX_CODE rc = gdx_InitApproxParams(0, &params)) return rc;
    params.method = 2;
    params.tolerance = tolerance;
    params.warnings = 0;
    std::vector<double> all;
    for (std::int32_t i = 0; i < cco->num_cells; ++i) {
        const CCO_CELL& c = cco->cells[i];
        if (c.curve == 0) {
            all.insert(all.end(), c.start_pnt, c.start_pnt + 3);
            all.insert(all.end(), c.end_pnt, c.end_pnt + 3);
            continue;
        }
        std::int32_t n = 0;
        double* p = nullptr;
        if (const KXX_CODE rc = gdx_LinearApproxCurvePoints(0, &params, c.curve, &n, &p)) return rc;
        const GccBlock<double> held(p);
        const std::size_t at = all.size();
        all.insert(all.end(), p, p + 3 * static_cast<std::size_t>(n));
        if (c.cell_sense == 0)
            for (std::int32_t a = 0, b = n - 1; a < b; ++a, --b)
                std::swap_ranges(all.begin() + at + 3 * a, all.begin() + at + 3 * a + 3,
                                 all.begin() + at + 3 * b);
    }
    if (all.empty()) return 0;
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * all.size()));
    if (out == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    std::memcpy(out, all.data(), sizeof(double) * all.size());
    *points = out;
    *count = static_cast<std::int32_t>(all.size() / 3);
    return 0;
}
