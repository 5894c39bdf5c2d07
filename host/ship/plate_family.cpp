// Plates, their sub-plates and dependent parts, and the locations and supports of parts.
#include "host/ship/plate_family.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/support_objects.h"

namespace {

// What gj7rsup1 answers for a part. The nine plane values are the origin followed by the two axes,
// not interleaved by coordinate.
struct Support {
    std::array<double, 9> plane{};
    std::array<double, 3> direction{};
    // When plane_given is false only the direction counts and no plane element is made. When
    // second is true, a point at the plane's origin is made as well.
    bool plane_given = false, second = false;
};

struct Location {
    std::array<double, 6> location{};
    std::array<double, 3> direction{};
};

// Declarations kept by model and object number. They stand beside the links of the object store,
// and each service decides which of the two comes first.
struct DeclaredFamily {
    // A stored 0 is an answer of its own, no plate, and differs from having no entry, which lets
    // j70rfed search the links.
    std::map<std::pair<int, int>, int> owners;
    std::map<std::pair<int, int>, std::vector<int>> dependents;
    std::map<std::pair<int, int>, Location> locations;
    std::map<std::pair<int, int>, Support> supports;
    std::map<std::pair<int, int>, std::pair<int, double>> current;
};

DeclaredFamily& declared_family() {
    static DeclaredFamily d;
    return d;
}

// Both names are trimmed on the right before the comparison, so trailing blanks do not matter.
bool is_containment(const host::objects::Link& l) {
    return host::rtrim(l.relation) == "HAS" && host::rtrim(l.kind) == "CONTAINS";
}

// The plate that contains an object (0: none).
int containing_plate(int model, int object) {
    // The first matching link wins, in the order of the store. Both ends must be in the same
    // model, so a container in another model is not found.
    for (const auto& l : host::objects::links())
        if (is_containment(l) && l.to.model == model && l.to.object == object && l.from.model == model)
            return l.from.object;
    return 0;
}

// The object a part's local connection joins it to (0: none).
int connected_support(int model, int part) {
    // Goes two steps: from the part to its connection objects, then from a connection to what it
    // joins. Only the object number is returned, without its model.
    for (const auto& c : host::objects::related({model, part}, "BELONGS", "LOG_LINK")) {
        const auto* o = host::objects::find(c);
        // Links to an object that no longer exists or is not a local connection are passed over,
        // and so is a connection that joins nothing.
        if (!o || !host::objects::derives_from(o->cls, "F2CXLOCR")) continue;
        const auto joined = host::objects::related(c, "CONNECTR");
        if (!joined.empty()) return joined.front().object;
    }
    return 0;
}

// Packs two handles into one entry of eight bytes, big-endian, first handle in front: 258 and 1
// become 00 00 01 02 00 00 00 01. The list must have been made with entries of eight bytes.
int push_pair_family(int stack, int first, int second, int* ier) {
    unsigned char w[8];
    host::store_be32(w, static_cast<std::uint32_t>(first));
    host::store_be32(w + 4, static_cast<std::uint32_t>(second));
    int at = 0;
    return guspus(&stack, w, &at, ier);
}

}  // namespace

namespace host::ship {

void set_plate_owner(int model, int object, int plate) { declared_family().owners[{model, object}] = plate; }
void set_dependent_parts(int model, int plate, std::initializer_list<int> parts) {
    declared_family().dependents[{model, plate}] = parts;
}
void set_location(int model, int part, const std::array<double, 6>& location, const std::array<double, 3>& direction) {
    declared_family().locations[{model, part}] = Location{location, direction};
}
void set_part_support(int model, int part, const std::array<double, 9>& plane, const std::array<double, 3>& direction,
                      bool second) {
    declared_family().supports[{model, part}] = Support{plane, direction, true, second};
}
// Replaces the part's whole entry, so a plane declared earlier by set_part_support is dropped. Of
// these two setters, the last one called for a part decides.
void set_part_direction(int model, int part, const std::array<double, 3>& direction) {
    declared_family().supports[{model, part}] = Support{{}, direction, false, false};
}
// Read by gj7rsup2 only; gj7rsup1 takes its answer from the supports set above and from declared
// support elements.
void set_current_support(int model, int part, int support, double offset) {
    declared_family().current[{model, part}] = {support, offset};
}
void reset_plate_family() { declared_family() = DeclaredFamily{}; }

}  // namespace host::ship

extern "C" {

// Finds the plate an object belongs to, trying the declared owner, then containment, then the
// relation named by word. Finding none is a success with plate 0 and a blank class.
int j70rfed(const int* model, const int* object, const char* word, int* plate, char* plate_cls, int* ier,
            std::size_t word_len, std::size_t plate_cls_len) {
    *plate = 0;
    host::CharOut(plate_cls, plate_cls_len).clear();
    if (int e = host::journal::enter("J70RFED")) return host::fail(ier, e);
    const auto& owners = declared_family().owners;
    const auto it = owners.find({*model, *object});
    // A plate declared for the object (0: none) stands; else the one that contains it.
    int found = it != owners.end() ? it->second : containing_plate(*model, *object);
    // Skipped when an owner was declared, so a declared 0 is final and is not replaced by a
    // relation.
    if (found == 0 && it == owners.end()) {
        // The object it belongs to under the relation kind (blank: its sub-plate link).
        std::string_view kind = host::CharArg(word, word_len).text();
        if (kind.empty()) kind = "SUBPLATE";
        const auto belongs = host::objects::related({*model, *object}, "BELONGS", kind);
        if (!belongs.empty()) found = belongs.front().object;
    }
    if (found != 0) {
        const auto* o = host::objects::find({*model, found});
        // A declared or linked plate must exist as an object, since its class is read from there.
        // On this error plate is still 0.
        if (!o) return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {found}));
        *plate = found;
        host::CharOut(plate_cls, plate_cls_len).assign(o->cls);
    }
    return host::succeed(ier);
}

int j70rson(const int* model, const int* plate, const char* word, int* sons, int* classes, int* ier,
            std::size_t word_len) {
    (void)word, (void)word_len;
    *sons = *classes = 0;
    if (int e = host::journal::enter("J70RSON")) return host::fail(ier, e);
    if (!host::objects::find({*model, *plate}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*plate}));
    // Contained sub-plates come first, in link order, then the declared dependents. Duplicates are
    // not removed: a part that is both appears twice.
    std::vector<int> parts;
    for (const auto& l : host::objects::links())
        if (is_containment(l) && l.from.model == *model && l.from.object == *plate && l.to.model == *model) {
            const auto* o = host::objects::find(l.to);
            if (o && host::objects::derives_from(o->cls, "F2SUBPLA")) parts.push_back(l.to.object);
        }
    if (auto it = declared_family().dependents.find({*model, *plate}); it != declared_family().dependents.end())
        parts.insert(parts.end(), it->second.begin(), it->second.end());
    // Ends whichever list was made and zeroes both handles, so the caller does not receive one
    // without the other.
    auto undo = [&] {
        int e = 0;
        for (int* s : {sons, classes}) {
            if (*s) gusend(s, &e);
            *s = 0;
        }
        return host::kFailed;
    };
    // The same size serves both lists: a pair of two 4-byte handles in sons, a class name of eight
    // characters in classes.
    const int eight = 8;
    if (gusini(&eight, sons, ier) || gusini(&eight, classes, ier)) return undo();
    // The lists run in parallel: entry i of classes belongs to entry i of sons. Each pair is the
    // part and then the plate.
    for (int part : parts) {
        const auto* o = host::objects::find({*model, part});
        // A declared dependent need not exist as an object; its class entry then holds an empty
        // name, which keeps the two lists in step.
        host::Name8 cls(o ? std::string_view(o->cls) : std::string_view{});
        int at = 0;
        if (push_pair_family(*sons, part, *plate, ier) || guspus(classes, cls.data(), &at, ier)) return undo();
    }
    return host::succeed(ier);
}

int j70aloc(const int* model, const int* part, const char* cls, const int* selector, double* location,
            double* direction, double* second, int* word, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len, (void)selector;
    for (int i = 0; i < 6; ++i) location[i] = 0.0;
    for (int i = 0; i < 3; ++i) direction[i] = second[i] = 0.0;
    *word = 0;
    if (int e = host::journal::enter("J70ALOC")) return host::fail(ier, e);
    const auto& locations = declared_family().locations;
    const auto it = locations.find({*model, *part});
    // A part without a location is an error, with the outputs left at zero. The second vector and
    // word stay zero on success too.
    if (it == locations.end()) return host::fail(ier, host::post_error(host::ship::kNoLocation, {}, {*part}));
    for (int i = 0; i < 6; ++i) location[i] = it->second.location[static_cast<std::size_t>(i)];
    for (int i = 0; i < 3; ++i) direction[i] = it->second.direction[static_cast<std::size_t>(i)];
    return host::succeed(ier);
}

// Gives a part's support as an element, from the declared support element or else from a plane
// declared by set_part_support. Direction is filled independently of which one applies.
int gj7rsup1(const int* model, const int* part, int* support, int* second, double* direction, int* ier) {
    *support = *second = 0;
    for (int i = 0; i < 3; ++i) direction[i] = 0.0;
    if (int e = host::journal::enter("GJ7RSUP1")) return host::fail(ier, e);
    const auto& supports = declared_family().supports;
    const auto it = supports.find({*model, *part});
    // A declared direction goes with a declared support element too.
    if (it != supports.end())
        for (int i = 0; i < 3; ++i) direction[i] = it->second.direction[static_cast<std::size_t>(i)];
    // Zero means no element is declared and the search goes on; 1 is success; any other value is a
    // failure.
    if (const int declared = host::ship::declared_support_element(*model, *part, support, second, ier))
        return declared == 1 ? host::succeed(ier) : host::kFailed;
    if (it == supports.end()) return host::succeed(ier);
    const Support& s = it->second;
    // Only a direction was declared: it has been copied above, and support stays 0 with a
    // successful return.
    if (!s.plane_given) return host::succeed(ier);
    // The declaration gives the origin, then the axes.
    const auto record = host::model::plane_record(host::model::origin_then_axes(s.plane));
    if (giwpln(model, record.data(), support, ier)) return host::kFailed;
    // The plane values start with the origin, so the first three can be passed as the point's
    // coordinates as they are. If the point fails, the plane just made is erased so that it is not
    // left behind in the model.
    if (s.second && giwpt(model, s.plane.data(), second, ier)) {
        int e = 0;
        gieras(model, support, &e);
        *support = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gj7rsup2(const int* model, const int* part, const int* option, int* support, double* offset, int* word,
             int* ier) {
    (void)option;
    *support = *word = 0;
    *offset = 0.0;
    if (int e = host::journal::enter("GJ7RSUP2", std::to_string(*part))) return host::fail(ier, e);
    // Unlike gj7rsup1, this asks that the part exist as an object; a declared support alone is not
    // enough.
    if (!host::objects::find({*model, *part}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*part}));
    const auto& current = declared_family().current;
    const auto it = current.find({*model, *part});
    if (it != current.end()) std::tie(*support, *offset) = it->second;
    // A connection overrides the declared support but leaves the offset: with support 40 and
    // offset 5 declared and a connection to 77, the answer is 77 with offset 5.
    if (const int joined = connected_support(*model, *part)) *support = joined;
    return host::succeed(ier);
}

}  // extern "C"
