/*
 * Finds the foot of a point on a trimmed curve by way of a temporary curve made from the trimmed
 * piece. The trim is locked throughout, and once the piece exists errors travel in rc, so the
 * tolerance is restored, the piece deleted and the lock closed on every path.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

// Projects onto the trimmed piece, then that foot onto the base, and maps the base parameter into
// the trim's own parameter.
KXX_CODE gdx__ProjectPointTrimCurve(int options, MDA_PTR trim, const double* point, int limit,
                                    double* foot, double* parm) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, trim)) return rc;
    const gdx_trim_curve t = *lock.as<gdx_trim_curve>();
    GDX_OUT piece{};
    if (const KXX_CODE rc = gdx_ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, trim,
                                                        mda_PtrModel(trim), &piece))
        return lock.close(rc);
    const double kept = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // This table is shared, so the old value must be back before the function returns; both
    // projections run at half the tolerance.
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = kept / 2;
    double q[3], u = 0.0, w = 0.0;
    KXX_CODE rc = gdx_ProjectPointCurve(GDX_PROJ_COARSE, piece.db_ptr, point, 0.0, limit, q, &u);
    // Starting from q keeps the foot near the trimmed piece; projecting the point itself could
    // land on a part of the base that was cut away.
    if (rc == 0) rc = gdx_ProjectPointCurve(GDX_PROJ_COARSE, t.curve, q, 0.0, limit, foot, &u);
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = kept;
    int closed = 0;
    double range[2];
    if (rc == 0) rc = gdx_GetCurveClosure(options, t.curve, &closed);
    if (rc == 0) rc = gdx_GetCurvePBounds(0, t.curve, range);
    if (rc == 0) {
        const double ends[2] = {t.t0, t.t1};
        gdx__ConvertParmToTrimParm(0, u, closed, t.sense, ends, range, &w);
        if (options & GDX_EVAL_NORMALISED) {
            double length = 0.0;
            // The trim parameter of the end t1 is the full length: w = 1 of length 4 gives 0.25.
            gdx__ConvertParmToTrimParm(0, t.t1, closed, t.sense, ends, range, &length);
            w = gdx__ToNormalised(w, 0.0, length);
        }
        *parm = w;
    }
    const KXX_CODE del = gdx_DeleteEntity(0, piece.db_ptr);
    rc = lock.close(rc);
    if (rc == 0 && del != 0) rc = gdx__CleanupError("gdx__ProjectPointTrimCurve", __LINE__);
    return rc;
}
