// A B-spline surface mesh as the uniform NURBS surface of its frame, of its degree in both
// directions: clamped in an open direction, wrapped round in a closed one.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__BSplineSurfToGDXNurbSurf(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* mesh = lock.as<dxf_polyline_base1>();
    const int d = mesh->degree, m = mesh->mmcnt, n = mesh->mncnt;
    if (d < 1 || d > GDX_MAX_DEG || m < 1 || n < 1)
        return lock.close(mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR));
    std::vector<double> frame;
    if (const KXX_CODE rc = dgdx__SurfaceFrame(mesh, &frame)) return lock.close(rc);
    // Counts the frame cannot fill are refused before they size the knots.
    if (static_cast<long long>(m) * n * 3 > static_cast<long long>(frame.size()))
        return lock.close(mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR));
    const bool closed_u = mesh->closed_flag1 != 0, closed_v = mesh->closed_flag2 != 0;
    const int nu = closed_u ? m + d : m, nv = closed_v ? n + d : n;
    std::vector<double> uk(static_cast<std::size_t>(nu + d + 1)), vk(static_cast<std::size_t>(nv + d + 1));
    dgdx__UniformKnots(nu, d, closed_u, uk.data());
    dgdx__UniformKnots(nv, d, closed_v, vk.data());
    const double ub[2] = {0.0, static_cast<double>(nu - d)}, vb[2] = {0.0, static_cast<double>(nv - d)};
    return lock.close(dgdx__FrameToNurbSurf(mesh->hdr.orig_db_ptr, frame, m, n, d, d, nu, nv, uk,
                                            vk, ub, vb, model, out));
}
