// Double-byte aware string operations for the data-management modules: the four wrappers of the
// host's character routines and the split of a qualified name.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

// Reports the host's code into ZERROR: mapped numbers without parameters, or 270 with the
// failure text and the code.
void report(qdb::Dbca* z, const char* routine, const char* operation, const char* failure, int host,
            bool five, bool ten) {
    // Mapped codes are 270 plus the host's code, for example 3 becomes 273. Codes 5 and 10 are
    // mapped only for routines that set five or ten; otherwise they fall back to 270 like any
    // unknown code.
    int e = 0;
    switch (host) {
        case 0: e = 0; break;
        case 1: e = 271; break;
        case 3: e = 273; break;
        case 7: e = 277; break;
        case 5: e = five ? 275 : 270; break;
        case 10: e = ten ? 280 : 270; break;
        default: e = 270; break;
    }
    // The two rows lie one after the other in storage, so the address of the first passes both
    // parameters, 80 characters each. For mapped codes they stay unset and n is 0.
    char params[2][80];
    int n = 0;
    if (e == 270) {
        qdb::put_fixed(params[0], 80, failure);
        qdb::put_fixed(params[1], 80, qdb::fmt_i(host, 3));
        n = 2;
    }
    // Called on success too, with e at 0, so each operation ends with a report in the area.
    dberd2(z, routine, &e, &n, params[0], std::strlen(routine), 80);
    (void)operation;
}

// Prepares the area for a new operation. The error number is cleared after dberin, so it is 0 when
// the host routine starts, whatever dberin left there.
void open(qdb::Dbca* z, const char* operation) {
    dberin(z, operation, std::strlen(operation));
    z->dbcod = 0;
}

}  // namespace

extern "C" {

// Like its siblings it traces the inputs ('B'), opens the area, calls the host routine, reports
// its code and traces the results ('A'). It returns 0 in any case; callers find the outcome in
// zerror.
int dbksup(const int* mode, const char* chaini, const int* longin, char* chaino, int* longou,
           qdb::Dbca* zerror, size_t, size_t) {
    qdb::trace('B', "DBKSUP", 3, {{mode, "CODE", 'I'}, {chaini, "CHAINI", 'C'}, {longin, "LONGIN", 'I'}});
    open(zerror, "COMPRESS A STRING");
    int err = 0;
    *longou = std::max(*longin, 0);  // blank suppression never lengthens the text
    crksup(mode, chaini, longin, chaino, longou, &err, 1, 1);
    report(zerror, "DBKSUP", "COMPRESS A STRING", "PROBLEM DURING A COMPRESS ", err, false, true);
    qdb::trace('A', "DBKSUP", 3, {{chaino, "CHAINO", 'C'}, {longou, "LONGOU", 'I'}, {zerror, "ZERROR", 'D'}});
    return 0;
}

int dbksrm(const char* chaini, const int* longin, const char* liste, const int* lonlis, int* lequel,
           char* chaino, int* longou, qdb::Dbca* zerror, size_t, size_t, size_t) {
    qdb::trace('B', "DBKSRM", 4,
               {{chaini, "CHAINI", 'C'}, {longin, "LONGIN", 'I'}, {liste, "LISTE", 'C'}, {lonlis, "LONLIS", 'I'}});
    open(zerror, "SEARCH MANY CHARACTERS");
    int err = 0;
    crksrm(chaini, longin, liste, lonlis, lequel, chaino, longou, &err, 1, 1, 1);
    // Neither special code is mapped for this routine, so 5 and 10 are reported as 270 with the
    // text and the number.
    report(zerror, "DBKSRM", "SEARCH MANY CHARACTERS", "PROBLEM DURING A MULTIPLE SEARCH", err, false, false);
    qdb::trace('A', "DBKSRM", 4,
               {{lequel, "LEQUEL", 'I'}, {chaino, "CHAINO", 'C'}, {longou, "LONGOU", 'I'}, {zerror, "ZERROR", 'D'}});
    return 0;
}

int dbkcop(const char* chaini, const int* longin, char* chaino, int* longou, qdb::Dbca* zerror, size_t, size_t) {
    qdb::trace('B', "DBKCOP", 2, {{chaini, "CHAINI", 'C'}, {longin, "LONGIN", 'I'}});
    open(zerror, "COPY A STRING");
    // Assumes failure until a copy is made: a length of 0 is reported as 271, and chaino and
    // longou stay as they were.
    int err = 1;
    if (*longin != 0) {
        crccop(chaini, longin, chaino, 1, 1);
        *longou = *longin;
        err = 0;
    }
    report(zerror, "DBKCOP", "COPY A STRING", "PROBLEM DURING A COPY ", err, false, false);
    qdb::trace('A', "DBKCOP", 3, {{chaino, "CHAINO", 'C'}, {longou, "LONGOU", 'I'}, {zerror, "ZERROR", 'D'}});
    return 0;
}

int dbkchn(const char* chain1, const int* long1, char* chain2, int* long2, char* chain3, int* long3,
           qdb::Dbca* zerror, size_t, size_t, size_t) {
    qdb::trace('B', "DBKCHN", 2, {{chain1, "CHAIN1", 'C'}, {long1, "LONG1", 'I'}});
    open(zerror, "SEARCH THE FIRST STRING");
    int err = 0;
    crkchn(chain1, long1, chain2, long2, chain3, long3, &err, 1, 1, 1);
    // The only wrapper with a meaning for host code 5, which it reports as 275.
    report(zerror, "DBKCHN", "SEARCH THE FIRST STRING", "PROBLEM DURING A SEARCH", err, true, false);
    qdb::trace('A', "DBKCHN", 5,
               {{chain2, "CHAIN2", 'C'}, {long2, "LONG2", 'I'}, {chain3, "CHAIN3", 'C'}, {long3, "LONG3", 'I'},
                {zerror, "ZERROR", 'D'}});
    return 0;
}

// Splits at the period that crksrm finds and passes each side through crksup. The outcome is in
// code, not in a communication area: 1 means no period, other nonzero values come from the host
// routines. When the search fails or finds nothing, neither output is touched.
int dbspli(const char* s, const int* len, char* before, const int* bmax, int* blen, char* after,
           const int* amax, int* alen, int* code, size_t, size_t before_len, size_t after_len) {
    *code = 0;
    const int one = 1;
    int pos = 0;
    // Only the position is wanted, hence the null pointers for the output string and its length.
    // It counts from 1, and 0 means not found.
    crksrm(s, len, ".", &one, &pos, nullptr, nullptr, code, 1, 1, 1);
    if (*code != 0) return 0;
    if (pos == 0) {
        *code = 1;
        return 0;
    }
    const auto part = [&](const char* from, int n, char* dst, size_t dst_len, const int* max, int* out) {
        char work[80];
        const int mode = 3;
        *out = 80;
        crksup(&mode, from, &n, work, out, code, 1, 80);
        // Uses the length before it is limited to max below: the target is filled by its own size,
        // and the limit applies to the reported length alone.
        qdb::put_fixed(dst, dst_len, std::string_view(work, static_cast<size_t>(*out)));
        *out = std::min(*out, *max);
    };
    // For "ABC.DEF" pos is 4: the first part is the 3 characters before the period, the second the
    // 7 - 4 = 3 characters from offset 4.
    part(s, pos - 1, before, before_len, bmax, blen);
    part(s + pos, *len - pos, after, after_len, amax, alen);
    return 0;
}

}  // extern "C"
