// A Bezier surface mesh as one Bezier patch of its whole frame.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__PolyBezierToGDXNurbSurf(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* mesh = lock.as<dxf_polyline_base1>();
    const int m = mesh->mmcnt, n = mesh->mncnt;
    // One patch takes the whole frame, so the order in each direction equals its number of points
    // and is bound by GDX_MAX_ORDER; fewer than 2 points would give a degree below 1.
    if (m < 2 || n < 2 || m > GDX_MAX_ORDER || n > GDX_MAX_ORDER)
        return lock.close(mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR));
    std::vector<double> frame;
    if (const KXX_CODE rc = dgdx__SurfaceFrame(mesh, &frame)) return lock.close(rc);
    std::vector<double> uk(2 * static_cast<std::size_t>(m), 0.0), vk(2 * static_cast<std::size_t>(n), 0.0);
    // Each knot vector is half zeros and half ones, with no interior knots: m = 4 gives 0, 0, 0,
    // 0, 1, 1, 1, 1 and degree 3.
    for (int k = m; k < 2 * m; ++k) uk[k] = 1.0;
    for (int k = n; k < 2 * n; ++k) vk[k] = 1.0;
    const double unit[2] = {0.0, 1.0};
    return lock.close(dgdx__FrameToNurbSurf(mesh->hdr.orig_db_ptr, frame, m, n, m - 1, n - 1, m, n,
                                            uk, vk, unit, unit, model, out));
}
