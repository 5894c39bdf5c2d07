// The drawing production's values, kept as parameters of the elements they belong to.
#include "host/drafting/production_queries.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::kMaxText;
using host::drafting::kTextBase;

namespace {

// Reads and writes the values that drawing production hangs on model elements, mostly as named
// parameters found by name and owner. The setters and the readers share the names below, so a name
// changed for one must change for the other. A reader takes a missing parameter as an empty answer
// and succeeds, but refuses one stored in another form. Layer filters are different: a view's
// filter comes from its own record, and the filter lists are built from the model's elements.
constexpr const char* kSetupReference = "G6REFSU";
constexpr const char* kViewQuery = "O6QUERY";
constexpr const char* kQueryParts = "GJ2PARTS";
constexpr const char* kPartNames[4] = {"GJ0ERI1", "GJ0ERI2", "GJ0ERI3", "GJ0ERI4"};
constexpr std::size_t kNameSize = 72;

// A text kept with an element; empty when none. False when one of the name has another form.
bool owned_text(const Model& m, const char* name, int owner, std::string* out) {
    out->clear();
    std::span<const Word> b;
    if (!host::drafting::stored(m, name, true, &b, owner)) return false;
    if (b.empty()) return true;
    const int code = get32(b[1], 0);
    // `stored` has limited the code to a text of 1 to 80 characters, so the size is never zero or
    // negative: code 34 gives 24. The string is sized first because the read writes straight into
    // its buffer.
    out->assign(std::size_t(code - kTextBase), ' ');
    read_parameter_values(b, code, 1, out->data());
    return true;
}

int set_owned_text(Model& m, const char* name, int owner, std::string_view text) {
    // An empty text is kept as one blank, since a text of length 0 would be refused when read
    // back. Longer texts are cut at 80 characters.
    const std::string t(text.substr(0, kMaxText).empty() ? std::string_view(" ") : text.substr(0, kMaxText));
    return set_parameter(m, name, kTextBase + int(t.size()), 1, t.data(), owner);
}

// The integers kept with an element; empty when none. False when damaged.
bool owned_integers(const Model& m, const char* name, int owner, std::vector<int>* out) {
    out->clear();
    const int r = find_parameter(m, name, owner);
    if (!r) return true;
    const auto b = block(record(m, r));
    // The fit is checked before the stored count is used to size the vector, so a damaged count is
    // not acted on.
    if (!parameter_fits(b) || get32(b[1], 0) != kIntegers) return false;
    out->resize(std::size_t(get32(b[1], 4)));
    read_parameter_values(b, kIntegers, int(out->size()), out->data());
    return true;
}

// Blanks go in first, so a short value is padded and a long one cut at len. No terminating zero is
// written.
void blank_out(char* text, std::size_t len, std::string_view value) {
    host::pad(text, len);
    std::memcpy(text, value.data(), std::min(len, value.size()));
}

}  // namespace

int host::drafting::set_setup_reference(Model& m, int setup, std::string_view text) {
    return set_owned_text(m, kSetupReference, setup, text);
}
int host::drafting::set_view_query(Model& m, int view, int query) {
    return set_parameter(m, kViewQuery, kIntegers, 1, &query, view);
}
int host::drafting::set_query_parts(Model& m, int query, const std::vector<int>& parts) {
    return set_parameter(m, kQueryParts, kIntegers, int(parts.size()), parts.data(), query);
}
int host::drafting::set_part_identification(Model& m, int part, const std::array<std::string, 4>& texts) {
    // The first failure ends the loop, and the texts before it stay stored.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (const int e = set_owned_text(m, kPartNames[i], part, texts[i])) return e;
    return 0;
}

extern "C" {

int g6arbp(const int* n, const int* setup, const char* property, void* value, int* ier, std::size_t property_len,
           std::size_t value_len) {
    // Trailing blanks are dropped, so the property matches whatever length the caller padded it
    // to.
    const std::string p(host::rtrim({property, property_len}));
    if (int e = host::journal::enter("G6ARBP", p)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *setup, ier)) return host::kFailed;
    const bool length = p == "REFERENCE SETUPL";
    if (!length && p != "REFERENCE SETUP") return refuse(ier, err::kBadValue, {p});
    std::string text;
    if (!owned_text(*m, kSetupReference, *setup, &text)) return refuse(ier, err::kBadValue, {kSetupReference}, {*setup});
    if (length) {
        // Trailing blanks do not count, so a text set as empty and kept as one blank reports
        // length 0. The bytes are copied because value is untyped.
        const int size = int(host::rtrim(text).size());
        std::memcpy(value, &size, sizeof size);
    } else {
        blank_out(static_cast<char*>(value), value_len, text);
    }
    return host::succeed(ier);
}

// The filter is the first integer of the eleventh word in the view's block, not a parameter.
int girflb(const int* n, const int* view, int* filter, int* ier) {
    *filter = 0;
    if (int e = host::journal::enter("GIRFLB", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    *filter = get32(block(record(*m, *view))[10], 0);
    return host::succeed(ier);
}

int g6adlfm(const int* n, const char* name, int* list, int* ier, std::size_t name_len) {
    *list = 0;
    const std::string key(host::rtrim({name, name_len}));
    if (int e = host::journal::enter("G6ADLFM", key)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<int> filters;
    if (key == "ALL_LIST")
        for (int f = 0; (f = next_element(*m, f, kind::kLayerFilter)) != 0;) filters.push_back(f);
    // An unknown name and a model without filters both end here: success, with no list made.
    if (filters.empty()) return host::succeed(ier);
    return element_list(filters, list, ier);
}

int o6flfp(const int* n, const int* list, int* out, int* ier) {
    *out = 0;
    if (int e = host::journal::enter("O6FLFP")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    // The items are read as int handles below, so a list with items of another size is refused.
    if (size != int(sizeof(int))) return refuse(ier, err::kBadValue, {"O6FLFP"}, {size});
    std::vector<int> usable;
    for (int i = 1; i <= count; ++i) {
        int f = 0;
        if (host::read_handle(*list, i, &f, ier)) return host::kFailed;
        // Handles that no longer name a layer filter are dropped and the order is kept: 5, 7, 9
        // with 7 deleted gives 5, 9. The caller's list is left as it was.
        if (is_kind(*m, f, kind::kLayerFilter)) usable.push_back(f);
    }
    if (usable.empty()) return host::succeed(ier);
    return element_list(usable, out, ier);
}

int o6irqry(const int* n, const int* view, int* query, int* ier) {
    *query = 0;
    if (int e = host::journal::enter("O6IRQRY", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> q;
    // A view has at most one query, as set_view_query writes it, so a longer record is refused
    // rather than its first value taken.
    if (!owned_integers(*m, kViewQuery, *view, &q) || q.size() > 1)
        return refuse(ier, err::kBadValue, {kViewQuery}, {*view});
    if (!q.empty()) *query = q[0];
    return host::succeed(ier);
}

int gj2lrqr(const int* n, const int* query, int* list, int* count, int* ier) {
    *list = 0;
    *count = 0;
    if (int e = host::journal::enter("GJ2LRQR", std::to_string(*query))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *query, ier)) return host::kFailed;
    std::vector<int> parts;
    if (!owned_integers(*m, kQueryParts, *query, &parts)) return refuse(ier, err::kBadValue, {kQueryParts}, {*query});
    if (parts.empty()) return host::succeed(ier);
    // The count is set only after the list is made, so a failure here leaves it at 0.
    if (element_list(parts, list, ier)) return host::kFailed;
    *count = int(parts.size());
    return host::kOk;
}

int gj0eri(const int* n, const int* part, char* names, char* text, int* ier, std::size_t names_len,
           std::size_t text_len) {
    // Blanking comes before any check, so a refused call still leaves blank texts. The names share
    // one buffer: with names_len 72 they start at 0, 72 and 144.
    for (int i = 0; i < 3; ++i) host::pad(names + std::size_t(i) * names_len, names_len);
    host::pad(text, text_len);
    if (int e = host::journal::enter("GJ0ERI", std::to_string(*part))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *part, ier)) return host::kFailed;
    for (int i = 0; i < 4; ++i) {
        std::string t;
        if (!owned_text(*m, kPartNames[i], *part, &t)) return refuse(ier, err::kBadValue, {kPartNames[i]}, {*part});
        // A name is cut at 72 characters even when names_len is larger; the description may use
        // all 80 stored ones.
        if (i < 3)
            blank_out(names + std::size_t(i) * names_len, names_len, std::string_view(t).substr(0, kNameSize));
        else
            blank_out(text, text_len, t);
    }
    return host::succeed(ier);
}

}  // extern "C"
