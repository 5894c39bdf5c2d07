// VARCHAR strings: length, conversion, copy, append, concatenation, substrings, insertion,
// deletion, comparison and the report of a failed string routine.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

using qdb::vc_capacity;
using qdb::vc_length;
using qdb::vc_prefix;
using qdb::vc_set_prefix;
using qdb::vc_text;

using qdb::refuse;

// The double-byte-aware copy of n characters; gives the host's error word.
int kcopy(const char* src, int n, char* dst, int* moved) {
    int err = 0;
    crkcop(src, &n, dst, moved, &err, 1, 1);
    return err;
}

}  // namespace

namespace qdb {
// Collects all bytes by OR and tests the high bits once at the end, so the loop has no early exit.
// A text of 19 bytes is taken as two words of eight and three single bytes. An empty text counts
// as single-byte.
bool single_byte(const char* p, int n) noexcept {
    std::uint64_t high = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        high |= w;
    }
    for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    return (high & 0x8080808080808080ULL) == 0;
}
}  // namespace qdb

namespace {
using qdb::single_byte;

// A zero or negative count does nothing, so callers can pass a difference without testing it
// first.
void blanks(char* p, int n) {
    if (n > 0) std::memset(p, ' ', static_cast<std::size_t>(n));
}

// A failed host copy inside a string routine: its code raised by 100, both names kept.
int host_copy_failed(int* code, int err, const char* routine) {
    // The names go to the shared areas because the caller gets back a number and nothing else.
    // dbc2rr reads them there for codes from 100 up, and the next failed host copy overwrites
    // them.
    qdb::Areas& a = qdb::areas();
    qdb::put_fixed(a.ckcm_routine, 8, routine);
    qdb::put_fixed(a.ckcm_host, 8, "CRKCOP");
    return refuse(code, err + 100);
}

// A bad length is reported through the length itself, as -2 with result 1, since these routines
// have no code argument.
int length_of(const char* v, std::size_t d, int* len) {
    const int n = vc_length(v, d);
    if (n < 0) {
        *len = -2;
        return 1;
    }
    *len = n;
    return 0;
}

// The common body of the copy routines. bounded decides whether a cut is reported as code 1, dbcs
// whether the host copy moves the text. The length is stored last, so a refusal leaves the
// target's old length in place.
int copy(char* t, const char* s, int* code, std::size_t t_len, std::size_t s_len, bool bounded,
         bool dbcs) {
    *code = 0;
    int n = vc_length(s, s_len);
    if (n < 0) return refuse(code, -12);
    // The double-byte form refuses an empty literal, which the plain form copies as an empty
    // string.
    if (dbcs && qdb::vc_is_literal(s, s_len) && n == 0) return refuse(code, -12);
    const int cap = vc_capacity(t_len);
    if (n > cap) {
        n = cap;  // the unbounded copy trusts its caller; the area still bounds it
        if (bounded) *code = 1;
    }
    if (dbcs) {
        int moved = 0;
        if (const int err = kcopy(vc_text(s), n, vc_text(t), &moved); err) return refuse(code, err);
        // The host copy may move fewer bytes than asked, so the length follows what it moved and
        // not what was wanted.
        n = moved;
    } else if (n > 0) {
        // memmove, because source and target may overlap.
        std::memmove(vc_text(t), vc_text(s), static_cast<std::size_t>(n));
    }
    vc_set_prefix(t, std::max(n, 0));
    return 0;
}

// Appends as much as fits and reports a cut as code 1. With a capacity of 10, a target of 8 and a
// source of 5, n falls from 13 to 10 and two bytes are added.
int append(char* t, const char* s, int* code, std::size_t t_len, std::size_t s_len, bool dbcs) {
    *code = 0;
    const int prev = vc_prefix(t);
    if (prev < 0) return refuse(code, -2);
    const int sl = vc_length(s, s_len);
    if (sl < 0) return refuse(code, -12);
    const int cap = vc_capacity(t_len);
    int n = prev + sl;
    if (n > cap) {
        n = cap;
        *code = 1;
    }
    const int add = n - prev;
    // Reached with an empty source, a full target or a target whose stored length is too large.
    // With a length of 12 in a capacity of 10, n is 10 and add is -2.
    if (add <= 0) {
        if (n < prev) vc_set_prefix(t, n);  // a stored length beyond the capacity is cut to it
        return 0;
    }
    if (dbcs) {
        int moved = 0;
        if (const int err = kcopy(vc_text(s), add, vc_text(t) + prev, &moved); err)
            return refuse(code, err);
        // Built from the bytes really moved, which can leave the length below n.
        vc_set_prefix(t, prev + moved);
    } else {
        std::memmove(vc_text(t) + prev, vc_text(s), static_cast<std::size_t>(add));
        vc_set_prefix(t, n);
    }
    return 0;
}

// Insertion, bounded (capacity tests, warnings) or not.
int insert(char* t, const int* pp, const char* s, const int* qq, const int* cc, int* code,
           std::size_t t_len, std::size_t s_len, bool bounded) {
    *code = 0;
    const int k = vc_capacity(t_len);
    // The prefix is read directly, and the unbounded form does not compare it with the area of the
    // source.
    const int sl = vc_prefix(s);
    if (sl < 0 || (bounded && sl > vc_capacity(s_len))) return refuse(code, -12);
    const int tl = vc_prefix(t);
    if (tl < 0 || (bounded && tl > k)) return refuse(code, -2);
    const int p = *pp, q = *qq;
    int c = *cc;
    // Both positions count from 1. The source position must lie on a character, while the target
    // position may also stand one behind the text, which makes the insertion an append.
    if (q > sl || q < 1) return refuse(code, -14);
    if (p > tl + 1 || p < 1) return refuse(code, -4);
    // Tested after the positions, so a zero count with a bad position is still refused.
    if (c == 0) return 0;
    if (c > sl - q + 1) return refuse(code, -16);
    // A negative count stands for the rest of the source from q on.
    if (c < 0) c = sl - q + 1;
    // The area bounds every write, also for the unbounded form.
    if (c > k - p + 1) {
        // The piece itself is cut here. Its code 11 wins over the code 1 of a cut tail, because
        // the tests below set 1 just while the code is still 0.
        c = k - p + 1;
        if (bounded) *code = 11;
    }
    // r is the length of the tail, the old text from p on that has to move right by c.
    int r = tl - p + 1;
    if (p + c > k) {
        // Only a tail that is really dropped is a truncation: a piece that ends exactly at the
        // capacity behind the text cuts nothing.
        if (bounded && *code == 0 && r > 0) *code = 1;
        r = 0;
    } else if (p + c + r - 1 > k) {
        // Keeps the part of the tail that fits. With a capacity of 10, a text of 8, p = 4 and c =
        // 3, the tail is 5 but room is left for 10 - 7 + 1 = 4, and the new length is 4 + 3 + 4 -
        // 1 = 10.
        r = k - (p + c) + 1;
        if (bounded && *code == 0) *code = 1;
    }
    char* text = vc_text(t);
    // The tail has to move before the piece is stored, or the piece would overwrite it. Error word
    // 4 of the host copy is tolerated in both copies.
    if (r > 0) {
        int moved = 0;
        if (const int err = kcopy(text + p - 1, r, text + p - 1 + c, &moved); err != 0 && err != 4)
            return host_copy_failed(code, err, "DBC2IL");
    }
    if (c > 0) {
        int moved = 0;
        if (const int err = kcopy(vc_text(s) + q - 1, c, text + p - 1, &moved); err != 0 && err != 4)
            return host_copy_failed(code, err, "DBC2IL");
    }
    if (r > 0 || c > 0) vc_set_prefix(t, p + c + r - 1);
    return 0;
}

// The common body of the deletions, for texts behind a two-byte or a four-byte prefix. The caller
// has already checked the length tl. Refusals are -4 for the position and -6 for a count reaching
// beyond the text; a negative count deletes to the end.
int erase(char* v, int cap, int tl, int p, int c, int* code, bool dbcs, bool is_long) {
    if (p > tl || p < 1) return refuse(code, -4);
    if (c == 0) return 0;
    if (c > tl - p + 1) return refuse(code, -6);
    if (c < 0) c = tl - p + 1;
    (void)cap;
    char* text = v + (is_long ? 4 : 2);
    // The text behind the deleted part. For a length of 10, p = 3 and c = 4 it is 4 bytes, which
    // move from offset 6 to offset 2 and leave a length of 6.
    const int follow = tl - p - c + 1;
    if (dbcs) {
        int moved = 0;
        if (const int err = kcopy(text + p - 1 + c, follow, text + p - 1, &moved); err)
            return host_copy_failed(code, err, "DBC2DE");
    } else if (follow > 0) {
        std::memmove(text + p - 1, text + p - 1 + c, static_cast<std::size_t>(follow));
    }
    // The length shrinks by the count; the bytes behind the new end keep their old content.
    if (is_long) qdb::lvc_set_prefix(v, tl - c);
    else vc_set_prefix(v, tl - c);
    return 0;
}

// Extraction or appending of a substring (blank padded to the count).
int substring(char* t, const char* s, const int* pos, const int* count, int* code,
              std::size_t t_len, std::size_t s_len, bool append_mode) {
    *code = 0;
    // The count is taken as a signed 16-bit number, so 65535 becomes -1 and means everything from
    // the position on.
    int c = static_cast<std::int16_t>(*count);
    const int tl = append_mode ? vc_prefix(t) : 0;
    if (tl < 0) return refuse(code, -2);
    const int sl = vc_length(s, s_len);
    if (sl < 0) return refuse(code, -12);
    const int p = *pos;
    // An empty source is refused here too, since no position lies within it.
    if (p > sl || p < 1) return refuse(code, -24);
    const int avail = sl - p + 1;
    if (c < 0) c = avail;
    const int room = vc_capacity(t_len) - tl;
    if (c > room) {
        c = room;
        *code = 1;
    }
    // With no room left, the target stays as it is, and code 1 has already been set if something
    // was wanted.
    if (append_mode && c <= 0) return 0;
    int moved = 0;
    // Copies what the source has and leaves the rest to the blanks below. A source of 5 with
    // position 4 and count 6 gives two characters and four blanks, if there is room for six.
    const int err = kcopy(vc_text(s) + p - 1, std::min(avail, c), vc_text(t) + tl, &moved);
    if (append_mode) {
        if (err != 0 && err != 4) return host_copy_failed(code, err, "DBC2AL");
    } else if (err) {
        return refuse(code, err);
    }
    blanks(vc_text(t) + tl + moved, c - moved);
    vc_set_prefix(t, tl + c);
    return 0;
}

}  // namespace

extern "C" {

// Both length entries give the same answer for the same arguments.
int dbc2rl(const char* v, int* len, size_t v_len) { return length_of(v, v_len, len); }
int dbc3rl(const char* v, int* len, size_t v_len) { return length_of(v, v_len, len); }

// The long form carries its length in a four-byte prefix. On refusal the length given back is 0.
int dbc5rl(const char* lv, int* len, int* code) {
    *len = 0;
    *code = 0;
    const int n = qdb::lvc_prefix(lv);
    if (n < 0) return refuse(code, -2);
    *len = n;
    return 0;
}

int dbc2fv(char* fixed, const char* v, int* code, size_t fixed_len, size_t v_len) {
    *code = 0;
    const int l = vc_length(v, v_len);
    if (l < 0) return refuse(code, -12);
    // Bytes of a longer fixed field beyond 32767 are neither filled nor blanked.
    const int f = static_cast<int>(std::min<size_t>(fixed_len, 32767));
    int moved = 0;
    if (l > f) {
        kcopy(vc_text(v), f, fixed, &moved);
        *code = 1;
        return 0;
    }
    *code = kcopy(vc_text(v), l, fixed, &moved);
    blanks(fixed + l, f - l);
    // A negative code gives result 1; a positive one is left for the caller to find in the code.
    return *code < 0;
}

// A text longer than the target is cut and reported as code 1, while the function result stays 0.
int orc2vf(char* v, const char* fixed, int* code, size_t v_len, size_t fixed_len) {
    *code = 0;
    const int neg = -static_cast<int>(std::min<size_t>(fixed_len, 32767));
    int start = 0, n = 0;
    crcchn(fixed, &neg, &start, &n, fixed_len);
    const int cap = vc_capacity(v_len);
    if (n > cap) {
        n = cap;
        *code = 1;
    }
    if (n > 0) std::memmove(vc_text(v), fixed, static_cast<std::size_t>(n));
    vc_set_prefix(v, n);
    return 0;
}

int dbk2vf(char* v, const char* fixed, int* code, size_t v_len, size_t fixed_len) {
    *code = 0;
    const int f = static_cast<int>(std::min<size_t>(fixed_len, 32767));
    // A text of single-byte characters only has no double-byte character to keep whole: its
    // trailing blanks dropped and the rest cut at the capacity.
    int last = f;
    while (last > 0 && fixed[last - 1] == ' ') --last;
    if (single_byte(fixed, last)) {
        const int n = std::min(last, vc_capacity(v_len));
        if (n > 0) std::memmove(vc_text(v), fixed, static_cast<std::size_t>(n));
        vc_set_prefix(v, n);
        return 0;
    }
    const int mode = 2;
    // n goes in as the capacity and comes back as the length of the text made.
    int n = vc_capacity(v_len), err = 0;
    crksup(&mode, fixed, &f, vc_text(v), &n, &err, fixed_len, v_len);
    // Stored before the error is tested, so a refused text still carries the length that crksup
    // gave.
    vc_set_prefix(v, n);
    if (err) return refuse(code, err);
    return 0;
}

// These copies differ in two switches: orc2se and dbk2se report a cut as code 1 and dbc3se does
// not, and dbk2se alone takes the double-byte-aware copy.
int orc2se(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    return copy(t, s, code, t_len, s_len, true, false);
}
int dbk2se(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    return copy(t, s, code, t_len, s_len, true, true);
}
int dbc3se(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    return copy(t, s, code, t_len, s_len, false, false);
}
int orc2ae(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    return append(t, s, code, t_len, s_len, false);
}
int dbk2ae(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    return append(t, s, code, t_len, s_len, true);
}

// No capacity is tested. The caller must provide room for both texts behind the four-byte prefix;
// a cut and its code 1 do not exist here.
int dbc6ae(char* lv, const char* s, int* code, size_t) {
    *code = 0;
    const int l = qdb::lvc_prefix(lv);
    if (l < 0) return refuse(code, -2);
    const int sl = vc_prefix(s);
    if (sl < 0) return refuse(code, -12);
    if (sl == 0) return 0;
    std::memmove(lv + 4 + l, vc_text(s), static_cast<std::size_t>(sl));
    qdb::lvc_set_prefix(lv, l + sl);
    return 0;
}

// The first text is stored before the length of the second is read, so b must not share storage
// with t. A refusal after that point leaves t with new text under its old length.
int dbc2c2(char* t, const char* a, const char* b, int* code, size_t t_len, size_t a_len,
           size_t b_len) {
    *code = 0;
    const int la = vc_length(a, a_len);
    if (la < 0) return refuse(code, -12);
    const int cap = vc_capacity(t_len);
    int n = std::min(la, cap);
    if (n < la) *code = 1;
    int moved = 0;
    if (n > 0 && kcopy(vc_text(a), n, vc_text(t), &moved)) return refuse(code, -20);
    // The first text alone was too long; the second is not looked at, not even for a bad length.
    if (*code == 1) {
        vc_set_prefix(t, n);
        return 0;
    }
    const int lb = vc_length(b, b_len);
    if (lb < 0) return refuse(code, -22);
    *code = 0;
    // With a capacity of 10 and texts of 7 and 6, the total of 13 is cut to 10 and three bytes of
    // the second text are taken.
    int total = n + lb;
    if (total > cap) {
        total = cap;
        *code = 1;
    }
    if (total > n && kcopy(vc_text(b), total - n, vc_text(t) + n, &moved)) return refuse(code, -20);
    vc_set_prefix(t, total);
    return 0;
}

int dbc2el(char* t, const char* s, const int* pos, const int* count, int* code, size_t t_len,
           size_t s_len) {
    return substring(t, s, pos, count, code, t_len, s_len, false);
}
int dbc2al(char* t, const char* s, const int* pos, const int* count, int* code, size_t t_len,
           size_t s_len) {
    return substring(t, s, pos, count, code, t_len, s_len, true);
}

// The two insertions share one body. The first checks stored lengths against their areas and
// reports cuts as 1 or 11; the second cuts silently.
int dbc2il(char* t, const int* pos, const char* s, const int* spos, const int* count, int* code,
           size_t t_len, size_t s_len) {
    return insert(t, pos, s, spos, count, code, t_len, s_len, true);
}
int dbc3il(char* t, const int* pos, const char* s, const int* spos, const int* count, int* code,
           size_t t_len, size_t s_len) {
    return insert(t, pos, s, spos, count, code, t_len, s_len, false);
}

int dbc2de(char* v, const int* pos, const int* count, int* code, size_t v_len) {
    *code = 0;
    const int tl = vc_prefix(v), cap = vc_capacity(v_len);
    if (tl < 0 || tl > cap) return refuse(code, -2);
    return erase(v, cap, tl, *pos, *count, code, true, false);
}
int dbc3de(char* v, const int* pos, const int* count, int* code, size_t v_len) {
    *code = 0;
    // A zero count ends here before length and position are checked, while dbc2de checks both
    // first.
    if (*count == 0) return 0;
    const int tl = vc_prefix(v);
    if (tl < 0) return refuse(code, -2);
    // The area bounds the text also here.
    if (tl > vc_capacity(v_len)) return refuse(code, -2);
    return erase(v, 0, tl, *pos, *count, code, false, false);
}
int dbc5de(char* lv, const int* pos, const int* count, int* code) {
    *code = 0;
    const int tl = qdb::lvc_prefix(lv);
    if (tl < 0) return refuse(code, -2);
    // The size of the area is not known for the long form, so a negative length is the one thing
    // tested before the deletion.
    return erase(lv, 0, tl, *pos, *count, code, false, true);
}

// The answer is 0 for equal, 1 when a is greater and 2 when b is greater; a bad length gives -2
// for a or -12 for b, with result 1.
int dbc2co(const char* a, const char* b, int* answer, size_t a_len, size_t b_len) {
    const int la = vc_length(a, a_len);
    if (la < 0) return *answer = -2, 1;
    const int lb = vc_length(b, b_len);
    if (lb < 0) return *answer = -12, 1;
    // An empty string is decided before the blank padding: against two blanks it is the smaller
    // one, although AB and AB followed by two blanks compare as equal.
    if (la == 0) return *answer = lb == 0 ? 0 : 2, 0;
    if (lb == 0) return *answer = 1, 0;
    // Compared as unsigned bytes, so characters from 0x80 up sort above the ASCII ones.
    const auto* pa = reinterpret_cast<const unsigned char*>(vc_text(a));
    const auto* pb = reinterpret_cast<const unsigned char*>(vc_text(b));
    for (int i = 0; i < std::max(la, lb); ++i) {
        const unsigned ca = i < la ? pa[i] : ' ', cb = i < lb ? pb[i] : ' ';
        if (ca != cb) return *answer = ca < cb ? 2 : 1, 0;
    }
    *answer = 0;
    return 0;
}

int dbc2rr(const char* caller, const char* routine, const int* code, qdb::Dbca* dbca,
           size_t caller_len, size_t routine_len) {
    char params[3][80];
    int c = *code;
    std::string second, third;
    if (c < 100) {
        second = std::string_view(routine, std::min<size_t>(routine_len, 8));
        third = " CALLED BY " + std::string(caller, std::min<size_t>(caller_len, 8));
    } else {
        // Undoes the 100 added by host_copy_failed. Code 104 from dbc2de is reported as 4 for
        // CRKCOP called by DBC2DE, whatever names the caller passed, so the report must come
        // before another host copy fails.
        c -= 100;
        const qdb::Areas& a = qdb::areas();
        second = std::string_view(a.ckcm_host, 8);
        third = " CALLED BY " + std::string(a.ckcm_routine, 8);
    }
    // Each parameter is a blank-padded field of 80, and the three lie in one block that dberd2
    // receives by its first address.
    qdb::put_fixed(params[0], 80, qdb::fmt_i(c, 11));
    qdb::put_fixed(params[1], 80, second);
    qdb::put_fixed(params[2], 80, third);
    const int ierr = 2070, npar = 3;
    dberd2(dbca, "DBC2RR", &ierr, &npar, params[0], 6, 80);
    return 0;
}

}  // extern "C"
