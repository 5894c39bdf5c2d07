/*
 * Finds the parameters at which a curve has cusps, picking the search by the curve's type. NURBS,
 * spline, polyline and composite curves are searched under a lock by their own routines, while an
 * offset curve takes the answer of its base and a trim curve that of a temporary equivalent curve,
 * both through the public entry again. Parameters are gathered in the curve's own range and
 * normalised once at the end, so the nested calls pass options 0.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

namespace {

// Cusps of a trim curve: those of its equivalent curve of the base's kind, in the trim's own
// parameter.
KXX_CODE TrimCusps(MDA_PTR trim, double tol, std::vector<double>* v) {
    GDX_OUT made{};
    if (const KXX_CODE rc =
            gdx_ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, trim, mda_PtrModel(trim), &made))
        return rc;
    GdxTempEntity temp("gdx_LocateCurveCusps",
                       [](MDA_PTR p) { return mda_DeepDeleteEntity(2, p); });
    *temp.slot() = made.db_ptr;
    double* found = nullptr;
    int n = 0;
    KXX_CODE rc = gdx_LocateCurveCusps(0, temp.get(), tol, &found, &n);
    const GdxDoubles cusps(found);
    double range[2];
    int closed = 0;
    if (rc == 0) rc = gdx_GetCurvePBounds(0, temp.get(), range);
    if (rc == 0) rc = gdx_GetCurveClosure(0, temp.get(), &closed);
    // The found parameters belong to the temporary curve; its range and closure, together with the
    // trim's sense and end parameters read under the lock, are what carry them over to the trim.
    if (rc == 0)
        rc = gdx__WithLock(trim, [&](GdxLock& lock) {
            const auto* t = lock.as<gdx_trim_curve>();
            const double ends[2] = {t->t0, t->t1};
            for (int k = 0; k < n; ++k) {
                double tau = 0.0;
                if (const KXX_CODE e = gdx__ConvertParmToTrimParm(0, found[k], closed, t->sense,
                                                                  ends, range, &tau))
                    return e;
                v->push_back(tau);
            }
            return KXX_CODE{0};
        });
    // Deleted explicitly so that a failed deletion can be reported, though an error from the
    // search takes precedence over it.
    const KXX_CODE gone = temp.Delete(__LINE__);
    return rc != 0 ? rc : gone;
}

KXX_CODE LocateCurveCuspsBody(int options, MDA_PTR curve, double tol, double** cusps, int* count) {
    *cusps = nullptr;
    *count = 0;
    int type = 0, form = 0;
    mda_ReadTypeForm(curve, &type, &form);
    // A null curve gets a value that matches no case below, so it ends in the invalid-type error.
    const MDA_TF tf = curve == 0 ? ~MDA_TF{0} : ddf_MakeTF(type, form);
    KXX_CODE rc = 0;
    switch (tf) {
        // Conics and arcs are smooth throughout: success with a null array and a count of zero.
        case GDX_CONIC_TF:
        case GDX_ARC_TF:
            return 0;
        case GDX_NURB_CURVE_TF:
        case GDX_SPLINE_CURVE_TF:
        case GDX_POLYLINE_TF:
        case GDX_COMP_CURVE_TF:
            rc = gdx__WithLock(curve, [&](GdxLock& lock) {
                switch (tf) {
                    case GDX_NURB_CURVE_TF:
                        return gdx_LocateNurbCurveCusps(0, lock.as<gdx_nurb_curve>(), tol, cusps,
                                                        count);
                    case GDX_SPLINE_CURVE_TF:
                        return gdx__LocateSplineCurveCusps(0, lock.as<gdx_spline_curve>(), tol,
                                                           cusps, count);
                    case GDX_POLYLINE_TF:
                        return gdx__LocatePolylineCusps(0, lock.as<gdx_polyline>(), tol, cusps,
                                                        count);
                    default:
                        return gdx__LocateCompositeCurveCusps(0, lock.as<gdx_comp_curve>(), tol,
                                                              cusps, count);
                }
            });
            break;
        case GDX_OFFSET_CURVE_TF: {
            // The base pointer is copied out under the lock and searched after the lock has ended.
            // Its cusp parameters are taken over unchanged as those of the offset curve.
            MDA_PTR base = 0;
            if (const KXX_CODE e = gdx__WithLock(curve, [&](GdxLock& lock) {
                    base = lock.as<gdx_offset_curve>()->curve;
                    return KXX_CODE{0};
                }))
                return e;
            rc = gdx_LocateCurveCusps(0, base, tol, cusps, count);
            break;
        }
        case GDX_TRIM_CURVE_TF: {
            std::vector<double> v;
            rc = TrimCusps(curve, tol, &v);
            if (rc == 0) rc = gdx__HandOutDoubles(v, cusps, count);
            break;
        }
        default:
            return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    }
    // A search that failed part way may have left an array behind; it is freed here, so the caller
    // has nothing to release after an error.
    if (rc != 0) {
        std::free(*cusps);
        *cusps = nullptr;
        *count = 0;
        return rc;
    }
    // With a range of 2 to 6, a cusp at 3 becomes 0.25.
    if ((options & GDX_EVAL_NORMALISED) && *count > 0) {
        double range[2];
        if (const KXX_CODE e = gdx_GetCurvePBounds(0, curve, range)) {
            std::free(*cusps);
            *cusps = nullptr;
            *count = 0;
            return e;
        }
        for (int k = 0; k < *count; ++k)
            (*cusps)[k] = gdx__ToNormalised((*cusps)[k], range[0], range[1]);
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_LocateCurveCusps(int options, MDA_PTR curve, double tol, double** cusps, int* count) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return LocateCurveCuspsBody(options, curve, tol, cusps, count); });
}
