// Grid planes and plane references: the plane among the objects of a name, its family and side,
// and its coordinate.
#include <algorithm>
#include <array>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

// Classes that j70ayatm passes over when it looks for a grid plane. sh2radnm gives these same five
// their own kind codes, so a class added here needs a kind there too.
constexpr std::array<std::string_view, 5> kSpecialPlanes = {"J7UNSPRF", "J7SURSUP", "J7UNSPRT", "J7SPLTRF",
                                                            "J7CRVSUP"};

bool special(std::string_view cls) {
    return std::any_of(kSpecialPlanes.begin(), kSpecialPlanes.end(), [&](auto c) { return host::equal(cls, c); });
}

// The objects of a name found by a routine that searched the name itself.
using NameSearch = hulparts::OwnedStack;

}  // namespace

extern "C" {

// Walks the stack from position 1 and sets flag 0 as soon as one object qualifies. An empty stack
// or a handle of 0 succeeds with flag 2, element 0 and coordinate 0.
int j70ayatm(const int* model, const int* count, const int* stack, double* coordinate, int* flag, int* element,
             int* ier) {
    *ier = 0;
    *coordinate = 0.0;
    *element = 0;
    *flag = 2;
    if (*count <= 0 || *stack == 0) return host::kOk;
    // preferred is the latest qualifying object found with a HAS_GRPH relation. It wins over plain
    // objects that follow: for A plain, B related, C plain, the element goes A, B, B. Without a
    // related object the last qualifying one is kept.
    int preferred = 0, position = 0;
    host::Name8 cls, second;
    for (int i = 1; i <= *count; ++i) {
        int object = 0;
        if (hulparts::read_word(*stack, i, &object, ier) ||
            gj0erx(model, &object, cls.data(), second.data(), ier, 8, 8))
            return failed(ier, "J70AYATM");
        // Cleared for each object because the test after the loop reads it; a special plane in
        // last place must not inherit the value of the object before it.
        position = 0;
        if (special(cls.text())) continue;
        {
            // A failure here just means that the object does not count as a plane reference. It is
            // therefore silenced, ier is set back to 0 and the walk goes on.
            host::SilentErrors quiet;
            const int one = 1;
            if (ibipvo(&one, "F2PLNREF", cls.data(), &position, ier, 8, 8)) {
                *ier = 0;
                gj0rjo();
                continue;
            }
        }
        *flag = 0;
        *element = preferred ? preferred : object;
        int first = 0, data = 0;
        if (girele(model, &object, &first, &data, ier)) return failed(ier, "J70AYATM");
        // The relation is asked for only when the element has a data word; without one the object
        // can still be the result but does not become preferred.
        if (data != 0) {
            int related = 0, classes = -1;
            const int none = 0;
            if (gj0rse(model, &object, cls.data(), "HAS     ", "HAS_GRPH", &none, "", &related, &classes, ier, 8, 8, 8,
                       0))
                return failed(ier, "J70AYATM");
            if (related) preferred = object;
            hulparts::free_stack(&related);
        }
    }
    // The coordinate of the element, when the last object examined is a grid plane of its own.
    if (position == 1 && !host::equal(cls.text(), "J7UNSPRF") && !host::equal(cls.text(), "J7SURSUP") &&
        !host::equal(cls.text(), "J7UNSPRT")) {
        int exists = 0;
        const int occurrence = 1;
        char type[8];
        host::Name8 ecls, esecond;
        // The class is read again for the chosen element, since a preferred object from earlier in
        // the stack may differ from the last one, whose class is in cls.
        if (gj0erx(model, element, ecls.data(), esecond.data(), ier, 8, 8) ||
            gj0ari(model, element, ecls.data(), "J7COTATI", &occurrence, "J7COTATI", coordinate, &exists, type, ier, 8,
                   8, 8, 8))
            return failed(ier, "J70AYATM");
    }
    return host::kOk;
}

// Finds the objects of the name, cut or padded to 16 characters, and hands them to j70ayatm. The
// search has to come first, as it fills the count and handle the second call reads.
int j70ayat(const int* model, const char* name, double* coordinate, int* flag, int* element, int* ier,
            std::size_t name_len) {
    *ier = 0;
    NameSearch found;
    const host::Fixed<16> n(host::CharArg(name, name_len).raw());
    if (gj0esm2(model, n.data(), &found.count, &found.handle, ier, 16) ||
        j70ayatm(model, &found.count, &found.handle, coordinate, flag, element, ier))
        return failed(ier, "J70AYAT ");
    return host::kOk;
}

// Asks j70ayatm for a grid plane first, and if there is none, classifies the first object of the
// stack by its class. The coordinate is not filled for the special planes and stays 0.
int sh2radnm(const int* model, const int* count, const int* stack, int* kind, int* family, double* coordinate,
             const int* unused, int* element, int* ier) {
    (void)unused;
    *ier = 0;
    *kind = *family = *element = 0;
    *coordinate = 0.0;
    int flag = 2;
    if (j70ayatm(model, count, stack, coordinate, &flag, element, ier)) return failed(ier, "SH2RADNM");
    host::Name8 cls, second;
    if (flag == 0) {
        *kind = 2;
        // Filled as 16 characters with no terminator to rely on, so the view below is given its
        // length explicitly.
        char seqnum[16];
        if (gj0erx(model, element, cls.data(), second.data(), ier, 8, 8) ||
            gj0erd(model, element, "SEQNUM  ", "SEQNUM  ", seqnum, ier, 8, 8, 16))
            return failed(ier, "SH2RADNM");
        const std::string_view c = cls.text();
        *family = c == "J7DECKRF" ? 1 : c == "J7CROSRF" ? 3 : c == "J7LONGRF" ? 5 : 0;
        // A minus sign anywhere in the sequence number marks the negative side: class J7CROSRF
        // gives 3, and with "-12" it becomes 4.
        if (std::string_view(seqnum, 16).find('-') != std::string_view::npos) ++*family;
        return host::kOk;
    }
    if (*count <= 0 || *stack == 0) return host::kOk;
    // Only the first object is looked at. The element is set to it even when its class is none of
    // those below, so kind 0 can come back with a non-zero element.
    if (hulparts::read_word(*stack, 1, element, ier) ||
        gj0erx(model, element, cls.data(), second.data(), ier, 8, 8))
        return failed(ier, "SH2RADNM");
    const std::string_view c = cls.text();
    if (c == "J7UNSPRF" || c == "J7UNSPRT" || c == "J7SPLTRF")
        *kind = 3;
    else if (c == "J7CRVSUP")
        *kind = 1;
    else if (c == "J7SURSUP")
        *kind = 41;
    return host::kOk;
}

// Does the name search for sh2radnm; the objects found are used for this one call, and a failure
// of either step adds this routine's name to the error stack.
int sh2radn(const int* model, const char* name, int* kind, int* family, double* coordinate, const int* unused,
            int* element, int* ier, std::size_t name_len) {
    *ier = 0;
    NameSearch found;
    const host::Fixed<16> n(host::CharArg(name, name_len).raw());
    if (gj0esm2(model, n.data(), &found.count, &found.handle, ier, 16) ||
        sh2radnm(model, &found.count, &found.handle, kind, family, coordinate, unused, element, ier))
        return failed(ier, "SH2RADN ");
    return host::kOk;
}

int j70radn(const int* model, const char* name, int* kind, int* family, double* coordinate, const int* passed,
            int* ier, std::size_t name_len) {
    // At most 16 characters of the name are taken, whatever length the caller declares, and
    // widened to a 72-character field; sh2radn cuts that back to 16.
    const host::Fixed<72> field(host::CharArg(name, std::min<std::size_t>(name_len, 16)).raw());
    int element = 0;
    // The element found is dropped, as this form has no argument for it. The passed word is handed
    // on, but sh2radnm does not read it.
    if (sh2radn(model, field.data(), kind, family, coordinate, passed, &element, ier, field.size()))
        return failed(ier, "J70RADN ");
    return host::kOk;
}

}  // extern "C"
