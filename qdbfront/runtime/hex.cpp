// Hexadecimal literals of 8-byte identifiers, hexadecimal VARCHARs, storage dumps and addresses.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

// Converts between bytes and hexadecimal text in both directions, writes storage dumps to the
// trace unit and turns pointers into the host's address form and offsets. The dump goes through
// shexf, which cuts storage into lines of 100 bytes and folds repeated ones; dump_line prints a
// line and calls shexfs for the digits when needed. The readers check the digits before they store
// a result.
constexpr char kDigits[] = "0123456789ABCDEF";
// Column scale above the dump; its 100 characters match the 100 bytes of a line, which the
// assertion below holds fixed.
constexpr std::string_view kRuler =
    "1...|....11...|....21...|....31...|....41...|....51...|....61...|....71...|....81...|....91...|....0";
static_assert(kRuler.size() == 100);
constexpr std::string_view kCommon =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:;,*+-/=()'%$<>_&\"?abcdefGHIJKLMNOPQRSTUVWXYZ";
static_assert(kCommon.size() == 83);

// The set that decides whether a line needs digit rows ends with "|"; the set of the bytes shown
// as they are ends with a blank.
bool in_line_set(unsigned char c) { return c == '|' || kCommon.find(static_cast<char>(c)) != kCommon.npos; }
// The sets differ in "|" alone: on its own it does not call for digit rows, but on a line that
// gets them for another byte it is shown as a period.
bool in_shown_set(unsigned char c) { return kCommon.find(static_cast<char>(c)) != kCommon.npos; }

// Accepts both cases of A to F; -1 marks any other character, and callers test for it before they
// combine digits.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One line of the dump: the characters, then the digit rows when it holds unprintable bytes.
void dump_line(int unit, const unsigned char* p, int n, bool full, int number) {
    // A copy, because shexfs puts periods into the buffer it is given and the dumped storage must
    // not change.
    std::string chars(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    const bool rows = !std::all_of(p, p + n, in_line_set);
    std::string digits(2 * static_cast<size_t>(n), ' ');
    if (rows) {
        const int width = n;
        // With a width of n the first digits fill the first half of digits and the second digits
        // the other half, so X'C1' is printed as C with 1 below it.
        shexfs(chars.data(), &n, digits.data(), &width, chars.size(), digits.size());
    }
    std::string line = " |" + chars;
    if (full) {
        line += "|" + qdb::fmt_i(number, 5);
    } else {
        // Pads a short last line so that its number stands in the same column as on full lines: 20
        // bytes are followed by the bar, 79 blanks and one more.
        line += "|" + std::string(static_cast<size_t>(100 - n - 1), ' ') + " " + qdb::fmt_i(number, 5);
    }
    qdb::write_unit(unit, line);
    if (!rows) return;
    qdb::write_unit(unit, " -" + digits.substr(0, static_cast<size_t>(n)) + "-");
    qdb::write_unit(unit, " -" + digits.substr(static_cast<size_t>(n)) + "-");
}

}  // namespace

namespace qdb {
void dump(const void* area, int n) { shexf(area, &n); }
}  // namespace qdb

extern "C" {

// Writes exactly 19 characters, X, a quote, 16 digits and a quote, with no terminating zero.
int dbchhx(const char* bytes, char* literal, size_t, size_t) {
    literal[0] = 'X';
    literal[1] = '\'';
    for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        literal[2 + 2 * i] = kDigits[b >> 4];
        literal[3 + 2 * i] = kDigits[b & 15];
    }
    literal[18] = '\'';
    return 0;
}

int dbhxch(const char* literal, char* bytes, size_t, size_t) {
    std::memset(bytes, ' ', 8);
    // Digits are gathered here first, so a bad one found late leaves bytes blank, not half filled.
    // The X and the quotes are not checked.
    unsigned char out[8];
    for (int i = 0; i < 8; ++i) {
        const int hi = hex_value(literal[2 + 2 * i]), lo = hex_value(literal[3 + 2 * i]);
        if (hi < 0 || lo < 0) return 1;  // not a hexadecimal literal: the bytes stay blank
        out[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    std::memcpy(bytes, out, 8);
    return 0;
}

int dbc2xc(const char* hex, char* out, int* code, size_t hex_len, size_t out_len) {
    *code = 0;
    const int len = qdb::vc_prefix(hex);
    if (len < 3 || len > qdb::vc_capacity(hex_len)) {
        *code = -12;  // no literal X'...' to read within the area
        return 1;
    }
    // Three characters are the X and the quotes. X'C1C2' has length 7 and gives 2 bytes; with an
    // odd number of digits the last one is dropped.
    const int n = (len - 3) / 2;
    const char* t = qdb::vc_text(hex);
    for (int i = 0; i < 2 * n; ++i)
        if (hex_value(t[2 + i]) < 0) {
            *code = -30;  // not a hexadecimal digit: the output stays as it was
            return 1;
        }
    // A result too long for the output is cut and flagged with code 1, yet the function still
    // returns 0, unlike the two errors above.
    int m = n;
    if (m > qdb::vc_capacity(out_len)) {
        m = qdb::vc_capacity(out_len);
        *code = 1;
    }
    for (int i = 0; i < m; ++i)
        qdb::vc_text(out)[i] = static_cast<char>(hex_value(t[2 + 2 * i]) << 4 | hex_value(t[3 + 2 * i]));
    qdb::vc_set_prefix(out, m);
    return 0;
}

// Dumps len bytes in lines numbered by the position of their last byte. A length of 0 or less
// gives only a message naming the caller, and a negative one also calls errtra. Lengths above
// 32767 are cut, with a message.
int shexf(const void* area, const int* len) {
    const int unit = qdb::trace_unit();
    const int n = *len;
    if (n <= 0) {
        char chain[27];
        std::memset(chain, ' ', sizeof chain);
        int ier = 0;
        errtrc(chain, &ier, sizeof chain);
        qdb::write_list(unit, "SHEXF: ILINDT = " + std::to_string(n) + " I = " + std::to_string(ier) +
                                  " CALLER = " + std::string(chain + 9, 18));
        if (n < 0) errtra();
        return 0;
    }
    const int l = std::min(n, 32767);
    if (n > 32767) qdb::write_list(unit, "SHEXF: ILINDT = " + std::to_string(n) + " ILONG = 32767");
    qdb::write_unit(unit, " +" + std::string(kRuler) + "+");
    const auto* p = static_cast<const unsigned char*>(area);
    const int full = l / 100, rest = l % 100;
    bool in_run = false;
    for (int k = 1; k <= full; ++k) {
        const unsigned char* line = p + 100 * (k - 1);
        const bool same = k > 1 && std::memcmp(line, line - 100, 100) == 0;
        if (same && !(k == full && rest == 0)) {
            if (!in_run) qdb::write_unit(unit, " LINE(S) SAME AS ABOVE");
            in_run = true;
            continue;
        }
        in_run = false;
        dump_line(unit, line, 100, true, 100 * k);
    }
    if (rest > 0) dump_line(unit, p + 100 * full, rest, false, l);
    return 0;
}

// digits must hold width + count characters. The buffer is changed too: bytes outside the shown
// set become periods, after their digits have been taken.
int shexfs(char* buffer, const int* count, char* digits, const int* width, size_t, size_t) {
    for (int i = 0; i < *count; ++i) {
        const auto b = static_cast<unsigned char>(buffer[i]);
        digits[i] = kDigits[b >> 4];
        digits[*width + i] = kDigits[b & 15];
        if (!in_shown_set(b)) buffer[i] = '.';
    }
    return 0;
}

// Distance from base to address. The address is widened to 64 bits first, so one below base gives
// a negative offset.
int tsadr(const void* base, const host::A32* address, int* offset) {
    *offset = static_cast<int>(static_cast<std::int64_t>(*address) - host::a32(base));
    return 0;
}

int dbaddr(const void* arg, host::A32* address) {
    *address = host::a32(arg);
    return 0;
}

}  // extern "C"
