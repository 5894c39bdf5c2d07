#include "pdqryobj/descriptor_areas.h"

#include <new>

#include "host/arena/arena.h"

namespace pdqry {

DescriptorAreas& descriptor_areas() noexcept {
    static DescriptorAreas* a = [] {
        const host::A32 at = host::arena_alloc(sizeof(DescriptorAreas));
        if (at == 0) host::trap("pdqryobj: no host storage for the descriptor areas");
        return new (host::ptr(at)) DescriptorAreas;  // the arena gives it zero-filled
    }();
    return *a;
}

}  // namespace pdqry
