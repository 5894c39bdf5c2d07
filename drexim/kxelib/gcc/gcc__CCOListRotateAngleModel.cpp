#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEps = 1e-5;

// The angle ranges one loop sweeps about the local z axis; none when it cannot be measured.
KXX_CODE gcc__LoopSweep(const CCO& cco, const double* matrix, std::vector<double>* ranges,
                        int* on_axis) {
    std::int32_t curves = 0, points = 0, count = 0, through = 0;
    std::int32_t* counts = nullptr;
    double* pts = nullptr;
    double* swept = nullptr;
    KXX_CODE rc = gcc__CCOApproxLocal(0, &cco, matrix, &curves, &counts, &points, &pts);
    if (rc == 0)
        rc = mth_SweepAnglesLoop(0, 3, curves, counts, points, pts, gdx_Tol(PARM_SPACE_PNT_TOL),
                                 &count, &swept, &through);
    // A point that is no number gives no angle to measure.
    const bool finite = std::all_of(pts, pts + (rc == 0 && pts != nullptr ? 3 * points : 0),
                                    [](double v) { return std::isfinite(v); });
    if (rc == 0 && finite && swept != nullptr)
        ranges->insert(ranges->end(), swept, swept + 2 * count);
    *on_axis = through != 0 ? 1 : 0;
    std::free(counts);
    std::free(pts);
    std::free(swept);
    return rc;
}

// The rotation that moves the seam into the gap of the one swept range [s, e].
void gcc__SeamAngle(double s, double e, double* angle, int* full) {
    *angle = 0.0;
    *full = 0;
    if (e >= kTwoPi + kEps) {
        *angle = (e - kTwoPi + s) / 2;  // middle of the gap [e - 2 pi, s]
        *full = std::fabs(s - *angle) < kEps ? 1 : 0;
        return;
    }
    const bool s_zero = std::fabs(s) < kEps;
    const bool e_turn = std::fabs(e - kTwoPi) < kEps, e_zero = std::fabs(e) < kEps;
    if (s_zero && (e_turn || e_zero))
        *full = 1;
    else if (!s_zero && !e_turn && !e_zero)
        *angle = 0.0;  // the seam already lies in the gap
    else if (!s_zero)
        *angle = s / 2;  // middle of the gap [0, s]
    else
        *angle = -(kTwoPi - e) / 2;  // middle of the gap [e, 2 pi]
}

KXX_CODE gcc__RotateAngle(const CCO_LIST* list, const double* origin, const double* axis,
                          const double* ref, int* ok, double* angle, int* full, int* on_axis) {
    for (const double* v : {origin, axis, ref})
        if (!std::all_of(v, v + 3, [](double c) { return std::isfinite(c); })) return 0;
    double z[3], x[3], y[3];
    double zx[3];
    if (const KXX_CODE rc = mth_UnitizeVector(3, axis, z)) return rc;
    if (const KXX_CODE rc = mth_UnitizeVector(3, ref, x)) return rc;
    mth_CrossVector(z, x, zx);
    if (const KXX_CODE rc = mth_UnitizeVector(3, zx, y)) return rc;
    double matrix[12];
    if (const KXX_CODE rc = mth_MatrixGlobalToLocalSys(0, x, y, z, origin, matrix)) return rc;
    std::vector<double> all;
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        const std::size_t before = all.size();
        int through = 0;
        if (const KXX_CODE rc = gcc__LoopSweep(list->ccos[i], matrix, &all, &through)) return rc;
        if (all.size() == before) return 0;
        *on_axis += through;
    }
    if (all.empty()) return 0;
    std::int32_t merged_count = 0;
    double* merged = nullptr;
    if (const KXX_CODE rc = mth_SweepAnglesMerge(0, std::int32_t(all.size() / 2), all.data(),
                                                 &merged_count, &merged))
        return rc;
    const double s = merged_count == 1 ? merged[0] : 0.0, e = merged_count == 1 ? merged[1] : 0.0;
    std::free(merged);
    if (merged_count != 1 || e - s > kTwoPi + kEps) return 0;
    *ok = 1;
    gcc__SeamAngle(s, e, angle, full);
    return 0;
}
}  // namespace

// The turn about the axis of a surface of revolution that puts its seam in the gap the boundary
// loops leave: ok 0 when the loops do not sweep one range of at most a full turn. full 1 when
// they sweep a full turn (or the turn leaves no gap). Failures short of fatal only give ok 0.
KXX_CODE gcc__CCOListRotateAngleModel(int /*options*/, const CCO_LIST* list, const double* origin,
                                      const double* axis, const double* ref, int* ok,
                                      double* angle, int* full, int* loops_on_axis) {
    *ok = 0;
    *angle = 0.0;
    *full = 0;
    *loops_on_axis = 0;
    const KXX_CODE rc = gcc__RotateAngle(list, origin, axis, ref, ok, angle, full, loops_on_axis);
    if (rc == 0 || mpm__LastErrorLevel == MPM_FATAL) return rc;
    mpm_ClearStack(0);
    *ok = 0;
    return 0;
}
