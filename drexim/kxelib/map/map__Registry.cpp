// Module data of the mapping parameter registry.
#include "kxelib/map/map_int.h"

OTM_TREE* map__Parameters = nullptr;
std::FILE* map__TraceFile = nullptr;
std::int32_t map__TraceLevel = 0;
MAP_DELETION_LIST map__Deletions = {};
