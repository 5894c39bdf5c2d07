#pragma once
// Host user values (HM191): values by group and name (8 characters each, blank-padded), kept for
// the life of the host process, so that a module finds what it stored at its previous start.
#include <cstddef>

namespace host::user_values {
inline constexpr int kNoUserValue = 9470;  // texts 1 and 2: the group and the name
void reset() noexcept;
}  // namespace host::user_values

extern "C" {
// Copies length bytes of the value of group.name into value. kNoUserValue, value untouched and
// nothing posted, when there is none; a value shorter than length gives its bytes and leaves the rest as it was.
int vexget(const char* group, const char* name, const int* length, void* value, int* ier,
           std::size_t group_len, std::size_t name_len);
// Stores length bytes of value as group.name (replacing what was there).
int vexput(const char* group, const char* name, const int* length, const void* value, int* ier,
           std::size_t group_len, std::size_t name_len);
}
