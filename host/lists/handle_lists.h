#pragma once
// Lists of object and element handles as the host hands them out: 4-byte big-endian entries.
// Every reader and writer of such a list goes through these, so that the byte order is decided
// in one place. Any other 4-byte integer a list holds is stored the same way.
#include <array>
#include <vector>

namespace host {

// The 4 bytes a handle is stored as in a list, and the handle such 4 bytes hold.
std::array<unsigned char, 4> handle_word(int handle) noexcept;
int handle_of(const void* word) noexcept;

// A new list holding the handles in order; freed again (and 0) when filling it fails.
int new_handle_list(const std::vector<int>& handles, int* list, int* ier);

// Appends one handle; position (when given) receives its 1-based place. A list whose entries are
// not 4 bytes is refused.
int push_handle(int list, int handle, int* ier, int* position = nullptr);
// The handle at a 1-based position; a list whose entries are not 4 bytes is refused.
int read_handle(int list, int position, int* handle, int* ier);
// Every handle of the list in order; a list whose entries are not 4 bytes is refused.
int read_handles(int list, std::vector<int>& out, int* ier);
// Takes the last handle off the list into handle; empty becomes 1, and handle is left, when there
// was none.
int pop_handle(int list, int* handle, int* empty, int* ier);

}  // namespace host
