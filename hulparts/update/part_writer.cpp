// Parts made from a decoded definition (a part-data record with its element-stack lists): by kind,
// with their library objects and limit cutouts, linked to their main part or design unit, named
// by the host and given their data words.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_creation.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ops/definition_values.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace part_writer {
namespace {

// Keys such as 1, 34, 40 and 54 pick the entries of the pile and stack pair. The numbers on the
// following lines are fields read inside an entry, so a key and a field are not interchangeable
// even where their values look alike.
constexpr int kLimitKey = 1, kPartKey = 34, kPlaneKey = 40, kCutoutKey = 54;
constexpr int kPlaneField = 11, kPartName = 1, kSubPartName = 73, kClash = 262, kOrder = 230, kLimit1 = 12;
constexpr int kCatalogue = 231, kReference = 234, kCutoutName = 117, kLocationLimit = 61, kLocationLine = 62,
              kLimitName = 187;
// The array order is the working order. populate handles the entries under 35 first, then those
// under 37, then those under 36, whatever their order in the record.
constexpr std::array<int, 3> kLibraryKeys = {35, 37, 36};
constexpr int kErrUnresolved = 20015;
constexpr std::size_t kNameLen = 16;
// Left blank on purpose: find_main passes it where gj0eads takes a class, so the main part is
// looked up by its name with no class given.
const host::Name8 kNoClass;

using Text48 = host::Fixed<hulparts::kValueLen>;

// A value of the E-th entry under a key; absent (type 0) when the entry or the value is missing.
struct Value {
    int type = 0, length = 0, integer = 0;
    double real = 0;
    Text48 text;
    // The name is a fixed 16-character slice of a longer value, so it can carry trailing blanks.
    // plate_path reads the character just after this slice for its sign.
    std::string_view name() const { return text.raw().substr(0, kNameLen); }
};

// Entry and index count from 1. A value that is not there is an answer, not an error: the
// not-found code is cleared, and callers look at type or at the text to tell the difference. Other
// failures of the host call go back as kFailed.
int read(const int* pile, const int* stack, int entry, int key, int index, int field, Value& v, int* ier) {
    if (j70xrea(pile, stack, &entry, &key, &index, &field, &v.type, v.text.data(), &v.length, &v.real, &v.integer,
                ier, v.text.size()))
        return host::kFailed;
    if (*ier == hulparts::kErrNotFound) *ier = 0;
    return host::kOk;
}

// Takes entry before key, while the definition routine behind it takes key before entry. Both are
// ints, so a swapped pair would compile and count the wrong thing.
int count_of(const int* pile, const int* stack, int entry, int key, int field, int* count, int* ier) {
    return hulparts::definition::count_of(pile, stack, key, entry, field, count, ier);
}

// Fails with the code and a name as its parameter.
int fail_named(int* ier, int code, std::string_view name) {
    *ier = code;
    // The length travels beside the pointer, so the name may be a slice of a larger buffer with no
    // terminator.
    const int zero = 0, one = 1, len = static_cast<int>(name.size());
    guepar(ier, &zero, nullptr, &zero, nullptr, &one, &len, name.data(), name.size());
    return host::kFailed;
}

// The element a reference name stands for; a name that nothing carries fails.
int resolve(const int* model, std::string_view name, int* element, int* ier) {
    host::Fixed<kNameLen> n(name);
    int kind = 0;
    *element = 0;
    if (j70rad0(model, n.data(), &kind, element, ier, n.size())) return host::kFailed;
    // Two outcomes count as unresolved: the host's own code 20015, and a call that succeeds but
    // leaves kind at 0. Both fail with the same code and the name as parameter.
    if (*ier == kErrUnresolved || kind == 0) return fail_named(ier, kErrUnresolved, n.text());
    return host::kOk;
}

int class_of(const int* model, int object, host::Name8& cls, int* ier) {
    host::Name8 second;
    return gj0erx(model, &object, cls.data(), second.data(), ier, cls.size(), second.size());
}

// The kind must be exactly 8 characters, since that length is passed as a constant. The test has
// its own error variable, so the caller's ier is untouched, and a failed test reads as "not of
// this kind".
bool is_of(const char* kind, const host::Name8& cls) {
    int answer = 0, quiet = 0;
    return gj0pto(kind, cls.data(), &answer, &quiet, 8, cls.size()) == 0 && answer != 0;
}

// The compound of a part, its web and its face (0 when none).
struct Compound {
    int compound = 0, web = 0, face = 0;
    // Needs a compound: with compound 0 the answer is false even when web or face would match. A
    // part that belongs to a compound but is neither its web nor its face also gives false.
    bool holds(int part) const { return compound != 0 && (part == compound || part == web || part == face); }
    // The parts to act on for a part: the compound, its face and its web, or the part alone.
    std::vector<int> for_part(int part) const {
        // For example, compound 10 with web 11 and no face gives {10, 11} when asked for 10 or for
        // 11. Asked for part 12, which is not held, it gives {12}.
        if (!holds(part)) return {part};
        std::vector<int> out{compound};
        if (face != 0) out.push_back(face);
        if (web != 0) out.push_back(web);
        return out;
    }
};

int compound_of(const int* model, int part, Compound& c, int* ier) {
    return gj7icw(model, &part, &c.compound, &c.web, &c.face, ier);
}

// The library objects placed on a part, their graphic elements refreshed.
int place_library(const int* model, int part, const host::Name8& cls, const int* context, const int* pile,
                  const int* stack, const int* list1, const int* list2, const int* request, bool graphics_too,
                  int* ier) {
    hulparts::OwnedStack placed;
    if (sh2xpop(model, &part, cls.data(), context, pile, stack, list1, list2, request, &placed.handle, ier,
                cls.size()))
        return host::kFailed;
    std::vector<int> objects;
    if (!graphics_too) return host::kOk;
    if (hulparts::read_words(placed.handle, objects, ier)) return host::kFailed;
    for (int o : objects) {
        hulparts::OwnedStack graphics;
        int count = 0, scratch = 0;
        host::Name8 own;  // blank: the object's own class
        if (hulparts::neighbours::f2rgrr(model, &o, own.data(), &graphics.handle, &count, ier, own.size()))
            return host::kFailed;
        // An object without graphic elements leaves the handle at 0 and is passed over; the two
        // calls run on a real stack.
        if (graphics.handle != 0 &&
            (j70stns(model, &graphics.handle, &scratch, ier) || j70stpk(model, &graphics.handle, &scratch, ier)))
            return host::kFailed;
    }
    return host::kOk;
}

// The records of the elements' models, and the element stacks rebuilt from them: both are lists
// of new stacks, released with every stack they hold.
struct ElementLists {
    int work = 0, rebuilt = 0;
    // Copying is deleted because two copies would hold the same handles and the destructors would
    // free the same stacks twice.
    ElementLists() = default;
    ElementLists(const ElementLists&) = delete;
    ElementLists& operator=(const ElementLists&) = delete;
    ~ElementLists() {
        hulparts::free_stack_of_stacks(&work);
        hulparts::free_stack_of_stacks(&rebuilt);
    }
};

// The plate made from the definition; in full, its elements followed across models (rebuilt into
// lists.rebuilt as they are known once the plate is made), its sketch mark and its limit names in
// line.
int make_plate(const int* model, const int* pile, const int* stack, const int* list1, int* part, host::Name8& cls,
               bool full, ElementLists& lists, int* ier) {
    hulparts::OwnedStack limits;
    // The first of two sh2mpele passes: mode 1 fills lists.work from the given elements before the
    // plate exists. The call gets a copy of the handle, so the caller's list1 keeps its value.
    if (full && *list1 != 0) {
        const int mode = 1;
        int given = *list1;
        if (hulparts::neighbours::sh2mpele(model, &mode, &given, &lists.work, ier)) return host::kFailed;
    }
    // The creation works on a copy, and the caller's *part changes after it has succeeded. A
    // failed sh2cpla therefore leaves *part as it was.
    int plate = *part;
    if (sh2cpla(model, pile, stack, list1, &plate, cls.data(), &limits.handle, ier, cls.size()))
        return host::kFailed;
    *part = plate;
    // The second pass, mode 2, turns the saved records into lists.rebuilt, and it has to follow
    // the creation. When full is false or list1 is 0, work is still 0 and there is nothing to
    // rebuild.
    if (lists.work != 0) {
        const int mode = 2;
        if (hulparts::neighbours::sh2mpele(model, &mode, &lists.rebuilt, &lists.work, ier)) return host::kFailed;
    }
    // The sub-plate route of compound() stops here, without the sketch mark and the limit names.
    if (!full) return host::kOk;
    const int one = 1;
    if (sh2mskp(model, part, &one, ier)) return host::kFailed;
    // The limits stack was filled by sh2cpla and is released when this function returns, so the
    // names have to be written from it now.
    return sh2majl(model, pile, stack, &limits.handle, ier);
}

// One use makes one part. run() checks the main part, picks a creation path by kind, then links,
// names and marks the result. The paths hand over through *part, cls and minus, so a new path must
// leave *part set before attach() starts. The input pointers are borrowed from the caller and must
// outlive the object.
struct Writer {
    Writer(const int* model_, int kind_, const int* context_, const int* pile_, const int* stack_,
           const int* list1_, const int* list2_, const int* request_, int* part_)
        : model(model_), kind(kind_), context(context_), pile(pile_), stack(stack_), list1(list1_), list2(list2_),
          request(request_), part(part_) {}
    const int* model;
    int kind;
    const int *context, *pile, *stack, *list1, *list2, *request;
    int* part;
    // Set by plate_path() and written by data_words(); parts made on the other paths keep 0.
    int minus = 0;
    host::Name8 cls;
    // Members rather than locals, so sh2xwsd can release them when attach() fails halfway.
    hulparts::OwnedStack related, related_cls;

    int plate_path(int* ier) {
        Value plane;
        if (read(pile, stack, 1, kPlaneKey, 1, kPlaneField, plane, ier)) return host::kFailed;
        // Index 16 is the 17th character, right after the 16-character name. A type 3 value
        // "ABCDEFGHIJKLMNOP-" gives 1; another character there, another type or an absent value
        // gives 0.
        minus = plane.type == 3 && plane.text.raw()[16] == '-' ? 1 : 0;
        // Must live until place_library returns, because elements may point into it. Its
        // destructor then frees the rebuilt stacks.
        ElementLists lists;
        if (make_plate(model, pile, stack, list1, part, cls, true, lists, ier)) return host::kFailed;
        // The library objects go along the elements as the plate's making left them.
        const int* elements = lists.rebuilt != 0 ? &lists.rebuilt : list1;
        return place_library(model, *part, cls, context, pile, stack, elements, list2, request, true, ier);
    }

    // The creation can report up to three parts with their classes. The first goes into *part and
    // is the one linked, named and marked later; the other two are not used further here.
    int pillar(int* ier) {
        int second = 0, third = 0;
        host::Name8 second_cls, third_cls;
        return sh2cpild(model, pile, stack, list1, part, cls.data(), &second, second_cls.data(), &third,
                        third_cls.data(), ier, cls.size(), second_cls.size(), third_cls.size());
    }

    // The element stacks of both lists are the creation's temporaries: erased whatever happens.
    void erase_temporaries(int* ier) {
        // Errors in here do not reach the caller: each one is cleared and the loop goes on with
        // the next stack or list, so a part already made is not lost to a failed cleanup.
        for (const int* list : {list1, list2}) {
            std::vector<int> stacks;
            if (*list == 0) continue;
            if (hulparts::read_words(*list, stacks, ier)) {
                gj0rjo();
                *ier = 0;
                continue;
            }
            for (std::size_t k = 0; k < stacks.size(); ++k) {
                int s = stacks[k];
                // A zero slot holds no stack, either from the start or because an earlier pass
                // wrote zero over it.
                if (s == 0) continue;
                if (hulparts::geometry::sh2dpsw(model, &s, ier)) {
                    gj0rjo();
                    *ier = 0;
                    continue;
                }
                // The list no longer holds what was freed: no one frees it twice.
                const unsigned char none[4] = {0, 0, 0, 0};
                // The list counts from 1 and the vector from 0, so the stack at k = 0 is cleared
                // at position 1. When the free itself failed, the loop has moved on and the slot
                // keeps its handle.
                const int position = static_cast<int>(k) + 1;
                if (j70stw2(list, &position, none, ier)) {
                    gj0rjo();
                    *ier = 0;
                }
            }
        }
    }

    // The member is created into a local, so *part stays unchanged if sh2clin fails. The library
    // objects come before the cleanup, because placing them still reads the stacks of list1.
    int linear(int* ier) {
        int member = 0;
        if (sh2clin(model, context, pile, stack, list1, list2, &member, ier)) return host::kFailed;
        *part = member;
        if (class_of(model, member, cls, ier) ||
            place_library(model, member, cls, context, pile, stack, list1, list2, request, false, ier))
            return host::kFailed;
        erase_temporaries(ier);
        return host::kOk;
    }

    // Two routes. A plate is made when field 1 of entry 34 names an existing sub-plate or when
    // field 73 has a value; otherwise a whole compound is made and its web becomes the target for
    // library objects.
    int compound(int* ier) {
        int count = 0;
        bool sub_plate = false;
        if (count_of(pile, stack, 1, kPartKey, kPartName, &count, ier)) return host::kFailed;
        // With no name at all, element is never looked up and sub_plate stays false, which leaves
        // the choice to field 73.
        if (count > 0) {
            Value name;
            if (read(pile, stack, 1, kPartKey, 1, kPartName, name, ier)) return host::kFailed;
            host::Fixed<kNameLen> n(name.name());
            int ref_kind = 0, element = 0;
            if (j70rad0(model, n.data(), &ref_kind, &element, ier, n.size())) return host::kFailed;
            // A name of no existing part asks for a new one.
            if (*ier == kErrUnresolved) *ier = 0;
            host::Name8 existing;
            if (element != 0) {
                if (class_of(model, element, existing, ier)) return host::kFailed;
                sub_plate = is_of("F2SUBPLA", existing);
            }
        }
        // The short circuit matters: for a sub-plate the second count is skipped, and otherwise it
        // overwrites the first. So count below means the number of field 73 values, not of names.
        if (!sub_plate && count_of(pile, stack, 1, kPartKey, kSubPartName, &count, ier)) return host::kFailed;
        int target = 0;
        if (sub_plate || count > 0) {
            // Stays empty, because make_plate fills the lists in full mode; it is there to satisfy
            // the call.
            ElementLists unused;
            if (make_plate(model, pile, stack, list1, part, cls, false, unused, ier)) return host::kFailed;
            target = *part;
        } else {
            int made = 0;
            if (sh2comp(model, context, pile, stack, list1, list2, &made, ier)) return host::kFailed;
            *part = made;
            Compound c;
            if (compound_of(model, made, c, ier)) return host::kFailed;
            // *part remains the compound itself, while the class test and the library objects
            // below work on the web.
            target = c.web;
            // A missing web is tested first, so class_of is not called with object 0, and it gets
            // the not-found code instead of a host error.
            if (target == 0 || class_of(model, target, cls, ier)) return target == 0 ? missing_web(ier) : host::kFailed;
        }
        // Targets that are not of the F2BPLATE kind end here successfully, without library
        // objects.
        if (!is_of("F2BPLATE", cls)) return host::kOk;
        return place_library(model, target, cls, context, pile, stack, list1, list2, request, true, ier);
    }

    static int missing_web(int* ier) {
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kFailed;
    }

    // Links by one of two rules. With a main part from find_main(), the new part hangs under it;
    // without one, the part, or its compound with face and web, goes into a design unit.
    int attach(int* ier) {
        if (has_main) {
            host::Name8 part_cls;
            const int one = 1;
            if (class_of(model, *part, part_cls, ier) ||
                gj0rse1(model, part, part_cls.data(), "BELONGS ", "CONTAINS", &one, "F2BPLATE", &related.handle,
                        &related_cls.handle, ier, 8, 8, 8, 8))
                return host::kFailed;
            int held = 0, size = 0;
            if (related.handle != 0 && gusinf(&related.handle, &size, &held, ier)) return host::kFailed;
            // The part already belongs to an F2BPLATE object, so no second link is made. When the
            // host gave no stack, held is still 0 and the link is created below.
            if (held > 0) return host::kOk;
            hulparts::free_stack(&related.handle);
            hulparts::free_stack(&related_cls.handle);
            // The trailing lengths must match the literals: "CONTAINS " has nine characters here,
            // against eight in the query above.
            return gj0rce(model, &main_part, "HAS     ", "CONTAINS ", "LINK    ", part, ier, 8, 9, 8);
        }
        int unit = 0;
        if (gj7rdes(model, part, &unit, ier)) return host::kFailed;
        // The unit reported for the part itself wins. gj7rcud is asked when there is none, and if
        // that also gives 0 the part stays without a unit, which is not an error.
        if (unit == 0 && gj7rcud(model, &unit, ier)) return host::kFailed;
        if (unit == 0) return host::kOk;
        host::Fixed<72> unit_name;
        int length = 0;
        Compound c;
        if (j70ride(model, &unit, unit_name.data(), &length, ier, unit_name.size()) ||
            compound_of(model, *part, c, ier))
            return host::kFailed;
        // A part whose compound is known, but which is neither the compound, its web nor its face,
        // gets no unit link of its own.
        if (c.compound != 0 && !c.holds(*part)) return host::kOk;
        for (int p : c.for_part(*part)) {
            int out = 0;
            if (gj7ldu(model, &unit, &p, &out, ier)) return host::kFailed;
        }
        return host::kOk;
    }

    // The effect wanted is the naming done by gj0lgn; the returned long and short names are
    // dropped. For a compound, the compound, its face and its web are named in turn.
    int name(int* ier) {
        Compound c;
        if (compound_of(model, *part, c, ier)) return host::kFailed;
        const int one = 1;
        for (int p : c.for_part(*part)) {
            host::Fixed<72> long_name;
            host::Fixed<kNameLen> short_name;
            if (gj0lgn(model, &p, &one, long_name.data(), short_name.data(), ier, long_name.size(), short_name.size()))
                return host::kFailed;
        }
        return host::kOk;
    }

    static int write_word(const int* model, int object, int selector, int value, int* ier) {
        const int write = 1;
        // The first slot is a constant 1 and the second carries the value; the other seven go in
        // as zeros. The array is local because the host takes the address of every slot.
        int w[9] = {1, value, 0, 0, 0, 0, 0, 0, 0};
        host::Fixed<48> text;
        return sh2wrds(model, &object, &selector, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                       &w[8], text.data(), ier, text.size());
    }

    int data_words(int* ier) {
        // Written for every kind, so a part without the sign gets an explicit 0.
        if (write_word(model, *part, 2, minus, ier)) return host::kFailed;
        int count = 0;
        if (count_of(pile, stack, 1, kPartKey, kClash, &count, ier)) return host::kFailed;
        if (count == 0) return host::kOk;
        int target = *part;
        // For a compound the mark goes on its web, while word 2 above went on *part. A compound
        // without a web fails here, after it has been made, linked and named.
        if (kind == 3) {
            Compound c;
            if (compound_of(model, *part, c, ier)) return host::kFailed;
            target = c.web;
            if (target == 0) return missing_web(ier);
        }
        return write_word(model, target, 6, 1, ier);
    }

    int main_part = 0;
    bool has_main = false;

    // The main part a definition names must exist before anything is made for it.
    int find_main(int* ier) {
        int count = 0;
        if (count_of(pile, stack, 1, kPartKey, kSubPartName, &count, ier)) return host::kFailed;
        has_main = count > 0;
        if (!has_main) return host::kOk;
        Value name;
        if (read(pile, stack, 1, kPartKey, 1, kSubPartName, name, ier)) return host::kFailed;
        host::Fixed<kNameLen> n(name.name());
        if (gj0eads(model, kNoClass.data(), n.data(), &main_part, ier, 8, n.size())) return host::kFailed;
        // The lookup can succeed and still find nothing, leaving 0. That fails with the name as
        // parameter, so attach() can rely on main_part being set whenever has_main is true.
        return main_part == 0 ? fail_named(ier, hulparts::kErrNotFound, n.text()) : host::kOk;
    }

    int run(int* ier) {
        if (find_main(ier)) return host::kFailed;
        const bool plate_kind = kind == 1 || kind == 2 || kind == 6;
        // The sh2tskt answer is tested before kinds 5, 4, 21 and 3, so a definition it accepts
        // takes the plate path whatever its kind. For kinds 1, 2 and 6 it is not called.
        if (plate_kind || hulparts::neighbours::sh2tskt(pile, stack) != 0) {
            if (plate_path(ier)) return host::kFailed;
        } else if (kind == 5) {
            if (pillar(ier)) return host::kFailed;
        } else if (kind == 4 || kind == 21) {
            if (linear(ier)) return host::kFailed;
        } else if (kind == 3) {
            if (compound(ier)) return host::kFailed;
        }
        if (*part == 0) return missing_part(ier);
        // The chain stops at the first failure. Nothing here undoes earlier steps, so a part that
        // could not be named is already linked.
        return attach(ier) || name(ier) || data_words(ier) ? host::kFailed : host::kOk;
    }

    // A kind that makes nothing here names the part the definition is for; with none there is
    // nothing to link or name.
    static int missing_part(int* ier) {
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kFailed;
    }
};

// The library objects of one entry under a library key; false in *placed when the entry has no
// elements (ier set to 20002).
int library_entry(const int* model, const int* part, const char* cls, int key, int values, int elements,
                  int* output, int work_keys, int work_values, bool* placed, int* ier) {
    *placed = false;
    // Reads one text field and pads a missing one with blanks to the same width, because the
    // lengths passed to gj7ahp come from these strings and should not shrink to 0.
    auto text = [&](int field, std::size_t keep, std::string& out) {
        Text48 slot;
        int position = 0;
        const int one = 1;
        if (j70xrn2(&field, &one, &values, &position, slot.data(), ier)) return host::kFailed;
        out = position == 0 ? std::string(keep, ' ') : std::string(slot.raw().substr(0, keep));
        return host::kOk;
    };
    std::string catalogue, reference, cutout, limit, line;
    if (text(kCatalogue, 8, catalogue) || text(kReference, 40, reference) || text(kCutoutName, 24, cutout) ||
        text(kLocationLimit, kNameLen, limit) || text(kLocationLine, kNameLen, line))
        return host::kFailed;
    // The location names are checked, and the elements found are not used further. A blank name is
    // skipped; one that resolves to nothing fails before any library object is placed.
    for (const std::string* n : {&limit, &line}) {
        if (host::trim(*n).empty()) continue;
        int element = 0;
        if (resolve(model, *n, &element, ier)) return host::kFailed;
    }
    int size = 0, count = 0;
    if (elements != 0 && gusinf(&elements, &size, &count, ier)) return host::kFailed;
    // Covers both an elements handle of 0 and an empty stack. It returns kOk with a code in ier,
    // so the caller has to look at placed and not at the return value alone.
    if (count == 0) {
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kOk;
    }
    hulparts::OwnedStack made;
    if (gj7ahp(model, part, cls, "LIBRARY ", catalogue.data(), reference.data(), cutout.data(), &elements,
               &made.handle, ier, 8, 8, catalogue.size(), reference.size(), cutout.size()))
        return host::kFailed;
    *placed = true;
    std::vector<int> objects;
    if (hulparts::read_words(made.handle, objects, ier)) return host::kFailed;
    // Nothing was made, but placed is already true, so populate() goes on with the next entry.
    if (objects.empty()) return host::kOk;
    // The output list is created at the first object to report. If none is placed, *output stays
    // 0.
    if (*output == 0 && hulparts::new_stack(4, output, ier)) return host::kFailed;
    if (j70xcop(&made.handle, output, ier)) return host::kFailed;
    const int one = 1, zero = 0;
    for (int o : objects) {
        host::Fixed<72> long_name;
        host::Fixed<kNameLen> short_name;
        host::Name8 o_cls;
        hulparts::OwnedStack connections;
        // The work stacks are shared by all objects and entries, so they are emptied before each
        // use. Otherwise a connection would also receive the keys and value stacks of the objects
        // before it.
        if (gj0lgn(model, &o, &one, long_name.data(), short_name.data(), ier, long_name.size(), short_name.size()) ||
            class_of(model, o, o_cls, ier) || gusemp(&work_keys, ier) || gusemp(&work_values, ier) ||
            hulparts::push_word(work_keys, key, ier) || hulparts::push_word(work_values, values, ier) ||
            sh2ccnx(model, &o, o_cls.data(), &key, &zero, &work_keys, &work_values, &connections.handle, ier,
                    o_cls.size()))
            return host::kFailed;
    }
    return host::kOk;
}

// The limit cutouts of the entries under key 54, each from the limits its field 187 names.
int limit_cutouts(const int* model, const int* part, const char* cls, std::size_t cls_len, const int* pile,
                  const int* stack, int* output, int* ier) {
    const int key = kCutoutKey;
    int entries = 0;
    if (j70xnud(pile, stack, &key, &entries, ier)) return host::kFailed;
    for (int e = 1; e <= entries; ++e) {
        int names = 0;
        if (count_of(pile, stack, e, key, kLimitName, &names, ier)) return host::kFailed;
        // Both stacks belong to one entry and are released at the end of each turn, so limits do
        // not pile up from entry to entry.
        hulparts::OwnedStack limits, second;
        if (hulparts::new_stack(4, &limits.handle, ier)) return host::kFailed;
        for (int v = 1; v <= names; ++v) {
            Value name;
            int element = 0;
            // One limit name that does not resolve ends the whole call. Cutouts made for earlier
            // entries are not taken back here.
            if (read(pile, stack, e, key, v, kLimitName, name, ier) || resolve(model, name.name(), &element, ier) ||
                hulparts::push_word(limits.handle, element, ier))
                return host::kFailed;
        }
        int cutout = 0;
        if (gj7aup(model, part, cls, &limits.handle, &cutout, &second.handle, ier, cls_len)) return host::kFailed;
        if (*output == 0 && hulparts::new_stack(4, output, ier)) return host::kFailed;
        if (hulparts::push_word(*output, cutout, ier)) return host::kFailed;
    }
    return host::kOk;
}

int populate(const int* model, const int* part, const char* cls, std::size_t cls_len, const int* pile,
             const int* stack, const int* list1, int* output, int* ier) {
    hulparts::OwnedStack work_keys, work_values;
    if (hulparts::new_stack(4, &work_keys.handle, ier) || hulparts::new_stack(4, &work_values.handle, ier))
        return host::kFailed;
    std::vector<int> keys, value_stacks, element_stacks;
    if (hulparts::read_words(*pile, keys, ier) || hulparts::read_words(*stack, value_stacks, ier) ||
        hulparts::read_words(*list1, element_stacks, ier))
        return host::kFailed;
    // The pile and the stack are parallel lists, and value_stacks[p] is read for keys[p]. A
    // shorter value list would be read past its end, so it is refused as a bad record.
    if (value_stacks.size() < keys.size()) {
        hulparts::set_code(ier, hulparts::kErrBadRecord);
        return host::kFailed;
    }
    bool stopped = false;
    // With pile {34, 35, 37, 35}, positions 1 and 3 are handled for key 35, then position 2 for
    // key 37; key 36 matches nothing.
    for (int key : kLibraryKeys) {
        for (std::size_t p = 0; p < keys.size() && !stopped; ++p) {
            if (keys[p] != key) continue;
            // The element list may be shorter than the pile. A missing position counts as 0, which
            // library_entry treats as an entry without elements.
            const int elements = p < element_stacks.size() ? element_stacks[p] : 0;
            bool placed = false;
            if (library_entry(model, part, cls, key, value_stacks[p], elements, output, work_keys.handle,
                              work_values.handle, &placed, ier))
                return host::kFailed;
            // An entry without elements ends all the work: the remaining entries, the remaining
            // keys and the limit cutouts are skipped, while objects already placed stay listed in
            // output.
            stopped = !placed;
        }
        if (stopped) break;
    }
    if (!stopped && limit_cutouts(model, part, cls, cls_len, pile, stack, output, ier)) return host::kFailed;
    // After such a stop, ier still holds the not-found code when it reaches report().
    return hulparts::report(ier, nullptr);
}

}  // namespace
}  // namespace part_writer

extern "C" {

int sh2xwsd(const int* model, const int* kind, const int* context, const int* pile, const int* stack,
            const int* list1, const int* list2, const int* request, int* output, int* part, int* ier) {
    using namespace part_writer;
    *ier = 0;
    *output = 0;
    Writer w{model, *kind, context, pile, stack, list1, list2, request, part};
    // A request of 0 or less goes straight to run(). A positive one needs the output stack first,
    // and if that cannot be created run() is skipped and no part is made. Both failures continue
    // below.
    if ((*request <= 0 || !hulparts::new_stack(4, output, ier)) && !w.run(ier)) return host::kOk;
    if (f2tdbg()) std::printf(">>>    sh2xwsd sort en erreur : %d\n", *ier);
    hulparts::free_stack(&w.related.handle);
    hulparts::free_stack(&w.related_cls.handle);
    int scratch = 0;
    j70xijx(output, &scratch);
    return hulparts::failed(ier, "SH2XWSD ");
}

// Starts with *output at 0, and the caller owns the list that comes back. The context, list2 and
// request arguments have no influence on the result.
int sh2xpop(const int* model, const int* part, const char* cls, const int* context, const int* pile,
            const int* stack, const int* list1, const int* list2, const int* request, int* output, int* ier,
            std::size_t cls_len) {
    using namespace part_writer;
    (void)context, (void)list2, (void)request;
    *ier = 0;
    *output = 0;
    if (populate(model, part, cls, cls_len, pile, stack, list1, output, ier)) {
        // What was placed stays on the part; the list of it is released with the failure.
        hulparts::free_stack(output);
        return host::kFailed;
    }
    return host::kOk;
}

// Takes the first limit entry whose order value equals *side and ignores later ones. With no match
// the name stays blank and the numbers 0, which is not a failure; extra is 0 in every case.
int sh2xrli(const int* model, const int* side, const int* pile, const int* stack, char* name, int* kind,
            int* element, int* extra, int* ier, std::size_t name_len) {
    using namespace part_writer;
    host::Bracket br("SH2XRLI ", ier);
    *kind = *element = *extra = 0;
    host::CharOut(name, name_len).clear();
    const int key = kLimitKey;
    int entries = 0;
    if (j70xnud(pile, stack, &key, &entries, ier)) return br.fail();
    for (int e = 1; e <= entries; ++e) {
        Value order;
        if (read(pile, stack, e, key, 1, kOrder, order, ier)) return br.fail();
        // Type 2 is required as well as the number, because an absent order has integer 0 and
        // would otherwise match a side of 0.
        if (order.type != 2 || order.integer != *side) continue;
        Value limit;
        if (read(pile, stack, e, key, 1, kLimit1, limit, ier)) return br.fail();
        // Clamps the stored length to 0..16: a length of 20 keeps 16 characters, 5 keeps 5, and a
        // negative one gives an empty name instead of a huge unsigned count.
        const std::size_t keep = std::min<std::size_t>(std::size_t(std::max(limit.length, 0)), kNameLen);
        host::Fixed<kNameLen> n(limit.text.raw().substr(0, keep));
        host::CharOut(name, name_len).assign(n.text());
        if (j70rad0(model, n.data(), kind, element, ier, n.size())) return br.fail();
        break;
    }
    return br.ok();
}

int sh2xgt2(const int* w1, const int* in, const int* w3, int* out, int* ier) {
    (void)w1, (void)w3;
    *out = *in;
    return hulparts::report(ier, "SH2XGT2 ");
}

}  // extern "C"
