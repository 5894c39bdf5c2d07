// Host dynamic memory by storage class (HM015 memall, memdel, memend).
#include "host/lists/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "host/arena/arena.h"
#include "host/lists/lists.h"

namespace {

struct Block {
    int cls = 0;
    host::A32 block = 0;
    host::A32 first = 0;
    std::size_t bytes = 0;
};

std::map<int, Block>& blocks() {
    static std::map<int, Block> b;
    return b;
}
int& next_handle() {
    static int h = 0;
    return h;
}
host::MemoryRefusal& refusal() {
    static host::MemoryRefusal r;
    return r;
}

void release(std::map<int, Block>::iterator it) {
    host::arena_free(it->second.block);
    blocks().erase(it);
}

}  // namespace

namespace host {

MemoryRefusal set_memory_refusal(MemoryRefusal r) { return std::exchange(refusal(), std::move(r)); }

std::size_t memory_live(int cls) noexcept {
    return static_cast<std::size_t>(std::count_if(blocks().begin(), blocks().end(),
                                                  [cls](const auto& b) { return b.second.cls == cls; }));
}

}  // namespace host

extern "C" {

int memall(const int* cls, const void* base, const int* kind, const int* size, int* offset,
           int* handle, std::size_t) {
    const std::size_t elem = host::table_kind_size(*kind);
    if (elem == 0 || *size <= 0 || !host::in_arena(base)) return 1;
    auto old = blocks().end();
    if (*handle != 0 && (old = blocks().find(*handle)) == blocks().end()) return 1;
    const auto n = static_cast<std::size_t>(*size);
    if (n > host::kArenaSize / elem) return 1;
    const std::size_t bytes = n * elem;
    if (refusal() && refusal()(*cls, bytes)) return 1;
    const host::A32 block = host::arena_alloc(bytes + elem - 1);
    if (block == 0) return 1;  // the old storage stays
    const host::A32 b = host::a32(base);
    const std::size_t shift = (b % elem + elem - block % elem) % elem;
    const Block nb{*cls, block, static_cast<host::A32>(block + shift), bytes};
    if (old != blocks().end()) {
        std::memcpy(host::ptr(nb.first), host::ptr(old->second.first), std::min(old->second.bytes, bytes));
        host::arena_free(old->second.block);
        old->second = nb;
    } else {
        do next_handle() = next_handle() == INT32_MAX ? 1 : next_handle() + 1;
        while (blocks().contains(next_handle()));
        *handle = next_handle();
        blocks().emplace(*handle, nb);
    }
    *offset = static_cast<int>((std::int64_t{nb.first} - std::int64_t{b}) / std::int64_t(elem) + 1);
    return 0;
}

int memdel(const int* cls, int* handle) {
    auto it = blocks().find(*handle);
    if (it == blocks().end() || it->second.cls != *cls) return 1;  // the handle stays: not freed
    release(it);
    *handle = 0;
    return 0;
}

int memend(const int* cls) {
    for (auto it = blocks().begin(); it != blocks().end();) {
        auto cur = it++;
        if (cur->second.cls == *cls) release(cur);
    }
    return 0;
}

}  // extern "C"
