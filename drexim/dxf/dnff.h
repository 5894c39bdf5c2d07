#pragma once
// The drawing writer's entries as the neutral DXF model calls them (module DNFF, id 106).
#include "dxf/dxfi.h"

inline constexpr int DNFF_ID = 106;
KXX_CODE dnff_Initialize();
KXX_CODE dnff_Terminate();
// Writes the current DXF model to the file; `func`, when set, is called for every entity written.
KXX_CODE dnff_FormatFile(int options, const char* file, DXFI_ENTITY_FUNC func);
