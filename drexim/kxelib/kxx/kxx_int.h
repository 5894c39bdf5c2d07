#pragma once
// Library frame internals: the KXX catalogue arrays.
#include "kxelib/kxx/kxx.h"

extern const char* const kxx___Text[];
extern const KXX_MESSAGE kxx___Message[];
