#pragma once
// Private helpers of the surface continuity measures.
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfcont.h"

// The measure of one kind reads only surfaces of that kind; a handle the store does not know is
// left to the lock to refuse.
inline KXX_CODE gdx__CheckSurfKind(MDA_PTR surface, MDA_TF kind) {
    int type = 0, form = 0;
    mda_ReadTypeForm(surface, &type, &form);
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf == kind || tf == DDF_NO_TF) return 0;
    return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
}

// Derivative arrays from both sides of a knot line, break point or seam.
struct GdxSides {
    std::vector<double> right = std::vector<double>(3 * kGdxSurfDerivRow * kGdxSurfDerivRow);
    std::vector<double> left = std::vector<double>(3 * kGdxSurfDerivRow * kGdxSurfDerivRow);
};

// Lowers *cont to one below the first order (0 up to *cont) at which the two sides disagree.
inline void gdx__LowerContinuity(int options, const double* tol, const GdxSides& sides,
                                 int* cont) {
    for (int k = 0; k <= *cont; ++k)
        if (!gdx_TestSurfContinuity(options, tol, k, sides.right.data(), sides.left.data())) {
            *cont = k - 1;
            return;
        }
}

// Extruded and revolved surfaces: u as smooth as the generating curve, v fixed by the kind.
template <class S>
KXX_CODE gdx__SweptSurfContinuity(int options, MDA_PTR surface, MDA_TF kind, const double* tol,
                                  int v_fixed, int* u_cont, int* v_cont,
                                  GdxWhere where = GdxWhere::current()) {
    if (const KXX_CODE rc = gdx__CheckSurfKind(surface, kind)) return rc;
    return gdx__WithLock(
        surface,
        [&](const GdxLock& lock) {
            const KXX_CODE rc =
                gdx_GetCurveContinuity(options, lock.as<S>()->gen_curve, tol, u_cont);
            if (rc == 0) *v_cont = v_fixed;
            return rc;
        },
        where);
}
