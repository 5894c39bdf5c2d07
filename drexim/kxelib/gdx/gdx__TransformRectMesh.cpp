#include "kxelib/gdx/gdx_int.h"

// The mesh points lie contiguous from the first; their parameters stay.
KXX_CODE gdx__TransformRectMesh(int /*options*/, MDA_PTR ptr, const double* matrix) {
    return gdx__TransformInPlace<gdx_rect_mesh>(
        ptr, "gdx__TransformRectMesh", [matrix](gdx_rect_mesh* mesh) {
            if (mesh->mesh_points == nullptr) return;
            double* first = mesh->mesh_points[0][0];
            gdx_ApplyMatrix3D(0, mesh->num_u_points * mesh->num_v_points, matrix, first, first);
        });
}
