/*
 * Builds an arc entity from a circle's centre, axes, radius and range. When the normal is exactly
 * +z the arc needs no matrix and keeps its centre and height in its own fields; otherwise the
 * whole placement goes into a matrix and those fields are zero.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__ConicPlacement(void* owner, const double* centre, const double* u, const double* v,
                             double** matrix);

KXX_CODE gdx__ConicParamsToArc(const double* centre, int model, const double* u, const double* v,
                               double radius, double t0, double t1, gdx_arc** result) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_ARC_TF, &e)) return rc;
    auto* arc = static_cast<gdx_arc*>(e);
    double n[3];
    mth_CrossVector(u, v, n);
    mth_UnitizeVector(3, n, n);
    arc->matrix = nullptr;
    if (n[2] == 1.0) {
        // Without a matrix nothing records the direction of u, so it is added to the angles: u =
        // (0, 1, 0) turns a start of 0 into a quarter turn.
        const double phi = mth_GetAtan2(u[1], u[0]);
        arc->start_angle = t0 + phi, arc->end_angle = t1 + phi;
        arc->center[0] = centre[0], arc->center[1] = centre[1], arc->z_depth = centre[2];
    } else {
        if (const KXX_CODE rc = gdx__ConicPlacement(arc, centre, u, v, &arc->matrix)) {
            mda_FreeEntity(0, arc);
            return rc;
        }
        arc->center[0] = arc->center[1] = arc->z_depth = 0.0;
        arc->start_angle = t0, arc->end_angle = t1;
    }
    // Equal ends mean a full circle, not an empty arc.
    if (arc->end_angle - arc->start_angle <= gdx_Tol(ANGLE_TOL)) arc->end_angle += kGdxTwoPiC;
    arc->radius = radius;
    *result = arc;
    return 0;
}
