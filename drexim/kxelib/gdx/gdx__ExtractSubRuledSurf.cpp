#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Polynomial rails, whose ruled surface has an exact NURBS form.
bool PolynomialRail(const void* rail) {
    if (gdx__EntityTF(rail) == GDX_SPLINE_CURVE_TF) return true;
    return gdx__EntityTF(rail) == GDX_NURB_CURVE_TF &&
           !static_cast<const gdx_nurb_curve*>(rail)->rational;
}

// Knots of a clamped curve missing from another's (both on [0, 1]), with their multiplicity.
std::vector<double> MissingKnots(const gdx_nurb_curve* from, const gdx_nurb_curve* into) {
    std::vector<double> x;
    const double* K = from->knots;
    const int p = from->degree, n = from->num_of_knots;
    for (int i = p + 1; i < n - p - 1;) {
        int m = 1;
        while (i + m < n - p - 1 && K[i + m] == K[i]) ++m;
        const int have =
            static_cast<int>(std::count(into->knots, into->knots + into->num_of_knots, K[i]));
        for (int k = have; k < m; ++k) x.push_back(K[i]);
        i += m;
    }
    return x;
}

// The two rail pieces as one pair of NURBS curves on [0, 1] of one degree and one knot vector,
// then the lines of their ruled surface at v0 and v1, entered in the model. A rail piece stands
// where its v is the rail's own.
KXX_CODE IsoRails(MDA_PTR a, MDA_PTR c, int model, double v0, double v1, MDA_PTR* iso_a,
                  MDA_PTR* iso_c) {
    gdx_nurb_curve* nc[2] = {nullptr, nullptr};
    const auto free_all = [&](KXX_CODE rc) {
        for (auto* x : nc)
            if (x != nullptr) mda_FreeEntity(0, x);
        return rc;
    };
    const MDA_PTR rails[2] = {a, c};
    for (int k = 0; k < 2; ++k) {
        GdxLock l;
        if (const KXX_CODE rc = l.lock(0, rails[k])) return free_all(rc);
        KXX_CODE rc = 0;
        if (gdx__EntityTF(l.get()) == GDX_NURB_CURVE_TF) {
            rc = gdx__CopyNurbCurve(0, model, l.as<gdx_nurb_curve>(), &nc[k]);
        } else {
            GDX_OUT out{};
            rc = gdx__ConvertCurveToNurbCurve(0, l.get(), model, gdx_Tol(MODEL_SPACE_PNT_TOL), 0, 0,
                                              &out);
            if (rc == 0) nc[k] = static_cast<gdx_nurb_curve*>(out.entity);
        }
        if (const KXX_CODE u = l.release()) rc = rc != 0 ? rc : u;
        if (rc == 0) rc = gdx_ReparmNurbCurve(0, nc[k], 0.0, 1.0);
        if (rc != 0) return free_all(rc);
    }
    for (int k = 0; k < 2; ++k)
        while (nc[k]->degree < nc[1 - k]->degree)
            if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, nc[k])) return free_all(rc);
    const std::vector<double> into0 = MissingKnots(nc[1], nc[0]);
    const std::vector<double> into1 = MissingKnots(nc[0], nc[1]);
    if (!into0.empty())
        if (const KXX_CODE rc = gdx_RefineKnotsCurve(0, nc[0], into0.data(), 0.0,
                                                     static_cast<int>(into0.size()) - 1))
            return free_all(rc);
    if (!into1.empty())
        if (const KXX_CODE rc = gdx_RefineKnotsCurve(0, nc[1], into1.data(), 0.0,
                                                     static_cast<int>(into1.size()) - 1))
            return free_all(rc);
    if (nc[0]->num_of_ctrl_pts != nc[1]->num_of_ctrl_pts) return free_all(GDX_BADDATA);
    // Lines of the blend (1 - v) A + v C, both made before either net is written over.
    const double at[2] = {v0, v1};
    const size_t nd = 4 * static_cast<size_t>(nc[0]->num_of_ctrl_pts);
    std::vector<double> blend[2];
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < nd; ++i)
            blend[k].push_back((1 - at[k]) * nc[0]->ctrl_pts[i] + at[k] * nc[1]->ctrl_pts[i]);
    MDA_PTR* iso[2] = {iso_a, iso_c};
    for (int k = 0; k < 2; ++k) {
        std::copy(blend[k].begin(), blend[k].end(), nc[k]->ctrl_pts);
        KXX_CODE rc = gdx_SetNurbCurvePlanarFlag(0, nc[k], gdx_Tol(COPLANAR_TOL));
        if (rc == 0) rc = gdx_SetNurbCurveClosedFlag(0, nc[k], gdx_Tol(MODEL_SPACE_PNT_TOL));
        if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, nc[k], iso[k]);
        if (rc != 0) {
            if (k == 1) mda__FreePtr(0, *iso_a), *iso_a = 0;
            return free_all(rc);
        }
        nc[k] = nullptr;
    }
    return 0;
}

// Rails that only a resampling of the surface follows.
bool NeedsResampling(const void* rail) {
    switch (gdx__EntityTF(rail)) {
        case GDX_POLYLINE_TF:
        case GDX_COMP_CURVE_TF:
        case GDX_OFFSET_CURVE_TF:
            return true;
        default:
            return false;
    }
}

constexpr int kSamples = 301;
// Below this many kept points a rail interpolates them; from it on it is a least-squares cubic.
constexpr int kFitFrom = 13;

// The cubic least-squares rail through the kept points at their sample parameters, its knots
// averaged over them, then thinned as far as the deviations and the bound allow.
KXX_CODE LeastSquaresRail(int model, const std::vector<double>& points,
                          std::vector<double>& lambda, int m, double tol, double bound,
                          gdx_nurb_curve** curve) {
    const int nc = (m - 1) / 3;
    std::vector<double> knots(static_cast<std::size_t>(nc) + 4);
    for (int k = 0; k < 4; ++k) knots[k] = 0.0, knots[nc + k] = 1.0;
    const double d = static_cast<double>(m) / (nc - 3);
    for (int j = 1; j <= nc - 4; ++j) {
        const int i = static_cast<int>(j * d);
        const double a = j * d - i;
        knots[3 + j] = (1 - a) * lambda[i - 1] + a * lambda[i];
    }
    double* parms = lambda.data();
    double* kn = knots.data();
    if (const KXX_CODE rc = gdx_LeastSquaresNurbCurve(0, points.data(), m, 3, &parms, 1, &kn, 1,
                                                      nullptr, 0, nc, 4, tol, model, curve))
        return rc;
    std::vector<double> e(m, 0.0);
    for (int i = 1; i < m - 1; ++i) {
        double c[3];
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, *curve, lambda[i], 0, c)) return rc;
        e[i] = mth_GetDistance(3, c, &points[3 * static_cast<std::size_t>(i)]);
    }
    return gdx__GetNurbCurveDataRedInfo(0, *curve, lambda.data(), e.data(), m, bound);
}

// A new rail along the surface's line at v, sampled from u0 over the span (past the end of the
// u range it goes on from its start), the last sample at u1. A sample within tol of the point
// kept before it is dropped; the last one then takes that point's place, so the rail still ends
// at u1.
KXX_CODE ResampleRail(MDA_PTR surface, int model, const double* b, double u0, double u1,
                      double span, double v, double tolerance, MDA_PTR* rail) {
    const double tol = std::min(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.01 * tolerance);
    const double h = span / (kSamples - 1);
    std::vector<double> lambda(kSamples), points(3 * kSamples);
    int m = 0;
    for (int i = 0; i < kSamples; ++i) {
        double u = u1;
        if (i < kSamples - 1) {
            lambda[m] = i * h / span, u = u0 + i * h;
            if (u > b[1]) u = b[0] + (u - b[1]);
        } else {
            lambda[m] = 1.0;
        }
        double* P = &points[3 * static_cast<std::size_t>(m)];
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, u, v, P)) return rc;
        // A rail with a coordinate that is no number would give a fit of none.
        if (!std::isfinite(P[0]) || !std::isfinite(P[1]) || !std::isfinite(P[2]))
            return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        if (i > 0 && mth_GetDistance(3, P, P - 3) <= tol) {
            if (i == kSamples - 1) std::copy_n(P, 3, P - 3), lambda[m - 1] = 1.0;
            continue;
        }
        ++m;
    }
    if (m == 2) {
        // Two points so near each other stand for one.
        double mid[3];
        for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (points[k] + points[3 + k]);
        GDX_OUT out{};
        const KXX_CODE rc = gdx__PointToNurbCurve(GDX_CONVERT_ENTER, model, mid, &out);
        if (rc == 0) *rail = out.db_ptr;
        return rc;
    }
    gdx_nurb_curve* c = nullptr;
    KXX_CODE rc = 0;
    if (m < kFitFrom)
        rc = gdx_NurbCurveThruNPoints(0, model, points.data(), m, m == 3 ? 3 : 4, nullptr, nullptr,
                                      1, tol, &c);
    else
        rc = LeastSquaresRail(model, points, lambda, m, tol, 0.6 * tolerance, &c);
    if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, c, rail);
    if (rc != 0 && c != nullptr) mda_FreeEntity(0, c);
    return rc;
}
}  // namespace

// A new ruled surface between the iso-curves at v0 and v1 from u0 to u1 (forward across the seam
// of a closed surface when u1 < u0): pieces of the rails, cut at the same fractions of each
// rail's range (the first run backwards under the end flag), and inside the height the lines of
// their exact NURBS form. Polyline, composite and offset rails, and others without an exact form
// inside the height, give rails fitted anew to the surface's lines at v0 and v1.
KXX_CODE gdx__ExtractSubRuledSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, double tol, int* reparametrised,
                                  MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    if (u1 == u0 || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    double b[4];
    if (const KXX_CODE rc = gdx__CheckSubRectangle(surface, u0, u1, v0, v1, b)) return rc;
    GdxLock lock, first_lock, second_lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_ruled_surf>();
    if (const KXX_CODE rc = first_lock.lock(0, s->first_curve)) return lock.close(rc);
    if (const KXX_CODE rc = second_lock.lock(0, s->second_curve)) {
        if (const KXX_CODE c = first_lock.release()) return lock.close(c);
        return lock.close(rc);
    }
    const void* first = first_lock.get();
    const void* second = second_lock.get();
    KXX_CODE rc = 0;
    MDA_PTR a = 0, c = 0;
    const bool whole_v = v0 == b[2] && v1 == b[3];
    if (NeedsResampling(first) || NeedsResampling(second) ||
        (!whole_v && !(PolynomialRail(first) && PolynomialRail(second)))) {
        const double span = u0 < u1 ? u1 - u0 : (b[1] - u0) + (u1 - b[0]);
        // From the end of the u range across the seam to its start is no span at all.
        if (!(span > 0.0)) rc = mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
        if (rc == 0) rc = ResampleRail(surface, model, b, u0, u1, span, v0, tol, &a);
        if (rc == 0) rc = ResampleRail(surface, model, b, u0, u1, span, v1, tol, &c);
        if (rc == 0) rc = gcr_RuledSurf(0, s->hdr.orig_db_ptr, 0, a, c, model, result);
    } else {
        double r1[2], r2[2];
        rc = gdx_GetCurvePBounds(0, s->first_curve, r1);
        if (rc == 0) rc = gdx_GetCurvePBounds(0, s->second_curve, r2);
        const double l1 = r1[1] - r1[0], l2 = r2[1] - r2[0];
        if (rc == 0 && s->end_flag)
            rc = gdx__CopyCurvePiece(first, model, false, r1[0] + (1 - u0) * l1,
                                     r1[0] + (1 - u1) * l1, &a, 0);
        else if (rc == 0)
            rc = gdx__CopyCurvePiece(first, model, false, r1[0] + u0 * l1, r1[0] + u1 * l1, &a);
        if (rc == 0)
            rc = gdx__CopyCurvePiece(second, model, false, r2[0] + u0 * l2, r2[0] + u1 * l2, &c);
        if (rc == 0 && !whole_v) {
            // Inside the height the new rails are lines of the exact NURBS form at v0 and v1;
            // a rail piece at its own height stays.
            MDA_PTR ia = 0, ic = 0;
            rc = IsoRails(a, c, model, v0, v1, &ia, &ic);
            if (rc == 0) {
                const bool keep_a = v0 == b[2], keep_c = v1 == b[3];
                bool gone = mda__FreePtr(0, keep_a ? ia : a) != 0;
                gone = (mda__FreePtr(0, keep_c ? ic : c) != 0) || gone;
                if (!keep_a) a = ia;
                if (!keep_c) c = ic;
                if (gone) rc = gdx__CleanupError("gdx__ExtractSubRuledSurf", __LINE__);
            }
        }
        if (rc == 0) rc = gcr_RuledSurf(0, s->hdr.orig_db_ptr, 0, a, c, model, result);
    }
    bool failed_cleanup = false;
    if (rc != 0 && a != 0 && mda__FreePtr(0, a) != 0) failed_cleanup = true;
    if (rc != 0 && c != 0 && mda__FreePtr(0, c) != 0) failed_cleanup = true;
    const KXX_CODE r2 = second_lock.release();
    const KXX_CODE r1 = first_lock.release();
    if (r1 != 0 || r2 != 0) return lock.close(r1 != 0 ? r1 : r2);
    if (failed_cleanup) return lock.close(gdx__CleanupError("gdx__ExtractSubRuledSurf", __LINE__));
    return lock.close(rc);
}
