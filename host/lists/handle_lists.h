#pragma once
// Lists of object and element handles as the host hands them out: 4-byte big-endian entries.
#include <vector>

namespace host {

// A new list holding the handles in order; freed again (and 0) when filling it fails.
int new_handle_list(const std::vector<int>& handles, int* list, int* ier);

}  // namespace host
