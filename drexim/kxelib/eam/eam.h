#pragma once
// The entity attribute manager (module EAM, id 6).
#include "kxelib/kxx/kxx.h"

inline constexpr KXX_CODE EAM_NULLPOINTER = 0x60001;
inline constexpr KXX_CODE EAM_NOMEMORY = 0x60002;
inline constexpr KXX_CODE EAM_INVALIDSIZE = 0x60003;

extern const KXX_MODULE eam;
extern const char* const eam___Text[];
extern const KXX_MESSAGE eam___Message[];

KXX_CODE eam_Initialize();
