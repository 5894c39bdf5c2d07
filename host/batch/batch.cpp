// Host batch-request fields: the request's keywords, their values and list positions.
#include "host/batch/batch.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <vector>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/files.h"

namespace host::batch {

namespace {

struct Field {
    std::string keyword;
    std::vector<std::string> values;
    int position = 0;
};
struct Request {
    bool loaded = false;
    std::vector<Field> fields;
    std::string fault;  // why the request named by the setting was refused; empty when read
};
Request& request() {
    static Request r;
    return r;
}

bool parse(std::string_view text, std::vector<Field>& out, std::string* error) {
    std::size_t line_no = 0;
    std::unordered_set<std::string> seen;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> words;
        const auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(line_no) + ": " + what;
            return false;
        };
        if (!host::decl::parse_values(line, words)) return fail("unterminated text");
        if (words.empty()) continue;
        if (words[0].empty() || words[0].size() > kNameLen) return fail("keyword of 1 to 8 characters expected");
        std::string keyword = host::upper(words[0]);
        // Only the first of two lines of one keyword could be read: the second's values would be lost.
        if (!seen.insert(keyword).second) return fail("keyword " + keyword + " given twice");
        out.push_back({std::move(keyword), {words.begin() + 1, words.end()}, 0});
    }
    return true;
}

Request& loaded() {
    Request& r = request();
    if (r.loaded) return r;
    r.loaded = true;
    const char* file = std::getenv("VELKA_BATCH_REQUEST");
    if (!file || !*file) return r;
    std::string text, why;
    if (!host::read_regular_file(file, text, &why)) {
        r.fault = std::string(file) + ": cannot be read";
    } else if (!parse(text, r.fields, &why)) {
        r.fields.clear();
        r.fault = std::string(file) + ": " + why;
    }
    return r;
}

// The request's fields; posts kBadRequest, saying what is wrong, when the request was refused.
std::vector<Field>* fields(int* ier) {
    Request& r = loaded();
    if (r.fault.empty()) return &r.fields;
    *ier = post_error(kBadRequest, {r.fault});
    return nullptr;
}

// The field of an id; posts kNoField when there is none.
Field* field(const int* id, int* ier) {
    auto* all = fields(ier);
    if (!all) return nullptr;
    auto& f = *all;
    if (*id < 1 || static_cast<std::size_t>(*id) > f.size()) {
        *ier = post_error(kNoField, {std::to_string(*id)});
        return nullptr;
    }
    return &f[static_cast<std::size_t>(*id - 1)];
}

int bad_value(const Field& f, int* ier, int v) { return fail(ier, post_error(kNoValue, {f.keyword}, {v})); }

template <class T>
std::optional<T> number(const std::string& s) {
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

void text_out(const std::string& v, int* textlen, char* text, std::size_t text_len) {
    copy_out(v, text, text_len);
    *textlen = static_cast<int>(std::min(v.size(), text_len));
}

}  // namespace

bool load_text(std::string_view text, std::string* error) {
    Request& r = request();
    r.loaded = true;
    r.fields.clear();
    r.fault.clear();
    std::vector<Field> f;
    if (!parse(text, f, error)) return false;
    r.fields = std::move(f);
    return true;
}

void reset() { request() = {}; }

}  // namespace host::batch

using host::batch::field;

// The request's side of the HM003 routines: they answer here while no dialogue runs.
namespace host::batch {

int query_id(const int* keylen, const char* key, int* id, int* ier, std::size_t key_len) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(*keylen, 0)), key_len, host::kNameLen});
    const std::string k = host::upper(host::rtrim({key, n}));
    const auto* all = host::batch::fields(ier);
    if (!all) {
        *id = 0;
        return host::kFailed;
    }
    const auto& f = *all;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].keyword == k) {
            *id = static_cast<int>(i + 1);
            return host::succeed(ier);
        }
    *id = 0;
    return host::fail(ier, host::post_error(host::batch::kNoField, {k}));
}

int read_value(const int* id, const int* i, int* kind, int* ival, double* rval, int* textlen, char* text,
           int* ier, std::size_t text_len) {
    const host::batch::Field* f = field(id, ier);
    if (!f) return host::kFailed;
    if (*i < 1 || static_cast<std::size_t>(*i) > f->values.size()) return host::batch::bad_value(*f, ier, *i);
    const std::string& v = f->values[static_cast<std::size_t>(*i - 1)];
    const auto as_int = host::batch::number<int>(v);
    const auto as_real = host::batch::number<double>(v);
    *kind = as_int ? 1 : as_real && std::isfinite(*as_real) ? 2 : 3;
    *ival = as_int.value_or(0);
    *rval = *kind == 3 ? 0.0 : *as_real;
    host::batch::text_out(v, textlen, text, text_len);
    return host::succeed(ier);
}

int read_pointer(const int* id, int* position, int* count, int* ier) {
    const host::batch::Field* f = field(id, ier);
    if (!f) return host::kFailed;
    *position = f->position;
    *count = static_cast<int>(f->values.size());
    return host::succeed(ier);
}

int set_pointer(const int* id, const int* position, int* ier) {
    host::batch::Field* f = field(id, ier);
    if (!f) return host::kFailed;
    if (*position < 0 || static_cast<std::size_t>(*position) > f->values.size())
        return host::batch::bad_value(*f, ier, *position);
    f->position = *position;
    return host::succeed(ier);
}

int move_pointer(const int* id, const int* i, int* ier) {
    if (*i < 1) {
        const host::batch::Field* f = field(id, ier);
        return f ? host::batch::bad_value(*f, ier, *i) : host::kFailed;
    }
    return set_pointer(id, i, ier);
}

int read_text(const int* id, const int* n, int* textlen, char* text, int* ier, std::size_t text_len) {
    const host::batch::Field* f = field(id, ier);
    if (!f) return host::kFailed;
    if (*n != 1) return host::batch::bad_value(*f, ier, *n);
    if (f->position < 1) return host::batch::bad_value(*f, ier, f->position);
    host::batch::text_out(f->values[static_cast<std::size_t>(f->position - 1)], textlen, text, text_len);
    return host::succeed(ier);
}

}  // namespace host::batch
