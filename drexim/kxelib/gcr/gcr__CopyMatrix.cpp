/*
 * Copies a matrix of 12 doubles into a block of the entity; a null matrix succeeds and leaves
 * *field null.
 */
#include <cstring>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr__CopyMatrix(void* entity, const double* matrix, double** field) {
    *field = nullptr;
    if (matrix == nullptr) return 0;
    if (const KXX_CODE rc = mda_Malloc(0, entity, 12 * sizeof(double), field)) return rc;
    std::memcpy(*field, matrix, 12 * sizeof(double));
    return 0;
}
