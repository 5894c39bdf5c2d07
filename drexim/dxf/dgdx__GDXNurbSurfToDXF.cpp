// A NURBS surface as a spline-fit polygon mesh: its control points as the frame and a point mesh
// of the surface as the fitted vertices. Only polynomial surfaces with clamped ends and evenly
// spaced simple interior knots have such a frame; a frame of degree 2 or 3 in both directions is
// a B-spline surface, a single patch of other degrees a Bezier surface, anything else a plain
// mesh of the surface's points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mpm/mpm.h"

namespace {

struct FreeList {
    void operator()(void* p) const { std::free(p); }
};

// The distinct knots of one direction and the frame they allow: 0 when supported.
struct Direction {
    int distinct = 0;
    std::unique_ptr<double, FreeList> values;
    std::unique_ptr<int, FreeList> mult;
};

KXX_CODE Analyse(int count, const double* knots, Direction* d) {
    double* values = nullptr;
    int* mult = nullptr;
    const KXX_CODE rc = gdx_GetKnotInfo(0, count, knots, &d->distinct, &values, &mult);
    d->values.reset(values);
    d->mult.reset(mult);
    return rc;
}

bool SimpleInterior(const Direction& d) {
    for (int i = 1; i + 1 < d.distinct; ++i)
        if (d.mult.get()[i] != 1) return false;
    return true;
}

bool Even(const Direction& d) {
    const double tol = gdx_Tol(KNOT_TOL);
    const double* v = d.values.get();
    const double first = v[1] - v[0];
    for (int i = 2; i < d.distinct; ++i) {
        const double span = std::fabs(v[i] - v[i - 1]);
        if (span < first - tol || span > first + tol) return false;
    }
    return true;
}

KXX_CODE NotSupported() {
    return mpm__SetError(0, DGDX_GDX_ENTITY_NOT_SUPPORTED, MPM_ERROR);
}

}  // namespace

KXX_CODE dgdx__GDXNurbSurfToDXF(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (s->rational) return lock.close(NotSupported());
    Direction u, v;
    if (const KXX_CODE rc = Analyse(s->num_of_u_knots, s->u_knots, &u)) return lock.close(rc);
    if (const KXX_CODE rc = Analyse(s->num_of_v_knots, s->v_knots, &v)) return lock.close(rc);
    if (u.distinct < 2 || v.distinct < 2 || !SimpleInterior(u) || !SimpleInterior(v))
        return lock.close(NotSupported());
    const int du = s->u_degree, dv = s->v_degree;
    if (u.mult.get()[0] != du + 1 || u.mult.get()[u.distinct - 1] != du + 1 ||
        v.mult.get()[0] != dv + 1 || v.mult.get()[v.distinct - 1] != dv + 1)
        return lock.close(NotSupported());
    if (!Even(u) || !Even(v)) return lock.close(NotSupported());

    enum { kMesh, kQuadratic, kCubic, kBezier } form = kMesh;
    if (du > 3 || dv > 3 || du != dv)
        form = u.distinct == 2 && v.distinct == 2 ? kBezier : kMesh;
    else if (du == 3)
        form = kCubic;
    else if (du == 2)
        form = kQuadratic;

    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    std::vector<double> frame;
    try {
        frame.resize(3 * static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv));
    } catch (const std::bad_alloc&) {
        return lock.close(mpm__IssueError(0, DGDX_MALLOC_ERR, MPM_FATAL));
    }
    // All v points of the first u value, then the next.
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const double* p = s->ctrl_pts[j] + 4 * i;
            double* q = &frame[3 * (static_cast<std::size_t>(i) * nv + j)];
            for (int k = 0; k < 3; ++k) q[k] = p[k] / p[3];
        }
    int closed_u = 0, closed_v = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, ptr, &closed_u, &closed_v))
        return lock.close(rc);

    gdx_approx_params params;
    gdx_InitApproxParams(0, &params);
    params.method = GDX_APPROX_NUM_PNTS;
    params.num_of_pnts = std::max(nu, nv) - 1;
    params.facets = 1;  // the first result is then the mesh of the surface's points
    int count = 0;
    GDX_OUT* results = nullptr;
    if (const KXX_CODE rc = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &params, ptr,
                                                   mda_PtrModel(ptr), &count, &results))
        return lock.close(rc);
    std::unique_ptr<GDX_OUT, FreeList> owned(results);
    GdxLock mesh_lock;
    if (count < 1) return lock.close(NotSupported());
    if (const KXX_CODE rc = mesh_lock.lock(0, results[0].db_ptr)) return lock.close(rc);
    if (mesh_lock.tf() != GDX_RECT_MESH_TF) {
        mesh_lock.release();
        return lock.close(NotSupported());
    }
    const auto* mesh = mesh_lock.as<gdx_rect_mesh>();
    const int fm = mesh->num_u_points, fn = mesh->num_v_points;
    const auto* const* const* fit = mesh->mesh_points;
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    const int nc = nu * nv;
    KXX_CODE rc = 0;
    switch (form) {
        case kQuadratic:
        case kCubic:
            rc = dxcr_BSplineSurf(0, orig, closed_u == 1, closed_v == 1, form == kCubic ? 3 : 2,
                                  nu, nv, nc, frame.data(), fm, fn, fm * fn, fit, model, out);
            break;
        case kBezier:
            rc = dxcr_BezierBSplineSurf(0, orig, closed_u == 1, closed_v == 1, nu, nv, nc,
                                        frame.data(), fm, fn, fm * fn, fit, model, out);
            break;
        case kMesh:
            rc = dxcr_PolygonMesh(0, orig, fm, fn, fit, model, out);
            break;
    }
    if (const KXX_CODE r = mesh_lock.release(); r != 0 && rc == 0) rc = r;
    return lock.close(rc);
}
