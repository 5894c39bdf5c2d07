/*
 * Allocates an uninitialised matrix of doubles as one contiguous block and a table of row pointers
 * into it.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__MallocArray2D(int rows, int cols, double*** out) {
    if (rows < 1 || cols < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    auto* block = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(rows) *
                                                   static_cast<std::size_t>(cols)));
    auto* ptrs =
        static_cast<double**>(std::malloc(sizeof(double*) * static_cast<std::size_t>(rows)));
    if (block == nullptr || ptrs == nullptr) {
        std::free(block);
        std::free(ptrs);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    // With 3 columns, row 2 starts at block + 6. Row 0 is the block itself, so it must be freed
    // before the table.
    for (int i = 0; i < rows; ++i) ptrs[i] = block + static_cast<std::size_t>(i) * cols;
    *out = ptrs;
    return 0;
}
