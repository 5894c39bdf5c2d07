// The catalogue table, and the registration every module start routine makes in it.
#include "kxelib/kxx/kxx.h"

KXX_MODULE kxx__Table[kKxxTableSize] = {};

void kxx__Register(const KXX_MODULE& module) noexcept {
    if (module.id < 0 || module.id >= kKxxTableSize) return;
    kxx__Table[module.id] = module;
}
