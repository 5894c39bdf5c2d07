// Member edges, ends and cutting candidates as declared.
#include "host/ship/member_cuts.h"

#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/ship/plate_state.h"

namespace hk = host::kernel;
namespace plates = host::ship::plates;

namespace {

// Keyed by model, member, end and attribute name, so the two ends of one member hold separate
// values.
std::map<std::tuple<int, int, int, std::string>, int>& end_attributes() {
    static std::map<std::tuple<int, int, int, std::string>, int> a;
    return a;
}

// The elements an answer declared for the routine and key makes; none (and a journal entry) when
// nothing is declared.
int made_by(const int* model, std::string_view routine, const std::string& key, hk::Played& p, int* ier) {
    // An undeclared key is a success with p left empty, which is why callers zero their outputs
    // first and then copy only what was made.
    if (!hk::is_declared(routine, key)) {
        if (int e = host::journal::enter(routine, key)) return host::fail(ier, e);
        return host::kOk;
    }
    return plates::play(model, routine, key, p, ier);
}

}  // namespace

namespace host::ship {

void set_end_attribute(int model, int member, int end, std::string_view attribute, int value) {
    // Trailing blanks are dropped from the key, so a padded name and its short form declare the
    // same attribute.
    end_attributes()[{model, member, end, std::string(host::rtrim(attribute))}] = value;
}

void reset_member_cuts() { end_attributes().clear(); }

}  // namespace host::ship

extern "C" {

int gj7weld(const int* model, const int* member, int* curve, int* ier) {
    *curve = 0;
    hk::Played p;
    // The key is the member number alone; the model goes to play beside it.
    if (made_by(model, "GJ7WELD", std::to_string(*member), p, ier)) return host::kFailed;
    *curve = plates::first_made(p);
    return host::succeed(ier);
}

int gj7pcut(const int* model, const int* part, const int* member, int* e1, int* e2, int* e3, int* e4, int* ier) {
    int* out[] = {e1, e2, e3, e4};
    for (int* e : out) *e = 0;
    hk::Played p;
    if (made_by(model, "GJ7PCUT", hk::key_of({*part, *member}), p, ier)) return host::kFailed;
    // Bounded by both the answer and the four outputs: two elements made fill e1 and e2 and leave
    // e3 and e4 at 0, while six made fill all four and the last two are not returned.
    for (std::size_t i = 0; i < p.made.size() && i < 4; ++i) *out[i] = p.made[i];
    // What the answer made beyond the four is no one's.
    return host::succeed(ier);
}

int gwrate(const int* model, const int* member, const int* end, const char* attribute, int* value, int* word,
           int* ier, std::size_t attribute_len) {
    *value = *word = 0;
    const std::string name(host::CharArg(attribute, attribute_len).text());
    // The journal key is the attribute name only; member and end appear in the posted error
    // instead.
    if (int e = host::journal::enter("GWRATE", name)) return host::fail(ier, e);
    const auto it = end_attributes().find({*model, *member, *end, name});
    // Unlike the routines above, a missing declaration is a failure here, with value and word
    // already 0.
    if (it == end_attributes().end())
        return host::fail(ier, host::post_error(host::ship::kAbsentAttribute, {name}, {*member, *end}));
    *value = it->second;
    return host::succeed(ier);
}

}  // extern "C"
