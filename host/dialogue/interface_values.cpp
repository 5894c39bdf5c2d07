// Dialogue values by name (see interface_values.h).
#include "host/dialogue/interface_values.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"

namespace host::dialogue {

// Reads values of dialogue variables by name for callers that hold no id. The name is checked for
// length, cut to a key, entered in the journal and looked up among the fields; the two outside
// routines then report the first value of the field found. Output arguments are cleared before the
// first check, so a refused call leaves zeros and blanks. An integer stored under a name without a
// field is the fallback of ibiki4 alone.
std::string variable_key(const int* name_len, const char* name, std::size_t name_size) {
    const std::size_t n = std::min({name_size, std::size_t(8), std::size_t(std::max(*name_len, 0))});
    return std::string(host::rtrim(std::string_view(name, n)));
}

// The lower bound is tested before the cast to size_t, so a negative length cannot pass as a large
// one. With a name_size of 5, a length of 6 is refused although it is within kNameLen.
bool bad_name_length(const int* name_len, const char* name, std::size_t name_size, int* ier) {
    // As for a variable asked for by key: a length beyond a name would name another variable.
    if (*name_len >= 1 && *name_len <= int(host::kNameLen) && std::size_t(*name_len) <= name_size) return false;
    // Quotes the name over its full size, because the length given is the very thing refused.
    host::fail(ier, host::post_error(host::err::kBadKey, {host::rtrim(std::string_view(name, name_size))}, {*name_len}));
    return true;
}

// A bad length is refused before the journal is entered. The pointer returned belongs to the field
// store; the caller must not free it.
Field* variable_by_name(const char* routine, const int* name_len, const char* name, std::size_t name_size,
                        int* ier) {
    if (bad_name_length(name_len, name, name_size, ier)) return nullptr;
    const std::string key = variable_key(name_len, name, name_size);
    if (int e = host::journal::enter(routine, key)) return host::fail(ier, e), nullptr;
    Field* f = fields().by_key(key);
    if (!f) host::fail(ier, host::post_error(host::err::kNoSuchVariable, {key}));
    return f;
}

}  // namespace host::dialogue

namespace {

const host::dialogue::Field* by_name(const char* routine, const int* name_len, const char* name,
                                     std::size_t name_size, int* ier) {
    return host::dialogue::variable_by_name(routine, name_len, name, name_size, ier);
}

}  // namespace

extern "C" {

int ibikch(const int* name_len, const char* name, int* integer, int* text_len, char* text, int* ier,
           std::size_t name_size, std::size_t text_size) {
    *integer = 0;
    *text_len = 0;
    host::pad(text, text_size);
    const host::dialogue::Field* f = by_name("IBIKCH", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    // An unset variable is a success with the cleared outputs, and front() below needs at least
    // one value.
    if (f->values.empty()) return host::succeed(ier);
    const host::dialogue::Value& v = f->values.front();
    *integer = v.integer;
    // A text longer than the caller's field is cut: 12 characters into 8 copy 8 and report 8.
    const std::size_t len = std::min(v.text.size(), text_size);
    std::memcpy(text, v.text.data(), len);
    *text_len = int(len);
    return host::succeed(ier);
}

int ibiki4(const int* name_len, const char* name, int* count, int* integer, int* ier, std::size_t name_size) {
    *count = *integer = 0;
    if (host::dialogue::bad_name_length(name_len, name, name_size, ier)) return host::kFailed;
    // A name the dialogue declares no variable for reads what iboki4 last wrote under it.
    const std::string key = host::dialogue::variable_key(name_len, name, name_size);
    int written = 0;
    // A declared field wins over a stored integer, even when the field has no value yet.
    if (!host::dialogue::fields().by_key(key) && host::dialogue::information_integer(key, &written)) {
        // The other path enters the journal inside by_name, so each call makes one entry.
        if (int e = host::journal::enter("IBIKI4", key)) return host::fail(ier, e);
        *count = 1;
        *integer = written;
        return host::succeed(ier);
    }
    const host::dialogue::Field* f = by_name("IBIKI4", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    *count = int(f->values.size());
    if (!f->values.empty()) *integer = f->values.front().integer;
    return host::succeed(ier);
}

}  // extern "C"
