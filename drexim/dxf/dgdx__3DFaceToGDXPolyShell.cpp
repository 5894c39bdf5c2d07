// A 3DFACE as a shell of its four corners and one polygon; a triangle keeps its repeated corner.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__3DFaceToGDXPolyShell(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* f = lock.as<dxf_3dface>();
    std::vector<double> points;
    for (const double* c : {f->xyz1, f->xyz2, f->xyz3, f->xyz4}) points.insert(points.end(), c, c + 3);
    return lock.close(dgdx__MakePolyShell(f->hdr.orig_db_ptr, points, {{0, 1, 2, 3}}, model, out));
}
