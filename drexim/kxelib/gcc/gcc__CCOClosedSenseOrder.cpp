#include "kxelib/gcc/gcc.h"
#include "kxelib/mth/mth.h"

namespace {
bool gcc__Closes(const CCO& c, double tol) {
    return mth_CheckCoinPointsTol(0, tol, 3, c.start_pnt, c.end_pnt) != 0;
}
}  // namespace

// A CCO whose cells are stored out of order or direction put back into one chain where they
// allow it; closed 1 when that chain ends where it starts.
KXX_CODE gcc__CCOClosedSenseOrder(int /*options*/, CCO* cco, double tol, int* closed) {
    *closed = 0;
    GccCCOList runs;
    if (const KXX_CODE rc = gcc__CCOSplitAtDiscont(0, 0, tol, cco, &runs.list)) return rc;
    if (runs.list.num_ccos == 1) {
        *closed = gcc__Closes(runs.list.ccos[0], tol) ? 1 : 0;
        return 0;
    }
    if (const KXX_CODE rc = gcc__CCOListContSenseOrder(0, &runs.list, tol)) return rc;
    if (runs.list.num_ccos == 1) *closed = gcc__Closes(runs.list.ccos[0], tol) ? 1 : 0;
    CCO joined{};
    if (const KXX_CODE rc = gcc__CCOListToCCO(0, &runs.list, &joined)) {
        gcc__CCOFree(0, &joined);
        return rc;
    }
    const MDA_PTR parent = cco->orig_ptr;
    gcc__CCOFree(0, cco);
    *cco = joined;
    cco->orig_ptr = parent;
    return 0;
}
