// A select the host supplies, run on the SQL layer directly through the cursor DMUQRYC, its rows
// handed back as the mode asks: the first row, all rows end to end, a host stack per column, the
// whole rows on one stack, or only counted. The caller's types and lengths are imposed on the
// columns the select describes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "host/dbdriver/dbca.h"

namespace {

using Exec = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
const host::Bound<Exec> dbexec{"QDBFRONT", "DBEXEC"};
const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};

constexpr int kNoStorage = 36, kBadCountsUserQueryCursor = 16267, kNoMoreRows = 430, kTaken = 440;
constexpr std::size_t kStaticRow = 80, kPrefix = 27, kMaxSelect = 4069, kMaxColumns = 256;
// The layer writes a number at its full width and a VARCHAR with its length word, also where the
// caller gave the column fewer bytes: the row buffer has room for that past its last column.
constexpr std::size_t kSpill = 8;
// Label names are 18 characters.
constexpr std::string_view kLabel = "VLK_SQDA1         ";

struct WorkUserQueryCursor {
    unsigned char row[kStaticRow + kSpill];
    host::be_i16 indicator;
};
WorkUserQueryCursor& workUserQueryCursor() {
    static WorkUserQueryCursor* w =
        host::arena_new<WorkUserQueryCursor>("pdqryobj: no host storage for the user query");
    return *w;
}

// The second communication-area pair of the module, whose first area gets the statements' codes.
pdsql::ErrorPair& layer_pair() {
    static pdsql::ErrorPair& p = pdsql::new_error_pair();
    return p;
}

// The statement blank-padded to the buffer's length; its code, from the pair's first area.
int exec(std::string_view text) {
    char* b = pdsql::areas().dmcord;
    std::memset(b, ' ', pdsql::kStatementLen);
    std::memcpy(b, text.data(), std::min(text.size(), pdsql::kStatementLen));
    pdsql::ErrorPair& p = layer_pair();
    dbexec(b, &p.summary, &p.detail, pdsql::kStatementLen);
    return p.detail.dbcod;
}
bool ok(int code, bool row_end_ok) { return code == 0 || code == kTaken || (row_end_ok && code == kNoMoreRows); }

}  // namespace

extern "C" {

int dmuqryc(const int* length, const char* select, const int* n, const int* lengths, const int* types,
            const int* mode, int* stacks, char* out, int* ier, std::size_t select_len, std::size_t out_len) {
    *ier = 0;
    const int columns = *n;
    // The descriptor area has room for 256 entries and a length must fit its entry.
    if (columns < 1 || std::size_t(columns) > kMaxColumns)
        return host::fail(ier, kBadCountsUserQueryCursor);
    std::int64_t total = 0;
    for (int k = 0; k < columns; ++k) {
        if (lengths[k] < 1 || lengths[k] > 32767) return host::fail(ier, kBadCountsUserQueryCursor);
        total += lengths[k];
    }
    const std::size_t t = std::size_t(total);
    pdsql::ErrorPair& p = layer_pair();
    pdsql::Areas& a = pdsql::areas();
    WorkUserQueryCursor& w = workUserQueryCursor();

    int handle = 0, e = 0;
    unsigned char* row = w.row;
    if (t > kStaticRow) {
        const int kind = 0, count = int(std::min<std::int64_t>(total + std::int64_t(kSpill), INT32_MAX));
        int index = 0;
        if (altes(host::table_anchor(), &kind, &count, &index, &handle, &e) || e != 0 || total > INT32_MAX) {
            if (handle != 0) detes(&handle, &e);
            dblabd(kLabel.data(), &p.detail, kLabel.size());
            return host::fail(ier, kNoStorage);
        }
        row = host::table_at(host::table_anchor(), index, 1);
    }
    const auto release = [&] {
        int ignored = 0;
        if (handle != 0) detes(&handle, &ignored);
        dblabd(kLabel.data(), &p.detail, kLabel.size());
    };
    const auto host_failed = [&](int code) {
        release();
        return host::fail(ier, code);
    };
    // A stack that cannot take a row: the cursor is not left open for the next call to meet.
    const auto push_failed = [&](int code) {
        exec(" CLOSE DMUQRYC  ; ");
        exec(" PURGE DMUQRYC ; ");
        return host_failed(code);
    };
    const auto failed = [&] {
        std::memcpy(p.detail.dbcaid, "DBCA", 4);
        dmbver(&p, ier);
        exec(" CLOSE DMUQRYC  ; ");
        exec(" PURGE DMUQRYC ; ");
        release();
        return 1;
    };

    if (*mode == 3) {
        for (int k = 0; k < columns; ++k)
            if (stacks[k] == 0 && gusini(&lengths[k], &stacks[k], ier)) return host_failed(*ier);
    } else if (*mode == 5 && stacks[0] == 0 && gusini(&lengths[0], &stacks[0], ier)) {
        return host_failed(*ier);
    }

    // The host's text goes into the statement as it stands: it is the select the host runs.
    const std::size_t l = std::min({std::size_t(std::max(*length, 0)), select_len, kMaxSelect});
    char text[kPrefix + kMaxSelect + 3];
    std::memcpy(text, "DECLARE DMUQRYC CURSOR FOR ", kPrefix);
    std::memcpy(text + kPrefix, select, l);
    std::memcpy(text + kPrefix + l, " ; ", 3);
    if (!ok(exec({text, std::min(kPrefix + l + 3, pdsql::kStatementLen)}), true)) return failed();

    qdb::Sqlda& d = pdqry::head(a.dmcda1, columns, columns);
    const int area_len = int(qdb::sqlda_size(std::size_t(columns)));
    dblabw(kLabel.data(), a.dmcda1, &area_len, &p.detail, kLabel.size());
    if (const int c = p.detail.dbcod; c != 0 && c != 800 && c != 845) return failed();
    p.detail.dbcod = 0;
    if (!ok(exec("DESCRIBE DMUQRYC INTO DESCRIPTOR :VLK_SQDA1 ; "), false)) return failed();
    std::size_t offset = 0;
    for (int k = 0; k < columns; ++k) {
        qdb::SqlVar& v = d.var[k];
        v.sqltype = std::int16_t(types[k]);
        v.sqllen = std::int16_t(lengths[k]);
        v.sqldata = host::a32(row + offset);
        v.sqlind = host::a32(&w.indicator);
        offset += std::size_t(lengths[k]);
    }
    if (!ok(exec("OPEN DMUQRYC ; "), true)) return failed();

    int count = 0;
    for (;;) {
        const int blank_len = int(std::min<std::size_t>(t, INT32_MAX));
        crcmac(reinterpret_cast<char*>(row), &blank_len, " ", t, 1);
        const int code = exec("FETCH DMUQRYC USING DESCRIPTOR :VLK_SQDA1 ;");
        if (code == kNoMoreRows) break;
        if (!ok(code, false)) return failed();
        ++count;
        switch (*mode) {
        case 0:
            stacks[0] = count;
            if (count == 1) std::memcpy(out, row, std::min(t, out_len));
            break;
        case 1: {
            stacks[0] = count;
            // Rows beyond the caller's buffer are counted, not written past it.
            const std::size_t at = std::size_t(count - 1) * t;
            if (at < out_len) std::memcpy(out + at, row, std::min(t, out_len - at));
            break;
        }
        case 3: {
            std::size_t from = 0;
            for (int k = 0; k < columns; ++k) {
                int position = 0;
                if (guspus(&stacks[k], row + from, &position, ier)) return push_failed(*ier);
                from += std::size_t(lengths[k]);
            }
            break;
        }
        case 5: {
            int position = 0;
            if (guspus(&stacks[0], row, &position, ier)) return push_failed(*ier);
            break;
        }
        default:
            break;
        }
    }
    // A select without rows leaves no earlier count behind.
    if (*mode == 0 || *mode == 1) stacks[0] = count;
    if (!ok(exec(" CLOSE DMUQRYC  ; "), false) || !ok(exec(" PURGE DMUQRYC ; "), false)) return failed();
    release();
    *ier = 0;
    return 0;
}

}  // extern "C"
