#pragma once
// The entity attribute manager (module EAM, id 6): a stack of fixed-size attribute records, the
// record in force on top and the default record at the bottom. The stack knows nothing of the
// records' contents; its creator's builder makes each new record.
#include <cstddef>
#include <cstdint>

#include "kxelib/kxx/kxx.h"
#include "kxelib/olm/olm.h"

inline constexpr KXX_CODE EAM_NULLPOINTER = 0x60001;
inline constexpr KXX_CODE EAM_NOMEMORY = 0x60002;
inline constexpr KXX_CODE EAM_INVALIDSIZE = 0x60003;

// Builder: a new record (malloc'ed) made from the record in force and the argument, or null.
using EAM_ATTR_PROC = void* (*)(int options, OLM_LIST* stack, void* argument);

// Descriptor of a stack, filled by its creator; the stack keeps a copy as the list's user word.
struct EAM_ATTR_INFO {
    std::uint32_t flags;  // EAM_FROM_DEFAULT for the builder's own use, EAM_APPLIED while asked
    std::uint32_t size;   // record bytes, not 0
    EAM_ATTR_PROC procedure;
    const void* default_attr;  // not null
};
enum : std::uint32_t { EAM_FROM_DEFAULT = 1, EAM_APPLIED = 2 };

extern const KXX_MODULE eam;
extern const char* const eam___Text[];
extern const KXX_MESSAGE eam___Message[];

KXX_CODE eam_Initialize();
OLM_LIST* eam_AllocateAttrStack(int options, const EAM_ATTR_INFO* info);
void* eam_AddToAttrStack(int options, OLM_LIST* stack, void* argument);
void* eam_GetAppliedAttr(int options, OLM_LIST* stack, void* argument);
void* eam_CopyCurrentAttr(int options, OLM_LIST* stack);
void* eam_CopyDefaultAttr(int options, OLM_LIST* stack);
KXX_CODE eam_FreeAttrStack(int options, OLM_LIST* stack);

// A malloc'ed copy of a record; NOMEMORY and null when there is no room.
void* eam__CopyRecord(const void* record, std::size_t size);
// The stack's copy of its descriptor.
inline EAM_ATTR_INFO* eam__Info(OLM_LIST* stack) {
    return static_cast<EAM_ATTR_INFO*>(stack->user);
}
