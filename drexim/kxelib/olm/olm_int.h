#pragma once
// Object list internals.
#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"

extern const char* const olm___Text[];
extern const KXX_MESSAGE olm___Message[];

// Node storage of a block starts here, so objects keep the alignment of the allocation.
inline constexpr std::size_t kOlmBlockHeader = 16;

// Makes a block of free nodes; false (NOMEMORY posted) when it cannot be allocated.
bool olm__NewBlock(OLM_LIST* list);
// Resolves a position (-1 first, -2 last, 0 current, n >= 1 the n-th) and makes it current.
// An n beyond the count posts INVALIDPOSITION with n and gives none.
OLM_NODE* olm__Resolve(OLM_LIST* list, int position);
