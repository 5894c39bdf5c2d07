#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "kxelib/otm/otm_int.h"

// Nodes are cut from chunks that double in size, each node with its object right behind it: a
// tree of many objects costs a few allocations, and a look-up finds node and object together.

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kObjectAt = (sizeof(OTM_NODE) + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

bool otm__Grow(OTM_POOL& pool) noexcept {
    const std::size_t most = kMaxChunkBytes / pool.block;
    const std::size_t blocks = most < 1 ? 1 : (pool.chunk < most ? pool.chunk : most);
    try {
        pool.chunks.reserve(pool.chunks.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::unique_ptr<std::byte[]> chunk(new (std::nothrow) std::byte[blocks * pool.block]);
    if (!chunk) return false;
    pool.next = chunk.get();
    pool.room = blocks;
    pool.chunks.push_back(std::move(chunk));
    pool.chunk = blocks * 2;
    return true;
}

}  // namespace

OTM_NODE* otm__NewNode(OTM_TREE* tree) noexcept {
    if (!tree->nodes) {
        if (tree->object_size > SIZE_MAX / 2) return nullptr;  // no block could hold it
        tree->nodes = new (std::nothrow) OTM_POOL;
        if (!tree->nodes) return nullptr;
        tree->nodes->block = (kObjectAt + tree->object_size + kAlign - 1) / kAlign * kAlign;
    }
    OTM_POOL& pool = *tree->nodes;
    std::byte* at;
    if (pool.free) {
        at = reinterpret_cast<std::byte*>(pool.free);
        pool.free = pool.free->left;
    } else {
        if (pool.room == 0 && !otm__Grow(pool)) return nullptr;
        at = pool.next;
        pool.next += pool.block;
        --pool.room;
    }
    auto* node = new (at) OTM_NODE{};
    node->object = at + kObjectAt;
    return node;
}

void otm__FreeNode(OTM_TREE* tree, OTM_NODE* node) noexcept {
    node->left = tree->nodes->free;
    tree->nodes->free = node;
}

void otm__FreeNodes(OTM_TREE* tree) noexcept {
    delete tree->nodes;
    tree->nodes = nullptr;
    tree->root = nullptr;
}
