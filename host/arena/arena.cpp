#include "host/arena/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace host {

namespace {

// Pages are made usable in steps of this size as the arena's top rises; the rest of the
// reservation stays inaccessible, so a run past the top faults at once.
constexpr std::size_t kCommitStep = std::size_t{1} << 20;

// The allocator keeps its bookkeeping outside the arena, so a caller that writes past its block
// can spoil its neighbour's data but never the allocator itself.
class Arena {
  public:
    Arena() {
        void* p = mmap(nullptr, kArenaSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
        if (p == MAP_FAILED) trap("host arena: cannot reserve 2 GiB of address space");
        base_ = static_cast<unsigned char*>(p);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    unsigned char* base() const noexcept { return base_; }

    A32 alloc(std::size_t n) noexcept {
        if (n > kArenaSize) return 0;
        const std::size_t size = std::max<std::size_t>(kArenaAlign, round_up(n, kArenaAlign));
        A32 a = take_free(size);
        if (a == 0) {
            if (size > kArenaSize - top_) return 0;
            if (!commit(top_ + size)) return 0;
            a = static_cast<A32>(top_);
            top_ += size;
        }
        // Memory above the highest top ever reached is still as the kernel gave it: zero.
        const std::size_t dirty_end = std::min<std::size_t>(a + size, high_);
        if (dirty_end > a) std::memset(base_ + a, 0, dirty_end - a);
        high_ = std::max(high_, std::size_t{a} + size);
        live_.emplace(a, static_cast<std::uint32_t>(size));
        live_bytes_ += size;
        return a;
    }

    void free(A32 a) noexcept {
        auto it = live_.find(a);
        if (it == live_.end()) trap("host arena: release of an address that is not a live block");
        std::size_t start = a;
        std::size_t size = it->second;
        live_bytes_ -= size;
        live_.erase(it);
        // Merge with the free neighbours so that free blocks never touch.
        auto next = free_by_addr_.find(static_cast<A32>(start + size));
        if (next != free_by_addr_.end()) {
            size += next->second;
            drop_free(next);
        }
        auto prev = free_by_addr_.lower_bound(static_cast<A32>(start));
        if (prev != free_by_addr_.begin()) {
            --prev;
            if (std::size_t{prev->first} + prev->second == start) {
                start = prev->first;
                size += prev->second;
                drop_free(prev);
            }
        }
        if (start + size == top_) {
            top_ = start;  // the block before it is live, so the top cannot sink further
        } else {
            free_by_addr_.emplace(static_cast<A32>(start), static_cast<std::uint32_t>(size));
            free_by_size_.emplace(static_cast<std::uint32_t>(size), static_cast<A32>(start));
        }
    }

    std::size_t block_size(A32 a) const noexcept {
        auto it = live_.find(a);
        if (it == live_.end()) trap("host arena: size of an address that is not a live block");
        return it->second;
    }

    ArenaStats stats() const noexcept { return {live_.size(), live_bytes_, top_, high_}; }

  private:
    static constexpr std::size_t round_up(std::size_t n, std::size_t m) noexcept {
        return (n + m - 1) / m * m;
    }

    // Best fit among the free blocks; the rest of a larger block stays free.
    A32 take_free(std::size_t size) noexcept {
        auto it = free_by_size_.lower_bound({static_cast<std::uint32_t>(size), 0});
        if (it == free_by_size_.end()) return 0;
        const A32 a = it->second;
        const std::size_t have = it->first;
        free_by_size_.erase(it);
        free_by_addr_.erase(a);
        if (have > size) {
            const auto rest = static_cast<A32>(a + size);
            free_by_addr_.emplace(rest, static_cast<std::uint32_t>(have - size));
            free_by_size_.emplace(static_cast<std::uint32_t>(have - size), rest);
        }
        return a;
    }

    void drop_free(std::map<A32, std::uint32_t>::iterator it) noexcept {
        free_by_size_.erase({it->second, it->first});
        free_by_addr_.erase(it);
    }

    bool commit(std::size_t end) noexcept {
        if (end <= committed_) return true;
        const std::size_t to = std::min(kArenaSize, round_up(end, kCommitStep));
        if (mprotect(base_ + committed_, to - committed_, PROT_READ | PROT_WRITE) != 0)
            return false;
        committed_ = to;
        return true;
    }

    unsigned char* base_ = nullptr;
    std::size_t top_ = kArenaNullPage;        // page 0 is never handed out nor made accessible
    std::size_t committed_ = kArenaNullPage;  // [kArenaNullPage, committed_) is read/write
    std::size_t high_ = kArenaNullPage;       // highest top ever reached
    std::size_t live_bytes_ = 0;
    std::unordered_map<A32, std::uint32_t> live_;
    std::map<A32, std::uint32_t> free_by_addr_;
    std::set<std::pair<std::uint32_t, A32>> free_by_size_;
};

Arena& arena() noexcept {
    static Arena instance;
    return instance;
}

}  // namespace

void trap(const char* what) noexcept {
    std::fprintf(stderr, "*** host trap: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void* ptr(A32 a) noexcept {
    if (a == 0) return nullptr;
    if (a < kArenaNullPage || a >= kArenaSize) trap("host arena: address outside the arena");
    return arena().base() + a;
}

bool in_arena(const void* p, std::size_t n) noexcept {
    const auto* b = static_cast<const unsigned char*>(p);
    const unsigned char* lo = arena().base() + kArenaNullPage;
    const unsigned char* hi = arena().base() + kArenaSize;
    return p && b >= lo && b < hi && n <= std::size_t(hi - b);
}

A32 a32(const void* p) noexcept {
    if (!p) return 0;
    if (!in_arena(p)) trap("host arena: pointer outside the arena has no 32-bit address");
    return static_cast<A32>(static_cast<const unsigned char*>(p) - arena().base());
}

A32 arena_alloc(std::size_t n) noexcept {
    return arena().alloc(n);
}
void arena_free(A32 a) noexcept {
    arena().free(a);
}
std::size_t arena_block_size(A32 a) noexcept {
    return arena().block_size(a);
}
ArenaStats arena_stats() noexcept {
    return arena().stats();
}

}  // namespace host
