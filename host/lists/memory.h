#pragma once
// Host dynamic memory by storage class (HM015 memall, memdel, memend).
//
// Storage is addressed from the caller's base as the host addresses all its dynamic storage: the
// offset says that the storage begins at element `offset` (counted from 1, in units of the kind:
// 0 bytes, 2 4-byte words, 3 8-byte words, -n records of n bytes) of an array that starts at the
// base. The base must lie in host storage. A handle of 0 asks for new storage (zero-filled) and
// receives its handle; a live handle resizes that storage and keeps its contents (the offset may
// change). memdel frees one allocation and sets its handle to 0; memend frees a whole class.
// The result of memall is true when the storage cannot be given; nothing is posted.
#include <cstddef>
#include <functional>

extern "C" {

int memall(const int* cls, const void* base, const int* kind, const int* size, int* offset,
           int* handle, std::size_t base_len);
int memdel(const int* cls, int* handle);
int memend(const int* cls);

}  // extern "C"

namespace host {

// Tests make memall refuse requests: the predicate sees the class and the bytes asked for and
// answers true to refuse. Gives the previous predicate (null = refuse nothing).
using MemoryRefusal = std::function<bool(int cls, std::size_t bytes)>;
MemoryRefusal set_memory_refusal(MemoryRefusal refuse);

// Live allocations of a class.
std::size_t memory_live(int cls) noexcept;

}  // namespace host
