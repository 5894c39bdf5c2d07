#pragma once
// The host arena: the 32-bit address space that host-style code sees.
//
// Host-style records hold 32-bit addresses (A32). The host reserves one 2 GiB region at start and
// hands out all host storage from it: dynamic tables, work areas, lists, the host global areas and
// every module's named areas. An A32 is the byte offset from the region's base; page 0 is never
// mapped, so A32 0 is the null address. Address arithmetic done on A32 values by host-style code
// (address - base, alignment on A mod 4) therefore gives the same results as on the original
// 32-bit machine.
//
// Convert only through ptr() and a32(). a32() of a pointer outside the arena is a programming
// error and traps: such a pointer cannot be stored in a host record.
#include <cstddef>
#include <new>
#include <cstdint>

namespace host {

using A32 = std::uint32_t;

inline constexpr std::size_t kArenaSize = std::size_t{1} << 31;  // 2 GiB reserved, not committed
inline constexpr std::size_t kArenaNullPage = 4096;              // A32 below this are null/invalid
inline constexpr std::size_t kArenaAlign = 8;

// Ends the process with a message: a broken host invariant, never bad user input.
[[noreturn]] void trap(const char* what) noexcept;

// The address of an A32; nullptr for 0. Traps for an address beyond the arena.
void* ptr(A32 a) noexcept;
template <class T>
T* ptr_as(A32 a) noexcept {
    return static_cast<T*>(ptr(a));
}
// The A32 of a pointer into the arena; 0 for nullptr. Traps for any other pointer.
A32 a32(const void* p) noexcept;
// Whether the n bytes at p lie inside the arena's usable part.
bool in_arena(const void* p, std::size_t n = 1) noexcept;

// Host storage: n bytes (n may be 0), 8-byte aligned, zero-filled. Gives 0 when the arena is full.
A32 arena_alloc(std::size_t n) noexcept;
// A T made once in host storage, for what the SQL layer is handed the address of; traps with what
// when the arena is full.
template <class T>
T* arena_new(const char* what) noexcept {
    const A32 a = arena_alloc(sizeof(T));
    if (a == 0) trap(what);
    return new (ptr(a)) T{};
}
// Gives a block back. Traps for an A32 that is not a live block (double or foreign release).
void arena_free(A32 a) noexcept;
// The usable size of a live block (its request rounded up to 8); traps for anything else.
std::size_t arena_block_size(A32 a) noexcept;

struct ArenaStats {
    std::size_t live_blocks = 0;
    std::size_t live_bytes = 0;
    std::size_t top = 0;   // end of the part ever handed out
    std::size_t high = 0;  // the highest that end has ever been
};
ArenaStats arena_stats() noexcept;

}  // namespace host
