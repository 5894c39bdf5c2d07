#pragma once
// Stable interface: the EVM catalogue (module id 12); the module registers it and nothing else.
#include "kxelib/kxx/kxx.h"

extern const KXX_MODULE evm;

KXX_CODE evm_Initialize();

inline constexpr KXX_CODE EVM_INVALID_PTR = 0xc0001;
inline constexpr KXX_CODE EVM_NULL_MEMPTR = 0xc0002;
inline constexpr KXX_CODE EVM_CHECK_NOT_FOUND = 0xc0003;
