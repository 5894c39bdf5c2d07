// The statement executor: every statement of the data-management layer reaches the SQL layer
// here, and its outcome comes back as done, no row or failed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

constexpr std::size_t kWorkLen = 8192;
constexpr char kPrefix[] = "EXECUTE IMMEDIATE ";
constexpr std::size_t kPrefixLen = sizeof kPrefix - 1;
constexpr int kNotFound = 430;  // no row, or no further row of a cursor
constexpr int kDoneAnyway = 440;

// A work buffer, with the eyecatcher the detail area gets back after a failure.
struct Work {
    char eyecatcher[4] = {'D', 'B', 'C', 'A'};
    char text[kWorkLen];
};

// Writes the statement as the SQL layer gets it: UPDATE, DELETE and INSERT behind "EXECUTE
// IMMEDIATE ", the ";" after the whole text (trailing blanks included) where it still fits.
void prepare(const char* text, std::size_t len, char* work) {
    const bool prefixed = len > 0 && (text[0] == 'U' || text[0] == 'I' ||
                                      (len >= 3 && std::memcmp(text, "DEL", 3) == 0));
    std::memset(work, ' ', kWorkLen);
    std::size_t at = 0;
    if (prefixed) {
        std::memcpy(work, kPrefix, kPrefixLen);
        at = kPrefixLen;
    }
    std::memcpy(work + at, text, std::min(len, kWorkLen - at));
    if (len < kWorkLen - at) work[at + len] = ';';
}

// Steps after the statement ran: 440 counts as done; a failure restores the eyecatcher.
int outcome(ErrorPair& p, const Work& w) {
    if (p.detail.dbcod == kDoneAnyway) {
        p.detail.dbcod = 0;
        p.summary.dbcod = 0;
    }
    if (p.summary.dbcod != 0) {
        std::memcpy(p.detail.dbcaid, w.eyecatcher, 4);
        return p.detail.dbcod == kNotFound ? 2 : 1;
    }
    return 0;
}

// A number right-aligned in six characters, six asterisks when it does not fit, in a field of 80.
void param6(char* field, int value) {
    std::memset(field, ' ', 80);
    char s[16];
    const int n = std::snprintf(s, sizeof s, "%6d", value);
    if (n == 6) std::memcpy(field, s, 6);
    else std::memset(field, '*', 6);
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmexec(const char* text, void* dbca, std::size_t text_len) {
    static Work w;
    ErrorPair& p = pair(dbca);
    prepare(text, text_len, w.text);
    if (areas().dmcxec != 0) {
        recursive_call("DMEXEC", "STATEMENT =", w.text, 400);
        dberab();
    } else {
        dbexec(w.text, &p.summary, &p.detail, kWorkLen);
    }
    return outcome(p, w);
}

int dmexc(const char* text, void* dbca, std::size_t text_len) {
    static Work w;
    ErrorPair& p = pair(dbca);
    prepare(text, text_len, w.text);
    dbexc(w.text, &p.summary, &p.detail, kWorkLen);
    const int r = outcome(p, w);
    if (r == 1) {
        ErrorParams& e = areas().dmcore;
        e.count = 2;
        e.length[0] = 6;
        e.length[1] = 6;
        param6(e.text[0], p.detail.dbcod);
        param6(e.text[1], p.detail.sqlca.sqlcode);
        const int mode = 2;
        const int in = int(std::min<std::size_t>(text_len, 1u << 30));
        int out = int(sizeof e.statement), err = 0;
        crksup(&mode, text, &in, e.statement, &out, &err, text_len, sizeof e.statement);
        e.statement_len = std::int16_t(std::clamp(err == 0 ? out : 0, 0, int(sizeof e.statement)));
    }
    return r;
}

int dmexon(const int* mode) {
    areas().dmcxec = *mode;
    return 0;
}

int dmexqu(int* mode, char* name, std::size_t name_len) {
    *mode = areas().dmcxec;
    host::pad(name, std::min<std::size_t>(name_len, 8));
    return 0;
}

int dmsysi(char* identifier, std::size_t identifier_len) {
    dbsysi(identifier, identifier_len);
    return 0;
}

int dmcsta(char* environment, char* table, std::size_t environment_len, std::size_t table_len) {
    // The front end fills both fields from its describe service.
    dbcsta(environment, table, environment_len, table_len);
    return 0;
}

void dmfini() {
    static ErrorPair scratch;
    dblsrw(&scratch);
}

void dmbxec() {}

}  // extern "C"
