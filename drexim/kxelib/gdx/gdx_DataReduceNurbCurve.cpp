/*
 * Builds a NURBS curve with fewer knots from a locked source curve and stores it as a new entity.
 * A private copy covering just the curve's bounds is sampled span by span, passed to
 * gdx__GetNurbCurveDataRedInfo with the tolerance, and kept only if its knot count has changed. A
 * zero return code with a zero result therefore means that no reduction was made.
 */
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
KXX_CODE DataReduceNurbCurveBody(int options, int model, MDA_PTR curve, double tolerance,
                                 MDA_PTR* result) {
    *result = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    if (lock.tf() != GDX_NURB_CURVE_TF)
        return lock.close(mpm__SetError(0, GDX_ENTITY_NOT_NURBS, MPM_ERROR));
    const auto* src = lock.as<gdx_nurb_curve>();
    if (!gdx__NurbCurveCountsAgree(src)) return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR));
    gdx_nurb_curve* copy = nullptr;
    const int nk = src->num_of_knots;
    KXX_CODE rc = 0;
    // The plain copy serves only when the end knots equal the bounds exactly; otherwise the
    // bounded part is extracted, so that reduction works on the used range alone.
    if (src->knots[0] == src->bounds[0] && src->knots[nk - 1] == src->bounds[1]) {
        rc = gdx__CopyNurbCurve(0, model, src, &copy);
    } else {
        GDX_OUT out{};
        rc = gdx_ExtractSubCurve(0, mda_PtrModel(curve), src, src->bounds[0], src->bounds[1],
                                 gdx_Tol(MODEL_SPACE_PNT_TOL), &out);
        copy = static_cast<gdx_nurb_curve*>(out.entity);
    }
    if (rc != 0) return lock.close(rc);
    // The guard refers to the pointer itself, so nulling copy once mda_CreateEntity has succeeded
    // stops the discard; the other exits below drop the copy.
    struct Free {
        gdx_nurb_curve*& c;
        ~Free() { gdx__Discard(c); }
    } guard{copy};
    const int p = copy->degree, n = copy->num_of_ctrl_pts - 1;
    const double* U = copy->knots;
    const int ns = gdx__NumberOfKnotSpans(0, copy->num_of_knots - 1, p, U, copy->bounds);
    // A single span has no interior knot to remove.
    if (ns == 1) return lock.close(0);
    const int base = p + p % 2;
    // Sampling thins as the spans grow in number: degree 3 gives base 4, so with 2 spans each
    // takes 15 inner points, and with 50 spans each takes 3.
    const int k = ns < 5 ? base + 11 : ns < 10 ? base + 9 : ns < 25 ? base + 5 : ns < 40 ? base + 1 : 3;
    std::vector<double> ub{U[p]};
    for (int i = p; i <= n; ++i) {
        const double a = U[i], b = U[i + 1];
        // Repeated knots make empty spans, which would only add duplicate parameters.
        if (b <= a) continue;
        for (int j = 1; j <= k; ++j) ub.push_back(a + j * (b - a) / (k + 1));
        ub.push_back(b);
    }
    std::vector<double> ek(ub.size(), 0.0);
    const int before = copy->num_of_knots;
    rc = gdx__GetNurbCurveDataRedInfo(0, copy, ub.data(), ek.data(), static_cast<int>(ub.size()),
                                      tolerance);
    if (rc == 0 && copy->num_of_knots != before) {
        MDA_PTR made = 0;
        rc = mda_CreateEntity((options & 0x20000) ? MDA_CREATE_LOCKED : 0, copy, &made);
        if (rc == 0) copy = nullptr, *result = made;
    }
    return lock.close(rc);
}
}  // namespace

KXX_CODE gdx_DataReduceNurbCurve(int options, int model, MDA_PTR curve, double tolerance,
                                 MDA_PTR* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return DataReduceNurbCurveBody(options, model, curve, tolerance, result);
    });
}
