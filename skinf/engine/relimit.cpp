// Relimit of skins: the records of the elements that cut a skin, and the state cleared when a
// relimit is left.
#include <array>
#include <cstdint>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {
constexpr int kRecordBytes = 4 * skinf::engine::kResultWords;
constexpr int kNoIntersection = 20012, kStopNow = 2997;
}  // namespace

extern "C" {

// Cuts skin with other in the kernel and turns each element found into one record on hrec: the
// element, its side from the second list times sign_a, its side from the third times sign_b. The
// kernel's own code comes back in ier, so records can already be on hrec when the return is
// nonzero.
int skgrcp(const int* skin, const int* sign_b, const int* other, const int* sign_a, const int* hrec, int* ier) {
    using skinf::engine::OwnedList;
    *ier = 0;
    int size = 0, n = 0;
    // A stack of another record size is refused before the kernel runs.
    if (gusinf(hrec, &size, &n, ier) || size != kRecordBytes) return *ier = 4, 1;
    OwnedList l1, l2, l3;
    const int model = 1;
    {
        host::SilentErrors quiet;
        gscxsk(&model, skin, other, l1.handle(), l2.handle(), l3.handle(), ier);
    }
    // Kept apart because the count and pop calls below reuse ier.
    const int kernel = *ier;
    if (l1.get() == 0) {
        if (kernel == 0) {
            *ier = kNoIntersection;
            gueror(ier);
        }
        return *ier != 0;
    }
    // This code ends the work even with a list at hand; ier still holds it.
    if (kernel == kStopNow) return 1;
    int count = 0;
    if (skinf::engine::count(l1.get(), count, ier)) return 1;
    if (count == 0) {
        *ier = kNoIntersection;
        gueror(ier);
        return *ier != 0;
    }
    // Each element has its side in both sign lists; without them no record is made.
    int n2 = 0, n3 = 0;
    if (skinf::engine::count(l2.get(), n2, ier) || skinf::engine::count(l3.get(), n3, ier)) return 1;
    if (n2 != count || n3 != count) return *ier = 4, 1;
    for (int i = 0; i < count; ++i) {
        int e = 0, s2 = 0, s3 = 0, empty = 0;
        if (host::pop_handle(*l1.handle(), &e, &empty, ier) || host::pop_handle(*l2.handle(), &s2, &empty, ier) ||
            host::pop_handle(*l3.handle(), &s3, &empty, ier))
            return 1;
        unsigned char rec[kRecordBytes] = {};
        host::store_be32(rec, static_cast<std::uint32_t>(e));
        // The signs are crossed: a side of 1 in the second list with sign_a -1 is stored as -1 in
        // word 2, while sign_b acts on word 3 alone.
        host::store_be32(rec + 4, static_cast<std::uint32_t>(s2 * *sign_a));
        host::store_be32(rec + 8, static_cast<std::uint32_t>(s3 * *sign_b));
        int at = 0;
        if (guspus(hrec, rec, &at, ier)) return 1;
    }
    *ier = kernel;
    return *ier != 0;
}

// Zeroes the whole selection area first, then empties three stacks through the handles read from
// the stacks area; the handles themselves stay in place.
int skgrfn(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    const std::array<unsigned char, 4 * kSelectionWords> zero{};
    const int length = static_cast<int>(zero.size()), offset = 0, model = 1, none = 0;
    if (giamod(kSelection, &length, &offset, zero.data(), ier, 8)) return 1;
    if (gidelt(&model, &none, ier)) return 1;
    for (int w : {stacks::kRadPts, stacks::kEndPts, stacks::kEdgesKept}) {
        std::int32_t h = 0;
        if (read(kStacks, w, h, ier) || gusemp(&h, ier)) return 1;
    }
    return 0;
}

}  // extern "C"
