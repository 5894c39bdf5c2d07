#pragma once
// Stable interface: object lists of fixed-size objects stored by copy, with one cursor.
#include <cstddef>

#include "kxelib/kxx/kxx.h"

inline constexpr KXX_CODE OLM_NOMEMORY = 0x20001;
inline constexpr KXX_CODE OLM_INVALIDSIZE = 0x20002;
inline constexpr KXX_CODE OLM_NULLPOINTER = 0x20003;
inline constexpr KXX_CODE OLM_INVALIDPOSITION = 0x20004;
inline constexpr KXX_CODE OLM_SIZENOTEQ = 0x20005;

// Positions: n >= 1 the n-th object from the first.
enum : int { OLM_FIRST = -1, OLM_LAST = -2, OLM_CURRENT = 0 };

// A node's object bytes follow its two links; a node never moves.
struct OLM_NODE {
    OLM_NODE* next;
    OLM_NODE* prev;
};
struct OLM_BLOCK {
    OLM_BLOCK* next;  // node storage follows
};

struct OLM_LIST {
    OLM_BLOCK* blocks;  // newest block first
    OLM_NODE* first;
    OLM_NODE* last;
    OLM_NODE* free;  // singly linked through next
    OLM_NODE* current;
    std::size_t object_size;
    int per_block;
    std::size_t node_size;  // links + object, rounded up to 8
    int count;
    int cursor;  // 1-based position last returned by the cursor; 0 = no cycle under way
    void* user;  // kept for the creator, never read
};

// The object bytes of a node.
inline void* olm_Object(OLM_NODE* node) noexcept {
    return reinterpret_cast<char*>(node) + sizeof(OLM_NODE);
}

KXX_CODE olm_Initialize();
OLM_LIST* olm_CreateList(int options, std::size_t object_size, int per_block, void* user);
// Object none: the bytes are left for the caller to fill through the result.
void* olm_AddObject(int options, OLM_LIST* list, int position, const void* object);
void* olm_GetObject(int options, OLM_LIST* list, int position);
KXX_CODE olm_RemoveObject(int options, OLM_LIST* list, int position);
void* olm_CycleList(int options, OLM_LIST* list);
KXX_CODE olm_RemoveAll(int options, OLM_LIST* list);
KXX_CODE olm_DeleteList(int options, OLM_LIST* list);
// Every object, first to last, in one array the caller frees with std::free.
void* olm_GetArray(int options, OLM_LIST* list, int* count);

extern const KXX_MODULE olm;
