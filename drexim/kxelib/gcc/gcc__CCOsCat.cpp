#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// Mode 1 appends from's cells to to, 2 puts them in front, 4 makes to a copy of from (to's old
// cells are not its own to free).
KXX_CODE gcc__CCOsCat(int mode, const CCO* from, CCO* to) {
    const std::int32_t add = from->num_cells;
    if (add <= 0) return 0;
    if (mode != 1 && mode != 2 && mode != 4) return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    if (from == to) {
        // Growing to moves the cells being copied: copy them from a record of their own.
        if (mode == 4) return 0;
        std::vector<CCO_CELL> own(from->cells, from->cells + add);
        CCO self = *from;
        self.cells = own.data();
        return gcc__CCOsCat(mode, &self, to);
    }
    to->orig_ptr = from->orig_ptr;
    if (to->num_cells <= 0)
        to->cco_flag = from->cco_flag;
    else
        to->cco_flag = 0;
    if (mode == 4 || to->num_cells < 0) to->num_cells = 0;
    const std::int32_t have = to->num_cells;
    auto* cells = static_cast<CCO_CELL*>(
        std::realloc(have > 0 ? to->cells : nullptr, sizeof(CCO_CELL) * (have + add)));
    if (cells == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    to->cells = cells;
    if (have == 0 || mode == 1) {
        std::memcpy(cells + have, from->cells, sizeof(CCO_CELL) * add);
        if (have == 0) std::memcpy(to->start_pnt, from->start_pnt, sizeof to->start_pnt);
        std::memcpy(to->end_pnt, from->end_pnt, sizeof to->end_pnt);
    } else {
        std::memmove(cells + add, cells, sizeof(CCO_CELL) * have);
        std::memcpy(cells, from->cells, sizeof(CCO_CELL) * add);
        std::memcpy(to->start_pnt, from->start_pnt, sizeof to->start_pnt);
    }
    to->num_cells = have + add;
    return 0;
}
