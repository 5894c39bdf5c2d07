/*
 * Maps a parameter curve on a surface to a curve in model space. The exact plane mapping is tried
 * first; otherwise the curve is cut into simple segments, which become lines, iso-parameter curves
 * or fits held in memory. A single resulting curve is delivered as it is, and several are joined
 * into one NURBS curve or a composite. GdxParmToModel owns the pieces meanwhile, so whoever hands
 * one over must first take it out of there. The surface stays locked throughout.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Applied to parameters, not to model distances: it drives the decomposition, the dropping of
// short segments and the test for constant u or v.
constexpr double kSegmentTol = 1e-9;
constexpr int kMaxDegree = 30;
constexpr int kConversionIterations = 100;
// These values are compared with the kind bytes that gdx_DecompCurveToSimpleSegs fills in, so they
// must keep matching its output.
enum : int {
    kSegGeneral = 0,
    kSegPiecewiseLinear = 1,
    kSegStraight = 2,
    kSegPointLike = 3,
};

// The conversion's own entities: the segment curves (in memory), the decomposition and the
// quadratic refit of the piecewise-linear segment in work; released on every way out, and the
// point tolerance put back to its value at entry.
struct GdxParmToModel {
    explicit GdxParmToModel(double mspt0) : mspt0(mspt0) {}
    // Not copyable, since two holders would free the same arrays and curves.
    GdxParmToModel(const GdxParmToModel&) = delete;
    GdxParmToModel& operator=(const GdxParmToModel&) = delete;
    ~GdxParmToModel() {
        for (void* c : curves) gdx__Discard(c);
        std::free(ranges);
        std::free(kinds);
        drop_refit();
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = mspt0;
    }
    void drop_refit() {
        // The field is cleared as the entity is deleted, so a repeated call, or the destructor
        // after it, does nothing.
        if (refit != 0) gdx_DeleteEntity(0, std::exchange(refit, 0));
    }
    double mspt0;
    std::vector<void*> curves;
    double* ranges = nullptr;
    char* kinds = nullptr;
    MDA_PTR refit = 0;
};

// A parameter curve point that is no number names no surface point.
KXX_CODE gdx__ParmToModelNoNumber() {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}

// The (u, v) of the parameter curve at t, moved onto the surface's bounds when just outside.
KXX_CODE gdx__ParmToModelUV(MDA_PTR parm, double t, const double* box, double* uv) {
    double c[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, parm, t, 0, c)) return rc;
    // Tested ahead of the bounds check because comparisons with NaN are false, which could let
    // such a value pass as being inside.
    if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return gdx__ParmToModelNoNumber();
    uv[0] = c[0], uv[1] = c[1];
    return gdx__CheckSurfParmRange(0, &uv[0], &uv[1], box[0], box[1], box[2], box[3]);
}

// Drops point-like segments no longer than the decomposition tolerance into their neighbours.
void gdx__MergeShortSegments(double* R, char* K, int* n) {
    // The index stays put after a merge, so the segment that moved into this place is examined as
    // well. A lone segment is kept however short it is, so the list never becomes empty here.
    for (int i = 0; i < *n;) {
        if (K[i] != kSegPointLike || R[2 * i + 1] - R[2 * i] > kSegmentTol || *n == 1) {
            ++i;
            continue;
        }
        // The last segment has no successor, so the one before it is stretched to its end.
        if (i == *n - 1) {
            R[2 * (i - 1) + 1] = R[2 * i + 1];
            --*n;
            break;
        }
        // The successor takes over the start: a point-like 0 to 1e-10 followed by a straight 1e-10
        // to 1 becomes a straight 0 to 1.
        R[2 * i + 1] = R[2 * (i + 1) + 1];
        K[i] = K[i + 1];
        for (int k = i + 1; k + 1 < *n; ++k) {
            R[2 * k] = R[2 * (k + 1)], R[2 * k + 1] = R[2 * (k + 1) + 1];
            K[k] = K[k + 1];
        }
        --*n;
    }
}

// Approximation iterations for a tolerance: ten per decimal digit it asks for, at least two.
int gdx__DigitIterations(double tol) {
    // A tolerance of 0.5 gives 20 and 0.0005 gives 40. The cap on d ends the loop for a zero or
    // negative tolerance and keeps the power of ten finite.
    int d = 2;
    while (tol * std::pow(10.0, d) < 1.0 && d < 300) ++d;
    return 10 * d;
}

// The iso-parameter curve of a straight segment, in memory, of at most the degree.
KXX_CODE gdx__IsoSegment(int options, MDA_PTR surface, MDA_PTR orig, int model, bool u_const,
                         double iso, double a, double b, double tol, int max_iterations, int degree,
                         void** out) {
    *out = nullptr;
    MDA_PTR iso_ptr = 0;
    if (const KXX_CODE rc = gdx_ExtractSubIsoCurve(u_const ? GDX_ISO_U_FIXED : 0, surface, model,
                                                   iso, a, b, tol, max_iterations, &iso_ptr))
        return rc;
    int degenerate = 0, type = 0, form = 0;
    KXX_CODE rc = gdx_CheckCurveDegenerate(0, iso_ptr, tol, &degenerate);
    if (rc == 0) rc = mda_ReadTypeForm(iso_ptr, &type, &form);
    // An iso-curve can collapse to a point, as at the pole of a sphere; a one-point polyline then
    // takes its place. The collapsed curve is deleted once the point exists, so that on failure
    // iso_ptr still names the entity to clean up.
    if (rc == 0 && degenerate && ddf_MakeTF(type, form) != GDX_POLYLINE_TF) {
        double P[3];
        MDA_PTR point = 0;
        rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, iso_ptr, 0.0, 0, P);
        if (rc == 0) rc = gcr_Polyline2(0, orig, 1, P, model, &point);
        if (rc == 0) {
            gdx_DeleteEntity(0, iso_ptr);
            iso_ptr = point;
            // The type sits in the upper 16 bits of the combined value. Both variables are updated
            // because the NURBS test below reads them.
            type = GDX_POLYLINE_TF >> 16, form = 0;
        }
    }
    // NURBS output needs this conversion here, because the join in gdx__ParmToModel casts its
    // members to gdx_nurb_curve.
    if (rc == 0 && (options & GDX_PARM_TO_MODEL_NURBS) &&
        ddf_MakeTF(type, form) != GDX_NURB_CURVE_TF) {
        GDX_OUT nurbs{};
        rc = gdx_ConvertCurveToNurbCurve(9, iso_ptr, model, tol, degree, kConversionIterations,
                                         &nurbs);
        gdx_DeleteEntity(0, iso_ptr);
        // The source is gone whether or not the conversion worked; zero keeps the error branch
        // below from deleting it a second time.
        iso_ptr = rc == 0 ? nurbs.db_ptr : 0;
    }
    if (rc != 0) {
        if (iso_ptr != 0) gdx_DeleteEntity(0, iso_ptr);
        return rc;
    }
    // A copy in memory; the created curve goes from the store.
    void* e = nullptr;
    if (const KXX_CODE rc2 = mda_LockEntity(0, iso_ptr, &e)) return rc2;
    void* copy = nullptr;
    rc = mda_DuplicateEntity2(0, model, e, &copy);
    // Unlocked and deleted before rc is looked at, so the stored curve goes even when the
    // duplication failed.
    mda_UnlockEntity(MDA_UNLOCK_DELETE, iso_ptr);
    if (rc != 0) return rc;
    int copy_degree = 0;
    if (const KXX_CODE rc2 = gdx__GetCurveDegree(0, copy, &copy_degree)) {
        gdx__Discard(copy);
        return rc2;
    }
    if (copy_degree <= degree) {
        *out = copy;
        return 0;
    }
    // Above the degree: approximated within tol by a curve of the degree.
    void* nurbs = copy;
    if (gdx__EntityTF(copy) != GDX_NURB_CURVE_TF) {
        GDX_OUT exact{};
        // The conversion is given the copy's own degree; bringing it down to the requested one is
        // left to the approximation below.
        rc = gdx__ConvertCurveToNurbCurve(8, copy, model, tol, copy_degree, kConversionIterations,
                                          &exact);
        gdx__Discard(copy);
        if (rc != 0) return rc;
        nurbs = exact.entity;
    }
    const auto* n = static_cast<const gdx_nurb_curve*>(nurbs);
    // Rational curves get twice the iterations: 80 rather than 40 at a tolerance of 0.0005.
    const int iterations = gdx__DigitIterations(tol) * (n->rational ? 2 : 1);
    GDX_OUT approx{};
    rc = gdx__ApproxNurbCurveWithNurb(0, model, n, tol, iterations, degree, &approx);
    gdx__Discard(nurbs);
    if (rc != 0) return rc;
    *out = approx.entity;
    return 0;
}

// Hands the result over: its original db_ptr the surface's, entered with GDX_CONVERT_ENTER.
KXX_CODE gdx__ParmToModelDeliver(int options, void* curve, MDA_PTR orig, bool backptrs,
                                 GDX_OUT* result) {
    mda_SetOrigDbptr(1, curve, orig);
    if (!(options & GDX_CONVERT_ENTER)) {
        // Without the enter option the result is an entity in memory; with it, db_ptr is set
        // instead.
        result->entity = curve;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(backptrs ? MDA_CREATE_BACKPTRS : 0, curve, &ptr)) {
        gdx__Discard(curve);
        return rc;
    }
    result->db_ptr = ptr;
    return 0;
}

// The route for surfaces on which the plane mapping answers GDX_NOPLANE. Curves are collected in
// segment order, and a straight segment whose ends share the same (u, v) adds none.
KXX_CODE gdx__ParmToModel(int options, MDA_PTR surface, MDA_PTR orig, MDA_PTR parm, double tol,
                          int max_iterations, int degree, int model, GDX_OUT* result,
                          double* deviation) {
    GdxParmToModel w(gdx_Tol(MODEL_SPACE_PNT_TOL));
    int closed = 0;
    double box[4], range[2];
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, parm, &closed)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, box)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, parm, range)) return rc;

    int degenerate = 0;
    if (const KXX_CODE rc =
            gdx_CheckCurveDegenerate(0, parm, gdx_Tol(PARM_SPACE_PNT_TOL), &degenerate))
        return rc;
    // A curve that is a point in parameter space has a single image point, taken at the middle of
    // its range and wrapped as a NURBS curve.
    if (degenerate) {
        double uv[2], P[3];
        if (const KXX_CODE rc = gdx__ParmToModelUV(parm, (range[0] + range[1]) / 2, box, uv))
            return rc;
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], P)) return rc;
        GDX_OUT point{};
        if (const KXX_CODE rc = gdx__PointToNurbCurve(0, model, P, &point)) return rc;
        return gdx__ParmToModelDeliver(options, point.entity, orig, false, result);
    }

    int u_degree = 0, v_degree = 0, n = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceDegree(0, surface, &u_degree, &v_degree)) return rc;
    if (const KXX_CODE rc =
            gdx_DecompCurveToSimpleSegs(0, parm, kSegmentTol, &w.ranges, &w.kinds, &n))
        return rc;
    gdx__MergeShortSegments(w.ranges, w.kinds, &n);
    // Room for every segment's curve first: one made is held before anything else can fail.
    w.curves.reserve(static_cast<std::size_t>(std::max(n, 0)));

    for (int i = 0; i < n; ++i) {
        const double a = w.ranges[2 * i], b = w.ranges[2 * i + 1];
        int kind = w.kinds[i];
        // The ends are clamped into the surface's bounds instead of going through the range check,
        // and a line joins their images.
        if (kind == kSegPointLike) {
            double pa[3], pb[3], Pa[3], Pb[3];
            if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, parm, a, 0, pa)) return rc;
            if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, parm, b, 0, pb)) return rc;
            for (double* p : {pa, pb}) {
                if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return gdx__ParmToModelNoNumber();
                p[0] = std::clamp(p[0], box[0], box[1]);
                p[1] = std::clamp(p[1], box[2], box[3]);
            }
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, pa[0], pa[1], Pa)) return rc;
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, pb[0], pb[1], Pb)) return rc;
            GDX_OUT line{};
            if (const KXX_CODE rc = gdx__LineToNurbCurve(0, model, Pa, Pb, &line)) return rc;
            w.curves.push_back(line.entity);
            continue;
        }
        // A single straight segment of a closed curve is fitted.
        if (kind == kSegStraight && (n > 1 || !closed)) {
            double ua[2], ub[2];
            if (const KXX_CODE rc = gdx__ParmToModelUV(parm, a, box, ua)) return rc;
            if (const KXX_CODE rc = gdx__ParmToModelUV(parm, b, box, ub)) return rc;
            const bool same_u = std::fabs(ua[0] - ub[0]) <= kSegmentTol;
            const bool same_v = std::fabs(ua[1] - ub[1]) <= kSegmentTol;
            if (same_u && same_v) continue;
            const bool limit = (options & GDX_PARM_TO_MODEL_ISO_DEGREE) != 0;
            bool u_const = false, iso = false;
            // A curve of constant u runs along v, so it is the v degree that must not exceed the
            // limit, and the other way round. Without the ISO_DEGREE option the degree is not
            // looked at here, since gdx__IsoSegment lowers it where needed.
            if (same_u && (!limit || v_degree <= degree))
                iso = u_const = true;
            else if (same_v && (!limit || u_degree <= degree))
                iso = true;
            if (iso) {
                void* curve = nullptr;
                // The two end values may differ by up to kSegmentTol, so their mean is used.
                const double value = u_const ? (ua[0] + ub[0]) / 2 : (ua[1] + ub[1]) / 2;
                if (const KXX_CODE rc = gdx__IsoSegment(
                        options, surface, orig, model, u_const, value, u_const ? ua[1] : ua[0],
                        u_const ? ub[1] : ub[0], tol, max_iterations, degree, &curve))
                    return rc;
                w.curves.push_back(curve);
                continue;
            }
            // Oblique segments, and iso-curves above the degree limit, are fitted like general
            // ones.
            kind = kSegGeneral;
        }
        MDA_PTR working = parm;
        // The refit of an earlier segment must go before w.refit is filled again, or its entity
        // would be lost.
        w.drop_refit();
        if (kind == kSegPiecewiseLinear) {
            if (const KXX_CODE rc =
                    gdx__ParmToModelQuadFitUtility(0, model, parm, surface, a, b, &w.refit))
                return rc;
            // The fit below uses the same a and b on the refit, which therefore has to share the
            // parameters of parm on this segment.
            working = w.refit;
        }
        // On this route *deviation is passed to the fits alone; a result made purely of lines and
        // iso-curves leaves it at the 0.0 set by the caller.
        gdx_nurb_curve* fit = nullptr;
        if (const KXX_CODE rc = gdx__FitParmSegmentImage(model, working, a, b, surface, tol, degree,
                                                         max_iterations, w.mspt0, &fit, deviation))
            return rc;
        w.curves.push_back(fit);
    }

    if (w.curves.size() == 1) {
        void* only = w.curves.front();
        // Cleared before delivery, which either hands the curve out or discards it; left in the
        // list, it would be freed again by the destructor.
        w.curves.clear();
        return gdx__ParmToModelDeliver(options, only, orig, true, result);
    }
    GDX_OUT joined{};
    if (options & GDX_PARM_TO_MODEL_NURBS) {
        // The members are borrowed: w.curves still owns them and frees them once the joined curve
        // has been made.
        std::vector<gdx_nurb_curve*> members;
        for (void* c : w.curves) members.push_back(static_cast<gdx_nurb_curve*>(c));
        if (const KXX_CODE rc =
                gdx__CompositeToNurbCurve(0, model, static_cast<int>(members.size()),
                                          members.data(), gdx_Tol(MODEL_SPACE_PNT_TOL), &joined))
            return rc;
    } else {
        std::vector<MDA_PTR> created;
        // Reserved up front so that push_back cannot throw while a newly created entity is not yet
        // recorded for clean-up.
        created.reserve(w.curves.size());
        KXX_CODE rc = 0;
        for (std::size_t k = 0; k < w.curves.size() && rc == 0; ++k) {
            mda_SetOrigDbptr(1, w.curves[k], orig);
            MDA_PTR ptr = 0;
            rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, w.curves[k], &ptr);
            if (rc == 0) {
                created.push_back(ptr);
                // The created entity has taken over this curve, so its slot is emptied to keep the
                // destructor from discarding it.
                w.curves[k] = nullptr;
            }
        }
        if (rc == 0)
            rc = gdx__CreateCompositeCurve(0, orig, static_cast<int>(created.size()),
                                           created.data(), nullptr, nullptr, nullptr, model,
                                           gdx_Tol(MODEL_SPACE_PNT_TOL), &joined);
        if (rc != 0) {
            // Members already entered are deleted here, while those not yet entered are still in
            // w.curves and go with the destructor.
            for (const MDA_PTR p : created) gdx_DeleteEntity(0, p);
            return rc;
        }
        // The members belong to the composite now.
        w.curves.clear();
    }
    return gdx__ParmToModelDeliver(options, joined.entity, orig, true, result);
}
KXX_CODE ParmCurveToModelSpaceBody(int options, MDA_PTR surface, MDA_PTR parm_curve, double tol,
                                   int max_iterations, int degree, int model, GDX_OUT* result,
                                   double* deviation) {
    if (degree < 1 || degree > kMaxDegree)
        return mpm__SetError(0, GDX_BAD_FIT_DEGREE, MPM_ERROR, degree, kMaxDegree + 1);
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    *deviation = 0.0;
    // The result carries the surface's original pointer, not that of the parameter curve.
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
    // On a plane the image is exact; anything else takes the general route.
    GDX_OUT flat{};
    KXX_CODE rc = gdx__ParCurToModCurOnPlane(options, parm_curve, model, surface, &flat);
    if (rc == 0) {
        rc = gdx__SetResultOrig(options, &flat, orig, true);
        if (rc == 0)
            *result = flat;
        else
            gdx__DiscardResult(options, flat);
    }
    // Other errors of the plane mapping are returned as they are, without trying the general
    // route.
    if (rc == GDX_NOPLANE)
        rc = gdx__ParmToModel(options, surface, orig, parm_curve, tol, max_iterations, degree,
                              model, result, deviation);
    const KXX_CODE closed = lock.close(rc, 0, __LINE__);
    // A failed release of the surface hands no curve out.
    if (rc == 0 && closed != 0) {
        gdx__DiscardResult(options, *result);
        *result = GDX_OUT{};
    }
    return closed;
}
}  // namespace

KXX_CODE gdx_ParmCurveToModelSpace(int options, MDA_PTR surface, MDA_PTR parm_curve, double tol,
                                   int max_iterations, int degree, int model, GDX_OUT* result,
                                   double* deviation) {
    // An allocation that throws comes back as GDX_NOMEMORY; unwinding has by then run the
    // destructor of GdxParmToModel, which frees the pieces and restores the point tolerance.
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ParmCurveToModelSpaceBody(options, surface, parm_curve, tol, max_iterations, degree,
                                         model, result, deviation);
    });
}
