/*
 * Assigns each row and column of a point grid a parameter in [0, 1] from the distances between
 * neighbouring points, u first and then v. If u fails, v is left unwritten.
 */
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Chord-length parameters along one direction, averaged over the lines that have a length.
KXX_CODE GnpDirection(const double* pts, int nu, int nv, bool along_u, double* out) {
    const int n = along_u ? nu : nv, lines = along_u ? nv : nu;
    const auto at = [&](int k, int l) {
        return along_u ? pts + 3 * (static_cast<std::size_t>(l) * nu + k)
                       : pts + 3 * (static_cast<std::size_t>(k) * nu + l);
    };
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    std::vector<double> L(lines, 0.0);
    double total = 0.0;
    for (int l = 0; l < lines; ++l) {
        for (int k = 1; k < n; ++k) L[l] += mth_GetDistance(3, at(k - 1, l), at(k, l));
        total += L[l];
    }
    // Negated so that a total that is not a number is refused as well.
    if (!(total > tol)) return GDX_DEGEN_PARM;
    int N = 0;
    for (int l = 0; l < lines; ++l) {
        // A line without length gets divisor 1 to avoid dividing by zero and is left out of the
        // count N.
        if (L[l] <= tol)
            L[l] = 1.0;
        else
            ++N;
    }
    // Lines too short each on their own while long together: spread the parameters evenly.
    out[0] = 0.0;
    for (int k = 1; k < n - 1; ++k) {
        double sum = 0.0;
        for (int l = 0; l < lines; ++l) sum += mth_GetDistance(3, at(k - 1, l), at(k, l)) / L[l];
        // A single line with steps 1 and 3 has L = 4, so its middle point gets 0.25.
        out[k] = N > 0 ? out[k - 1] + sum / N : static_cast<double>(k) / (n - 1);
    }
    out[n - 1] = 1.0;
    return 0;
}
}  // namespace

KXX_CODE gdx__GetNurbSurfParameters(int /*options*/, const double* points, int nu, int nv,
                                    double* u, double* v) {
    if (const KXX_CODE rc = GnpDirection(points, nu, nv, true, u)) return rc;
    return GnpDirection(points, nu, nv, false, v);
}
