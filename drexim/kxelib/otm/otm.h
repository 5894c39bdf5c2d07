#pragma once
// Stable interface: balanced (AVL) trees of fixed-size objects stored by copy, with one cursor.
#include <cstddef>
#include <cstdint>

#include "kxelib/kxx/kxx.h"

inline constexpr KXX_CODE OTM_NOMEMORY = 0x30001;
inline constexpr KXX_CODE OTM_INVALIDSIZE = 0x30002;
inline constexpr KXX_CODE OTM_NULLPOINTER = 0x30003;
inline constexpr KXX_CODE OTM_LOGICERROR = 0x30004;
inline constexpr KXX_CODE OTM_INVALIDCOMPARE = 0x30005;
inline constexpr KXX_CODE OTM_NOTFOUND = 0x30006;
inline constexpr KXX_CODE OTM_INVALIDOPTION = 0x30007;
inline constexpr KXX_CODE OTM_SIZENOTEQ = 0x30008;
inline constexpr KXX_CODE OTM_FUNCTIONNOTEQ = 0x30009;

enum : int {
    OTM_QUIET = 1,       // otm_GetObject: a missing key is not posted
    OTM_DESCENDING = 4,  // otm_CycleTree, otm_GetArray: descending order
};

// compare(key, object): negative when the key sorts before the object, 0 equal, positive after.
using OTM_COMPARE = int (*)(const void* key, const void* object);

struct OTM_NODE {
    int balance;  // -1 left subtree higher, 0 equal, +1 right subtree higher
    OTM_NODE* left;
    OTM_NODE* right;
    OTM_NODE* link;  // next node of the cycle under way
    void* object;
};

struct OTM_POOL;  // the tree's own store of nodes

struct OTM_TREE {
    OTM_NODE* root;
    OTM_NODE* current;  // last found, added or returned
    std::size_t object_size;
    int count;
    OTM_COMPARE compare;
    int cursor;  // 1-based step of the cycle under way; 0 = none
    void* user;  // kept for the creator, never read
    OTM_POOL* nodes;  // made with the first node, freed with the tree
    // Renumbered at the tree's making and at every addition or removal, from one count for all
    // trees: a tree at the version a reader saw holds the same objects at the same addresses.
    std::uint64_t version;
};

KXX_CODE otm_Initialize();
OTM_TREE* otm_CreateTree(int options, std::size_t object_size, OTM_COMPARE compare, void* user);
// An object comparing equal to a stored one gives the stored one, unchanged.
void* otm_AddObject(int options, OTM_TREE* tree, const void* object);
void* otm_GetObject(int options, OTM_TREE* tree, const void* key);
KXX_CODE otm_RemoveObject(int options, OTM_TREE* tree, const void* key);
void* otm_CycleTree(int options, OTM_TREE* tree);
// Every object in cycle order, in one array the caller frees with std::free.
void* otm_GetArray(int options, OTM_TREE* tree, int* count);
OTM_TREE* otm_CopyTree(int options, OTM_TREE* tree);
KXX_CODE otm_DeleteTree(int options, OTM_TREE* tree);

extern const KXX_MODULE otm;
