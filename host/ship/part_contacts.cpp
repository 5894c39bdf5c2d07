// Contacts and joints between ship-structure parts, as declared, and relation tests of the object
// layer.
#include "host/ship/part_contacts.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

struct DeclaredContacts {
    std::map<int, int> gates;
    std::map<std::pair<int, int>, std::vector<host::ship::Contact>> contacts;
    std::map<std::tuple<int, int, int>, int> kinds;
    std::map<std::pair<int, int>, std::array<std::optional<std::vector<host::ship::Joint>>, 2>> joints;
};

DeclaredContacts& declared_contacts() {
    static DeclaredContacts d;
    return d;
}

// A new stack of 4-byte big-endian words; 0 again when filling it fails.
int new_words_contacts(const std::vector<int>& values, int* stack, int* ier) {
    const int four = 4;
    if (gusini(&four, stack, ier)) return host::kFailed;
    for (int v : values) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0;
        if (guspus(stack, w, &at, ier)) {
            int e = 0;
            gusend(stack, &e);
            *stack = 0;
            return host::kFailed;
        }
    }
    return host::kOk;
}

void free_all_contacts(std::initializer_list<int*> stacks) {
    for (int* s : stacks) {
        int e = 0;
        if (*s) gusend(s, &e);
        *s = 0;
    }
}

}  // namespace

namespace host::ship {

void set_free_part_gate(int model, int flag) { declared_contacts().gates[model] = flag; }
void set_contacts(int model, int holder, std::initializer_list<Contact> contacts) {
    declared_contacts().contacts[{model, holder}] = contacts;
}
void set_contact_kind(int model, int holder, int part, int kind) {
    declared_contacts().kinds[{model, holder, part}] = kind;
}
void set_joints(int model, int part, int family, std::initializer_list<Joint> joints) {
    if (family == 1 || family == 2) declared_contacts().joints[{model, part}][std::size_t(family - 1)] = joints;
}
void reset_part_contacts() { declared_contacts() = DeclaredContacts{}; }

}  // namespace host::ship

extern "C" {

int gj7ffp(const int* model, int* flag, int* list, int* ier) {
    *flag = 0;
    *list = 0;
    if (int e = host::journal::enter("GJ7FFP")) return host::fail(ier, e);
    if (auto it = declared_contacts().gates.find(*model); it != declared_contacts().gates.end()) *flag = it->second;
    if (new_words_contacts({}, list, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gj7atpt(const int* model, const int* holder, const double* gap, int* candidates, int* second, int* companions,
            int* ier) {
    *candidates = *second = *companions = 0;
    if (int e = host::journal::enter("GJ7ATPT")) return host::fail(ier, e);
    std::vector<int> parts, with;
    if (auto it = declared_contacts().contacts.find({*model, *holder}); it != declared_contacts().contacts.end())
        for (const auto& c : it->second)
            if (c.distance <= *gap) {
                parts.push_back(c.part);
                with.push_back(c.companion);
            }
    if (parts.empty()) return host::succeed(ier);
    if (new_words_contacts(parts, candidates, ier) || new_words_contacts(parts, second, ier) ||
        new_words_contacts(with, companions, ier)) {
        free_all_contacts({candidates, second, companions});
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gj7twcx(const int* model, const int* holder, const int* part, int* kind, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("GJ7TWCX")) return host::fail(ier, e);
    if (auto it = declared_contacts().kinds.find({*model, *holder, *part}); it != declared_contacts().kinds.end())
        *kind = it->second;
    return host::succeed(ier);
}

int gj7rpjnt(const int* model, const int* part, const char* cls, int* partners1, int* values1, int* present1,
             int* partners2, int* values2, int* present2, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *partners1 = *values1 = *present1 = *partners2 = *values2 = *present2 = 0;
    if (int e = host::journal::enter("GJ7RPJNT")) return host::fail(ier, e);
    const auto it = declared_contacts().joints.find({*model, *part});
    if (it == declared_contacts().joints.end()) return host::succeed(ier);
    int* partners[2] = {partners1, partners2};
    int* values[2] = {values1, values2};
    int* present[2] = {present1, present2};
    for (std::size_t k = 0; k < 2; ++k) {
        if (!it->second[k]) continue;
        std::vector<int> p, v;
        for (const auto& j : *it->second[k]) {
            p.push_back(j.partner);
            v.push_back(j.value);
        }
        if (new_words_contacts(p, partners[k], ier) || new_words_contacts(v, values[k], ier)) {
            free_all_contacts({partners1, values1, partners2, values2});
            *present1 = *present2 = 0;
            return host::kFailed;
        }
        *present[k] = 1;
    }
    return host::succeed(ier);
}

}  // extern "C"
