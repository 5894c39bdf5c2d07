// The macro names of the site's ZPR interface, and the keyword texts of the attribute service
// (HM243) by map type and attribute number.
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

// Answers look-ups from two tables kept in one process-wide object: macro names by environment
// name, and keyword texts by map type and attribute number. The set_ functions fill the tables and
// reset_macros_and_attributes empties both. The four attribute routines clear their own outputs,
// then share one look-up, each passing its fixed map type and journal name.
struct MacroState {
    std::map<std::string, std::string, std::less<>> macros;
    std::map<std::pair<int, int>, std::string> keywords;
};

MacroState& macro_state() {
    static MacroState s;
    return s;
}

std::string trimmed(std::string_view s) { return std::string(host::trim(s)); }

// The keyword text of the attribute into a 16-character field, the other outputs cleared.
int attribute_text(int type, const char* routine, const int* attribute, char* keyword, std::size_t keyword_len,
                   char* text, std::size_t text_len, int* ier) {
    // Cleared before the journal is entered, so a forced failure or an unknown attribute leaves no
    // old text in the caller's fields.
    host::pad(keyword, keyword_len);
    host::pad(text, text_len);
    if (int e = host::journal::enter(routine, std::to_string(*attribute))) return host::fail(ier, e);
    // Type and number together form the key: attribute 5 of type 1 and attribute 5 of type 3 are
    // separate entries.
    const auto it = macro_state().keywords.find({type, *attribute});
    if (it == macro_state().keywords.end()) {
        *ier = host::post_error(host::dm::kNoAttribute, {}, {*attribute});
        return 1;
    }
    host::copy_out(it->second, keyword, keyword_len);
    return host::succeed(ier);
}

}  // namespace

namespace host::dm {

void set_zpr_macro(std::string_view env, std::string_view macro) {
    // An empty macro removes the entry instead of storing an empty text, so dmcpr2 then answers -1
    // for that name.
    if (macro.empty()) macro_state().macros.erase(trimmed(env));
    else macro_state().macros[trimmed(env)] = std::string(macro);
}

void set_attribute_text(int type, int attribute, std::string_view keyword) {
    macro_state().keywords[{type, attribute}] = std::string(keyword);
}

void reset_macros_and_attributes() { macro_state() = MacroState{}; }

}  // namespace host::dm

extern "C" {

int dmcpr2(const char* env, char* macro, std::size_t env_len, std::size_t macro_len) {
    // At most eight characters count: a 12-character name is looked up by its first eight, trimmed
    // as set_zpr_macro trims its keys.
    const std::string e = trimmed({env, std::min<std::size_t>(env_len, 8)});
    if (int code = host::journal::enter("DMCPR2", e)) return code;
    const auto it = macro_state().macros.find(e);
    // The caller's macro field is left as it was when no macro is set, so the result must be
    // tested before it is read.
    if (it == macro_state().macros.end()) return -1;
    host::copy_out(it->second, macro, macro_len);
    return 0;
}

int giratd(const int* attribute, int* w1, int* w2, int* w3, char* keyword, char* text, int* ier,
           std::size_t keyword_len, std::size_t text_len) {
    *w1 = *w2 = *w3 = 0;
    return attribute_text(1, "GIRATD", attribute, keyword, keyword_len, text, text_len, ier);
}

int giratn(const int* attribute, int* w1, int* w2, char* field, char* keyword, char* text, int* ier,
           std::size_t field_len, std::size_t keyword_len, std::size_t text_len) {
    *w1 = *w2 = 0;
    // Cleared here because attribute_text knows only the keyword and text fields.
    host::pad(field, field_len);
    return attribute_text(2, "GIRATN", attribute, keyword, keyword_len, text, text_len, ier);
}

int girata(const int* attribute, int* w1, int* w2, char* keyword, char* text, int* ier, std::size_t keyword_len,
           std::size_t text_len) {
    *w1 = *w2 = 0;
    return attribute_text(3, "GIRATA", attribute, keyword, keyword_len, text, text_len, ier);
}

int giratb(const int* attribute, int* w1, int* w2, char* keyword, char* text, int* ier, std::size_t keyword_len,
           std::size_t text_len) {
    *w1 = *w2 = 0;
    return attribute_text(4, "GIRATB", attribute, keyword, keyword_len, text, text_len, ier);
}

}  // extern "C"
