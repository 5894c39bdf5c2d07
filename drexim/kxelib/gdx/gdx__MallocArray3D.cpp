/*
 * Allocates an uninitialised array indexed by plane, row and column from three pieces: the values,
 * a table of rows and a table of planes.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__MallocArray3D(int planes, int rows, int cols, double**** out) {
    if (planes < 1 || rows < 1 || cols < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const std::size_t nrows = static_cast<std::size_t>(planes) * static_cast<std::size_t>(rows);
    auto* plane = static_cast<double***>(std::malloc(sizeof(double**) * planes));
    auto* row = static_cast<double**>(std::malloc(sizeof(double*) * nrows));
    auto* block = static_cast<double*>(std::malloc(sizeof(double) * nrows * cols));
    if (plane == nullptr || row == nullptr || block == nullptr) {
        std::free(block);
        std::free(row);
        std::free(plane);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    // Rows are numbered through all planes: with 3 rows per plane, plane 1 starts at row entry 3.
    for (std::size_t r = 0; r < nrows; ++r) row[r] = block + r * cols;
    for (int i = 0; i < planes; ++i) plane[i] = row + static_cast<std::size_t>(i) * rows;
    *out = plane;
    return 0;
}
