#include "kxelib/gcc/gcc.h"
#include "kxelib/mth/mth.h"

// 0 a.end = b.start, 1 a.end = b.end, 2 a.start = b.start, 3 a.start = b.end, 4 apart; the
// first that holds.
std::int32_t gcc__CCOPairConnectionType(int /*options*/, double tolerance, const CCO* a,
                                        const CCO* b) {
    const double* ends[4][2] = {{a->end_pnt, b->start_pnt},
                                {a->end_pnt, b->end_pnt},
                                {a->start_pnt, b->start_pnt},
                                {a->start_pnt, b->end_pnt}};
    for (std::int32_t k = 0; k < 4; ++k)
        if (mth_CheckCoinPointsTol(0, tolerance, 3, ends[k][0], ends[k][1])) return k;
    return 4;
}
