#include <cstdlib>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__FindCompositeCurveParm(int options, const gdx_comp_curve* curve, double t,
                                     MDA_PTR* member, double* member_t) {
    const int n = curve->num_of_curves;
    // A count the member list cannot hold is bad data, refused before room is taken for it.
    if (n > 0 && !gdx__CompArraysHoldCount(curve)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // Cumulative ends and, for members measured by their own span, that span: the member found
    // is not asked for its bounds again. A few members fit on the stack.
    constexpr int kLocal = 8;
    double local[3 * kLocal];
    double* E = local;
    if (n > kLocal) {
        E = static_cast<double*>(std::malloc(sizeof(double) * 3 * static_cast<std::size_t>(n)));
        if (E == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    struct Free {
        double* p;
        const double* local;
        ~Free() {
            if (p != local) std::free(p);
        }
    } guard{E, local};
    double* const spans = E + (n > 0 ? n : 0);

    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        double length = 0.0;
        if (const KXX_CODE rc = gdx__CompMemberLength(curve, i, &length, spans + 2 * i)) return rc;
        total += length;
        E[i] = total;
    }
    if (n < 1 || total <= 0.0) return mpm__SetError(0, GDX_DEGEN_PARM, MPM_ERROR);
    if (const KXX_CODE rc = gdx__CheckParmRange(options, &t, 0.0, total)) return rc;
    const double s = (options & GDX_EVAL_NORMALISED) ? total * t : t;

    int i = 0;
    if (options & GDX_EVAL_LEFT) {
        while (i < n - 1 && E[i] < s) ++i;
    } else {
        while (i < n - 1 && E[i] <= s) ++i;
    }
    *member = curve->curves[i];
    double range[2];
    if (curve->parm_range == nullptr) {
        range[0] = spans[2 * i], range[1] = spans[2 * i + 1];
    } else if (const KXX_CODE rc = gdx_GetCurvePBounds(0, *member, range)) {
        return rc;
    }
    const double a = range[0], b = range[1];
    double m = a + s - (i > 0 ? E[i - 1] : 0.0);
    if (m > b)
        m = b;
    else if (m < a)
        m = a;
    if (options & GDX_EVAL_NORMALISED) {
        if (std::fabs(b - a) < gdx_Tol(PARM_SPACE_PNT_TOL)) {
            m = 0.0;
        } else {
            m = (m - a) / (b - a);
            if (m <= kGdxEpsilon)
                m = 0.0;
            else if (m >= 1.0 + -kGdxEpsilon)
                m = 1.0;
        }
    }
    *member_t = m;
    return 0;
}
