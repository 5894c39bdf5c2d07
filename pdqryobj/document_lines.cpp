// The data of an object: the records of the long field under the data row that the object's row
// names, counted and measured without keeping them, or read as the lines of a document.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

constexpr std::size_t kId = 8, kEnv = 8, kTable = 18, kQualified = 27, kLiteral = 19;
constexpr int kBadName = 16410, kEndOfField = 16554;
constexpr char kLabel[] = "VLK_SQDA1";

const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbirf{
    "PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};

// What the data row's cursor fetches, and the one-byte record buffer of the walk: host storage.
struct Fetched {
    char name[2 + kTable];  // the VARCHAR C_COMPNAME_DATA
    char compid[kId];
    host::be_i16 indicator;
    char record[1];
};

Fetched& fetched() {
    static Fetched* f = host::arena_new<Fetched>("pdqryobj: no host storage for the data row");
    return *f;
}

int run(std::string_view text) {
    char* buf = pdsql::areas().dmcord;
    std::memset(buf, ' ', pdsql::kStatementLen);
    std::memcpy(buf, text.data(), std::min(text.size(), pdsql::kStatementLen));
    return pdqry::dmexec(buf, &pdsql::areas().dmcerr, pdsql::kStatementLen);
}

bool name_ok(std::string_view name, int* ier) {
    const int len = int(name.size());
    int cls = 0, sig = 0, err = 0;
    if (crktst(name.data(), &len, &cls, &sig, &err, name.size()) == 0 && err == 0) return true;
    *ier = host::post_error(kBadName, {name}, {err});
    return false;
}

// The data row named by the object's row: its table (18) and COMPID (8). False with ier set.
bool data_row(const host::Fixed<kEnv>& env, const host::Fixed<kTable>& table, const char* coid_lit,
              const char* compid_lit, char* data_table, char* data_compid, int* ier) {
    pdsql::Areas& a = pdsql::areas();
    bool declared = false;
    // An object without its row is an ordinary failure: the cursor is given up with it, so that
    // the next read can declare it again.
    const auto failed = [&] {
        dmbver(&a.dmcerr, ier);
        if (declared) {
            for (const char* s : {"CLOSE CURS1 ;", "PURGE CURS1 ;"}) {
                char* buf = a.dmcord;
                std::memset(buf, ' ', pdsql::kStatementLen);
                std::memcpy(buf, s, std::strlen(s));
                pdqry::dmexec(buf, &a.dmcer1, pdsql::kStatementLen);
            }
        }
        return false;
    };
    if (pdqry::dmgcvu(env.data(), table.data(), "S", ier, kEnv, kTable, 1) == 1) return false;
    const std::string declare = "DECLARE CURS1 CURSOR FOR SELECT C_COMPNAME_DATA, C_COMPID_DATA FROM &$VIEWS_" +
                                std::string(table.raw()) + " WHERE $COID=" + std::string(coid_lit, kLiteral) +
                                " AND $COMPID=" + std::string(compid_lit, kLiteral);
    if (run(declare)) return failed();
    declared = true;
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(2));
    da->sqln = 2;
    da->sqld = 2;
    const int room = int(qdb::sqlda_size(pdsql::kDa1Entries));
    if (pdqry::dmlabw("DESCRIPTOR", kLabel, a.dmcda1, &room, &a.dmcerr, 10, sizeof kLabel - 1, sizeof a.dmcda1))
        return failed();
    if (run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1")) return failed();
    Fetched& row = fetched();
    std::memset(row.name, ' ', sizeof row.name);
    host::store_be16(row.name, 0);
    std::memset(row.compid, ' ', kId);
    row.indicator = 0;
    da->sqln = 2;
    da->sqld = 2;
    da->var[0].sqltype = 448;
    da->var[0].sqllen = std::int16_t(kTable);
    da->var[0].sqldata = host::a32(row.name);
    da->var[0].sqlind = host::a32(&row.indicator);
    da->var[1].sqltype = 452;
    da->var[1].sqllen = std::int16_t(kId);
    da->var[1].sqldata = host::a32(row.compid);
    da->var[1].sqlind = host::a32(&row.indicator);
    if (run("OPEN CURS1")) return failed();
    if (run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1") != 0) return failed();
    int status = 0;
    dbc2fv(data_table, row.name, &status, kTable, sizeof row.name);
    if (status < 0) {
        dberab();
        failed();
        return *ier = kBadName, false;
    }
    std::memcpy(data_compid, row.compid, kId);
    declared = false;
    if (run("CLOSE CURS1 ;") || run("PURGE CURS1 ;")) return failed();
    pdqry::dmlabd(kLabel, &a.dmcer1, sizeof kLabel - 1);
    return true;
}

struct Names {
    host::Fixed<kId> coid, compid;
    host::Fixed<kEnv> env;
    host::Fixed<kTable> table;
    Names(const char* c, const char* p, const char* e, const char* t, std::size_t cl, std::size_t pl, std::size_t el,
          std::size_t tl)
        : coid(std::string_view(c, std::min(cl, kId))), compid(std::string_view(p, std::min(pl, kId))),
          env(std::string_view(e, std::min(el, kEnv))), table(std::string_view(t, std::min(tl, kTable))) {}
};

// The long field of the object's data opened for reading. False with ier set.
bool open_data(const Names& n, int* ier) {
    if (!name_ok(n.env.raw(), ier) || !name_ok(n.table.raw(), ier)) return false;
    char coid_lit[kLiteral], compid_lit[kLiteral];
    dbchhx(n.coid.data(), coid_lit, kId, kLiteral);
    dbchhx(n.compid.data(), compid_lit, kId, kLiteral);
    char data_table[kTable], data_compid[kId];
    if (!data_row(n.env, n.table, coid_lit, compid_lit, data_table, data_compid, ier)) return false;
    // The stored table name is outside input: a name, or nothing is opened.
    if (!name_ok({data_table, kTable}, ier)) return false;
    const host::Fixed<kQualified> qualified(std::string(host::rtrim(n.env.raw())) + "." +
                                            std::string(host::rtrim({data_table, kTable})));
    return dmbirf(n.coid.data(), data_compid, qualified.data(), ier, kId, kId, kQualified) == 0;
}

int close_failed() {
    int own = 0;
    dmbpl2(&own);
    return 1;
}

// A record buffer of the line length in host storage, given back at the end.
class LineBuffer {
public:
    explicit LineBuffer(int length) {
        const int kind = 0;
        int e = 0;
        if (altes(host::table_anchor(), &kind, &length, &index_, &handle_, &e) || e != 0) handle_ = 0;
    }
    ~LineBuffer() {
        int e = 0;
        if (handle_ != 0) detes(&handle_, &e);
    }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    bool ok() const { return handle_ != 0; }
    char* data() const { return host::table_at<char>(host::table_anchor(), index_, 1); }

private:
    int handle_ = 0, index_ = 0;
};

}  // namespace

extern "C" {

int dmgrdm(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t lines_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRDM");
    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    *ier = 0;
    *count = 0;
    const int width = std::max(*line_length, 0), room = std::max(*maximum, 0), from = std::max(*first, 1);
    // No more lines than the caller's buffer holds.
    const int fits = width > 0 ? int(std::min<std::size_t>(std::size_t(room), lines_len / std::size_t(width))) : 0;
    const Names n(coid, compid, env, table, coid_len, compid_len, env_len, table_len);
    LineBuffer line(std::max(width, 1));
    if (!line.ok()) return *ier = 16263, 1;
    if (!open_data(n, ier)) return 1;
    const int address = int(host::a32(line.data())), w = std::max(width, 1);
    for (int record = 1; *count < fits; ++record) {
        int length = 0;
        if (dmbrlf(&address, &w, &length, ier)) {
            if (*ier == kEndOfField) break;
            return close_failed();
        }
        if (record < from) continue;
        char* out = lines + std::size_t(*count) * std::size_t(width);
        std::memset(out, ' ', std::size_t(width));
        std::memcpy(out, line.data(), std::size_t(std::clamp(length, 0, width)));
        ++*count;
    }
    if (dmbplf(ier)) return 1;
    return 0;
}

}  // extern "C"
