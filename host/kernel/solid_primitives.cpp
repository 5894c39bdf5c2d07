// The primitives of a solid: identifiers, sections, display answers and temporary elements.
#include "host/kernel/solid_primitives.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/model/internal.h"

namespace hm = host::model;

namespace {

using Key = std::pair<int, int>;

// What was declared for primitives, with the model number first in the key and the primitive,
// item, element or solid second. The same number in two models therefore has separate entries.
struct Primitives {
    std::map<Key, std::vector<double>> sections;
    std::map<Key, int> answers;
    std::map<Key, host::kernel::primitives::PieceMaker> pieces;
    // An element is in this set or not: entries are only added, and go away only with the reset of
    // the whole store.
    std::set<Key> unusable;
    // Open brackets per solid, raised by gicinb and lowered by gbmprb, but not below zero.
    std::map<Key, int> brackets;
};

// One store serves the whole process. It is built on first use, so a declaration made during
// static initialisation elsewhere finds it ready.
Primitives& store() {
    static Primitives p;
    return p;
}

// The journal entry comes before the arguments are checked, so calls that are refused later are
// recorded too. ier is filled on failure, and callers only pass the failure on.
int enter(const char* routine, int item, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(item))) return host::fail(ier, e);
    return host::kOk;
}

}  // namespace

namespace host::kernel::primitives {

void set_sections(int model, int primitive, std::vector<double> values) {
    // A second declaration for the same primitive replaces the first; the values are not added
    // together.
    store().sections[{model, primitive}] = std::move(values);
}
void set_display_answer(int model, int primitive, int answer) { store().answers[{model, primitive}] = answer; }
void set_display_pieces(int model, int item, PieceMaker maker) {
    store().pieces[{model, item}] = std::move(maker);
}
void set_unusable(int model, int element) { store().unusable.insert({model, element}); }
int open_brackets(int model, int solid) {
    // The lookup uses find because indexing the map would add a zero entry for a solid that is
    // only being asked about.
    const auto it = store().brackets.find({model, solid});
    return it == store().brackets.end() ? 0 : it->second;
}
// This also forgets open brackets and elements marked unusable, not just the declared answers.
void reset_primitives() { store() = Primitives{}; }

}  // namespace host::kernel::primitives

extern "C" {

int gbride(const int* model, const int* solid, const int* primitive, int* length, char* identifier, int* ier,
           std::size_t identifier_len) {
    (void)solid;
    *length = 0;
    // The text is cleared before the first possible refusal, so on failure the caller sees a blank
    // identifier with length 0.
    host::CharOut(identifier, identifier_len).clear();
    if (enter("GBRIDE", *primitive, ier)) return host::kFailed;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m || !hm::element_arg(*m, *primitive, ier)) return host::kFailed;
    // An element without an identifier is no error: the call succeeds with a blank text and length
    // 0.
    if (const auto id = hm::element_identifier(*m, *primitive)) {
        // The length reported is that of the text that fits: an identifier of 12 characters in a
        // room of 8 gives 8, not 12.
        host::CharOut(identifier, identifier_len).assign(*id);
        *length = static_cast<int>(std::min(id->size(), identifier_len));
    }
    return host::succeed(ier);
}

int girsec(const int* model, const int* solid, const int* primitive, int* count, int* ier) {
    (void)solid;
    *count = 0;
    if (enter("GIRSEC", *primitive, ier)) return host::kFailed;
    // Only the store is consulted here, so neither the model nor the primitive is checked. What is
    // undeclared counts as 0 sections.
    if (const auto it = store().sections.find({*model, *primitive}); it != store().sections.end())
        *count = static_cast<int>(it->second.size());
    return host::succeed(ier);
}

int girseg(const int* model, const int* solid, const int* primitive, const int* count, double* values, int* ier) {
    (void)solid;
    if (enter("GIRSEG", *primitive, ier)) return host::kFailed;
    // A negative count is refused before the conversion to an unsigned size, which would otherwise
    // turn it into a very large room.
    if (*count < 0) return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
    const auto it = store().sections.find({*model, *primitive});
    if (it == store().sections.end()) return host::succeed(ier);
    // With 5 values declared and room for 3, the first 3 are written. With room for 8, the places
    // after the fifth keep what they held.
    const std::size_t n = std::min(it->second.size(), static_cast<std::size_t>(*count));
    std::copy_n(it->second.begin(), n, values);
    return host::succeed(ier);
}

int gbubrp(const int* model, const int* solid, const int* primitive, int* answer, int* ier) {
    (void)solid;
    *answer = 0;
    if (enter("GBUBRP", *primitive, ier)) return host::kFailed;
    const auto it = store().answers.find({*model, *primitive});
    *answer = it == store().answers.end() ? 1 : it->second;
    return host::succeed(ier);
}

int gicinb(const int* model, const int* solid, int* ier) {
    if (enter("GICINB", *solid, ier)) return host::kFailed;
    if (!hm::model_arg(model, ier)) return host::kFailed;
    // Indexing creates the counter at 0 on the first opening. Brackets nest: two openings need two
    // closings.
    ++store().brackets[{*model, *solid}];
    return host::succeed(ier);
}

int gbmprb(const int* model, const int* solid, int* ier) {
    if (enter("GBMPRB", *solid, ier)) return host::kFailed;
    if (!hm::model_arg(model, ier)) return host::kFailed;
    // A closing without an opening is accepted and changes nothing, so the counter does not go
    // below zero.
    if (auto it = store().brackets.find({*model, *solid}); it != store().brackets.end() && it->second > 0)
        --it->second;
    return host::succeed(ier);
}

int giwibx(const int* model, const int* solid, const int* item, int* list, int* ier) {
    (void)solid;
    *list = 0;
    if (enter("GIWIBX", *item, ier)) return host::kFailed;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto it = store().pieces.find({*model, *item});
    // An item without a maker is a success with list 0.
    if (it == store().pieces.end()) return host::succeed(ier);
    std::vector<int> made;
    // Whatever the maker added (the elements it gives and those they own) goes on a failure.
    const int last_before = m->elements();
    auto drop_made = [&] {
        // The walk goes down from the newest element and stops at those that were there before.
        // The record test skips numbers whose element has already gone, for instance along with
        // its owner.
        for (int e = m->elements(); e > last_before; --e)
            if (hm::record(*m, e)) hm::erase_element(*m, e);
    };
    if (const int code = it->second(*model, made)) {
        drop_made();
        return hm::refuse(ier, code);
    }
    if (made.empty()) return host::succeed(ier);
    // Until the list exists the caller has no way to reach the new elements, so they are erased
    // when it cannot be made.
    if (host::new_handle_list(made, list, ier)) {
        drop_made();
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gsdifv(const int* model, const int* element, const double* value, int* ier) {
    (void)value;
    if (enter("GSDIFV", *element, ier)) return host::kFailed;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // An element declared unusable and one that no longer exists give the same refusal, with the
    // element number.
    if (store().unusable.count({*model, *element}) || !hm::record(*m, *element))
        return hm::refuse(ier, host::kernel::primitives::kUnusable, {}, {*element});
    return host::succeed(ier);
}

int girana(const int* model, const int* element, double* value, int* ier) {
    *value = 0;
    if (enter("GIRANA", *element, ier)) return host::kFailed;
    hm::Model* m = hm::model_arg(model, ier);
    // Only the model and the element are checked. The value keeps the 0 set at the start.
    if (!m || !hm::element_arg(*m, *element, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
