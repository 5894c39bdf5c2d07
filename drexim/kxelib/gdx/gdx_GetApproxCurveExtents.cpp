/*
 * Boxes a curve by evaluating it at evenly spaced normalised parameters and taking the extremes of
 * those points, so a bulge between two samples is not covered. A composite edge curve is not
 * sampled itself: each member curve goes back through the public function, and the results build
 * up in the same extents array.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// Sample parameters of a curve's linear approximation: n per segment for method 3, n in all for
// methods 0 and 1, ten per segment under the chord method.
std::vector<double> gdx__ExtentSamples(int method, int segs, int n) {
    // Neighbouring segments share an end sample. Four segments with n = 5 give 4 * 4 + 1 = 17
    // under method 3, and 37 under method 2. Raising n to at least 2 keeps the divisor count - 1
    // above zero.
    int count = method == 3   ? segs * (std::max(n, 2) - 1) + 1
                : method == 2 ? segs * 9 + 1
                              : std::max(n, 2);
    std::vector<double> t(count);
    for (int i = 0; i < count; ++i) t[i] = double(i) / (count - 1);
    return t;
}
KXX_CODE GetApproxCurveExtentsBody(int options, MDA_PTR curve, double tol, int n, int accumulate,
                                   double* extents) {
    int type = 0, form = 0;
    mda_ReadTypeForm(curve, &type, &form);
    if (ddf_MakeTF(type, form) == GDX_COMP_EDGE_CURVE_TF) {
        // The model curves of the edges, or with GDX_EXTENTS_PARM_CURVES the parameter curves of
        // their first faces, each with n points per degree.
        return gdx__WithLock(curve, [&](const GdxLock& lock) {
            const auto* c = lock.as<gdx_comp_edge_curve>();
            for (int i = 0; i < c->num_of_edge_curves; ++i) {
                MDA_PTR member = 0;
                if (const KXX_CODE rc =
                        gdx__WithLock(c->surf_curves[i].edge_curve, [&](const GdxLock& edge) {
                            const auto* e = edge.as<gdx_edge_curve>();
                            if (!(options & GDX_EXTENTS_PARM_CURVES))
                                member = e->mod_curve;
                            else if (e->num_faces > 0)
                                member = e->faces[0].parm;
                            return KXX_CODE{0};
                        }))
                    return rc;
                // An edge without the wanted curve, such as one with no faces in parameter mode,
                // adds nothing to the box.
                if (member == 0) continue;
                // d stays 0 when n is not positive, so the member gets n = 0 and the sampler's own
                // minimum applies. With n = 4, a cubic member gets 12.
                int d = 0;
                if (n > 0)
                    if (const KXX_CODE rc = gdx_GetCurveDegree(0, member, &d)) return rc;
                if (const KXX_CODE rc =
                        gdx_GetApproxCurveExtents(options & ~GDX_EXTENTS_PARM_CURVES, member, tol,
                                                  n * d, accumulate, extents))
                    return rc;
                // The caller's accumulate governs just the first member; later ones must widen the
                // box instead of replacing it.
                accumulate = 1;
            }
            return KXX_CODE{0};
        });
    }
    // What is left after removing the flag is the method number itself, so another option bit set
    // here ends in the invalid method error.
    const int method = options & ~GDX_EXTENTS_PARM_CURVES;
    if (method < 0 || method > 3) return mpm__SetError(0, GDX_INVALIDAPPROXMETHOD, MPM_ERROR);
    int segs = 1;
    if (const KXX_CODE rc = gdx__WithLock(
            curve, [&](const GdxLock& lock) { return gdx_GetCurveNumSegs(0, lock.get(), &segs); }))
        return rc;
    // The segment count can be 0, for instance for a kind that gdx_GetCurveNumSegs does not
    // handle, hence the floor of 1.
    const std::vector<double> t = gdx__ExtentSamples(method, std::max(segs, 1), n);
    std::vector<double> points(3 * t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        if (const KXX_CODE rc =
                gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t[i], 0, &points[3 * i]))
            return rc;
    mth_FindMinMaxCoord(accumulate, 3, static_cast<int>(t.size()), points.data(), extents,
                        extents + 3);
    return 0;
}
}  // namespace

KXX_CODE gdx_GetApproxCurveExtents(int options, MDA_PTR curve, double tol, int n, int accumulate,
                                   double* extents) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return GetApproxCurveExtentsBody(options, curve, tol, n, accumulate, extents);
    });
}
