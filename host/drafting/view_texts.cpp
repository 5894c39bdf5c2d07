// The sub-texts of a view's identification text (see view_texts.h), the rendering of a sub-text
// in the user's language, and the regeneration indicator of a view's record.
#include "host/drafting/view_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::kTextBase;
using host::drafting::stored;
using host::drafting::ViewSubText;
using host::drafting::ViewTextLines;

namespace {

// Rebuilds the lines of a view's identification text from the records kept on the view, and
// answers questions about single sub-texts. The laid-out lines are not stored: view_text_lines
// finds the view from its text element and composes them at each call, and view_sub_text picks one
// by line and item for the entries that take a position. Prefixes are read from the drawing
// settings by view_text_prefixes and written to a view by keep_view_text_prefixes; the lines use
// the view's own copies. GYMACC and A10MID stand apart and never look at the lines.
constexpr const char* kViewText = "A10TX";  // the three show values, the text element
constexpr int kViewTextValues = 4;
constexpr const char* kRegenerationMark = "A10MID";
// The prefixes kept with a view, and the drawing settings they come from.
struct PrefixSetting {
    const char* kept;
    const char* length;
    const char* chars;
};
// The order matters: entry 0 goes with the scale and entry 1 with the rotation, matching show
// values 1 and 2 and the subkinds 1 and 2 given to their sub-texts.
constexpr PrefixSetting kPrefixSettings[2] = {{"A10TXP1", "NSCALE", "CSCALE"}, {"A10TXP2", "NROTAT", "CROTAT"}};

// A text record's characters; false when it is of another form.
bool view_text_chars(const Model& m, const char* name, int owner, std::string* out) {
    out->clear();
    std::span<const Word> b;
    if (!stored(m, name, true, &b, owner)) return false;
    // A missing record is not an error: the text is empty and the result true.
    if (b.empty()) return true;
    // The record's type code carries the length, as kTextBase plus the number of characters. A
    // code of kTextBase + 5 makes room for 5 characters, which the read then fills in.
    const int code = get32(b[1], 0);
    out->assign(std::size_t(code - kTextBase), ' ');
    read_parameter_values(b, code, 1, out->data());
    return true;
}

bool view_text_int(const Model& m, const char* name, int owner, int* out) {
    *out = 0;
    std::span<const Word> b;
    if (!stored(m, name, false, &b, owner)) return false;
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, out);
    return true;
}

// The view whose text record names the element, 0 when none; -1 when a record is damaged.
int view_of_text(const Model& m, int text, int values[kViewTextValues]) {
    // The first view naming the element wins. The values are overwritten by each record read on
    // the way, so they belong to the text only when the result is a view; after 0 they may be
    // those of some other view.
    for (int v = next_element(m, 0, kind::kView); v != 0; v = next_element(m, v, kind::kView)) {
        std::span<const Word> b;
        if (!stored(m, kViewText, false, &b, v, kViewTextValues)) return -1;
        if (b.empty()) continue;
        read_parameter_values(b, kIntegers, kViewTextValues, values);
        if (values[3] == text) return v;
    }
    return 0;
}

std::string view_text_number(double value) {
    char buf[32];
    // Six significant digits at most, without trailing zeros: 0.5 gives "0.5", 30 gives "30" and
    // 1234567 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// The sub-text at a position, or nullptr with ier posted.
const ViewSubText* view_sub_text(const int* n, const int* text, const int* position, ViewTextLines* lines,
                                 int* ier) {
    // The result points into the caller's lines, so these must stay alive and unchanged while it
    // is used.
    Model* m = model_arg(n, ier);
    if (!m) return nullptr;
    if (!host::drafting::view_text_lines(*m, *text, lines)) {
        refuse(ier, host::model::err::kNoSuchElement, {}, {*text});
        return nullptr;
    }
    const int line = position[2], item = position[3];
    // The first two position integers must be 0; the other two are a line and an item, both
    // counted from 1. The tests run left to right: the line is known to exist before its items are
    // counted, and the checks against 1 come before the casts to unsigned.
    if (position[0] != 0 || position[1] != 0 || line < 1 || std::size_t(line) > lines->size() || item < 1 ||
        std::size_t(item) > (*lines)[std::size_t(line - 1)].size()) {
        refuse(ier, host::model::err::kBadValue, {}, {line, item});
        return nullptr;
    }
    return &(*lines)[std::size_t(line - 1)][std::size_t(item - 1)];
}

}  // namespace

bool host::drafting::view_text_lines(const Model& m, int text, ViewTextLines* lines) {
    lines->clear();
    // Only a draft point can be a view's text: other elements are not looked for among the views.
    if (text <= 0 || !is_kind(m, text, kind::kDrawPoint, 0)) return false;
    int values[kViewTextValues] = {};
    const int view = view_of_text(m, text, values);
    // Both 0 (no view has this text) and -1 (a damaged record) end here.
    if (view <= 0) return false;
    double scale = 0, angle = 0;
    if (const Word* r = record(m, view)) {
        const std::span<const Word> d = block(r);
        // The view's scale and angle, where its definition keeps them.
        if (d.size() >= 3) {
            scale = get_real(d[2]);
            angle = get_real(d[1]);
        }
    }
    if (values[0] != 0) lines->push_back({{4, 0, std::string(element_identifier(m, view).value_or(""))}});
    for (int part = 0; part < 2; ++part) {
        if (values[part + 1] == 0) continue;
        std::string prefix;
        if (!view_text_chars(m, kPrefixSettings[part].kept, view, &prefix)) return false;
        std::vector<ViewSubText> line;
        // An empty prefix gives no sub-text, which makes the number item 1 instead of item 2; the
        // kind, not the item, tells them apart.
        if (!prefix.empty()) line.push_back({1, part + 1, prefix});
        line.push_back({3, part + 1, view_text_number(part == 0 ? scale : angle)});
        lines->push_back(std::move(line));
    }
    return true;
}

int host::drafting::view_text_prefixes(const Model& m, std::array<std::string, 2>* prefixes) {
    for (std::size_t k = 0; k < 2; ++k) {
        const PrefixSetting& p = kPrefixSettings[k];
        int len = 0;
        std::string& chars = (*prefixes)[k];
        if (!view_text_int(m, p.length, 0, &len) || !view_text_chars(m, p.chars, 0, &chars)) return host::model::err::kBadValue;
        // The length setting cuts the text but cannot extend it: 3 on a text of 5 characters keeps
        // 3, while 8 keeps 5. A missing length reads as 0 and gives an empty prefix.
        chars.resize(std::size_t(std::clamp(len, 0, int(chars.size()))));
    }
    return 0;
}

int host::drafting::keep_view_text_prefixes(Model& m, int view, const std::array<std::string, 2>& prefixes) {
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string& chars = prefixes[k];
        const char* kept = kPrefixSettings[k].kept;
        if (chars.empty()) {
            // An empty prefix is kept as no record at all, which view_text_chars reads back as
            // empty. Erasing also removes the prefix of an earlier call, which would otherwise
            // still show.
            if (const int e = find_parameter(m, kept, view)) erase_element(m, e);
        } else if (const int e = set_parameter(m, kept, kTextBase + int(chars.size()), 1, chars.data(), view)) {
            return e;
        }
    }
    return 0;
}

extern "C" {

int gyxaxt(const int* n, const int* text, const int* position, int* kind, int* subkind, int* ier) {
    *kind = *subkind = 0;
    if (int e = host::journal::enter("GYXAXT", std::to_string(*text))) return host::fail(ier, e);
    ViewTextLines lines;
    const ViewSubText* s = view_sub_text(n, text, position, &lines, ier);
    if (!s) return host::kFailed;
    *kind = s->kind;
    *subkind = s->subkind;
    return host::succeed(ier);
}

int gyraxa(const int* n, const int* text, const int* position, int* length, char* chars, int* ier,
           std::size_t chars_len) {
    *length = 0;
    host::pad(chars, chars_len);
    if (int e = host::journal::enter("GYRAXA", std::to_string(*text))) return host::fail(ier, e);
    ViewTextLines lines;
    const ViewSubText* s = view_sub_text(n, text, position, &lines, ier);
    if (!s) return host::kFailed;
    // A sub-text longer than the caller's buffer is cut, and the length returned is what was
    // copied: 12 characters into a buffer of 8 give 8.
    const std::size_t k = std::min(s->chars.size(), chars_len);
    std::memcpy(chars, s->chars.data(), k);
    *length = int(k);
    return host::succeed(ier);
}

int gyuaxx(const int* n, const int* text, const int* position, int* ier) {
    if (int e = host::journal::enter("GYUAXX", std::to_string(*text))) return host::fail(ier, e);
    ViewTextLines lines;
    const ViewSubText* s = view_sub_text(n, text, position, &lines, ier);
    if (!s) return host::kFailed;
    // The name is read from the view whenever the text is laid out: nothing else to redo.
    if (s->kind != 4) return refuse(ier, host::model::err::kBadValue, {}, {position[2], position[3]});
    return host::succeed(ier);
}

// The two entries of the national-language reference, each under the name its callers know.
static int nls_reference(const char* name, const int* n, const int* text, const int* position, int* reference,
                         int* ier) {
    *reference = 0;
    if (int e = host::journal::enter(name, std::to_string(*text))) return host::fail(ier, e);
    ViewTextLines lines;
    // The position is checked like in the other entries, but the reference stays 0 on success too;
    // 0 is also the one reference GYMACC accepts.
    if (!view_sub_text(n, text, position, &lines, ier)) return host::kFailed;
    return host::succeed(ier);
}

int a1igy1(const int* n, const int* text, const int* position, int* reference, int* ier) {
    return nls_reference("A1IGY1", n, text, position, reference, ier);
}

int a10gy1(const int* n, const int* text, const int* position, int* reference, int* ier) {
    return nls_reference("A10GY1", n, text, position, reference, ier);
}

int gymacc(const int* operation, const int* length, const char* chars, const int* reference, const int*,
           int* length_out, char* chars_out, int* extra, int* ier, std::size_t chars_len, std::size_t out_len) {
    *length_out = 0;
    *extra = 0;
    host::pad(chars_out, out_len);
    if (int e = host::journal::enter("GYMACC")) return host::fail(ier, e);
    if (*operation != 3) return refuse(ier, host::model::err::kBadValue, {}, {*operation});
    if (*reference != 0) return refuse(ier, host::model::err::kBadValue, {}, {*reference});
    // The negative test must come first, as -1 cast to an unsigned size would be a huge number.
    if (*length < 0 || std::size_t(*length) > chars_len) return refuse(ier, host::model::err::kBadValue, {}, {*length});
    const std::size_t k = std::min(std::size_t(*length), out_len);
    std::memcpy(chars_out, chars, k);
    *length_out = int(k);
    return host::succeed(ier);
}

int a10mid(const int* n, const int* rec, const char* mode, int* value, int* ier, std::size_t mode_len) {
    // Four characters at most are compared, so a longer word beginning with READ is taken as READ,
    // while a shorter one matches neither mode and is refused.
    const std::string_view m4(mode, std::min<std::size_t>(mode_len, 4));
    if (int e = host::journal::enter("A10MID", std::to_string(*rec))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *rec, kind::kView, 0, ier)) return host::kFailed;
    if (m4 == "READ") {
        // A view whose mark was never written reads as 0. In this mode value is an output; in the
        // other it is the input.
        if (!view_text_int(*m, kRegenerationMark, *rec, value)) return refuse(ier, host::model::err::kBadValue, {kRegenerationMark});
        return host::succeed(ier);
    }
    if (m4 != "WRIT") return refuse(ier, host::model::err::kBadValue, {std::string(m4)});
    if (const int e = set_parameter(*m, kRegenerationMark, kIntegers, 1, value, *rec)) return refuse(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
