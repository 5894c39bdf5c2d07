#include <algorithm>

#include "kxelib/ugn/ugn.h"

void ugn_SwapInt(long count, std::int32_t* a, std::int32_t* b) {
    if (count > 0) std::swap_ranges(a, a + count, b);
}
