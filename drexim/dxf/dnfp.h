#pragma once
// The drawing reader's entries as the neutral DXF model calls them (module DNFP, id 105).
#include "dxf/dxfi.h"

inline constexpr int DNFP_ID = 105;
KXX_CODE dnfp_Initialize();
KXX_CODE dnfp_Terminate();
// Reads the file into the current DXF model. `probe` is the file-type probe's description record
// (not used); `func`, when set, is called for every entity made.
KXX_CODE dnfp_ParseFile(int options, const char* file, void* probe, DXFI_ENTITY_FUNC func);
