/*
 * Fills a CCO with its own malloc'd copy of the cells. Cells it already held are not freed here,
 * so it should come in empty.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE gcc__CCOCreate(int /*options*/, MDA_PTR orig, std::int32_t count, const CCO_CELL* cells,
                        CCO* cco) {
    cco->num_cells = count;
    cco->orig_ptr = orig;
    // Without cells, the cell pointer, flag and end points stay as the caller left them.
    if (count <= 0) return 0;
    cco->cco_flag = 0;
    cco->cells = static_cast<CCO_CELL*>(std::malloc(sizeof(CCO_CELL) * count));
    if (cco->cells == nullptr) {
        cco->num_cells = 0;
        return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    }
    std::memcpy(cco->cells, cells, sizeof(CCO_CELL) * count);
    std::memcpy(cco->start_pnt, cells[0].start_pnt, sizeof cco->start_pnt);
    std::memcpy(cco->end_pnt, cells[count - 1].end_pnt, sizeof cco->end_pnt);
    return 0;
}
