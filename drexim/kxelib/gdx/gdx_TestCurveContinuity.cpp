/*
 * Tests whether two curve ends agree at one level: position, tangent angle, curvature or a plain
 * derivative. A and B hold triples, the point first and then the derivatives in order. Lower
 * levels are not tested along with the one asked for.
 */
#include <limits>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

int gdx_TestCurveContinuity(int options, const double* tol, int level, const double* A,
                            const double* B) {
    if (level == 0) return mth_GetDistance(3, A, B) <= std::fabs(tol[0]) ? 1 : 0;
    const bool geometric = (options & GDX_CONT_GEOMETRIC) != 0;
    if (level == 1 && geometric) {
        double ua[3], ub[3];
        if (mth_UnitizeVector(3, A + 3, ua) != 0 || mth_UnitizeVector(3, B + 3, ub) != 0) return 0;
        double c = mth_DotVector(3, ua, ub);
        // Rounding can push the cosine slightly past 1, where acos would give NaN.
        if (std::fabs(c) > 1.0) c = c > 0 ? 1.0 : -1.0;
        return std::acos(c) <= std::fabs(tol[1]) ? 1 : 0;
    }
    if (level == 2 && geometric) {
        double ka = 0, kb = 0;
        gdx_GetCurveCurvature(0, A, &ka);
        gdx_GetCurveCurvature(0, B, &kb);
        const double huge = std::numeric_limits<double>::max(), nm = gdx_Tol(NORMAL_MAG_TOL);
        // A curvature whose radius falls below the NORMAL_MAG_TOL value fails the test, even if
        // both sides match.
        if (ka == huge || kb == huge || ka * nm > 1.0 || kb * nm > 1.0) return 0;
        return std::fabs(ka - kb) <= std::fabs(tol[2]) ? 1 : 0;
    }
    // Level 2 compares the triples at index 6, within tol[3].
    return mth_CompareVector(3, A + 3 * level, B + 3 * level, std::fabs(tol[3]));
}
