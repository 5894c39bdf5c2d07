// What the host answers while a profile's section is placed.
#include "host/ship/section_services.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_state.h"

namespace {

// Supplies the section, direction and limit side a profile is placed with from values declared
// beforehand, and works out the nearest points of two curves from the model. The set_ functions
// fill four maps in one static record and the extern "C" routines look them up, so a declaration
// must come before the call that needs it. Each routine clears its outputs before entering the
// journal, so a call stopped there hands back zeros and blanks. An unknown section reference or
// limit side still succeeds with those empty values, while an unknown section key or element
// direction is refused.
struct Sections {
    std::map<std::string, std::pair<std::string, int>> by_reference;
    std::map<std::string, std::pair<int, std::string>> elements;
    std::map<std::pair<int, int>, std::pair<std::array<double, 3>, bool>> directions;
    std::map<std::pair<int, int>, int> sides;
};
Sections& sections() {
    static Sections s;
    return s;
}

constexpr int kSectionKey = 21, kReferenceField = 234;
constexpr std::size_t kSectionEntryLen = 52;

// The first 16 characters of field 234 of the first group of key 21 (blank when none).
int section_reference(const int* pile, const int* stack, std::string& reference, int* ier) {
    // Cleared first, so a pile without the key, or a group without the field, gives a blank
    // reference with kOk and not a leftover from the caller.
    reference.clear();
    int size = 0, n = 0;
    if (gusinf(pile, &size, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        if (gusrea(pile, &i, w, ier)) return host::kFailed;
        // The two lists run in parallel: item i of pile is a key and item i of stack is the handle
        // of the list holding that key's entries. The index must therefore stay the same in both
        // reads.
        if (static_cast<int>(host::load_be32(w)) != kSectionKey) continue;
        if (gusrea(stack, &i, w, ier)) return host::kFailed;
        const int values = static_cast<int>(host::load_be32(w));
        int vsize = 0, count = 0;
        if (gusinf(&values, &vsize, &count, ier)) return host::kFailed;
        // The entries are read into a fixed buffer of 52 bytes, so a list with another item size
        // is refused before gusrea can write to it.
        if (vsize != static_cast<int>(kSectionEntryLen))
            return host::fail(ier, host::post_error(host::err::kBadLength, {}, {vsize}));
        for (int k = 1; k <= count; ++k) {
            unsigned char e[kSectionEntryLen];
            if (gusrea(&values, &k, e, ier)) return host::kFailed;
            // An entry starts with its field number as a big-endian integer; the text follows from
            // byte 4, and 16 characters of it are taken.
            if (static_cast<int>(host::load_be32(e)) != kReferenceField) continue;
            reference = std::string(host::rtrim(std::string_view(reinterpret_cast<const char*>(e + 4), 16)));
            return host::kOk;
        }
        // The search ends with the first group of the key, even when the field was not in it;
        // later groups of the same key are not looked at.
        return host::kOk;
    }
    return host::kOk;
}

}  // namespace

namespace host::ship {

// The reference is stored without trailing padding because section_reference trims what it reads
// in the same way; an untrimmed key would not be found.
void set_section(std::string_view reference, std::string_view name, int integer) {
    sections().by_reference[std::string(host::rtrim(reference))] = {std::string(name), integer};
}
void set_section_element(std::string_view key, int section, std::string_view name) {
    sections().elements[std::string(host::rtrim(key))] = {section, std::string(name)};
}
void set_element_direction(int model, int element, const std::array<double, 3>& direction, bool temporary) {
    sections().directions[{model, element}] = {direction, temporary};
}
void set_limit_side(int model, int limit, int side) { sections().sides[{model, limit}] = side; }
void reset_sections() { sections() = {}; }

}  // namespace host::ship

extern "C" {

int j70xrsx(const int* pile, const int* stack, char* name, int* integer, int* ier, std::size_t name_len) {
    host::CharOut(name, name_len).clear();
    *integer = 0;
    if (int e = host::journal::enter("J70XRSX")) return host::fail(ier, e);
    std::string reference;
    if (section_reference(pile, stack, reference, ier)) return host::kFailed;
    // A reference without a declaration is an ordinary answer here: the name stays blank, the
    // integer 0, and the call succeeds.
    const auto it = sections().by_reference.find(reference);
    if (it != sections().by_reference.end()) {
        host::CharOut(name, name_len).assign(it->second.first);
        *integer = it->second.second;
    }
    return host::succeed(ier);
}

int gwrsxa(const int*, const char* key, int* section, char* name, int* ier, std::size_t key_len,
           std::size_t name_len) {
    *section = 0;
    host::CharOut(name, name_len).clear();
    const std::string k(host::CharArg(key, key_len).text());
    if (int e = host::journal::enter("GWRSXA", k)) return host::fail(ier, e);
    const auto it = sections().elements.find(k);
    if (it == sections().elements.end())
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"GWRSXA", k}));
    *section = it->second.first;
    host::CharOut(name, name_len).assign(it->second.second);
    return host::succeed(ier);
}

int gj7rdirs(const int* model, const int* element, double* direction, int* temporary, int* ier) {
    std::fill(direction, direction + 3, 0.0);
    *temporary = 0;
    if (int e = host::journal::enter("GJ7RDIRS", std::to_string(*element))) return host::fail(ier, e);
    const auto it = sections().directions.find({*model, *element});
    if (it == sections().directions.end())
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"GJ7RDIRS", std::to_string(*element)}));
    std::copy(it->second.first.begin(), it->second.first.end(), direction);
    // The temporary is a point at the origin, made only when the declaration asked for one. It
    // belongs to the caller, and the word stays 0 otherwise.
    if (it->second.second) {
        const double origin[3] = {0, 0, 0};
        if (giwpt(model, origin, temporary, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

int sh2orfa(const int* model, const int* limit, const char*, int* side, int* ier, std::size_t) {
    *side = 0;
    if (int e = host::journal::enter("SH2ORFA", std::to_string(*limit))) return host::fail(ier, e);
    const auto it = sections().sides.find({*model, *limit});
    if (it != sections().sides.end()) *side = it->second;
    return host::succeed(ier);
}

// Both elements must have a curve form, otherwise the call is refused with the number of the
// element that has none. Nothing is created in the model until both forms and the nearest pair are
// known.
int gsoicc(const int* model, const int* first, const int* second, int* p, int* q, int* ier) {
    *p = *q = 0;
    if (int e = host::journal::enter("GSOICC")) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto a = host::kernel::curve_form(*m, *first);
    if (!a) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*first});
    const auto b = host::kernel::curve_form(*m, *second);
    if (!b) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*second});
    const auto near = host::kernel::nearest_between(*a, *b);
    if (giwpt(model, near[0].at.data(), p, ier)) return host::kFailed;
    // When the second point cannot be made, the first is erased again so that no stray element
    // stays behind. The erase reports into its own word, which leaves the error of the failed
    // creation in ier.
    if (giwpt(model, near[1].at.data(), q, ier)) {
        int scratch = 0;
        gieras(model, p, &scratch);
        *p = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

}  // extern "C"
