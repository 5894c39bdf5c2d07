/*
 * Releases a CCO's cells and resets it, so a repeated call frees nothing.
 */
#include <cstdlib>

#include "kxelib/gcc/gcc.h"

KXX_CODE gcc__CCOFree(int /*options*/, CCO* cco) {
    if (cco->num_cells > 0) std::free(cco->cells);
    cco->cells = nullptr;
    cco->num_cells = 0;
    cco->orig_ptr = 0;
    return 0;
}
