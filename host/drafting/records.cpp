// Drafting standard settings, view identifiers and view records, on the model's parameters.
#include "host/drafting/records.h"
#include "host/drafting/internal.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::kTextBase;
using host::drafting::stored;

namespace {

constexpr std::size_t kMaxSetting = host::drafting::kMaxText;
constexpr const char* kCounter = "A10IDCNT";  // the last identifier given
constexpr const char* kIdentValue = "A10IDENT";

int bad_key(int* ier, std::string_view key) {
    return refuse(ier, host::err::kBadSettingKey, {key});
}

// A real setting ("R" keys): one 8-byte real, 0 when never written.
constexpr int kRealSetting = 8;
int read_real_setting(const Model& m, std::string_view k, void* value, std::size_t value_len, int* ier) {
    if (value_len != sizeof(double)) return bad_key(ier, k);
    double v = 0.0;
    if (const int e = find_parameter(m, k)) {
        const auto r = block(record(m, e));
        if (get32(r[1], 0) != kRealSetting || get32(r[1], 4) < 1) return bad_key(ier, k);
        read_parameter_values(r, kRealSetting, 1, &v);
    }
    std::memcpy(value, &v, sizeof v);
    return host::succeed(ier);
}

std::string letters(int serial) {
    std::string s;
    for (int v = serial; v > 0; v = (v - 1) / 26) s.insert(s.begin(), char('A' + (v - 1) % 26));
    return s;
}

int next_identifier(const int* n, const char* pattern, const int* pattern_len, int* result, char* ident,
                    int* ident_len, int* ier, std::size_t pattern_size, std::size_t ident_size) {
    *result = 0;
    *ident_len = 0;
    host::pad(ident, ident_size);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::size_t plen = std::min(pattern_size, std::size_t(std::clamp(*pattern_len, 0, 8)));
    const bool by_letters = host::trim(std::string_view(pattern, plen)) == "ZAB";
    int serial = 0;
    std::span<const Word> b;
    if (!stored(*m, kCounter, false, &b)) return refuse(ier, err::kBadValue, {kCounter});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, &serial);
    if (serial < 0 || serial == std::numeric_limits<int>::max()) return refuse(ier, err::kBadValue, {}, {serial});
    // The last one given and taken by no view in either form, as its identifier or as its
    // identification text (its creation refused), is given again: a refusal does not use
    // identifiers up.
    const auto as_text = [m](const std::string& id) {
        for (int v = next_element(*m, 0, kind::kView); v != 0; v = next_element(*m, v, kind::kView))
            if (host::drafting::identification_text(*m, v) == id) return -1;
        return 1;
    };
    const auto answer = [m, &as_text](const std::string& id) {
        const int held = host::drafting::identifier_answer(*m, id);
        return held == 1 ? as_text(id) : held;
    };
    const int as_letters = serial ? answer(letters(serial)) : 0;
    const int as_number = serial ? answer(std::to_string(serial)) : 0;
    if (as_letters == -3 || as_number == -3) return refuse(ier, err::kBadValue, {kCounter});
    if (as_letters != 1 || as_number != 1) ++serial;
    const std::string id = by_letters ? letters(serial) : std::to_string(serial);
    if (id.size() > 8 || id.size() > ident_size) return refuse(ier, err::kBadValue, {}, {serial});
    if (const int e = set_parameter(*m, kCounter, kIntegers, 1, &serial)) return refuse(ier, e, {}, {serial});
    std::memcpy(ident, id.data(), id.size());
    *ident_len = int(id.size());
    *result = serial;
    return host::succeed(ier);
}

}  // namespace

bool host::drafting::stored(const Model& m, std::string_view name, bool text, std::span<const Word>* b, int owner,
                            int values) {
    *b = {};
    const int e = find_parameter(m, name, owner);
    if (!e) return true;
    const auto r = block(record(m, e));
    const int code = get32(r[1], 0), count = get32(r[1], 4);
    const bool form = text ? code > kTextBase && code <= kTextBase + kMaxText : code == kIntegers;
    if (!form || count < values) return false;
    *b = r;
    return true;
}

extern "C" {

int a10rst(const int* n, const char* key, void* value, int* ier, std::size_t key_len, std::size_t value_len) {
    const std::string k(host::CharArg(key, key_len).text());
    if (int e = host::journal::enter("A10RST", k)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!k.empty() && k.size() <= 8 && k[0] == 'R') return read_real_setting(*m, k, value, value_len, ier);
    if (k.empty() || k.size() > 8 || (k[0] != 'I' && k[0] != 'N' && k[0] != 'C')) return bad_key(ier, k);
    if (k[0] == 'C' && value_len > kMaxSetting) return bad_key(ier, k);
    std::span<const Word> b;
    if (!stored(*m, k, k[0] == 'C', &b)) return bad_key(ier, k);
    if (k[0] == 'C') {
        char* out = static_cast<char*>(value);
        host::pad(out, value_len);
        if (!b.empty()) {
            const int code = get32(b[1], 0);
            std::string text(std::size_t(code - kTextBase), ' ');
            read_parameter_values(b, code, 1, text.data());
            std::memcpy(out, text.data(), std::min(text.size(), value_len));
        }
    } else {
        int v = 0;
        if (!b.empty()) read_parameter_values(b, kIntegers, 1, &v);
        *static_cast<int*>(value) = v;
    }
    return host::succeed(ier);
}

int a10mst(const int* n, const char* key, const void* value, int* ier, std::size_t key_len, std::size_t value_len) {
    const std::string k(host::CharArg(key, key_len).text());
    if (int e = host::journal::enter("A10MST", k)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!k.empty() && k.size() <= 8 && k[0] == 'R') {
        if (value_len != sizeof(double) || !std::isfinite(*static_cast<const double*>(value))) return bad_key(ier, k);
        if (const int e = set_parameter(*m, k, kRealSetting, 1, value)) return refuse(ier, e);
        return host::succeed(ier);
    }
    if (k.empty() || k.size() > 8 || (k[0] != 'I' && k[0] != 'N' && k[0] != 'C')) return bad_key(ier, k);
    if (k[0] == 'C' && (value_len < 1 || value_len > kMaxSetting)) return bad_key(ier, k);
    const int e = k[0] == 'C' ? set_parameter(*m, k, kTextBase + int(value_len), 1, value)
                              : set_parameter(*m, k, kIntegers, 1, value);
    if (e) return refuse(ier, e);
    return host::succeed(ier);
}

int a10ais(const int* n, const char* pattern, const int* pattern_len, int* result, char* ident, int* ident_len,
           int* ier, std::size_t pattern_size, std::size_t ident_size) {
    if (int e = host::journal::enter("A10AIS")) return host::fail(ier, e);
    return next_identifier(n, pattern, pattern_len, result, ident, ident_len, ier, pattern_size, ident_size);
}

int a10as2(const int* n, const char* pattern, const int* pattern_len, const int*, int* result, char* ident,
           int* ident_len, int* ier, std::size_t pattern_size, std::size_t ident_size) {
    if (int e = host::journal::enter("A10AS2")) return host::fail(ier, e);
    // A pattern that is an identifier is offered for a view: result 1 and the identifier back when
    // it can be given, else the answer of A10AIV (-1 borne, -2 refused) and the next automatic one.
    const std::string_view offered =
        host::trim(std::string_view(pattern, std::min(pattern_size, std::size_t(std::clamp(*pattern_len, 0, 8)))));
    if (!offered.empty() && offered != "ZAB") {
        const Model* m = model_arg(n, ier);
        if (!m) return host::kFailed;
        const int answer = host::drafting::identifier_answer(*m, offered);
        if (answer == -3) return refuse(ier, err::kBadValue, {"A10VWID"});
        if (answer == 1 && offered.size() <= ident_size) {
            host::pad(ident, ident_size);
            std::memcpy(ident, offered.data(), offered.size());
            *ident_len = int(offered.size());
            *result = 1;
            return host::succeed(ier);
        }
        // The next automatic one that no view bears either.
        const char zab[3] = {'Z', 'A', 'B'};
        const int three = 3;
        for (;;) {
            if (next_identifier(n, zab, &three, result, ident, ident_len, ier, sizeof zab, ident_size))
                return host::kFailed;
            const int free = host::drafting::identifier_answer(*m, std::string_view(ident, std::size_t(*ident_len)));
            if (free == -3) return refuse(ier, err::kBadValue, {"A10VWID"});
            if (free == 1) break;
        }
        *result = answer == 1 ? -2 : answer;
        return host::succeed(ier);
    }
    return next_identifier(n, pattern, pattern_len, result, ident, ident_len, ier, pattern_size, ident_size);
}

int a10rjo(const int* n, const int* elem, int* record_out, int* ier) {
    *record_out = 0;
    if (int e = host::journal::enter("A10RJO", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    if (header(r).type == kind::kView) *record_out = *elem;
    return host::succeed(ier);
}

int a10miv(const int* n, const int* rec, const int* value, int* ier) {
    if (int e = host::journal::enter("A10MIV", std::to_string(*rec))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *rec, kind::kView, 0, ier)) return host::kFailed;
    if (const int e = set_parameter(*m, kIdentValue, kIntegers, 1, value, *rec)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10riv(const int* n, const int* rec, int* value, int* ier) {
    *value = 0;
    if (int e = host::journal::enter("A10RIV", std::to_string(*rec))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *rec, kind::kView, 0, ier)) return host::kFailed;
    std::span<const Word> b;
    if (!stored(*m, kIdentValue, false, &b, *rec)) return refuse(ier, err::kBadValue, {kIdentValue});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, value);
    return host::succeed(ier);
}

}  // extern "C"
