/*
 * Expands the upper-left 3x3 block of a four-stride matrix along its first row.
 */
#include "kxelib/gdx/gdx_kernel.h"

double gdx_GetMatrixDeterminant(const double* m) {
    return (m[5] * m[10] - m[6] * m[9]) * m[0] - (m[4] * m[10] - m[6] * m[8]) * m[1] +
           (m[4] * m[9] - m[5] * m[8]) * m[2];
}
