// The sub-plates of a plate, as its split into free parts takes them.
#include "hulfreep/conversion/subplates.h"

#include <unordered_set>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "hulfreep/queries/object_layer.h"

namespace hulfreep {

// Asks the host for the plate's sons with their classes, and separately for what the plate
// contains, then keeps the sons found in both answers. The order comes from the son list; the
// contained handles serve for lookup in a set. Both outputs are cleared first and filled after the
// last host call, so a failure returns them empty, and entry k of one belongs to entry k of the
// other.
int subplates_of(const int* model, int plate, const host::Name8& plate_cls, std::vector<int>& subplates,
                 std::vector<host::Name8>& classes, int* ier) {
    subplates.clear();
    classes.clear();
    OwnedList sons, son_classes, contained, contained_classes;
    if (j70rson(model, &plate, plate_cls.data(), &sons.handle, &son_classes.handle, ier, 8)) return host::kFailed;
    // The sons come as pairs (the part, the plate it depends on).
    int n = 0, size = 0;
    if (list_count(sons.handle, &n, ier, &size)) return host::kFailed;
    // A pair is two four-byte integers, which the eight-byte buffer below must hold exactly.
    if (sons.handle != 0 && size != 8) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    std::vector<int> listed;
    for (int i = 1; i <= n; ++i) {
        unsigned char pair[8];
        if (gusrea(&sons.handle, &i, pair, ier)) return host::kFailed;
        listed.push_back(static_cast<int>(host::load_be32(pair)));
    }
    std::vector<host::Name8> listed_classes;
    const int all = 0;
    std::vector<int> held;
    if (read_names(son_classes.handle, listed_classes, ier) ||
        gj0rse(model, &plate, plate_cls.data(), "HAS     ", "CONTAINS", &all, "        ", &contained.handle,
               &contained_classes.handle, ier, 8, 8, 8, 8) ||
        read_handles(contained.handle, held, ier))
        return host::kFailed;
    const std::unordered_set<int> in_plate(held.begin(), held.end());
    for (std::size_t k = 0; k < listed.size(); ++k) {
        // A son beyond the end of the class list counts as F2SUBPLA.
        const host::Name8 cls = k < listed_classes.size() ? listed_classes[k] : host::Name8("F2SUBPLA");
        if (!in_plate.count(listed[k]) || cls == host::Name8("F2BAHOLE")) continue;
        subplates.push_back(listed[k]);
        classes.push_back(cls);
    }
    return host::kOk;
}

}  // namespace hulfreep
