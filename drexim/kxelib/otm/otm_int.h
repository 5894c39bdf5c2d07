#pragma once
// Object tree internals.
#include "kxelib/mpm/mpm.h"
#include "kxelib/otm/otm.h"

extern const char* const otm___Text[];
extern const KXX_MESSAGE otm___Message[];

// Deepest possible AVL path for any tree that fits in memory.
inline constexpr int kOtmMaxDepth = 96;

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
