#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kxelib/otm/otm_int.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Nodes are cut from chunks that double in size, each node with its object right behind it: a
// tree of many objects costs a few allocations, and a look-up finds node and object together.
// The store is taken from the C heap, as nodes always were: a caller whose operator new fails
// still has its trees (the error stack keeps its counts in one).

namespace {

// Room not handed out, and the room of a removed node, is closed to AddressSanitizer, which is to
// see an object used after its removal as it saw it when every node was freed.
void otm__Close(void* at, std::size_t bytes) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}
void otm__Open(void* at, std::size_t bytes) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kObjectAt = (sizeof(OTM_NODE) + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

bool otm__Grow(OTM_POOL& pool) noexcept {
    const std::size_t most = kMaxChunkBytes / pool.block;
    const std::size_t blocks = most < 1 ? 1 : (pool.chunk < most ? pool.chunk : most);
    auto* chunk = static_cast<std::byte*>(std::malloc(kAlign + blocks * pool.block));
    if (!chunk) return false;
    *reinterpret_cast<void**>(chunk) = pool.chunks;
    pool.chunks = chunk;
    pool.next = chunk + kAlign;
    pool.room = blocks;
    pool.chunk = blocks * 2;
    otm__Close(pool.next, blocks * pool.block);
    return true;
}

}  // namespace

OTM_NODE* otm__NewNode(OTM_TREE* tree) noexcept {
    if (!tree->nodes) {
        if (tree->object_size > SIZE_MAX / 2) return nullptr;  // no block could hold it
        void* room = std::malloc(sizeof(OTM_POOL));
        if (!room) return nullptr;
        tree->nodes = new (room) OTM_POOL;
        tree->nodes->block = (kObjectAt + tree->object_size + kAlign - 1) / kAlign * kAlign;
    }
    OTM_POOL& pool = *tree->nodes;
    std::byte* at;
    if (pool.free) {
        at = reinterpret_cast<std::byte*>(pool.free);
        otm__Open(at, pool.block);
        pool.free = pool.free->left;
    } else {
        if (pool.room == 0 && !otm__Grow(pool)) return nullptr;
        at = pool.next;
        otm__Open(at, pool.block);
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
    otm__Close(node, tree->nodes->block);
}

void otm__FreeNodes(OTM_TREE* tree) noexcept {
    if (OTM_POOL* pool = tree->nodes) {
        for (void* chunk = pool->chunks; chunk;) {
            void* before = *static_cast<void**>(chunk);
            std::free(chunk);
            chunk = before;
        }
        pool->~OTM_POOL();
        std::free(pool);
    }
    tree->nodes = nullptr;
    tree->root = nullptr;
    tree->version = ++otm__LastVersion;
}
