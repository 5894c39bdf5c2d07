#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The iso-curve at t, cut to [b0, b1] when that differs from its domain.
KXX_CODE BoundaryCurve(int options, const gdx_nurb_surf* s, int model, double t, double b0,
                       double b1, double tol, GdxCurvePtr* out) {
    GDX_OUT got{};
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(options, s, model, t, &got)) return rc;
    GdxCurvePtr c(static_cast<gdx_nurb_curve*>(got.entity));
    const double* K = c->knots;
    const double start = K[c->degree], end = K[c->num_of_knots - c->order];
    if (mth_CompareDouble(1, &b0, &start) >= 0 || mth_CompareDouble(1, &b1, &end) >= 0) {
        GDX_OUT sub{};
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, model, c.get(), b0, b1, tol, &sub))
            return rc;
        c.reset(static_cast<gdx_nurb_curve*>(sub.entity));
    }
    *out = std::move(c);
    return 0;
}
}  // namespace

KXX_CODE gdx_SetNurbSurfClosedFlags(int /*options*/, gdx_nurb_surf* s, double tol) {
    const int model = mda_PtrModel(s->hdr.db_ptr);
    // u: the curves running in v at both u bounds; v: those running in u at both v bounds.
    for (const bool in_u : {true, false}) {
        const double* fixed = in_u ? s->u_bounds : s->v_bounds;
        const double* run = in_u ? s->v_bounds : s->u_bounds;
        const int opt = in_u ? GDX_ISO_U_FIXED : 0;
        GdxCurvePtr a, b;
        if (const KXX_CODE rc = BoundaryCurve(opt, s, model, fixed[0], run[0], run[1], tol, &a))
            return rc;
        if (const KXX_CODE rc = BoundaryCurve(opt, s, model, fixed[1], run[0], run[1], tol, &b))
            return rc;
        (in_u ? s->u_closed : s->v_closed) =
            gdx__SameNurbCurve(GDX_SAME_NO_KNOTS, a.get(), b.get(), tol) ? 1 : 0;
    }
    return 0;
}
