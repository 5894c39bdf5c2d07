// What a profile's section is placed with, read from its record and the elements made for it:
// either from the elements of its limit groups, or from its construction plane, its stiffening
// type and the host's geometry.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/reference_patches.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

// Keys address the groups of the pile and the constants below them name fields inside a group; a
// read needs key, group and field together. Key 34 and key 21 are read from group 1 only, while
// key 1 has several groups that are searched by number.
constexpr int kPartKey = 34, kSectionKey = 21, kLimitKey = 1;
constexpr int kStiffening = 171, kOrientation = 245, kCatalogue = 231, kReference = 234, kSecondGuide = 247,
              kStart = 134, kEnd = 135, kWelded = 132, kLimitName = 12, kSign = 32;
constexpr int kDefaultOrientation = 7, kTeeOrI = 15, kSplitPlane = 3, kEdgeGroups = 4;

// The type says which member counts: the code below takes the text only when it is 2 + 1 = 3 and
// the integer only when it is 2, and falls back to an empty name, a default or zero otherwise.
struct Value {
    int type = 0, integer = 0, length = 0;
    double real = 0;
    host::Fixed<hulparts::kValueLen> text;
};

// A value of group 1 (or g) of a key; an absent group reads as an absent value.
int read(const int* pile, const int* stack, int key, int group, int field, Value& v, int* ier) {
    const int first = 1;
    // A nonzero return is a real failure and leaves its code in ier for the caller.
    if (j70xrea(pile, stack, &group, &key, &first, &field, &v.type, v.text.data(), &v.length, &v.real, &v.integer,
                ier, v.text.size()))
        return host::kFailed;
    // The not-found code can arrive with a zero return; it is cleared here so that an optional
    // value that is missing does not leave an error behind in a call that succeeds.
    if (*ier == hulparts::kErrNotFound) *ier = 0;
    return host::kOk;
}

int count_of(const int* pile, const int* stack, int key, int group, int field, int* count, int* ier) {
    return j70xnco(pile, stack, &group, &key, &field, count, ier);
}

// The last of groups 1 to n of key 1 whose field holds a value (0 when none).
int last_group(const int* pile, const int* stack, int n, int field, int* group, int* ier) {
    *group = 0;
    // The loop runs to the end without stopping at a hit, so the highest group wins: with the
    // field in groups 2 and 4 the result is 4.
    for (int g = 1; g <= n; ++g) {
        int count = 0;
        if (count_of(pile, stack, kLimitKey, g, field, &count, ier)) return host::kFailed;
        if (count > 0) *group = g;
    }
    return host::kOk;
}

// The first element of the element stack of the g-th key-1 group (at its position in the pile).
int group_element(const int* pile, const int* list, int group, int* element, int* ier) {
    *element = 0;
    // Group 0 is what last_group gives when no group holds the field, so a missing limit becomes a
    // not-found error here instead of a lookup with an invalid group.
    if (group == 0) return hulparts::set_code(ier, hulparts::kErrNotFound), host::kFailed;
    const int key = kLimitKey, four = 4;
    int position = 0, elements = 0;
    if (j70ti3(pile, &key, &four, &group, &position, ier)) return host::kFailed;
    if (position == 0) return hulparts::set_code(ier, hulparts::kErrNotFound), host::kFailed;
    // Two steps lead to the element: the word of the list at the group's position is itself the
    // handle of a stack, and the first word of that stack is the element. A zero at either level
    // counts as not found.
    if (hulparts::read_word(*list, position, &elements, ier)) return host::kFailed;
    if (elements == 0) return hulparts::set_code(ier, hulparts::kErrNotFound), host::kFailed;
    return hulparts::read_word(elements, 1, element, ier);
}

// The first n reals of an element's numeric data.
int reals(const int* model, int element, int n, std::vector<double>& out, int* ier) {
    // Each real takes eight bytes in big-endian order, so 12 reals need 96 bytes and real i starts
    // at byte 8 * i. The conversion below makes them usable on the machine running the code.
    std::vector<unsigned char> words(static_cast<std::size_t>(n) * 8);
    if (girmat(model, &element, &n, words.data(), ier)) return host::kFailed;
    out.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = host::load_be_f64(words.data() + 8 * i);
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2rppr(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
            char* type, char* catalogue, char* reference, char* section_name, int* section_integer, int* orientation,
            double* second_vector, double* direction, int* trace, int* second, int* start, int* end, int* section,
            int* ier, std::size_t type_len, std::size_t catalogue_len, std::size_t reference_len,
            std::size_t section_name_len) {
    *ier = 0;
    *trace = *second = *start = *end = *section_integer = *orientation = 0;
    // Outputs get a defined value before the first call that can fail. The section is left out,
    // because its incoming value is still needed: -1 skips the catalogue lookup further down.
    host::CharOut(type, type_len).clear();
    host::CharOut(catalogue, catalogue_len).clear();
    host::CharOut(reference, reference_len).clear();
    host::CharOut(section_name, section_name_len).clear();
    std::fill(second_vector, second_vector + 3, 0.0);
    std::fill(direction, direction + 3, 0.0);
    // Handles this call must release. Zero means nothing is held, so finish can run at any point,
    // however far the work got.
    int plane = 0, p = 0, q = 0, start_element = 0, names = 0, lines = 0;
    // Every exit after this point goes through here. After a failure the release errors go to
    // scratch, so ier keeps the code of the original failure; after success the first release
    // error goes to ier and turns the result into a failure.
    auto finish = [&](bool failed) {
        int scratch = 0;
        int* err = failed ? &scratch : ier;
        int r = host::kOk;
        std::vector<int*> gone{&plane, &p, &q, &start_element};
        // The start and end are results, so they survive success; on failure they are erased and
        // read as zero.
        if (failed) gone.insert(gone.end(), {start, end});
        for (int* e : gone) {
            if (*e != 0 && gieras(model, e, r ? &scratch : err)) r = host::kFailed;
            *e = 0;
        }
        for (int* s : {&names, &lines})
            if (*s != 0 && gusend(s, r ? &scratch : err)) r = host::kFailed;
        names = lines = 0;
        if (failed || r) return hulparts::failed(ier, "sh2rppr ");
        return host::kOk;
    };
    auto fail = [&] { return finish(true); };
    Value v;
    int face = 0;
    // The face flag is fetched early because it later selects both how the direction is found and
    // where its sign comes from.
    if (read(pile, stack, kPartKey, 1, kStiffening, v, ier) || gj7tfac(model, pile, stack, &face, ier)) return fail();
    const host::Name8 stiffening(v.type == 3 ? v.text.raw().substr(0, 8) : std::string_view());
    host::CharOut(type, type_len).assign(stiffening.text());
    // An orientation that is absent, not an integer or zero becomes 7; a stored 15 is kept for now
    // and may be replaced once the section's class is known.
    if (read(pile, stack, kPartKey, 1, kOrientation, v, ier)) return fail();
    *orientation = v.type == 2 && v.integer != 0 ? v.integer : kDefaultOrientation;
    if (read(pile, stack, kSectionKey, 1, kCatalogue, v, ier)) return fail();
    const host::Name8 cat(v.type == 3 ? v.text.raw().substr(0, 8) : std::string_view());
    if (read(pile, stack, kSectionKey, 1, kReference, v, ier)) return fail();
    const host::Fixed<16> ref(v.type == 3 ? v.text.raw().substr(0, 16) : std::string_view());
    host::CharOut(catalogue, catalogue_len).assign(cat.text());
    host::CharOut(reference, reference_len).assign(ref.text());
    host::Fixed<24> name;
    // This name comes from the record; a successful catalogue lookup below overwrites it.
    if (j70xrsx(pile, stack, name.data(), section_integer, ier, name.size())) return fail();
    host::CharOut(section_name, section_name_len).assign(name.text());
    int guides = 0;
    // A value in this field selects the route through the limit groups, which needs no plane or
    // contour.
    if (count_of(pile, stack, kPartKey, 1, kSecondGuide, &guides, ier)) return fail();

    if (guides > 0) {
        // From the elements made for the limit groups.
        const int key = kLimitKey;
        int n = 0, start_group = 0, end_group = 0, welded_group = 0;
        if (j70xnud(pile, stack, &key, &n, ier) || last_group(pile, stack, n, kStart, &start_group, ier) ||
            last_group(pile, stack, n, kEnd, &end_group, ier) ||
            last_group(pile, stack, n, kWelded, &welded_group, ier))
            return fail();
        std::vector<double> data;
        // Of the 12 reals, 0 to 2 are the direction, 3 to 5 the second vector and 9 to 11 the
        // start point. The start element itself is erased by finish, so the start handed back is a
        // new point made from the last three. The second element stays zero on this route.
        if (group_element(pile, list1, start_group, &start_element, ier) ||
            reals(model, start_element, 12, data, ier))
            return fail();
        std::copy(data.begin(), data.begin() + 3, direction);
        std::copy(data.begin() + 3, data.begin() + 6, second_vector);
        if (giwpt(model, data.data() + 9, start, ier) || group_element(pile, list1, end_group, end, ier) ||
            group_element(pile, list1, welded_group, trace, ier))
            return fail();
        return finish(false);
    }

    // From the construction plane and the host's geometry.
    if (*section != -1) {
        // The key has the catalogue name at the front and the 16-character reference at offset 28,
        // which ends exactly at 28 + 16 = 44.
        host::Fixed<44> key;
        std::copy(cat.raw().begin(), cat.raw().end(), key.data());
        std::copy(ref.raw().begin(), ref.raw().end(), key.data() + 28);
        host::Name8 cls, second_word;
        if (gwrsxa(model, key.data(), section, name.data(), ier, key.size(), name.size()) ||
            gj0erx(model, section, cls.data(), second_word.data(), ier, cls.size(), second_word.size()))
            return fail();
        host::CharOut(section_name, section_name_len).assign(name.text());
        // Orientation 15 holds only for the classes F8T and F8I; with another class it drops to 7.
        // When the section came in as -1 the class is not known and 15 stays.
        if (*orientation == kTeeOrI && !(cls == host::Name8("F8T") || cls == host::Name8("F8I")))
            *orientation = kDefaultOrientation;
    }
    host::Fixed<16> plane_name;
    if (j70xrp4(model, pile, stack, plane_name.data(), &plane, ier, plane_name.size())) return fail();
    if (face) {
        int kind = 0, element = 0;
        if (j70rad0(model, plane_name.data(), &kind, &element, ier, plane_name.size())) return fail();
        if (kind == kSplitPlane) {
            // The plane may already have been supplied by the record, and is fetched by name only
            // when it was not.
            if (plane == 0 && j70xpd2(model, plane_name.data(), &plane, ier, plane_name.size())) return fail();
            // The plane's origin, first and second axis, as the host keeps them.
            std::vector<double> data;
            // Reals 0 to 2 are the origin and are not used; the direction is formed from the axes
            // at 3 and 6.
            if (reals(model, plane, 9, data, ier)) return fail();
            parbis(data.data() + 3, data.data() + 6, direction);
        } else {
            int temporary = 0;
            if (gj7rdirs(model, &element, direction, &temporary, ier)) return fail();
            // The temporary element is not in the list finish releases, so it has to go here.
            if (temporary != 0 && gieras(model, &temporary, ier)) return fail();
        }
    } else {
        host::Fixed<16> record_name;
        double value = 0, further[3], chord[3], offset[3];
        int flag = 0;
        // Only the direction is used from these two calls; the other outputs are received because
        // the calls require them.
        if (j70xrpc2(pile, stack, record_name.data(), &value, ier, record_name.size()) ||
            j70xrp9(model, stiffening.data(), plane_name.data(), &flag, further, chord, offset, direction, ier,
                    stiffening.size(), plane_name.size()))
            return fail();
    }
    int sign = 0;
    if (face) {
        int welded_group = 0;
        // Only groups 1 to 4 are searched here, unlike the other route, which goes through all
        // groups counted under the key. The limit named in the group found is then compared with
        // the plane to give the sign.
        if (last_group(pile, stack, kEdgeGroups, kWelded, &welded_group, ier) ||
            read(pile, stack, kLimitKey, welded_group, kLimitName, v, ier))
            return fail();
        const host::Fixed<16> limit_name(v.type == 3 ? v.text.raw().substr(0, 16) : std::string_view());
        int kind = 0, limit = 0;
        if (j70rad0(model, limit_name.data(), &kind, &limit, ier, limit_name.size()) ||
            sh2orfa(model, &limit, plane_name.data(), &sign, ier, plane_name.size()))
            return fail();
    } else {
        if (read(pile, stack, kPartKey, 1, kSign, v, ier)) return fail();
        sign = v.type == 2 ? v.integer : 0;
    }
    // Only a negative sign reverses the direction: (0, 0, 1) with -1 becomes (0, 0, -1), and zero
    // leaves it alone. This must come before the start and end are made, since they are computed
    // from the direction.
    if (sign < 0)
        for (int i = 0; i < 3; ++i) direction[i] = -direction[i];
    const int work = 0;
    int further[3] = {0, 0, 0}, count = 0;
    // The order matters: the second call fills the names and lines stacks that the third one
    // takes.
    if (j70xpr0(model, &work, code, pile, stack, list1, list2, trace, &further[0], &further[1], &further[2], ier) ||
        j70x3ct(model, code, pile, stack, list1, list2, &names, &lines, &count, ier) ||
        j70xpts(model, direction, &lines, &names, start, end, ier))
        return fail();
    const int fourth = 4;
    // The second element is the fourth word of the lines stack and must be read before finish
    // releases that stack.
    if (hulparts::read_word(lines, fourth, second, ier)) return fail();
    std::vector<double> a, b;
    if (gsoicc(model, trace, second, &p, &q, ier) || reals(model, p, 3, a, ier) || reals(model, q, 3, b, ier))
        return fail();
    // The difference is not scaled to unit length: p at (3, 0, 0) and q at (1, 0, 0) give (2, 0,
    // 0). Both elements are erased by finish once their coordinates are copied.
    for (std::size_t i = 0; i < 3; ++i) second_vector[i] = a[i] - b[i];
    return finish(false);
}

}  // extern "C"
