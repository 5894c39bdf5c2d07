// The reference lists of a command (component description records, and identifier triples grouped
// by instance), its descriptor area in stream form, and the error log where a routine parks a
// communication area while its clean-up reuses it.
#include <algorithm>

#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

// Keeps the working lists and the descriptor area of a command in one static object, so that their
// contents last from call to call. Both lists work alike: a start routine empties them, an insert
// refuses duplicates, and a reader hands out one entry per call, answers 100 at the end and then
// starts over. Inserts and removals adjust the reader's position, so a scan can go on while the
// list changes. The error log is kept apart, in a pool, where one call parks a value and another
// takes one out.
Lists& lists() noexcept {
    static Lists l;
    return l;
}

namespace {

// Characters in one component record. The entries form one flat buffer, so record k, counted from
// 0, starts at k * kRef.
constexpr std::size_t kRef = 83;

// The reader's position after the entries [from, from + n) were removed.
int after_removal(int pos, int from, int n) {
    // Both pos and from count from 1. With entries 3 and 4 removed, from is 3 and n is 2: position
    // 7 becomes 5, the same entry as before; position 4 becomes 2, so the next read returns the
    // first entry behind the gap; position 2 stays.
    if (pos >= from + n) return pos - n;
    if (pos >= from) return from - 1;
    return pos;
}

// Bytes 8 to 23 identify the instance; the eight bytes before them and the rest of the record do
// not count.
bool same_instance(const char* a, const char* b) { return std::memcmp(a + 8, b + 8, 16) == 0; }

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;

extern "C" {

int gsxf1i(int* ier) {
    RefList& r = lists().ixf1;
    // Drops the records, the position and the old capacity, so the growth that follows starts
    // again at 10.
    r = RefList{};
    return gsxf1a(ier);
}

int gsxf1a(int* ier) {
    RefList& r = lists().ixf1;
    // capacity counts records while the buffer counts characters, hence the factor. Stored records
    // and the reader's position stay as they are.
    r.capacity += 10;
    r.entries.reserve(std::size_t(r.capacity) * kRef);
    r.held = true;
    return *ier = 0, 0;
}

// Mode 1 adds at the end, mode 2 at the front. A record that equals a stored one in its full
// length is not added; this returns 0 with ier 2, so the caller must look at ier to notice.
int gsxf1w(const char* ref, const int* mode, int* ier, size_t) {
    if (*mode != 1 && *mode != 2) {
        report(service(), "GSXF1W", 2072, {i11(*mode)});
        return *ier = 3, 1;
    }
    *ier = 0;
    RefList& r = lists().ixf1;
    for (int k = 0; k < r.count; ++k)
        if (std::memcmp(r.entries.data() + std::size_t(k) * kRef, ref, kRef) == 0) return *ier = 2, 0;
    if (r.count >= r.capacity && gsxf1a(ier)) return 1;
    if (*mode == 1) {
        r.entries.insert(r.entries.end(), ref, ref + kRef);
    } else {
        r.entries.insert(r.entries.begin(), ref, ref + kRef);
        // The older entries moved back by one, so the position follows: a reader that was on entry
        // 2 is now on 3, the same record.
        ++r.pos;
    }
    ++r.count;
    return 0;
}

// Returns the record after the last one read. Past the end, or on an empty list, ref is blank, ier
// is 100 and the position returns to 0.
int gsxf1r(char* ref, int* ier, size_t) {
    RefList& r = lists().ixf1;
    std::memset(ref, ' ', kRef);
    ++r.pos;
    *ier = 0;
    if (r.pos > r.count) {
        r.pos = 0;
        return *ier = 100, 0;
    }
    std::memcpy(ref, r.entries.data() + std::size_t(r.pos - 1) * kRef, kRef);
    return 0;
}

// Mode 2 removes the one identical record. Mode 1 removes the first run of adjacent records of the
// same instance; records of it that stand elsewhere stay. When nothing matches, ier is 0 and the
// list is unchanged.
int gsxf1d(const char* ref, const int* mode, int* ier, size_t) {
    if (*mode != 1 && *mode != 2) {
        report(service(), "GSXF1D", 2072, {i11(*mode)});
        return *ier = 1, 1;
    }
    *ier = 0;
    RefList& r = lists().ixf1;
    auto at = [&](int k) { return r.entries.data() + std::size_t(k) * kRef; };
    int from = -1, n = 0;
    for (int k = 0; k < r.count && from < 0; ++k)
        if (*mode == 2 ? std::memcmp(at(k), ref, kRef) == 0 : same_instance(at(k), ref)) from = k;
    if (from < 0) return 0;
    n = 1;
    if (*mode == 1)
        while (from + n < r.count && same_instance(at(from + n), ref)) ++n;
    r.entries.erase(r.entries.begin() + std::ptrdiff_t(from) * kRef, r.entries.begin() + std::ptrdiff_t(from + n) * kRef);
    r.count -= n;
    // from is an index counted from 0, while after_removal counts from 1 as pos does.
    r.pos = after_removal(r.pos, from + 1, n);
    return 0;
}

int gsxf1p(const char* caller, size_t caller_len) {
    const RefList& r = lists().ixf1;
    std::string head(80, '-');
    // Each replacement takes the place of as many dashes as it has characters, so the line stays
    // 80 wide.
    head.replace(2, 6, "GSXF1P");
    const std::string by = "APPELE PAR " + std::string(caller, std::min<size_t>(caller_len, 6));
    head.replace(14, by.size(), by);
    trace_line(head);
    trace_line("DUMP DE LA LISTE DES REFERENCES FORMAT IXF");
    trace_line("------------------------------------------");
    trace_line("OFFSET D ALLOCATION =" + i11(r.held ? 1 : 0));
    trace_line("INDICE ............ =" + i11(r.held ? 1 : 0));
    trace_line("LONG.  ............ =" + i11(r.capacity));
    trace_line("CAPACITE MAXIMUM    =" + i11(r.capacity));
    trace_line("NB REF. STOCKEES    =" + i11(r.count));
    trace_line("REF. COURANTE       =" + i11(r.pos));
    trace_line("");
    for (int k = 0; k < r.count; ++k)
        trace_line(qdb::fmt_i(k + 1, 6) + " " + std::string(r.entries.data() + std::size_t(k) * kRef, kRef));
    std::string tail(80, '-');
    tail.replace(2, 6, "GSXF1P");
    tail.replace(14, 6, "SORTIE");
    trace_line(tail);
    return 0;
}

int gslisi(int* ier) {
    TripleList& l = lists().ilis;
    l = TripleList{};
    // TripleList{} leaves zero bytes in cxnmid, which has no initialiser of its own; this makes
    // them blanks.
    std::memset(l.cxnmid, ' ', 8);
    return gslisa(ier);
}

int gslisa(int* ier) {
    clear_pending();
    TripleList& l = lists().ilis;
    l.capacity += 20;
    l.entries.reserve(std::size_t(l.capacity));
    return *ier = 0, 0;
}

// A triple goes behind the last one with the same k1, or to the end for a new k1, which keeps each
// group together. Within a group k2 must be unique: a repeated k2 gives ier 2 and drops the new
// triple, whatever its k3.
int gslisw(const char* k1, const char* k2, const char* k3, int* ier, size_t, size_t, size_t) {
    *ier = 0;
    TripleList& l = lists().ilis;
    if (l.count == l.capacity) gslisa(ier);
    Triple3 t;
    std::memcpy(t.k1, k1, 8);
    std::memcpy(t.k2, k2, 8);
    std::memcpy(t.k3, k3, 8);
    int at = l.count;
    const auto first = std::find_if(l.entries.begin(), l.entries.end(),
                                    [&](const Triple3& e) { return std::memcmp(e.k1, k1, 8) == 0; });
    if (first != l.entries.end()) {
        auto e = first;
        for (; e != l.entries.end() && std::memcmp(e->k1, k1, 8) == 0; ++e)
            if (std::memcmp(e->k2, k2, 8) == 0) return *ier = 2, 0;
        at = int(e - l.entries.begin());
    }
    l.entries.insert(l.entries.begin() + at, t);
    ++l.count;
    // With the first keys A, A, B and another A to add, at is 2 and B moves from entry 3 to 4, so
    // a reader on 3 moves along. A reader on 2 stays and gets the new triple next.
    if (l.pos >= at + 1) ++l.pos;
    return 0;
}

int gslisf(char* k1, char* k2, char* k3, int* ier, size_t, size_t, size_t) {
    TripleList& l = lists().ilis;
    std::memset(k1, ' ', 8);
    std::memset(k2, ' ', 8);
    std::memset(k3, ' ', 8);
    ++l.pos;
    *ier = 0;
    if (l.pos > l.count) {
        l.pos = 0;
        return *ier = 100, 0;
    }
    const Triple3& t = l.entries[std::size_t(l.pos - 1)];
    std::memcpy(k1, t.k1, 8);
    std::memcpy(k2, t.k2, 8);
    std::memcpy(k3, t.k3, 8);
    return 0;
}

// Removes the whole group of k1. One range is enough because gslisw keeps a group adjacent. An
// unknown k1 changes nothing and also returns 0.
int gslisd(const char* k1, size_t) {
    TripleList& l = lists().ilis;
    const auto first = std::find_if(l.entries.begin(), l.entries.end(),
                                    [&](const Triple3& e) { return std::memcmp(e.k1, k1, 8) == 0; });
    if (first == l.entries.end()) return 0;
    auto end = first;
    while (end != l.entries.end() && std::memcmp(end->k1, k1, 8) == 0) ++end;
    const int from = int(first - l.entries.begin()) + 1, n = int(end - first);
    l.entries.erase(first, end);
    l.count -= n;
    l.pos = after_removal(l.pos, from, n);
    return 0;
}

int gslisp(const char* caller, size_t caller_len) {
    const TripleList& l = lists().ilis;
    trace_line(std::string(10, '-') + "ENTREE GSLISP" + std::string(10, '-') + "APPELE PAR " +
               std::string(caller, std::min<size_t>(caller_len, 6)) + std::string(30, '-'));
    trace_line("DUMP DE LA LISTE INTERNE DES REFERENCES");
    trace_line("---------------------------------------");
    trace_line("");
    for (int k = 0; k < l.count; ++k) {
        const Triple3& t = l.entries[std::size_t(k)];
        trace_line(qdb::fmt_i(k + 1, 4) + " " + std::string(t.k1, 8) + " " + std::string(t.k2, 8) + " " +
                   std::string(t.k3, 8));
    }
    trace_line(std::string(10, '-') + "SORTIE GSLISP" + std::string(50, '-'));
    return 0;
}

int gscdai(int* ier) {
    DescriptorArea& d = lists().dbda;
    d = DescriptorArea{};
    return *ier = 0, 0;
}

int gscdaa(const int* n, int* ier) {
    // The old area is emptied before n is checked, so a refused n leaves no descriptor behind.
    gscdai(ier);
    DescriptorArea& d = lists().dbda;
    if (*n < 0 || *n > 256) {
        const std::string t = qdb::fixed("GSCDAA - ALLOCATE THE INTERNAL ARRAY GSDBDA", 80);
        dberin(service(), t.data(), 80);
        return *ier = 1, 1;
    }
    // 32 fixed bytes and 44 for each column: two columns need 120 bytes, or 30 words. Both terms
    // are multiples of 4, so the division loses nothing.
    const int words = (44 * *n + 32) / 4;
    d.columns = *n;
    d.record.assign(std::size_t(words) * 4, ' ');
    char* p = d.record.data();
    std::memcpy(p, "DBDA", 4);
    host::store_be32(p + 4, std::uint32_t(44 * *n + 32));
    host::store_be32(p + 8, 0);
    host::store_be32(p + 12, 0);
    // The SQL descriptor starts at offset 16, and its own length leaves those bytes out: 104 of
    // the 120 for two columns. The allocated and the used column counts that follow are both n.
    host::store_be32(p + 24, std::uint32_t(44 * *n + 16));
    host::store_be16(p + 28, std::uint16_t(*n));
    host::store_be16(p + 30, std::uint16_t(*n));
    return 0;
}

// Parks a value under the name that dbsysi supplies. The caller need not keep that name, since
// gserrf takes whatever variable the pool yields.
int gserrq(const char* value, const int* len, int* ier, size_t) {
    *ier = 0;
    char id[8];
    dbsysi(id, 8);
    const std::string pool = pool27("$EDBS_ERROR_LOG");
    const int ln = 8;
    int rc = 0;
    dbswwr(pool.data(), id, &ln, value, len, &rc, 27, 8, std::size_t(std::max(*len, 0)));
    *ier = rc;
    return rc != 0 ? 1 : 0;
}

// Takes one parked value out: it begins a scan, fetches one variable and deletes it, so that value
// is not met again. An empty pool, number 768, is a success with len 0 and a blank buffer.
int gserrf(const int* maxlen, char* buf, int* len, int* ier, size_t) {
    *ier = 0;
    *len = 0;
    std::memset(buf, ' ', std::size_t(std::max(*maxlen, 0)));
    const std::string pool = pool27("$EDBS_ERROR_LOG");
    int rc = 0;
    dbswbk(pool.data(), &rc, 27);
    if (rc == 768) return 0;
    if (rc != 0) return *ier = rc, 1;
    char name[64];
    std::vector<char> value(1024);
    int ln = 0, lv = 0;
    const int lm = 1024;
    dbswfe(pool.data(), name, &ln, value.data(), &lm, &lv, &rc, 27, sizeof name, value.size());
    if (rc != 0) return *ier = rc, 1;
    *len = std::min(*maxlen, lv);
    // A value longer than maxlen is cut, and its rest is lost with the deletion. If that deletion
    // fails, the call returns 1 although buf and len are already filled.
    std::memcpy(buf, value.data(), std::size_t(std::max(*len, 0)));
    dbswde(pool.data(), name, &ln, &rc, 27, sizeof name);
    if (rc != 0) return *ier = rc, 1;
    return 0;
}

}  // extern "C"
