#include <algorithm>

#include "kxelib/ugn/ugn.h"

void ugn_SwapDouble(long count, double* a, double* b) {
    if (count > 0) std::swap_ranges(a, a + count, b);
}
