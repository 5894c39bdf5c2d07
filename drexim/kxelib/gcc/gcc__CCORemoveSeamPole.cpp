/*
 * Filters the cells of a CCO by how each one lies on a seam or pole of the surface and builds a
 * new CCO from those left. The mode turns each cell's classification into keep or drop, and the
 * input CCO is only read.
 */
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// A CCO without the straight cells along seams or poles that the mode picks. out is made, and
// removed set, only when some but not all cells went.
KXX_CODE gcc__CCORemoveSeamPole(int mode, const CCO* cco, MDA_PTR surface, double tol, CCO* out,
                                int* removed) {
    *removed = 0;
    if ((mode & 0x3f) == 0) return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    if (cco->num_cells <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<CCO_CELL> kept;
    for (std::int32_t i = 0; i < cco->num_cells; ++i) {
        std::int32_t side = 0;
        int seam = 0, pole = 0, full = 0;
        if (const KXX_CODE rc = gcc__CCOCellDetermineSeamPole(0, &cco->cells[i], surface, tol,
                                                              &side, &seam, &pole, &full))
            return rc;
        bool drop = false;
        // The mode is compared as one value: 1, 2 and 4 take cells with full set, 8, 0x10 and 0x20
        // those without it.
        switch (mode) {
            case 1:
                drop = seam && full;
                break;
            case 2:
                drop = pole && full;
                break;
            case 4:
                drop = (seam || pole) && full;
                break;
            case 8:
                drop = (seam || pole) && !full;
                break;
            case 0x10:
                drop = seam && !full;
                break;
            case 0x20:
                drop = pole && !full;
                break;
            default:
                break;
        }
        if (!drop) kept.push_back(cco->cells[i]);
    }
    // removed stays 0 in both cases, and the caller goes on with the CCO it passed in.
    if (kept.empty() || kept.size() == static_cast<std::size_t>(cco->num_cells)) return 0;
    // Dropping cell 1 of 0, 1, 2 leaves 0 and 2 as neighbours with a gap between them.
    if (const KXX_CODE rc = gcc__CCOCreate(0, cco->orig_ptr, static_cast<std::int32_t>(kept.size()),
                                           kept.data(), out))
        return rc;
    *removed = 1;
    return 0;
}
