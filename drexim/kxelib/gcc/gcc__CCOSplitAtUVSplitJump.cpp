#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// Option 0x4000 cuts at jumps to the upper bound of u, otherwise 0x8000 at those of v.
KXX_CODE gcc__CCOSplitAtUVSplitJump(int options, MDA_PTR parent, MDA_PTR surface, const CCO* cco,
                                    CCO_LIST* list) {
    const int direction = (options & 0x4000) != 0 ? 1 : (options & 0x8000) != 0 ? 2 : 0;
    if (direction == 0) return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    return gcc__CCOSplitAtUVJumps(direction, parent, surface, cco, list);
}
