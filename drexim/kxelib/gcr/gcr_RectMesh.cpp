/*
 * Builds a rectangular mesh entity that takes over two optional arrays, points and parameters. On
 * failure neither goes back to the caller.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_RectMesh(int options, MDA_PTR orig, int num_u_points, int num_v_points,
                      double*** mesh_points, double*** mesh_parms, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_RectMesh";
    *out = 0;
    KXX_CODE rc = gcr__CheckTwoCounts(options, model, num_u_points, GCR_RECT_MESH_NUM_U_POINTS,
                                      num_v_points, GCR_RECT_MESH_NUM_V_POINTS);
    gdx_rect_mesh* mesh = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_RECT_MESH_TF, &mesh);
    if (rc == 0 && mesh_points != nullptr) {
        rc = mda_AddMemory(MDA_ADD_ARRAY, mesh, mesh_points, &mesh->mesh_points);
        // A null local pointer marks the array as the mesh's. If attaching the parameters then
        // fails, the points are freed with the mesh and not a second time below.
        if (rc == 0) mesh_points = nullptr;
    }
    if (rc == 0 && mesh_parms != nullptr) {
        rc = mda_AddMemory(MDA_ADD_ARRAY, mesh, mesh_parms, &mesh->mesh_parms);
        if (rc == 0) mesh_parms = nullptr;
    }
    if (rc != 0) {
        gcr__FreeBlock(mesh_points, MDA_FREE_ARRAY);
        gcr__FreeBlock(mesh_parms, MDA_FREE_ARRAY);
        // After a failed count check mesh is still null, and gcr__Discard just returns rc.
        return gcr__Discard(mesh, rc, kName, __LINE__);
    }
    mesh->num_u_points = num_u_points;
    mesh->num_v_points = num_v_points;
    return gcr__Enter(0, mesh, orig, kName, out);
}
