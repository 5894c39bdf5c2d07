#pragma once
// Lists of object and element handles as the host hands them out: 4-byte big-endian entries.
// Every reader and writer of such a list goes through these, so that the byte order is decided
// in one place.
#include <vector>

namespace host {

// A new list holding the handles in order; freed again (and 0) when filling it fails.
int new_handle_list(const std::vector<int>& handles, int* list, int* ier);

// Appends one handle; position (when given) receives its 1-based place.
int push_handle(int list, int handle, int* ier, int* position = nullptr);
// The handle at a 1-based position.
int read_handle(int list, int position, int* handle, int* ier);
// Every handle of the list in order; a list whose entries are not 4 bytes is refused.
int read_handles(int list, std::vector<int>& out, int* ier);

}  // namespace host
