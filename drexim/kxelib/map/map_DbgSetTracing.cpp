#include "kxelib/map/map_int.h"

KXX_CODE map_DbgSetTracing(std::int32_t level) {
    if (level != -1) map__TraceLevel = level;
    return 0;
}
