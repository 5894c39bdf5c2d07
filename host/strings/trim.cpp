/*
 * Packs, converts, appends and splits texts held in caller-owned buffers, either blank-padded or
 * led by a signed two-byte big-endian length. Apart from crcsup, the routines ask the journal
 * under their own name before touching any text, and a nonzero answer ends the call with that
 * code. Stored lengths are checked against the argument's real size, so a length field alone never
 * decides how far a routine reads.
 */
#include "host/strings/trim.h"

#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"

extern "C" {

int crktas(char* text, int* len, int* err, std::size_t text_len) {
    if (int e = host::journal::enter("CRKTAS")) return *err = e, 1;
    if (*len < 0) return *err = 1, 1;
    const std::size_t n = std::min<std::size_t>(std::size_t(*len), text_len);
    const std::string_view packed = host::trim(std::string_view(text, n));
    const std::size_t k = packed.size();
    // The packed view still points into text, so the ranges may overlap and the blanks must be
    // filled in afterwards: "  AB  " with len 6 becomes "AB" and four blanks, len 2.
    std::memmove(text, packed.data(), k);
    std::memset(text + k, ' ', n - k);
    *len = int(k);
    *err = 0;
    return 0;
}

int dbc2vf(char* var, const char* fixed, int* ier, std::size_t var_len, std::size_t fixed_len) {
    if (int e = host::journal::enter("DBC2VF")) return host::fail(ier, e);
    if (var_len < 2) return host::fail(ier, 1);
    const std::size_t n = host::rtrim(std::string_view(fixed, fixed_len)).size();
    const std::size_t k = std::min(n, var_len - 2);
    // The text moves before the length is stored, because with var and fixed the same buffer the
    // length would overwrite the first two characters.
    std::memmove(var + 2, fixed, k);
    host::store_be16(var, std::uint16_t(k));
    *ier = k < n ? 1 : 0;
    return *ier;
}

int dbc2ae(char* target, const char* source, int* ier, std::size_t target_len, std::size_t source_len) {
    if (int e = host::journal::enter("DBC2AE")) return host::fail(ier, e);
    if (target_len < 2 || source_len < 2) return host::fail(ier, 1);
    const int have = std::int16_t(host::load_be16(target));
    std::string_view add;
    if (source[0] == '0' && source[1] == ' ') {
        add = {source + 2, source_len - 2};
    } else {
        const int n = std::int16_t(host::load_be16(source));
        if (n < 0) return host::fail(ier, 1);
        add = {source + 2, std::min<std::size_t>(std::size_t(n), source_len - 2)};
    }
    if (have < 0) return host::fail(ier, 1);
    // Testing have first keeps the subtraction from wrapping below zero. With target_len 10 and 5
    // characters stored, 3 more fit and 4 give error 7.
    if (std::size_t(have) > target_len - 2 || add.size() > target_len - 2 - std::size_t(have)) return host::fail(ier, 7);
    std::memmove(target + 2 + have, add.data(), add.size());
    host::store_be16(target, std::uint16_t(std::size_t(have) + add.size()));
    return host::succeed(ier);
}

int dmqlst(const char* text, const int*, const int* nmax, int* count, char* items, int* ier, std::size_t text_len,
           std::size_t item_len) {
    *count = 0;
    if (int e = host::journal::enter("DMQLST")) return host::fail(ier, e);
    if (text_len < 2) return host::fail(ier, 1);
    const int n = std::int16_t(host::load_be16(text));
    if (n < 0) return host::fail(ier, 1);
    const std::string_view t(text + 2, std::min<std::size_t>(std::size_t(n), text_len - 2));
    std::size_t at = 0;
    while (at < t.size() && *count < *nmax) {
        // Skipping the whole run of separators means no empty items: "A,, B" gives A and B.
        at = t.find_first_not_of(" ,", at);
        if (at == std::string_view::npos) break;
        const std::size_t stop = std::min(t.find_first_of(" ,", at), t.size());
        host::copy_out(t.substr(at, stop - at), items + std::size_t(*count) * item_len, item_len);
        ++*count;
        at = stop;
    }
    return host::succeed(ier);
}

int crcsup(const char* text, int* len, std::size_t text_len) {
    *len = int(host::rtrim(std::string_view(text, text_len)).size());
    return 0;
}

}  // extern "C"
