#pragma once
// Stable interface: the OSM catalogue (module id 4); the module registers it and nothing else.
#include "kxelib/kxx/kxx.h"

extern const KXX_MODULE osm;

KXX_CODE osm_Initialize();

inline constexpr KXX_CODE OSM_NOMEMORY = 0x40001;
inline constexpr KXX_CODE OSM_NULLPOINTER = 0x40002;
inline constexpr KXX_CODE OSM_NOOBJECTS = 0x40003;
