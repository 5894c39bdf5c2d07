// The update of a pillar: its record written when none is given, then its geometry and its
// connections rebuilt from it.
#include "host/callconv.h"
#include "host/objects/routines.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"

extern "C" {

// Resolves the part to its pillar, reads the pillar's end points, makes sure a record exists and
// passes it to sh2rgpi and then sh2rcpi. The doublers array links those two calls, so their order
// matters.
int sh2upil(const int* model, const int* part, int* pile, int* stack, int* ier) {
    *ier = 0;
    host::Name8 cls, second, pillar_cls, found_cls, found_type, type;
    int pillar = 0, code = 0;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8) ||
        gj7vpil(model, part, cls.data(), &pillar, pillar_cls.data(), ier, 8, 8) ||
        gj0erx(model, &pillar, found_cls.data(), found_type.data(), ier, 8, 8) ||
        gj7rtyp(model, &pillar, type.data(), ier, 8) || sh2ptcv(type.data(), &code, ier, 8))
        return host::kFailed;
    double ends[6];
    const int one = 1, zero = 0;
    if (gwrpts(model, &pillar, &one, &zero, ends, ends + 3, ier)) return host::kFailed;
    // Both handles must be 0 for a record to be written. The new handles go back through pile and
    // stack and are not released here, even when a later step fails.
    if (*pile == 0 && *stack == 0) {
        int groups = 0;
        if (sh2xrup2(model, part, pile, stack, &groups, ier)) return host::kFailed;
    }
    int doublers[2] = {};
    if (sh2rgpi(model, &pillar, pile, stack, doublers, ier) || sh2rcpi(model, &pillar, pile, stack, doublers, ends, ier))
        return host::kFailed;
    return host::kOk;
}

}  // extern "C"
