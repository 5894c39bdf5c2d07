// VARCHAR search and transformation: find, double, remove, undouble quotes, strip, print.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

using qdb::vc_capacity;
using qdb::vc_length;
using qdb::vc_set_prefix;
using qdb::vc_text;

using qdb::refuse;

// Work areas of a routine: fixed ones for short texts, storage from DBALTE (bytes, from the
// module's own base) for longer ones. Everything taken is given back when the set ends.
class WorkAreas {
public:
    // The fixed storage must hold count times fixed_size bytes, and count may not exceed three,
    // the size of the arrays below. The caller has to test error() before using an area, because
    // after a failure the pointers are not all set.
    WorkAreas(int count, int len, int fixed_size, char* fixed) {
        if (len <= fixed_size) {
            for (int i = 0; i < count; ++i) ptr_[static_cast<std::size_t>(i)] = fixed + i * fixed_size;
            return;
        }
        for (int i = 0; i < count; ++i) {
            const int kind = 0;
            int offset = 0;
            dbalte(base(), &kind, &len, &offset, &handles_[static_cast<std::size_t>(i)], &dbca_);
            if (dbca_.dbcod != 0) {
                error_ = dbca_.dbcod;
                release();
                return;
            }
            // Offsets from dbalte count from 1, so offset 1 is the base itself.
            ptr_[static_cast<std::size_t>(i)] = base() + offset - 1;
        }
    }
    ~WorkAreas() { release(); }
    // A copy would give the same storage back a second time.
    WorkAreas(const WorkAreas&) = delete;
    WorkAreas& operator=(const WorkAreas&) = delete;
    int error() const { return error_; }
    char* operator[](int i) const { return ptr_[static_cast<std::size_t>(i)]; }

private:
    // The offsets are meaningful just against the base that was passed to dbalte, so both uses go
    // through here.
    static char* base() { return qdb::areas().vartrace_work; }
    void release() {
        // Fixed areas leave the handles at zero, and nothing is given back for them.
        for (int& h : handles_)
            if (h != 0) {
                qdb::Dbca d;
                dbdete(&h, &d);
            }
    }
    std::array<int, 3> handles_{};
    std::array<char*, 3> ptr_{};
    qdb::Dbca dbca_{};
    int error_ = 0;
};

// Writes full records of 80 and then the rest with the end character. A text of 200 gives two
// records and a last one of 40; a text of 160 gives two records and a last one holding just the
// end character, as does an empty text after no records.
bool print(int unit, const char* v, const char* endc, int* code, std::size_t v_len) {
    *code = 0;
    const int l = vc_length(v, v_len);
    if (l < 0) return refuse(code, -2);
    const char* t = vc_text(v);
    int pos = 0;
    while (l - pos >= 80) {
        char rec[80];
        int n = 80, moved = 0, err = 0;
        crkcop(t + pos, &n, rec, &moved, &err, 1, 1);
        if (!qdb::write_unit(unit, " " + std::string(rec, static_cast<std::size_t>(moved)))) return refuse(code, -9);
        pos += 80;
    }
    if (!qdb::write_unit(unit, " " + std::string(t + pos, static_cast<std::size_t>(l - pos)) + endc[0]))
        return refuse(code, -9);
    return 0;
}

}  // namespace

extern "C" {

// A search without a hit is no failure: the result is 0 with code -1 and index 0. Storage trouble
// also returns 0, so the caller has to look at the code.
int dbc2fi(const char* s, const char* search, const int* start, int* index, int* code, size_t s_len,
           size_t search_len) {
    static char fixed[2 * 512];
    *index = 0;
    *code = 0;
    const int l = vc_length(s, s_len);
    if (l < 0) return refuse(code, -2);
    const int sl = vc_length(search, search_len);
    if (sl < 0) return refuse(code, -12);
    const int p = *start;
    if (p > l || p < 1) return refuse(code, -24);
    // The areas take the text before and behind the hit, neither of which can be longer than the
    // string. Of the two, just the length blen is used afterwards.
    WorkAreas work(2, l, 512, fixed);
    if (work.error()) {
        *code = work.error();
        return 0;
    }
    const int part = l - p + 1;
    int blen = 0, alen = 0, found = 0, err = 0;
    crksrc(vc_text(s) + p - 1, &part, vc_text(search), &sl, work[0], &blen, work[1], &alen, &found, &err, 1, 1, 1, 1);
    if (err) return refuse(code, err);
    if (!found) {
        *code = -1;
        return 0;
    }
    *index = p + blen;
    return 0;
}

int dbc2du(char* v, const char* c, int* code, size_t v_len, size_t) {
    *code = 0;
    // An area that is blank throughout, prefix bytes included, is left as it is and not read as a
    // length.
    if (std::all_of(v, v + v_len, [](char ch) { return ch == ' '; })) return 0;
    const int l = qdb::vc_prefix(v);
    if (l < 0 || l > vc_capacity(v_len)) return refuse(code, -2);  // negative or beyond the area
    if (l == 0) return 0;
    const int kind = 0;
    int off1 = 0, off2 = 0, h1 = 0, h2 = 0;
    char* base = qdb::areas().vartrace_work;
    // Has to run on each way out once storage is taken, as these handles have no owner that frees
    // them by itself.
    const auto release = [&] {
        if (h1) ordete(&h1);
        if (h2) ordete(&h2);
    };
    if (oralte(base, &kind, &l, &off1, &h1) || oralte(base, &kind, &l, &off2, &h2)) {
        release();
        return refuse(code, -25);
    }
    std::memcpy(base + off1 - 1, vc_text(v), static_cast<std::size_t>(l));
    int n = 0, pos = 0, found = 0, err = 0;
    const int one = 1, two = 2, mode = 0;
    // Counts the occurrences first, because l + n decides whether the result fits in place. A text
    // of 4 with two occurrences needs 6.
    while (true) {
        crksrb(base + off1 - 1, &l, c, &one, &pos, &found, &err, 1, 1);
        if (err) return release(), refuse(code, -20);
        if (!found) break;
        ++n;
    }
    const char cc[2] = {c[0], c[0]};
    const int cap = vc_capacity(v_len);
    int outlen = 0;
    // It fits, so the doubled text is written straight back into v.
    if (l + n <= cap) {
        crksbs(&mode, vc_text(v), &l, c, &one, cc, &two, vc_text(v), &outlen, base + off2 - 1, &err, 1, 1, 2,
               static_cast<std::size_t>(cap));
        if (err) return release(), refuse(code, -20);
        vc_set_prefix(v, outlen);
    } else {
        const int grown = l + n;
        // Area 1 is taken again in the grown size; the copy it held served the counting alone. The
        // source is still the text in v.
        if (oralte(base, &kind, &grown, &off1, &h1)) return release(), refuse(code, -25);
        crksbs(&mode, vc_text(v), &l, c, &one, cc, &two, base + off1 - 1, &outlen, base + off2 - 1, &err, 1, 1, 2,
               static_cast<std::size_t>(grown));
        if (err) return release(), refuse(code, -20);
        // l + n is greater than the capacity here, so the storage holds at least the bytes copied.
        // The cut is reported as code 1.
        std::memcpy(vc_text(v), base + off1 - 1, static_cast<std::size_t>(cap));
        vc_set_prefix(v, cap);
        *code = 1;
    }
    release();
    return 0;
}

// Replaces the character by a string of length zero. The result cannot be longer than the text,
// which is why it can be built in place with l as its limit.
int dbc2ts(char* v, const char* c, int* code, size_t v_len, size_t) {
    *code = 0;
    const int l = vc_length(v, v_len);
    if (l < 0) return refuse(code, -2);
    const int mode = 0, one = 1, zero = 0;
    int outlen = l, err = 0;
    crksbs(&mode, vc_text(v), &l, c, &one, "", &zero, vc_text(v), &outlen, nullptr, &err, 1, 1, 0,
           static_cast<std::size_t>(std::max(l, 0)));
    vc_set_prefix(v, outlen);
    return 0;
}

int dbc2qt(char* t, const char* s, int* code, size_t t_len, size_t s_len) {
    static char fixed[2 * 128];
    int sl = vc_length(s, s_len);
    if (sl < 0) return refuse(code, -12);
    *code = 0;
    const int cap = vc_capacity(t_len);
    sl = std::min(sl, cap);  // the target's area bounds the copy
    // Storage is taken before the target is touched, so that a refusal leaves it as it was.
    WorkAreas work(2, sl, 128, fixed);
    if (work.error()) return refuse(code, work.error());
    char* text = vc_text(t);
    std::memmove(text, vc_text(s), static_cast<std::size_t>(sl));
    int l = sl, p = 0;
    while (p < l) {
        const int rest = l - p, one = 1;
        int blen = 0, alen = 0, found = 0, err = 0;
        crksrc(text + p, &rest, "'", &one, work[0], &blen, work[1], &alen, &found, &err, 1, 1, 1, 1);
        if (!found) break;
        // Counted from 1 this is the quote; as an index from 0 it is the character behind it.
        const int q = p + blen + 1;  // position of the quote found
        // A quote must be followed by another one, so a single quote inside or at the end of the
        // text is refused. The length of t has not been set at that point.
        if (q >= l || text[q] != '\'') return refuse(code, -2);
        // Closes the gap over the second quote. For A''B the hit has one character before it, q is
        // 2, the text becomes A'B and l falls to 3.
        std::memmove(text + q - 1, text + q, static_cast<std::size_t>(cap - q));
        text[cap - 1] = ' ';
        // The search goes on behind the quote that was kept, so it is not paired again: four
        // quotes become two.
        p = q;
        --l;
    }
    vc_set_prefix(t, l);
    return 0;
}

// Mode L strips the start, T the end and B both; any other mode is refused with -15. A text made
// of the character alone ends with length 0 in each mode.
int dbc2ds(char* v, const char* mode, const char* c, int* code, size_t v_len, size_t, size_t) {
    static char fixed[3 * 2];
    *code = 0;
    const char m = mode[0];
    if (m != 'L' && m != 'T' && m != 'B') return refuse(code, -15);
    int l = vc_length(v, v_len);
    if (l < 0) return refuse(code, -2);
    const int cap = vc_capacity(v_len);
    char* text = vc_text(v);
    int k = 0;
    if (m == 'L' || m == 'B')
        while (k < l && text[k] == c[0]) ++k;
    // The storage of the end is taken before the start is stripped, so that a refusal leaves the
    // VARCHAR as it was (text and length agreeing).
    const bool end = m == 'T' || m == 'B';
    // Sized for what remains after the start is stripped. Mode L needs no areas and asks for none.
    WorkAreas work(end ? 3 : 0, l - k, 2, fixed);
    if (work.error()) return 1;
    if (k > 0) {
        // The whole rest of the area moves and the k bytes freed at its end are blanked.
        std::memmove(text, text + k, static_cast<std::size_t>(cap - k));
        std::memset(text + cap - k, ' ', static_cast<std::size_t>(k));
        l -= k;
    }
    if (end) {
        std::memcpy(work[0], text, static_cast<std::size_t>(l));
        while (l > 0) {
            const int one = 1;
            int blen = 0, alen = 0, found = 0;
            crksoc(work[0], &l, c, &one, work[1], &blen, work[2], &alen, &found, code, 1, 1, 1, 1);
            // Text behind the hit (alen not 0) means that the character found is not at the end,
            // so stripping is done. For AB** with * the length goes from 4 to 3 to 2, and then
            // nothing is found.
            if (!found || alen != 0) break;
            l = blen;
        }
        // The area is blanked in full first, so nothing of the stripped end remains behind the new
        // text.
        std::memset(text, ' ', static_cast<std::size_t>(cap));
        std::memcpy(text, work[0], static_cast<std::size_t>(l));
    }
    vc_set_prefix(v, l);
    return 0;
}

// Prints on the current trace unit, also while the variable trace is off.
int dbc2pr(const char* v, const char* endc, int* code, size_t v_len, size_t) {
    return print(qdb::trace_unit(), v, endc, code, v_len);
}

// Prints on unit 6, whatever the trace unit is.
int dbc3pr(const char* v, const char* endc, int* code, size_t v_len, size_t) {
    return print(6, v, endc, code, v_len);
}

}  // extern "C"
