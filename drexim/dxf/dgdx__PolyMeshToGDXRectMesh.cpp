// A polygon mesh as a rectangular point mesh, u along M and v along N; a closed direction gets
// its first row or column once more at its end.
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__PolyMeshToGDXRectMesh(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* mesh = lock.as<dxf_polyline_base1>();
    const int m = mesh->mmcnt, n = mesh->mncnt;
    // Counts below 1 get the mesh constructor's refusal; a vertex list shorter than the grid
    // is refused here.
    if (m < 1 || n < 1)
        return lock.close(gcr_RectMesh(0, mesh->hdr.orig_db_ptr, m < 1 ? 0 : m, n < 1 ? 0 : n,
                                       nullptr, nullptr, model, out));
    if (static_cast<long long>(m) * n > mesh->num_vtx)
        return lock.close(mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR));
    const int nu = mesh->closed_flag1 != 0 ? m + 1 : m;
    const int nv = mesh->closed_flag2 != 0 ? n + 1 : n;
    double*** grid = nullptr;
    if (const KXX_CODE rc = mda_MallocArray(0, nullptr, sizeof(double), &grid, 3, nu, nv, 3))
        return lock.close(rc);
    KXX_CODE rc = 0;
    for (int i = 0; rc == 0 && i < m; ++i) {
        int next = 0;
        for (int j = 0; rc == 0 && j < n; ++j) {
            GdxLock vertex;
            rc = vertex.lock(0, mesh->vertex[i * n + j]);
            if (rc != 0) break;
            const auto* v = vertex.as<dxf_vertex>();
            if (v->vflag & 64) {
                for (int k = 0; k < 3; ++k) grid[i][next][k] = v->xyzloc[k];
                ++next;
            }
            rc = vertex.release();
        }
    }
    if (rc != 0) {
        mda_Free(MDA_FREE_ARRAY, nullptr, grid);
        return lock.close(rc);
    }
    if (nu > m)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 3; ++k) grid[m][j][k] = grid[0][j][k];
    if (nv > n)
        for (int i = 0; i < nu; ++i)
            for (int k = 0; k < 3; ++k) grid[i][n][k] = grid[i][0][k];
    return lock.close(gcr_RectMesh(0, mesh->hdr.orig_db_ptr, nu, nv, grid, nullptr, model, out));
}
