// Host string routines (HM006, HM010), single-byte.
#include "host/strings/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"

namespace {

// Works on character fields whose lengths come as separate integers, and adds date, call-chain and
// execution-mode services. Inputs are often wrapped by view, which copies nothing, and results of
// varying length leave through put, which sets text and length together. Routines that ask the
// journal pass their own name; where there is an error word, a nonzero answer goes into it and
// ends the call. The clock kept here and the execution mode are shared by the whole process.
// dater0, datget and dater read that clock, or the system time when none is set, but dater prefers
// a valid VELKA_DATE.
host::Clock& clock_fn() {
    static host::Clock c;
    return c;
}

// A null pointer or a negative count is taken as 0, so a view built from it is empty.
int count_of(const int* n) { return n ? std::max(*n, 0) : 0; }

// Writes only the characters of s, with no padding and no capacity check, so the caller must make
// sure that dst is large enough. memmove allows s to lie in the same storage as dst. Either
// pointer may be null and is then skipped.
void put(char* dst, int* dlen, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), INT32_MAX);
    if (dst && n > 0) std::memmove(dst, s.data(), n);
    if (dlen) *dlen = static_cast<int>(n);
}

// The view points into the caller's storage, so writing to an overlapping output changes what it
// shows; routines that allow this copy the text first.
std::string_view view(const char* p, const int* n) { return {p, static_cast<std::size_t>(count_of(n))}; }

constexpr const char* kDaterEnglishMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char* kDaterFrenchMonths[] = {"JANVIER", "FEVRIER", "MARS",      "AVRIL",   "MAI",      "JUIN",
                                              "JUILLET", "AOUT",    "SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DECEMBRE"};
// Sunday comes first to match tm_wday, where 0 is Sunday.
constexpr const char* kDaterWeekdays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// The date and time that VELKA_DATE fixes; false when it is not set or is no such date.
bool dater_fixed_time(std::tm& tm) {
    const char* s = std::getenv("VELKA_DATE");
    // The length is checked before the separators, so the fixed positions read here and below lie
    // inside the string.
    if (!s || std::strlen(s) != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!host::decimal_digits(s, 4, y) || !host::decimal_digits(s + 5, 2, mo) || !host::decimal_digits(s + 8, 2, d) ||
        !host::decimal_digits(s + 11, 2, h) || !host::decimal_digits(s + 14, 2, mi) ||
        !host::decimal_digits(s + 17, 2, se) || y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59)
        return false;
    // The weekday of the civil date (days counted from 1 March of year 0).
    const int yy = mo <= 2 ? y - 1 : y, m3 = (mo + 9) % 12;
    // Starting the year in March puts the leap day last, so (153 * m3 + 2) / 5 gives the days
    // before the month: 0, 31, 61 and so on. 15 January 1998 counts as year 1997 with m3 = 10,
    // which gives 729709 days; adding 3 leaves 4 modulo 7, a Thursday.
    const long days = 365L * yy + yy / 4 - yy / 100 + yy / 400 + (153 * m3 + 2) / 5 + d - 1;
    // Fields not set below stay 0, tm_yday among them, so the result serves dater's formats but
    // not a day-of-year date.
    tm = std::tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = se;
    tm.tm_wday = static_cast<int>((days + 3) % 7);  // 1 March of year 0 was a Wednesday
    return true;
}

}  // namespace

namespace host {
Clock set_clock(Clock c) { return std::exchange(clock_fn(), std::move(c)); }

// The text itself is not looked at; only the journal, under the name it shares with crktst, and
// the sign of len decide.
bool text_refused(const char*, int len, int* err) {
    *err = 0;
    if (int e = host::journal::enter("CRKTST")) return *err = e, true;
    if (len < 0) return *err = 1, true;
    return false;
}

namespace {
int mode = 0;
}
int execution_mode() noexcept { return mode; }
void set_execution_mode(int m) noexcept { mode = m; }
}  // namespace host

extern "C" {

// A difference gives ier 1 but still returns 0; the return value 1 is kept for a journal failure,
// which tells the two apart.
int crcomp(const char* a, const int* alen, const char* b, const int* blen, int* ier, int* result, std::size_t,
           std::size_t) {
    *result = 0;
    if (int e = host::journal::enter("CRCOMP")) return *ier = e, 1;
    const std::string_view x = view(a, alen), y = view(b, blen);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()) && *result == 0; ++i) {
        // Bytes compare as unsigned, so those from 0x80 up sort after the ASCII letters. The
        // shorter text goes on as blanks: "AB" equals "AB  " and sorts before "AB1".
        const auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : ' ');
        const auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : ' ');
        *result = cx < cy ? -1 : cx > cy ? 1 : 0;
    }
    *ier = *result == 0 ? 0 : 1;
    return 0;
}

int crccop(const char* src, const int* n, char* dst, std::size_t, std::size_t) {
    // count_of covers a null n, so n is read again only when it is known to be positive.
    if (count_of(n) > 0) std::memmove(dst, src, static_cast<std::size_t>(*n));
    return 0;
}

int crctas(const char* src, const int* n, char* dst, const int* size, int* err, std::size_t, std::size_t dst_len) {
    if (int e = host::journal::enter("CRCTAS")) return *err = e, 1;
    // The negative test comes first: once size is at least n it cannot be negative either, and its
    // conversion to an unsigned size is sound. Here the declared length of dst does act as a
    // bound.
    if (*n < 0 || *size < *n || std::size_t(*size) > dst_len) return *err = 1, 1;
    std::memmove(dst, src, std::size_t(*n));
    // The padding follows the move because src may overlap dst, and blanks written first could
    // destroy characters still to be copied.
    std::memset(dst + *n, ' ', std::size_t(*size - *n));
    *err = 0;
    return 0;
}

int crcind(const char* text, const int* len, const char* pat, const int* plen, int* pos, std::size_t, std::size_t) {
    *pos = 0;
    // There is no error word, so a journal failure looks like a pattern that was not found.
    if (host::journal::enter("CRCIND")) return 0;
    // The two count tests also rule out null pointers before plen and len are compared.
    if (count_of(len) <= 0 || count_of(plen) <= 0 || *plen > *len) return 0;
    const std::string_view t(text, std::size_t(*len)), p(pat, std::size_t(*plen));
    const std::size_t at = t.find(p);
    if (at != std::string_view::npos) *pos = int(at) + 1;
    return 0;
}

int crcmac(char* dst, const int* n, const char* c, std::size_t, std::size_t c_len) {
    // An empty c fills with blanks.
    if (count_of(n) > 0) std::memset(dst, c_len ? c[0] : ' ', static_cast<std::size_t>(*n));
    return 0;
}

int crcchn(const char* text, const int* len, int* start, int* siglen, std::size_t) {
    // The sign of len only selects how siglen is counted. For "  AB " a length of 5 gives start 3
    // and siglen 2, while -5 gives start 3 and siglen 4.
    const int n = *len < 0 ? -*len : *len;
    int first = 0, last = 0;
    for (int i = 0; i < n; ++i)
        if (text[i] != ' ') {
            // Positions start at 1, so 0 can mean that no non-blank character has been met yet.
            if (!first) first = i + 1;
            last = i + 1;
        }
    *start = first;
    *siglen = *len < 0 ? last : (first ? last - first + 1 : 0);
    return 0;
}

host::A32 iaddr(const void* arg) { return host::a32(arg); }

int dater0(char* date, char* time, std::size_t date_len, std::size_t time_len) {
    const std::time_t t = clock_fn() ? clock_fn()() : std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char d[40], h[40];
    // Century and year are printed as two digits each: 15 January 1998 gives "1998.015". tm_yday
    // counts from 0, hence the 1 added.
    std::snprintf(d, sizeof d, "%02d%02d.%03d", (tm.tm_year + 1900) / 100 % 100, tm.tm_year % 100,
                  tm.tm_yday + 1);
    std::snprintf(h, sizeof h, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    host::copy_out(d, date, date_len);
    host::copy_out(h, time, time_len);
    return 0;
}

int datget(int* date, int* time) {
    // The journal's answer is dropped here, as in dater, because neither routine has an error
    // word.
    host::journal::enter("DATGET");
    const std::time_t t = clock_fn() ? clock_fn()() : std::time(nullptr);
    std::tm tm{};
    // The fields are packed as decimal digits: 15 January 1998 at 09:05:00 gives 19980115 and
    // 90500, without a leading zero.
    localtime_r(&t, &tm);
    *date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    *time = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
    return 0;
}

int dater(char* date, char* time, const int* format, std::size_t date_len, std::size_t time_len) {
    host::journal::enter("DATER");
    std::tm tm{};
    // A valid VELKA_DATE wins even over a clock installed with set_clock; an unset or malformed
    // one falls back to the clock.
    if (!dater_fixed_time(tm)) {
        const std::time_t t = clock_fn() ? clock_fn()() : std::time(nullptr);
        localtime_r(&t, &tm);
    }
    // The clamp keeps the index inside the month tables.
    const int mon = std::clamp(tm.tm_mon, 0, 11), year = tm.tm_year + 1900;
    char d[64], h[16];
    switch (format ? *format : 0) {
    case 1: std::snprintf(d, sizeof d, "%02d %s %04d", tm.tm_mday, kDaterFrenchMonths[mon], year); break;
    case 2: std::snprintf(d, sizeof d, "%s %02d, %04d", kDaterEnglishMonths[mon], tm.tm_mday, year); break;
    case 4:
        std::snprintf(d, sizeof d, "%s %02d %s %04d", kDaterWeekdays[std::clamp(tm.tm_wday, 0, 6)], tm.tm_mday,
                      kDaterEnglishMonths[mon], year);
        break;
    // A null format and the unassigned number 3 also end up here.
    default: std::snprintf(d, sizeof d, "%04d%02d%02d", year, mon + 1, tm.tm_mday);
    }
    std::snprintf(h, sizeof h, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    host::copy_out(d, date, date_len);
    host::copy_out(h, time, time_len);
    return 0;
}

int incal(char*, void*, char* names, const int* max, int* count, std::size_t,
          std::size_t names_len) {
    // The chain the stand-in knows: this service itself, then the routine named in the error
    // context.
    *count = 0;
    // Both limits count: max entries, and the whole 8-character slots in the declared size, so 20
    // characters hold two names.
    const int room = std::min(count_of(max), static_cast<int>(names_len / 8));
    if (room < 1) return 0;
    host::copy_out("INCAL", names, 8);
    *count = 1;
    const std::string_view name = host::gmacer_name();
    // The second name is added only when there is a slot for it and the error context holds a name
    // that is not blank.
    if (room < 2 || host::rtrim(name).empty()) return 0;
    host::copy_out(name, names + 8, 8);
    *count = 2;
    return 0;
}

int crkcop(const char* src, const int* n, char* dst, int* moved, int* err, std::size_t,
           std::size_t) {
    *moved = 0;
    // moved has been cleared before this point, so it is 0 after every failure.
    if (int e = host::journal::enter("CRKCOP")) return *err = e, 1;
    if (*n < 0) return *err = 1, 1;
    if (*n > 0) std::memmove(dst, src, static_cast<std::size_t>(*n));
    *moved = *n;
    *err = 0;
    return 0;
}

int gumchn(const char* text, const int* length, int* first, int* last, int* ier, std::size_t text_len) {
    // A journal failure leaves first and last as they were, while a negative length sets both to
    // 0.
    if (int e = host::journal::enter("GUMCHN")) return host::fail(ier, e);
    *first = *last = 0;
    if (*length < 0) return host::fail(ier, 1);
    // The shorter of the declared size and the given length limits the search.
    const std::string_view t(text, std::min(text_len, std::size_t(*length)));
    const std::size_t a = t.find_first_not_of(' ');
    if (a != std::string_view::npos) {
        *first = int(a) + 1;
        *last = int(t.find_last_not_of(' ')) + 1;
    }
    return host::succeed(ier);
}

int crksup(const int* mode, const char* in, const int* inlen, char* out, int* outlen, int* err,
           std::size_t, std::size_t) {
    if (int e = host::journal::enter("CRKSUP")) return *err = e, 1;
    // outlen carries the capacity in and the result length out, so it is saved before put
    // overwrites it.
    const int cap = std::max(*outlen, 0);
    *err = 0;
    std::string_view s = view(in, inlen);
    // The result is built apart from the input, so out may overlap in.
    std::string r;
    switch (*mode) {
        case 1:
            for (char c : s)
                if (c != ' ') r += c;
            break;
        case 2: r = host::rtrim(s); break;
        case 3: r = host::trim(s); break;
        default: *outlen = 0; return *err = 2, 1;
    }
    if (static_cast<int>(r.size()) > cap) r.resize(static_cast<std::size_t>(cap));
    put(out, outlen, r);
    // Only mode 1 pads: "A B C" with capacity 5 gives "ABC  " and outlen 3. The cut above keeps
    // the subtraction from going below zero.
    if (*mode == 1) std::memset(out + r.size(), ' ', static_cast<std::size_t>(cap) - r.size());
    return 0;
}

int crksrm(const char* text, const int* len, const char* list, const int* listlen, int* pos,
           char* before, int* beflen, int* err, std::size_t, std::size_t, std::size_t) {
    const std::string_view s = view(text, len), set = view(list, listlen);
    const std::size_t p = s.find_first_of(set);
    *pos = p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
    // Without a match the whole text goes to before. For "AB,C;" and the list ";,", pos is 3 and
    // before receives "AB": the earliest place in the text counts, not the order of the list.
    if (before) put(before, beflen, s.substr(0, p == std::string_view::npos ? s.size() : p));
    *err = 0;
    return 0;
}

int crkchn(const char* text, const int* len, char* word, int* wordlen, char* rest, int* restlen,
           int* err, std::size_t, std::size_t, std::size_t) {
    *wordlen = *restlen = 0;
    if (int e = host::journal::enter("CRKCHN")) return *err = e, 1;
    std::string_view s = host::trim(view(text, len));
    if (s.empty()) return *err = 5, 1;
    // A text of one word has no blank, and the minimum turns the not-found value into the full
    // length, which leaves rest empty.
    const std::size_t b = std::min(s.find(' '), s.size());
    put(word, wordlen, s.substr(0, b));
    std::string_view r = s.substr(b);
    while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    // rest is copied from the caller's text after word has been written, so word must not cover
    // the part behind the first word.
    put(rest, restlen, r);
    *err = 0;
    return 0;
}

int crksrc(const char* text, const int* len, const char* pat, const int* plen, char* before,
           int* beflen, char* after, int* aftlen, int* found, int* err, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    *found = 0;
    if (int e = host::journal::enter("CRKSRC")) return *err = e, 1;
    if (*plen <= 0) return *err = 3, 1;
    const std::string s(view(text, len));  // before/after may overlap the text
    // The pattern is searched before any output is written. "KEY=VAL=X" split at "=" gives "KEY"
    // and "VAL=X".
    const std::size_t p = s.find(view(pat, plen));
    *err = 0;
    if (p == std::string::npos) {
        put(before, beflen, s);
        *aftlen = 0;
        return 0;
    }
    *found = 1;
    const std::string tail = s.substr(p + static_cast<std::size_t>(*plen));
    put(before, beflen, std::string_view(s).substr(0, p));
    put(after, aftlen, tail);
    return 0;
}

int crksrb(const char* text, const int* len, const char* pat, const int* plen, int* pos,
           int* found, int* err, std::size_t, std::size_t) {
    *found = 0;
    if (*plen <= 0) return *err = 3, 1;
    const std::string_view s = view(text, len);
    // pos counts from 1 but is used as an offset from 0, so the search starts one character behind
    // it. For "AB" in "ABAB", pos 0 gives 1, then 3, then 0: feeding pos back in walks through the
    // occurrences.
    const std::size_t from = static_cast<std::size_t>(std::max(*pos, 0));
    const std::size_t p = from > s.size() ? std::string_view::npos : s.find(view(pat, plen), from);
    *err = 0;
    *pos = p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
    *found = *pos ? 1 : 0;
    return 0;
}

int crksbs(const int* mode, const char* text, const int* len, const char* pat, const int* plen,
           const char* repl, const int* rlen, char* out, int* outlen, void*, int* err,
           std::size_t, std::size_t, std::size_t, std::size_t out_len) {
    if (*mode != 0) return *err = 2, 1;
    if (*plen <= 0) return *err = 3, 1;
    const std::string_view s = view(text, len), p = view(pat, plen), r = view(repl, rlen);
    // Collecting the result here first is what allows out to be the text itself.
    std::string res;
    for (std::size_t i = 0; i < s.size();) {
        // After a match the scan continues behind the pattern and does not look at the replacement
        // again, so "AAA" with "AA" replaced by "A" gives "AA". Near the end the compared piece is
        // shorter than the pattern and cannot match.
        if (s.compare(i, p.size(), p) == 0) {
            res += r;
            i += p.size();
        } else {
            res += s[i++];
        }
    }
    // Tested before anything is written, so out and outlen keep their contents when err is 7.
    if (res.size() > out_len) return *err = 7, 1;
    put(out, outlen, res);
    *err = 0;
    return 0;
}

int crksoc(const char* text, const int* len, const char* c, const int* clen, char* before,
           int* beflen, char* after, int* aftlen, int* found, int* err, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    *found = 0;
    if (*clen <= 0) return *err = 3, 1;
    // A copy, because before is written first and may overlap the part of the text that after
    // still needs.
    const std::string s(view(text, len));
    // Only the first character of c is used, whatever clen says. "A.B.C" split at "." gives "A.B"
    // and "C".
    const std::size_t p = s.rfind(c[0]);
    *err = 0;
    if (p == std::string::npos) {
        put(before, beflen, s);
        *aftlen = 0;
        return 0;
    }
    *found = 1;
    put(before, beflen, std::string_view(s).substr(0, p));
    put(after, aftlen, std::string_view(s).substr(p + 1));
    return 0;
}

int crkfmp(const char*, const int* len, const int* pos, int* kind, int* n, int* err, std::size_t) {
    *kind = 0;
    *n = 0;
    if (int e = host::journal::enter("CRKFMP")) return *err = e, 1;
    // Every character is single-byte, so the run always reaches the end of the text: pos 3 of 10
    // gives n = 8. A pos outside 1 to len leaves n at 0.
    if (*pos < 1 || *pos > *len) return *err = 1, 1;
    *n = *len - *pos + 1;
    *err = 0;
    return 0;
}

int crktst(const char* text, const int* len, int* cls, int* sig, int* err, std::size_t) {
    *cls = 1;
    *sig = 0;
    if (int e = host::journal::enter("CRKTST")) return *err = e, 1;
    if (*len < 0) return *err = 1, 1;
    // Only trailing blanks are taken off, so a blank in front or inside, as in "A B", fails the
    // character test with err 3.
    const std::string_view s = host::rtrim(view(text, len));
    if (s.empty()) return *err = 2, 1;
    for (char c : s) {
        // Plain ASCII ranges keep the test independent of the locale; accented letters are
        // refused.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
                        c == '_' || c == '#' || c == '@' || c == '.';
        if (!ok) return *err = 3, 1;
    }
    *sig = int(s.size());
    *err = 0;
    return 0;
}

int crkgeo(const int* code, int* ier) {
    if (*code == 0) return host::succeed(ier);
    *ier = 16410;
    // The arguments are passed by address, so the constants 1 and 0 need storage of their own.
    const int one = 1, none = 0;
    guepar(ier, &one, code, &none, nullptr, &none, nullptr, nullptr, 0);
    return 0;
}

int kjaffi(char* text, const int* n, const char* repl, std::size_t, std::size_t) {
    for (int i = 0; i < count_of(n); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Keeps the printable ASCII range 0x20 to 0x7E; a tab (0x09) or a byte such as 0xE9 is
        // replaced. The length never changes, and repl is read only when such a character turns
        // up.
        if (c < 0x20 || c > 0x7E) text[i] = repl[0];
    }
    return 0;
}

}  // extern "C"
