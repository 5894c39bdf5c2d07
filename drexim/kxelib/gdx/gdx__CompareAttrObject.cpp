#include <cstring>

#include "kxelib/gdx/gdx_int.h"

OTM_TREE* gdx__attr_tree = nullptr;

// Orders by the second 32-bit word of the two objects, as unsigned numbers.
int gdx__CompareAttrObject(const void* a, const void* b) {
    std::uint32_t wa = 0;
    std::uint32_t wb = 0;
    std::memcpy(&wa, static_cast<const char*>(a) + 4, 4);
    std::memcpy(&wb, static_cast<const char*>(b) + 4, 4);
    if (wb > wa) return 1;
    if (wb < wa) return -1;
    return 0;
}
