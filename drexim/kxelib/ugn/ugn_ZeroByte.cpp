#include <cstring>

#include "kxelib/ugn/ugn.h"

void ugn_ZeroByte(long count, void* destination) {
    if (count > 0) std::memset(destination, 0, static_cast<std::size_t>(count));
}
