// The elements of a structure part's graphic representation.
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"

namespace {

// Each class takes 8 characters, blank-padded ("F2COVER " has its blank), so ibipvo can step
// through them by position. kDrawnCount has to follow the number of names.
constexpr char kDrawnClasses[] = "F2BPLATEF2INTHULF2HUFORMF2BAHOLEF8MEMPHYF2COVER F2COLLAR";
constexpr int kDrawnCount = 7;

}  // namespace

extern "C" {

// cls works both ways: when blank it is filled with the part's own class, and it is then read back
// for the test and the relation queries. On success *elements is a list handle left to the caller,
// or 0 with *count 0 when the part has nothing drawn.
int f2rgrr(const int* model, const int* part, char* cls, int* elements, int* count, int* ier, std::size_t cls_len) {
    *ier = 0;
    *elements = 0;
    *count = 0;
    hulfreep::OwnedList found, classes;
    const auto failed = [&] {
        int reported = *ier;
        gueror(&reported);
        return host::kFailed;
    };
    host::CharOut out(cls, cls_len);
    if (host::CharArg(cls, cls_len).text().empty()) {
        host::Name8 own, type;
        if (gj0erx(model, part, own.data(), type.data(), ier, 8, 8)) return failed();
        out.assign(own.text());
    }
    host::Name8 name(host::CharArg(cls, cls_len).text());
    int position = 0, off = 0, previous = 0;
    // The setting handed back in previous is restored before refused is looked at, so each way out
    // leaves it as it was found.
    gueact(&off, &previous);
    const int n = kDrawnCount;
    const int refused = ibipvo(&n, kDrawnClasses, name.data(), &position, ier, 8, 8);
    gueact(&previous, &off);
    if (refused) {
        if (*ier != hulfreep::kNotOfFamily) return failed();
        // Not one of the classes drawn: nothing to give.
        *ier = 0;
        guerjo();
        return host::kOk;
    }
    if (position < 1 || position > kDrawnCount) return host::kOk;
    const int one = 1;
    // F2PLA2D is tried only when F2PLAGRR gave no list.
    for (const char* target : {"F2PLAGRR", "F2PLA2D "}) {
        if (gj0rse1(model, part, name.data(), "HAS     ", "HAS_GRPH", &one, target, &found.handle, &classes.handle,
                    ier, 8, 8, 8, 8))
            return failed();
        if (found.handle) break;
    }
    std::vector<int> listed;
    if (hulfreep::read_handles(found.handle, listed, ier)) return failed();
    // A first handle of 0 counts as no representation, just like an empty list.
    if (listed.empty() || listed.front() == 0) return host::kOk;
    int representation = listed.front();
    if (gj0gsg(model, &representation, elements, ier)) return failed();
    if (*elements && hulfreep::list_count(*elements, count, ier)) return failed();
    return host::kOk;
}

}  // extern "C"
