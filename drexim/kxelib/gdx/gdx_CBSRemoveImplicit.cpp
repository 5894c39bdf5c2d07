#include <array>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// What the rebuild needs of the curve-bounded surface.
struct GdxImplicitCBS {
    int implicit_outer = 0;
    MDA_PTR surf = 0;
    std::vector<MDA_PTR> bounds;
};

KXX_CODE gdx__ReadImplicitCBS(MDA_PTR cbs, GdxImplicitCBS* out) {
    return gdx__ReadEntityArray<gdx_curve_bounded_surf>(
        cbs, GDX_CURVE_BOUNDED_SURF_TF,
        [out](const gdx_curve_bounded_surf& s) {
            out->implicit_outer = s.implicit_outer;
            out->surf = s.surf;
            return std::pair{s.comp_edge_curve, s.num_of_bounds};
        },
        &out->bounds);
}

// One side of the parameter rectangle as an edge curve: the straight parameter curve from
// (u0, v0) to (u1, v1) and the surface's iso-curve under it; the parameter curve defines it.
KXX_CODE gdx__RectangleSide(MDA_PTR surf, int model, double u0, double v0, double u1, double v1,
                            MDA_PTR* edge_curve) {
    *edge_curve = 0;
    const double ends[6] = {u0, v0, 0.0, u1, v1, 0.0};
    MDA_PTR parm = 0;
    if (const KXX_CODE rc = gcr_Polyline2(0, 0, 2, ends, model, &parm)) return rc;
    // A side along u holds v; a side along v holds u.
    const bool along_u = v0 == v1;
    const int options = along_u ? GDX_CONVERT_ENTER : GDX_CONVERT_ENTER | GDX_ISO_U_FIXED;
    MDA_PTR iso = 0;
    KXX_CODE rc = along_u ? gdx_ExtractSubIsoCurve(options, surf, model, v0, u0, u1,
                                                   gdx_Tol(MODEL_SPACE_PNT_TOL), 10, &iso)
                          : gdx_ExtractSubIsoCurve(options, surf, model, u0, v0, v1,
                                                   gdx_Tol(MODEL_SPACE_PNT_TOL), 10, &iso);
    if (rc == 0) rc = gcr_EdgeCurve2(0, 0, iso, 1, &surf, 1, &parm, 0, model, edge_curve);
    if (rc != 0) {
        if (iso != 0) gdx_DeleteEntity(0, iso);
        gdx_DeleteEntity(0, parm);
    }
    return rc;
}
KXX_CODE CBSRemoveImplicitBody(int /*options*/, MDA_PTR cbs) {
    GdxImplicitCBS old;
    if (const KXX_CODE rc = gdx__ReadImplicitCBS(cbs, &old)) return rc;
    if (old.implicit_outer == 0) return 0;
    const int model = mda_PtrModel(cbs);
    double b[4];  // u low, u high, v low, v high
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, old.surf, b)) return rc;
    // Counter-clockwise round the parameter rectangle.
    const std::array<std::array<double, 2>, 5> corners = {
        {{b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}, {b[0], b[2]}}};
    std::array<MDA_PTR, 4> sides{};
    KXX_CODE rc = 0;
    for (std::size_t k = 0; rc == 0 && k < sides.size(); ++k)
        rc = gdx__RectangleSide(old.surf, model, corners[k][0], corners[k][1], corners[k + 1][0],
                                corners[k + 1][1], &sides[k]);
    const std::array<std::int32_t, 4> senses = {1, 1, 1, 1};
    MDA_PTR outer = 0;
    if (rc == 0)
        rc = gcr_CompEdgeCurve2(0, old.surf, 4, senses.data(), sides.data(), model, &outer);
    if (rc != 0) {
        for (const MDA_PTR side : sides)
            if (side != 0) gdx_DeleteEntity(0, side);
        return rc;
    }
    std::vector<MDA_PTR> bounds;
    try {
        bounds.reserve(old.bounds.size() + 1);
        bounds.push_back(outer);
        bounds.insert(bounds.end(), old.bounds.begin(), old.bounds.end());
    } catch (const std::bad_alloc&) {
        gdx_DeleteEntity(0, outer);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    MDA_PTR made = 0;
    rc = gcr_CurveBoundedSurf2(0, cbs, old.surf, 0, 1, static_cast<int>(bounds.size()),
                               bounds.data(), model, &made);
    if (rc != 0) {
        gdx_DeleteEntity(0, outer);
        return rc;
    }
    // Everything that held the curve-bounded surface holds the new one under the same handle;
    // the old bounds are the new one's inner bounds.
    if ((rc = mda__FreePtr(GDX_FREE_FOR_REPLACE, cbs)) != 0) return rc;
    return mda_ReplaceDbptr(0, made, cbs);
}
}  // namespace

KXX_CODE gdx_CBSRemoveImplicit(int options, MDA_PTR cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return CBSRemoveImplicitBody(options, cbs); });
}
