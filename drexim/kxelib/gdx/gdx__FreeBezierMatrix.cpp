/*
 * Frees a matrix with its entries in one block; null is accepted.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx__FreeBezierMatrix(int /*options*/, double** matrix) {
    if (matrix != nullptr) std::free(matrix[0]);
    std::free(matrix);
    return 0;
}
