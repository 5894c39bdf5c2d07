/*
 * Turns a rectangular point mesh into a polygon mesh by passing its grid and its u and v counts on
 * unchanged, with the mesh locked until the call returns.
 */
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__GDXRectMeshToPolyMesh(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* mesh = lock.as<gdx_rect_mesh>();
    return lock.close(dxcr_PolygonMesh(options, mesh->hdr.orig_db_ptr, mesh->num_u_points,
                                       mesh->num_v_points, mesh->mesh_points, model, out));
}
