/*
 * Orders handle nodes by strcmp on their text, so "10" sorts before "9".
 */
#include <cstring>

#include "dxf/dnfp.h"

int dnfp__CompHandles(const void* key, const void* node) {
    return std::strcmp(static_cast<const DNFP_HANDLE_NODE*>(key)->text,
                       static_cast<const DNFP_HANDLE_NODE*>(node)->text);
}
