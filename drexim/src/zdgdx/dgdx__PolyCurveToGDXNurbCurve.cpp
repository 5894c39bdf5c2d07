// A spline-frame POLYLINE as the uniform NURBS curve of its frame: closed frames wrap their
// first points round, open ones are clamped; a frame shorter than the order repeats its
// second-to-last point.
#include <algorithm>
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__PolyCurveToGDXNurbCurve(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* p = lock.as<dxf_polyline_base1>();
    std::vector<double> frame;
    for (int i = 0; i < p->num_vtx; ++i) {
        GdxLock vertex;
        if (const KXX_CODE rc = vertex.lock(0, p->vertex[i])) return lock.close(rc);
        const auto* v = vertex.as<dxf_vertex>();
        if (v->vflag & 16) frame.insert(frame.end(), v->xyzloc, v->xyzloc + 3);
        if (const KXX_CODE rc = vertex.release()) return lock.close(rc);
    }
    const int n = static_cast<int>(frame.size() / 3);
    const int d = p->degree;
    if (n < 2 || d < 1 || d > GDX_MAX_DEG) return lock.close(dgdx__InvalidPolycurve(ptr));
    const bool closed = p->closed_flag1 != 0;
    const int c = std::max(closed ? n + d : n, d + 1);
    if ((p->hdr.TF >> 16) == (DXF_SPLINE_FIT_TF >> 16)) {
        // A 2D polyline's frame lies at its elevation in its object coordinate system.
        for (int i = 0; i < n; ++i) frame[3 * i + 2] = p->xyzloc[2];
        double ocs[12];
        dgdx__DXFExtVecToGDXMtx(0, p->dxfhdr.extrusion, ocs);
        gdx_ApplyMatrix3D(0, n, ocs, frame.data(), frame.data());
    } else if (p->dxfhdr.extrusion[2] < 0.0) {
        // The mirrored object coordinate system of a downward extrusion flips x.
        for (int i = 0; i < n; ++i) frame[3 * i] = -frame[3 * i];
    }
    double* knots = nullptr;
    double* ctrl = nullptr;
    KXX_CODE rc = mda_Malloc(0, nullptr, sizeof(double) * static_cast<std::size_t>(c + d + 1), &knots);
    if (rc == 0) rc = mda_Malloc(0, nullptr, sizeof(double) * 4 * static_cast<std::size_t>(c), &ctrl);
    if (rc != 0) {
        if (knots != nullptr) mda_Free(0, nullptr, knots);
        return lock.close(rc);
    }
    dgdx__UniformKnots(c, d, closed, knots);
    for (int k = 0; k < c; ++k) {
        // Closed: the frame again from its start, round as often as the degree asks; open and
        // short: the last point moves on and the one before it repeats.
        int src = k;
        if (closed)
            src = k % n;
        else if (k >= n - 1)
            src = k == c - 1 ? n - 1 : n - 2;
        for (int j = 0; j < 3; ++j) ctrl[4 * k + j] = frame[3 * src + j];
        ctrl[4 * k + 3] = 1.0;
    }
    const double bounds[2] = {0.0, static_cast<double>(c - d)};
    return lock.close(
        gcr_NurbCurve(0, p->hdr.orig_db_ptr, 0, d, c, knots, ctrl, bounds, model, out));
}
