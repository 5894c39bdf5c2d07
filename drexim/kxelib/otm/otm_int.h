#pragma once
// Object tree internals.
#include <cstddef>
#include <cstdint>

#include "kxelib/mpm/mpm.h"
#include "kxelib/otm/otm.h"

extern const char* const otm___Text[];
extern const KXX_MESSAGE otm___Message[];

// Deepest possible AVL path for any tree that fits in memory.
inline constexpr int kOtmMaxDepth = 96;

// The tree's own store of nodes, and where the last look-up that found nothing stopped: an
// addition of a key that falls in the same empty place starts there, as the look-up is most often
// followed by the addition of what it did not find. Any change to the tree forgets the place.
struct OTM_POOL {
    std::size_t block = 0;      // bytes of a node with its object
    std::size_t chunk = 8;      // blocks in the next chunk
    std::size_t room = 0;       // blocks not yet handed out in the newest chunk
    std::byte* next = nullptr;  // the first of them
    OTM_NODE* free = nullptr;   // given back, linked through `left`
    void* chunks = nullptr;     // the newest chunk; each begins with the address of the one before

    int miss_depth = -1;             // nodes on the path of the miss; -1 none
    int miss_pivot = 0;              // deepest of them with a nonzero balance (or the first)
    OTM_NODE* miss_lower = nullptr;  // nearest node on the path that sorts before the key
    OTM_NODE* miss_upper = nullptr;  // nearest that sorts after it
    OTM_NODE* miss_path[kOtmMaxDepth];
    int miss_dirs[kOtmMaxDepth];  // -1 left, +1 right
};

// The last version given to any tree.
extern std::uint64_t otm__LastVersion;

inline void otm__Changed(OTM_TREE* tree) noexcept {
    tree->version = ++otm__LastVersion;
    if (tree->nodes) tree->nodes->miss_depth = -1;
}

// Removes the object equal to the key from the subtree at *link; sets *shorter when the subtree
// lost a level. False when no object equals the key.
bool otm__Remove(OTM_TREE* tree, OTM_NODE** link, const void* key, bool* shorter);
// Threads the nodes of a subtree through their cycle links in order (descending: reversed),
// after *tail; gives the new tail.
OTM_NODE* otm__Thread(OTM_NODE* node, bool descending, OTM_NODE* tail, OTM_NODE** head);
// A zeroed node with room for one object of the tree's size behind it; null without memory.
OTM_NODE* otm__NewNode(OTM_TREE* tree) noexcept;
// Gives a node and its object back to the tree's store.
void otm__FreeNode(OTM_TREE* tree, OTM_NODE* node) noexcept;
// Frees every node of the tree at once.
void otm__FreeNodes(OTM_TREE* tree) noexcept;
// Rotates the subtree of s, whose side a (-1 left, +1 right) is two levels higher, by one single
// or double rotation; gives its new top, which is unbalanced only when the height did not change.
OTM_NODE* otm__Rebalance(OTM_NODE* s, int a);
