#pragma once
// Module data of the dictionary module.
#include "kxelib/ddf/ddf.h"

// Severity of every posting of the entity store.
inline constexpr KXX_CODE kDdfSeverityError = 0x10004;
