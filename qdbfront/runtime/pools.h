#pragma once
// The pool registry and pool descriptors, for the routines that read them directly (listing,
// instance pools). Not for other modules.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/endian.h"

namespace qdb::pools {

inline constexpr int kNameLen = 27;
inline constexpr int kDescSize = 68;

// The registry (the area `dbsyva`).
struct Registry {
    char mark[4];
    std::int32_t off_words;  // position of the descriptor table from `base`, in 4-byte words
    std::int32_t off_chars;  // the same in characters
    std::int32_t handle;
    std::int32_t length;     // words
    std::int32_t capacity;
    std::int32_t count;
    alignas(8) char base[8];  // the base the offsets count from
};

// The pool name cache (the area `dbcsvb`).
struct Cache {
    std::int32_t next;
    std::int32_t numbers[10];
    char names[10][kNameLen];
};

Registry& registry() noexcept;
Cache& cache() noexcept;
bool initialised() noexcept;

// A pool descriptor: 68 bytes, big-endian.
struct Descriptor {
    host::be_u32 storage;      // address of the variable area, 0 = none
    host::be_i32 handle;
    host::be_i32 allocated;
    host::be_i32 used;
    host::be_i32 nvars;
    host::be_i32 current;
    host::be_i32 instances;
    char type[4];
    char stamp[8];
    char name[kNameLen];
    char filler;
};
static_assert(sizeof(Descriptor) == kDescSize);

// Descriptor k (1 to count).
Descriptor& descriptor(int k) noexcept;
// The number of the pool whose 27-character name equals name exactly; 0 when none.
int find_exact(std::string_view name27) noexcept;
// A name cut or blank padded to 27 characters.
std::string name27(std::string_view s);

}  // namespace qdb::pools
