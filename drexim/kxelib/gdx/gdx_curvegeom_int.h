#pragma once
// Private helpers of the curve geometry routines.
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

inline constexpr double kGdxTwoPiC = 6.283185307179586;

// Segments of an angular sweep: one per started quarter turn, each bound in the lower count.
inline int gdx__SweepSegments(double sweep) {
    constexpr double q = 1.5707963267948966;
    return sweep <= q ? 1 : sweep <= 2 * q ? 2 : sweep <= 3 * q ? 3 : 4;
}

// gdx__ProjectPntCurveNewton on the curve's locked data (entity; null: every evaluation gives
// zeros), for a caller that projects many points onto one curve under one lock.
int gdx__ProjectPntLockedCurveNewton(int options, MDA_PTR curve, const void* entity, int closed,
                                     const double* range, const double* point, double start,
                                     int limit, double point_tol, double angle_tol, double* parm,
                                     double* foot);
// A new degree-2 curve of n Bezier segments in memory: knots 0,0,0, j/n twice, 1,1,1, bounds
// [0, 1], planar, normal (0, 0, 1); its control points left for the caller.
KXX_CODE gdx__NewBezierChain(int model, int n, gdx_nurb_curve** curve);
// Places a planar conic curve by its matrix (points and normal).
void gdx__PlaceConicNurb(gdx_nurb_curve* c, const double* matrix);

// BADSUBPARMS with the source entity as the message argument.
inline KXX_CODE gdx__BadSubParms(const void* source) {
    return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR,
                         static_cast<const MDA_ENTITY_HEADER*>(source)->db_ptr);
}
// A new entity of the source's kind in the model with the source's fields and origin; a matrix
// (12 doubles at `matrix`) gets its own block.
template <class T>
KXX_CODE gdx__CloneRecord(const T* source, int model, T** clone) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, source->hdr.TF, &e)) return rc;
    T* c = static_cast<T*>(e);
    const MDA_ENTITY_HEADER hdr = c->hdr;
    *c = *source;
    c->hdr = hdr;
    mda_SetOrigDbptr(0, c, source->hdr.orig_db_ptr);
    if constexpr (requires { source->matrix; }) {
        c->matrix = nullptr;
        if (source->matrix != nullptr) {
            if (const KXX_CODE rc = mda_Malloc(0, c, sizeof(double) * 12, &c->matrix)) {
                mda_FreeEntity(0, c);
                return rc;
            }
            for (int k = 0; k < 12; ++k) c->matrix[k] = source->matrix[k];
        }
    }
    *clone = c;
    return 0;
}

// A curve parameter as a normalised one over [a, b], snapped onto 0 and 1.
inline double gdx__ToNormalised(double u, double a, double b) {
    double p = (u - a) / (b - a);
    if (p <= kGdxEpsilon) p = 0.0;
    if (p >= 1.0 - kGdxEpsilon) p = 1.0;
    return p;
}
// The point in a curve's local frame: through the inverse of its placement, if any.
inline void gdx__LocalPoint(const double* matrix, const double* p, double* q) {
    q[0] = p[0], q[1] = p[1], q[2] = p[2];
    if (matrix != nullptr) gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, matrix, q, q);
}

// Merges points (d coordinates of `stride` doubles each) into xyz output: a point that runs on in
// the direction of the last two replaces the last; two coinciding points become one. The count kept.
int gdx__MergePolylinePoints(const double* in, int n, int stride, int d, double* out);

// A NURBS curve record whose counts agree: degree within the limit, at least one span and as many
// knots as poles plus order. Knot work on any other record would step outside its arrays.
inline bool gdx__NurbCurveCountsAgree(const gdx_nurb_curve* c) {
    return c->degree >= 0 && c->degree <= GDX_MAX_DEG && c->num_of_ctrl_pts > c->degree &&
           c->num_of_knots == c->num_of_ctrl_pts + c->degree + 1;
}

// The duplicate of a NURBS curve in the model (option 0x1: entered).
KXX_CODE gdx__NurbCurveCopy(int options, MDA_PTR curve, int model, GDX_OUT* result);

// Hands out a new curve: entered (option 0x1; `create` the store's entry options) or in memory; a
// curve that must run the other way is entered, reversed in place and, without option 0x1, detached
// again. A failed entry or reversal frees the curve with what it refers to.
KXX_CODE gdx__DeliverOfBaseKind(int options, void* piece, bool reverse, GDX_OUT* out,
                                int create = 0);
