// An UPDATE or DELETE on a view run row by row: the rows' identifiers are selected through the
// table's select view, and the statement runs once per row with its own row condition.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

constexpr int kField = 250;
constexpr int kStmt = 320;
constexpr int kStringFailed = 16412;
constexpr int kBadName = 16410;

struct Work {
    char before_where[kField], after_where[kField], before_view[kField], after_view[kField];
    int before_where_len, after_where_len, before_view_len, after_view_len;
    int where_found, view_found;
    char view[27];
    int view_len;
    char stmt[kStmt];
    char condition[80];
    int error;
};

// A failure of this routine's own, put in the error pair so that the caller's dmbver finds it.
int failed(ErrorPair& p, Work& w, int code) {
    w.error = code;
    std::memcpy(p.detail.dbcaid, "DBCA", 4);
    p.detail.dbcod = code;
    p.summary.dbcod = code;
    return 1;
}

// The 16410 of a name that cannot be built, with the string routine's code and the text.
int refused(ErrorPair& p, Work& w, int code, const char* text, int len) {
    const int ier = kBadName, ni = 1, nr = 0, nt = 1;
    guepar(&ier, &ni, &code, &nr, nullptr, &nt, &len, text, std::size_t(len));
    return failed(p, w, kBadName);
}

// Builds a text in a blank-padded field, cut at its end.
class Text {
public:
    Text(char* field, std::size_t n) : f_(field), n_(n) { std::memset(f_, ' ', n_); }
    Text& operator<<(std::string_view s) {
        const std::size_t k = std::min(s.size(), n_ - at_);
        std::memcpy(f_ + at_, s.data(), k);
        at_ += k;
        return *this;
    }

private:
    char* f_;
    std::size_t n_, at_ = 0;
};

int run(Work& w, void* dbca, std::string_view s) {
    Text(w.stmt, kStmt) << s;
    return dmexec(w.stmt, dbca, kStmt);
}

bool search(const char* text, int len, std::string_view pat, char* before, int* blen, char* after, int* alen,
            int* found) {
    const int plen = int(pat.size());
    int err = 0;
    return crksrc(text, &len, pat.data(), &plen, before, blen, after, alen, found, &err, std::size_t(len),
                  pat.size(), kField, kField) != 0 ||
           err != 0;
}

void describe_row_ids(Areas& a) {
    std::memset(a.dmcda2, 0, sizeof a.dmcda2);
    qdb::Sqlda* da = sqlda(a.dmcda2);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(kDa2Entries));
    da->sqln = 2;
    da->sqld = 2;
    const char* names[2] = {"$COID", "$COMPID"};
    for (int i = 0; i < 2; ++i) {
        qdb::SqlVar& v = da->var[i];
        v.sqltype = qdb::kChar;
        v.sqllen = 8;
        v.sqldata = host::a32(a.dmbid3 + 8 * i);
        v.sqlind = host::a32(&a.indicator);
        v.namelen = std::int16_t(std::strlen(names[i]));
        host::copy_out(names[i], v.name, sizeof v.name);
    }
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmexe2(const char* text, void* dbca, std::size_t text_len) {
    static Work w;
    ErrorPair& p = pair(dbca);
    const int L = int(std::min<std::size_t>(text_len, 1u << 30));
    const std::string_view t(text, std::size_t(L));
    // Under a refused (recursive) call no statement runs, so a cursor would seem to give rows for
    // ever: the executor refuses the whole statement once.
    if (t.starts_with("INSERT") || areas().dmcxec != 0) return dmexec(text, dbca, text_len);

    for (char* f : {w.before_where, w.after_where, w.before_view, w.after_view}) std::memset(f, ' ', kField);
    if (search(text, std::min(L, kField), "WHERE", w.before_where, &w.before_where_len, w.after_where,
               &w.after_where_len, &w.where_found))
        return failed(p, w, kStringFailed);
    if (!w.where_found) w.before_where_len = kField;
    if (!t.starts_with("UPDATE") && !t.starts_with("DELETE")) return dmexec(text, dbca, text_len);
    // Only the first 250 characters run row by row: a statement that goes on past them would lose
    // its condition, or part of it, and reach rows it does not name.
    if (L > kField && t.find_first_not_of(' ', kField) != std::string_view::npos)
        return failed(p, w, kStringFailed);

    if (search(text + std::min(L, 6), std::clamp(L - 6, 0, 30), "&$VIEW", w.before_view, &w.before_view_len,
               w.after_view, &w.after_view_len, &w.view_found))
        return failed(p, w, kStringFailed);
    if (!w.view_found) {
        dberab();
        return 0;
    }

    // The update or delete view macro of the table becomes its select view macro.
    {
        const int n7 = 7, n20 = 20, n27 = 27;
        int err = 0;
        if (crkcct("&$VIEWS", &n7, w.after_view + 1, &n20, w.view, &w.view_len, &err, 7, 20, sizeof w.view) || err)
            return refused(p, w, err, w.after_view + 1, 20);
        char before[kField], after[kField];
        int blen = 0, alen = 0, found = 0;
        const int one = 1;
        if (crksrc(w.view, &n27, " ", &one, before, &blen, after, &alen, &found, &err, 27, 1, kField, kField) || err)
            return refused(p, w, err, w.view, 27);
        w.view_len = std::min(blen, 27);
    }

    {
        Text decl(w.stmt, kStmt);
        decl << "DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID FROM " << std::string_view(w.view, std::size_t(w.view_len));
        if (w.where_found)
            decl << " WHERE " << std::string_view(w.after_where, std::size_t(std::clamp(w.after_where_len, 0, kField)));
        if (int r = dmexec(w.stmt, dbca, kStmt)) return r;
    }

    Areas& a = areas();
    const int label_len = kDa2LabelLen;
    if (dmlabw("DESCRIPTOR", "VLK_SQD02", a.dmcda2, &label_len, dbca, 10, 9, sizeof a.dmcda2)) return 1;
    describe_row_ids(a);
    if (int r = run(w, dbca, "OPEN CURS1")) return r;

    while (true) {
        const int r = run(w, dbca, "FETCH CURS1 USING DESCRIPTOR :VLK_SQD02");
        if (r == 1) return 1;
        if (r == 2) {
            if (int c = run(w, dbca, "CLOSE CURS1")) return c;
            if (int c = run(w, dbca, "PURGE CURS1")) return c;
            if (dmlabd("VLK_SQD02", dbca, 9)) return 1;
            return 0;
        }
        char coid[19], compid[19];
        dbchhx(reinterpret_cast<const char*>(a.dmbid3), coid, 8, 19);
        dbchhx(reinterpret_cast<const char*>(a.dmbid3 + 8), compid, 8, 19);
        Text(w.condition, sizeof w.condition) << " WHERE $COID=" << std::string_view(coid, 19) << " AND $COMPID="
                                               << std::string_view(compid, 19);

        std::memset(w.stmt, ' ', kStmt);
        int moved = 0, err = 0, joined = 0;
        const int n70 = 70;
        const bool bad = crkcop(w.before_where, &w.before_where_len, w.stmt, &moved, &err, kField, kStmt) || err ||
                         crkcct(w.stmt, &w.before_where_len, w.condition, &n70, w.stmt, &joined, &err, kStmt, 80,
                                kStmt) ||
                         err;
        if (bad) {
            run(w, dbca, "CLOSE CURS1");
            run(w, dbca, "PURGE CURS1");
            return failed(p, w, kStringFailed);
        }
        if (dmexec(w.stmt, dbca, kStmt) == 1) return 1;
    }
}

}  // extern "C"
