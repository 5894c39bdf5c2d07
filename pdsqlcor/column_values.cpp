// The column values of one row as texts of 512 characters: for display, as literals that stand in
// a statement as they are, or copied as stored.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

constexpr int kBadArgument = 16130, kCallFailed = 16410;
constexpr int kText = 512, kWork = 256, kQuote = 550, kLongest = 255;

// Work areas of the routine, rewritten for every column.
char g_value[kWork], g_formatted[kWork], g_quote1[kQuote], g_quote2[kQuote];
std::int16_t g_varlen;
int g_saved;

int bad_argument(int* ier) {
    *ier = host::post_error(kBadArgument);
    return 1;
}

int call_failed(int* ier, int code) {
    g_saved = code;
    *ier = host::post_error(kCallFailed, {}, {code});
    return 1;
}

std::int16_t low16(int v) { return static_cast<std::int16_t>(v & 0xffff); }

void set_text(char* text, int* textlen, const char* s, int n) {
    std::memcpy(text, s, std::size_t(n));
    *textlen = n;
}

// Encloses the text in quotes with every quote inside doubled, so that a value cannot end the
// literal early and change the statement it is put in.
int quote(char* text, int* textlen, int* ier) {
    int code = 0;
    std::memset(g_quote1, ' ', kQuote);
    if (dbc2vf(g_quote1, text, &code, kQuote, kText) && code != 1) return call_failed(ier, code);
    if (dbc2du(g_quote1, "'", &code, kQuote, 1)) return call_failed(ier, code);
    int l = 0;
    if (dbc2rl(g_quote1, &l, kQuote) || l < 0) return call_failed(ier, l < 0 ? l : code);
    if (l == 0) l = *textlen;
    if (dbc2fv(text, g_quote1, &code, kText, kQuote)) return call_failed(ier, code);
    std::memset(g_quote2, ' ', kQuote);
    const int one = 1;
    int l2 = 0, err = 0;
    // A text that the quotes push past 512 characters is cut so that its closing quote stays and no
    // doubled quote is split: an open literal would take in whatever follows it in the statement.
    if (l > kText - 2) {
        l = kText - 2;
        int run = 0;
        while (run < l && text[l - 1 - run] == '\'') ++run;
        l -= run % 2;
    }
    if (crkcct("'", &one, text, &l, g_quote2, &l2, &err, 1, kText, kQuote)) return call_failed(ier, err);
    if (crkcct(g_quote2, &l2, "'", &one, text, textlen, &err, kQuote, 1, kText)) return call_failed(ier, err);
    return 0;
}

int format_row(bool prefixed, const int* mode, const int* ncol, const char* values, const int* types,
               const int* lengths, const int* indicators, char* texts, int* textlengths, int* ier,
               std::size_t values_len) {
    *ier = 0;
    if (*ncol < 1 || *mode < 1 || *mode > 3) return bad_argument(ier);
    // A negative element length reaches here as a huge one: it counts as 0.
    const int elem = values_len > std::size_t(INT_MAX) ? 0 : int(values_len);
    const bool quoted = *mode != 1;
    for (int i = 0; i < *ncol; ++i) {
        char* text = texts + std::size_t(i) * kText;
        const char* value = values + std::size_t(i) * std::size_t(elem);
        int* textlen = textlengths + i;
        std::memset(text, ' ', kText);
        const std::int16_t type = low16(types[i]);
        std::int16_t len = low16(lengths[i]), ind = low16(indicators[i]);
        int len32 = lengths[i];
        const int even = type - (type & 1);
        const bool varchar = even == 448;
        const bool is_text = even == 452 || varchar;
        const bool is_long = even == 456;
        if (varchar && prefixed) {
            g_varlen = elem >= 2 ? std::int16_t(host::load_be16(reinterpret_cast<const unsigned char*>(value))) : 0;
            if (g_varlen == 0) ind = -1;
        }
        if (ind == -1) {
            if (quoted && is_text)
                prefixed ? set_text(text, textlen, "NULL", 4) : set_text(text, textlen, "' '", 3);
            else
                set_text(text, textlen, " ", 1);
            continue;
        }
        if (len == 0) {
            quoted&& is_text ? set_text(text, textlen, "' '", 3) : set_text(text, textlen, " ", 1);
            continue;
        }
        int moved = 0, err = 0;
        if (type == -452 || type == -453) {
            // Copied between quotes unformatted, trailing blanks kept. A quote inside is doubled all the
            // same, or the value could end the literal and change the statement; what passes 512
            // characters is cut, and the closing quote always stays.
            // A negative length is left to the copy, which refuses it.
            const int n = std::min({len32, elem, kText - 2});
            if (crkcop(value, &n, g_quote1, &moved, &err, values_len, kQuote) || err) return call_failed(ier, err);
            int k = 0;
            text[k++] = '\'';
            for (int j = 0; j < moved; ++j) {
                const int need = g_quote1[j] == '\'' ? 2 : 1;
                if (k + need > kText - 1) break;
                text[k++] = g_quote1[j];
                if (need == 2) text[k++] = '\'';
            }
            text[k++] = '\'';
            *textlen = k;
            continue;
        }
        if (is_long) {
            // Its length is set in every mode: quoting a blank value takes it.
            std::memcpy(text, value, std::size_t(std::min(elem, kText)));
            *textlen = std::min(elem, kText);
        } else {
            std::memset(g_value, ' ', kWork);
            std::memset(g_formatted, ' ', kWork);
            if (is_text && lengths[i] > kLongest)
                len = kLongest, len32 = kLongest;
            else if (lengths[i] < 0)
                return bad_argument(ier);
            if (*mode != 3) {
                if (is_text) {
                    if (varchar && prefixed) {
                        len32 = std::clamp<int>(g_varlen, 0, std::min(kWork - 2, elem - 2));
                        std::memcpy(g_value, value, 2);
                        if (crkcop(value + 2, &len32, g_value + 2, &moved, &err, values_len, kWork - 2) || err)
                            return call_failed(ier, err);
                    } else {
                        const int n = std::min({len32, elem, kWork});
                        if (crkcop(value, &n, g_value, &moved, &err, values_len, kWork) || err)
                            return call_failed(ier, err);
                    }
                    const int fmode = 0;
                    if (dbfojj(&fmode, &type, &len, &ind, g_value, textlen, g_formatted, &err, kWork))
                        return call_failed(ier, err);
                } else {
                    const int n = std::min({len32, elem, kWork});
                    if (crccop(value, &n, g_value, values_len, kWork)) return call_failed(ier, 1);
                    dbfoi2();
                    const int fmode = 1;
                    if (dbfojj(&fmode, &type, &len, &ind, g_value, textlen, g_formatted, &err, kWork))
                        return call_failed(ier, err);
                }
                const int n = kWork;
                if (crkcop(g_formatted, &n, text, &moved, &err, kWork, kText) || err) return call_failed(ier, err);
            } else if (is_text) {
                const char* from = value;
                int n = std::min(len32, elem);
                if (varchar && prefixed) from = value + 2, n = std::clamp<int>(g_varlen, 0, elem - 2);
                n = std::min(n, kText);
                if (crkcop(from, &n, text, &moved, &err, values_len, kText) || err) return call_failed(ier, err);
                *textlen = n;
            } else {
                const int n = std::min(elem, kText);
                if (crccop(value, &n, text, values_len, kText)) return call_failed(ier, 1);
                *textlen = n;
                continue;
            }
        }
        if (quoted && (is_text || is_long) && quote(text, textlen, ier)) return 1;
    }
    return 0;
}

}  // namespace

}  // namespace pdsql

extern "C" {

int dmufo2(const int* mode, const int* ncol, const char* values, const int* types, const int* lengths,
           const int* indicators, char* texts, int* textlengths, int* ier, std::size_t values_len, std::size_t) {
    return pdsql::format_row(true, mode, ncol, values, types, lengths, indicators, texts, textlengths, ier,
                             values_len);
}

int dmufov(const int* mode, const int* ncol, const char* values, const int* types, const int* lengths,
           const int* indicators, char* texts, int* textlengths, int* ier, std::size_t values_len, std::size_t) {
    return pdsql::format_row(false, mode, ncol, values, types, lengths, indicators, texts, textlengths, ier,
                             values_len);
}

}  // extern "C"
