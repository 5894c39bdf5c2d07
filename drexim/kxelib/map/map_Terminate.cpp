#include <cstdlib>

#include "kxelib/map/map_int.h"

KXX_CODE map_Terminate() {
    std::free(map__Deletions.buffer);
    map__Deletions = MAP_DELETION_LIST{};
    if (map__Parameters != nullptr) otm_DeleteTree(0, map__Parameters);
    map__Parameters = nullptr;
    return 0;
}
