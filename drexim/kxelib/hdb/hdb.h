#pragma once
// Stable interface: the HDB catalogue (module id 16); the module registers it and nothing else.
#include "kxelib/kxx/kxx.h"

extern const KXX_MODULE hdb;

KXX_CODE hdb_Initialize();

inline constexpr KXX_CODE HDB__DUMMY = 0x100001;
