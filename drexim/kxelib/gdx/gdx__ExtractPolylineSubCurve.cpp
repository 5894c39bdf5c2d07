/*
 * Cuts a polyline between two point indices, which may be fractional, into a new polyline with its
 * own points. It sizes the point array first, fills it from front to back, then settles the planar
 * and closed flags and delivers the piece.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

// The parameter of a polyline is the point index: a piece between fractional indices starts and
// ends on points interpolated on their segments.
KXX_CODE gdx__ExtractPolylineSubCurve(int options, const gdx_polyline* polyline, int model,
                                      double t0, double t1, double tol, GDX_OUT* out) {
    const int n = polyline->num_of_pnts;
    if (!(t1 > t0) || t0 < 0.0 || t1 > n - 1)
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, polyline->hdr.db_ptr);
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_POLYLINE_TF, &e)) return rc;
    auto* piece = static_cast<gdx_polyline*>(e);
    mda_SetOrigDbptr(1, piece, polyline->hdr.orig_db_ptr);
    int i0 = static_cast<int>(t0);
    const int i1 = static_cast<int>(t1);
    const bool tail = t1 != i1;
    // For t0 = 0.5 and t1 = 2.25 this is 2 - 0 + 1 + 1 = 4: the point at 0.5, points 1 and 2, and
    // the point at 2.25. A fractional start takes the place of point i0, so it adds nothing.
    const int count = i1 - i0 + 1 + (tail ? 1 : 0);
    if (const KXX_CODE rc = mda_Malloc(0, piece, sizeof(double) * 3 * count, &piece->points)) {
        mda_FreeEntity(0, piece);
        return rc;
    }
    const double* P = polyline->points;
    double* Q = piece->points;
    const auto between = [&](int i, double f) {
        for (int c = 0; c < 3; ++c) *Q++ = (1.0 - f) * P[3 * i + c] + f * P[3 * (i + 1) + c];
    };
    int written = 0;
    if (t0 != i0) {
        between(i0, t0 - i0);
        ++written;
        ++i0;
    }
    for (int i = i0; i <= i1; ++i, ++written)
        for (int c = 0; c < 3; ++c) *Q++ = P[3 * i + c];
    if (tail) {
        // A fractional t1 is below n - 1, so point i1 + 1 exists.
        between(i1, t1 - i1);
        ++written;
    }
    piece->num_of_pnts = written;
    // Part of a curve that is not planar may still be planar, so it is tested afresh; a planar
    // source passes its flags and normal on.
    if (!polyline->planar && !polyline->xy_planar) {
        double d = 0.0;
        const int plane = mth_PointsInPlane(0, piece->points, written, gdx_Tol(ZERO_TOL),
                                            piece->plane_normal, &d);
        piece->xy_planar = std::abs(plane) == 2 ? 1 : 0;
        piece->planar = plane > 0 ? 1 : 0;
    } else {
        piece->planar = polyline->planar;
        piece->xy_planar = polyline->xy_planar;
        for (int c = 0; c < 3; ++c) piece->plane_normal[c] = polyline->plane_normal[c];
    }
    const double* last = piece->points + 3 * (written - 1);
    piece->closed = mth_GetDistance(3, piece->points, last) <= tol ? 1 : 0;
    return gdx__Deliver(options, piece, out);
}
