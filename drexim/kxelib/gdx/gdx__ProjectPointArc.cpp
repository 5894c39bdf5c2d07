/*
 * Projects a point onto a circular arc without iteration, holding one lock throughout. The point
 * goes into the arc's own coordinates, where its angle decides between evaluating there and taking
 * an end.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

// The angle of the point about the centre, measured from the start; outside the arc the nearer end.
KXX_CODE gdx__ProjectPointArc(int options, MDA_PTR arc, const double* point, double* foot,
                              double* parm) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, arc, range)) return rc;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, arc)) return rc;
    const auto* a = lock.as<gdx_arc>();
    double q[3];
    gdx__LocalPoint(a->matrix, point, q);
    q[0] -= a->center[0], q[1] -= a->center[1];
    // Counting from the start angle avoids a break where the full circle closes: on an arc from
    // 350 to 370 degrees a point at 5 degrees turns to 15, and theta is 365, inside the arc.
    mth_RotateVector2D(-a->start_angle, q, q);
    const double theta = a->start_angle + mth_GetAtan2(q[1], q[0]);
    double u = theta;
    KXX_CODE rc = 0;
    if (theta >= a->start_angle && theta <= a->end_angle) {
        rc = gdx__EvalArcDerivs(0, a, theta, 0, foot);
    } else {
        double s[3], e[3];
        rc = gdx__EvalArcDerivs(0, a, a->start_angle, 0, s);
        if (rc == 0) rc = gdx__EvalArcDerivs(0, a, a->end_angle, 0, e);
        const bool start = mth_GetSquaredDistance(3, s, point) < mth_GetSquaredDistance(3, e, point);
        u = start ? a->start_angle : a->end_angle;
        for (int k = 0; k < 3; ++k) foot[k] = start ? s[k] : e[k];
    }
    if (rc == 0) *parm = (options & GDX_EVAL_NORMALISED) ? gdx__ToNormalised(u, range[0], range[1]) : u;
    return lock.close(rc);
}
