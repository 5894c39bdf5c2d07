#pragma once
// Stable interface: the OQM catalogue (module id 5); the module registers it and nothing else.
#include "kxelib/kxx/kxx.h"

extern const KXX_MODULE oqm;

KXX_CODE oqm_Initialize();

inline constexpr KXX_CODE OQM_NOMEMORY = 0x50001;
inline constexpr KXX_CODE OQM_NULLPOINTER = 0x50002;
inline constexpr KXX_CODE OQM_NOOBJECTS = 0x50003;
