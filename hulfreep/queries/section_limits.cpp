// The six limits of a section and the support surface of a free part.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/endian.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_paths.h"
#include "host/objects/routines.h"
#include "host/ship/support_objects.h"
#include "host/model/routines.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using hulfreep::OwnedList;
using hulfreep::push_double;

// sh2gfsu calls this when it has built more than one surface: it takes the work list by address
// and leaves the combined surface in its third argument.
inline const host::Bound<int(const int*, const int*, int*, int*)> sh2ccfa{"HULGMT", "SH2CCFA"};

// Eight-character names run together without separators, so the trailing blank of shorter names
// such as "F2SECTN " must stay or every later name shifts.
constexpr char kLimitClasses[] =
    "F2LINEARF2BPLATEF2BAHOLEF2PLIMITF2LINODEF8STRCTRF8MEMPHYF2INTHULF2PLNREFF2HUFORM"
    "F2CXLPLAF2SECDEFF2SECTN J7SFTYP F2SEAMS F2BUTTS F2CURSEAF2CURBUTF2CMPWEBF2INVPLN";
// Must follow the table: 160 characters / 8 = 20 names.
constexpr int kLimitClassCount = 20;
// Three families of two slots each.
constexpr int kSlots = 6;

// One family's two slots: the first limit fills both, a later one replaces the second when it lies
// beyond the first one's coordinate and the first otherwise.
struct Slots {
    // limit and offset share one index: family f owns slots 2f and 2f + 1, so family 2 owns 4 and
    // 5. A family that is never placed keeps handle 0 and offset 0.0.
    std::array<int, kSlots> limit{};
    std::array<double, kSlots> offset{};
    std::array<bool, 3> seen{};
    std::array<double, 3> reference{};
    void place(int family, double coordinate, int object, double value) {
        const auto f = static_cast<std::size_t>(family), first = 2 * f, second = first + 1;
        // The first arrival fills both slots, so a family with a single limit gives the same
        // object and offset twice.
        if (!seen[f]) {
            seen[f] = true;
            reference[f] = coordinate;
            limit[first] = limit[second] = object;
            offset[first] = offset[second] = value;
        } else {
            // The reference stays that of the first arrival. With a first limit at 100, one at 250
            // replaces the second slot and one at 40 the first; a later one at 120 would replace
            // the 250 again, since slots are not compared with each other. An equal coordinate
            // goes to the first slot.
            const std::size_t at = coordinate > reference[f] ? second : first;
            limit[at] = object;
            offset[at] = value;
        }
    }
};

// The section definition of a section, or the part itself when it is one (0 when the class is
// neither).
int section_definition(const int* model, const int* part, const host::Name8& cls, int* definition, int* ier) {
    *definition = 0;
    if (cls.text() == "F2SECDEF") {
        *definition = *part;
        return host::kOk;
    }
    // Any other class succeeds with definition 0; f2rslim turns that into a refusal.
    if (cls.text() != "F2SECTN") return host::kOk;
    int path = 0, second = 0, third = 0;
    if (gj0ptr("F2SECTN ", "F2SECDEF", "GROUPS  ", "HAS     ", &path, &second, &third, ier, 8, 8, 8, 8))
        return host::kFailed;
    OwnedList found, classes;
    const int one = 1;
    if (gj0rse1(model, part, cls.data(), "HAS     ", "GROUPS  ", &one, "F2SECDEF", &found.handle, &classes.handle,
                ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> definitions;
    if (hulfreep::read_handles(found.handle, definitions, ier)) return host::kFailed;
    // A section related to no definition is refused here; when there are several, the first is
    // taken.
    if (definitions.empty()) return host::fail(ier, hulfreep::kQueryRefused);
    *definition = definitions.front();
    return host::kOk;
}

// The family slot of one limit object: its first limit's point by the limit's class.
int place_limit(const int* model, int object, const host::Name8& cls, int definition, Slots& slots, int* ier) {
    int position = 0;
    const int n = kLimitClassCount;
    if (ibipvo(&n, kLimitClasses, cls.data(), &position, ier, 8, 8)) return host::kFailed;
    OwnedList limits, classes;
    if (hulfreep::limits_of(model, object, &limits.handle, &classes.handle, ier)) return host::kFailed;
    // No list at all is an error, while a list that exists but is empty leaves the slots alone
    // further down and succeeds.
    if (limits.handle == 0) return host::fail(ier, hulfreep::kQueryRefused);
    // Starts at 0.0 so that an object whose connection holds no offset is placed with a zero one.
    double offset = 0.0;
    if (hulfreep::limit_offset(model, object, cls, definition, &offset, ier)) return host::kFailed;
    std::vector<int> found;
    std::vector<host::Name8> found_classes;
    if (hulfreep::read_handles(limits.handle, found, ier) || hulfreep::read_names(classes.handle, found_classes, ier))
        return host::kFailed;
    if (found.empty() || found_classes.empty()) return host::kOk;
    double point[3] = {};
    if (hulfreep::limit_point(model, found.front(), found_classes.front(), point, ier)) return host::kFailed;
    const std::string_view limit_cls = found_classes.front().text();
    // Each class is ordered along its own axis: J7CROSRF by x, J7LONGRF by y, J7DECKRF by z. Any
    // other class fills no slot and is not an error.
    if (limit_cls == "J7CROSRF") slots.place(0, point[0], found.front(), offset);
    else if (limit_cls == "J7LONGRF") slots.place(1, point[1], found.front(), offset);
    else if (limit_cls == "J7DECKRF") slots.place(2, point[2], found.front(), offset);
    return host::kOk;
}

}  // namespace

extern "C" {

// On success the caller owns two lists of six entries, limits and offsets matching by index, in
// the slot order of the three families. On failure both lists are released.
int f2rslim(const int* model, const int* part, const char* cls, int* limits, int* offsets, int* ier,
            std::size_t cls_len) {
    hulfreep::QueryTrace trace("F2RSLIM", ier);
    *limits = *offsets = 0;
    int appended = 0;
    OwnedList objects, classes;
    const auto failed = [&] {
        if (appended < kSlots) {
            hulfreep::free_list(limits);
            hulfreep::free_list(offsets);
        }
        return trace.fail();
    };
    // Item sizes of the two lists: int handles in one, doubles in the other.
    const int four = 4, eight = 8;
    if (gusini(&four, limits, ier) || gusini(&eight, offsets, ier)) return failed();
    const host::Name8 part_cls(host::CharArg(cls, cls_len).text());
    int definition = 0;
    if (section_definition(model, part, part_cls, &definition, ier)) return failed();
    const int one = 1;
    // With definition 0 the relation is not asked, so objects.handle stays 0 and the test below
    // refuses the part.
    if (definition != 0 && gj0rse1(model, &definition, "F2SECDEF", "BELONGS ", "LOG_LINK", &one, "F2CXLPLA",
                                   &objects.handle, &classes.handle, ier, 8, 8, 8, 8))
        return failed();
    // A part that is no section, or a definition without limits: nothing to give.
    if (objects.handle == 0) {
        *ier = hulfreep::kQueryRefused;
        return failed();
    }
    std::vector<int> found;
    std::vector<host::Name8> found_classes;
    if (hulfreep::read_handles(objects.handle, found, ier) || hulfreep::read_names(classes.handle, found_classes, ier))
        return failed();
    Slots slots;
    // The section definition's own offsets are asked with it; a section passes 0.
    const int asked = part_cls.text() == "F2SECDEF" ? 0 : definition;
    // Objects and classes are parallel lists; the shorter one bounds the loop. The order of the
    // objects matters, because the first of a family sets its reference.
    for (std::size_t i = 0; i < found.size() && i < found_classes.size(); ++i)
        if (place_limit(model, found[i], found_classes[i], asked, slots, ier)) return failed();
    // Counts the related objects, not the slots filled: five are refused, while seven pass and a
    // later one may replace an earlier one in its slot.
    if (found.size() < static_cast<std::size_t>(kSlots)) {
        *ier = hulfreep::kQueryRefused;
        return failed();
    }
    // Both lists grow in the same step, which keeps entry k of one paired with entry k of the
    // other.
    for (int k = 0; k < kSlots; ++k) {
        const auto s = static_cast<std::size_t>(k);
        if (hulfreep::push_handle(limits, slots.limit[s], ier) || push_double(*offsets, slots.offset[s], ier))
            return failed();
        ++appended;
    }
    return trace.ok();
}

// The support is built when gj7cfpd sets flag to 1; with another flag the call succeeds with
// support 0. Each given face is split into surfaces, each surface is converted for the part, and
// the results are joined into one support.
int sh2gfsu(const int* model, const int* part, const int* data, int* flag, int* faces, int* support, int* ier) {
    host::Bracket trace("SH2GFSU", ier);
    *faces = *support = 0;
    OwnedList work;
    int spare = 0;
    // The clean-up uses its own error word, so the error that led here stays in ier for the
    // caller.
    const auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2gfsu sort en erreur :", *ier);
        int e = 0;
        const int with_geometry = 1;
        // Surfaces built and not yet the support go with it.
        const int kept = *support;
        // The support is erased first with its geometry; the loop over the work list then skips
        // its handle, which would otherwise be erased twice when the only surface built is the
        // support itself.
        if (*support) hulfreep::conv_sh2eras(model, support, &with_geometry, &e);
        std::vector<int> built;
        if (hulfreep::modeller_items(work.handle, built, &e) == host::kOk)
            for (int surface : built)
                if (surface != kept) gieras(model, &surface, &e);
        *support = 0;
        // Released after its items have been read and erased, since the list is the only record of
        // the surfaces built.
        work.reset();
        if (spare) gieras(model, &spare, &e);
        return trace.fail();
    };
    int a = 0, b = 0, c = 0;
    double frame_a[12], frame_b[12], tolerances[5];
    if (giuchg(model, ier) || girscf(model, part, data, &a, &b, frame_a, frame_b, ier) ||
        girtol(model, &tolerances[0], &tolerances[1], &tolerances[2], &tolerances[3], &tolerances[4], ier))
        return failed();
    if (gj7cfpd(model, data, flag, &a, &b, &c, faces, &spare, ier)) return failed();
    if (*flag == 1) {
        const int four = 4;
        if (gusini(&four, &work.handle, ier)) return failed();
        std::vector<int> given;
        if (hulfreep::read_handles(*faces, given, ier)) return failed();
        for (int face : given) {
            // Declared inside the loop so that each face's list is released before the next face
            // is read.
            OwnedList pieces;
            std::vector<int> surfaces;
            if (girkrs(model, &face, &pieces.handle, ier) || hulfreep::modeller_items(pieces.handle, surfaces, ier))
                return failed();
            for (int surface : surfaces) {
                int built = 0;
                if (gcwvsf(model, part, &surface, &built, ier)) return failed();
                int at = 0;
                // The geometry module reads the list as the modeller stores its integers.
                if (built != 0 && host::push_handle(work.handle, built, ier, &at)) {
                    // This surface did not reach the work list, so failed() could not find it and
                    // it has to be erased here.
                    int e = 0;
                    gieras(model, &built, &e);
                    return failed();
                }
            }
        }
        std::vector<int> built;
        if (hulfreep::modeller_items(work.handle, built, ier)) return failed();
        // Several surfaces make one skin; without any there is no support to give.
        if (built.size() == 1) *support = built.front();
        else if (built.size() > 1 && sh2ccfa(model, &work.handle, support, ier)) return failed();
    }
    // A separate error word again: a spare element that cannot be erased does not turn a finished
    // support into a failure.
    int e = 0;
    if (spare) gieras(model, &spare, &e);
    return trace.ok();
}

}  // extern "C"
