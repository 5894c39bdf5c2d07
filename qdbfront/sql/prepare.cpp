// Statement preparation: PREPARE name FROM statement, with the analysis of the inserts, updates
// and deletes of stored objects (their identifiers, and the columns and values of an insert or
// update described in the work descriptor area).
#include <cstring>
#include <string>

#include "host/endian.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

Sqlda& work_da() { return *reinterpret_cast<Sqlda*>(sa().sqld_work); }

// Walks the tokens handed to it (the statement's from a given one on), numbered from 1.
struct Analyser {
    const char* stmt;
    const char* routine;
    const int* kinds;
    const int* starts;
    const int* lens;
    int count;
    char* owner;
    char* table;
    IdRecord& idrec;
    int k = 1;  // token at hand
    Dbca& m = main_dbca();
    int stored = 0;
    int ncols = 0;
    int err = 0;  // nonzero once an error is reported

    bool more() const { return k <= count; }
    int kind() const { return kinds[k - 1]; }
    std::string_view text_of(int i) const {
        return {stmt + 2 + starts[i - 1] - 1, std::size_t(lens[i - 1] < 0 ? 0 : lens[i - 1])};
    }
    std::string_view text() const { return text_of(k); }
    bool fail() {
        if (!more()) dbe106(routine, 6);
        else dbe105(starts, lens, &k, stmt, routine, 2 + kWorkCap, 6);
        err = 1;
        return false;
    }
    bool reported(int code, std::initializer_list<std::string_view> params = {}) {
        report(&m, routine, code, params);
        err = 1;
        return false;
    }
    bool expect(int want) {
        if (!more() || kind() != want) return fail();
        ++k;
        return true;
    }
    bool name(char* out, std::size_t max, std::string_view* seen = nullptr) {
        if (!more() || (kind() != kName && kind() != kQuoted)) return fail();
        int from = starts[k - 1], len = std::max(lens[k - 1], 0);
        if (kind() == kQuoted) from += 1, len = std::max(len - 2, 0);
        if (seen) *seen = std::string_view(stmt + 2 + from - 1, std::size_t(len));
        const int most = int(max);
        dblatn(routine, stmt, &from, &len, &most, out, nullptr, &err, std::strlen(routine), 2 + kWorkCap, max, 0);
        if (err != 0) return false;
        ++k;
        return true;
    }
    // owner . table, then the table described: false also for a table of no stored objects.
    bool target() {
        if (!name(owner, 8) || !expect(kPeriod) || !name(table, 18)) return false;
        char o10[10], t20[20], coid[8], compid[8];
        int code = 0;
        orc2vf(o10, owner, &code, 10, 8);
        orc2vf(t20, table, &code, 20, 18);
        dbtypo(o10, t20, coid, compid, &stored, &sa().secondary, 10, 20, 8, 8, 4);
        if (sa().secondary.dbcod != 0) {
            copy_dbca(&m, &sa().secondary);
            err = 1;
            return false;
        }
        return stored != 0;
    }
    SqlVar& var(int i) { return work_da().var[i]; }
    void column(std::string_view n) {
        if (ncols >= 256) return;
        SqlVar& v = var(ncols++);
        v.namelen = std::int16_t(std::min<std::size_t>(n.size(), 18));
        put_fixed(v.name, kSqlNameLen, n.substr(0, 18));
        v.sqltype = 0;
        v.sqllen = 0;
        v.sqldata = 0;
        v.sqlind = 0;
    }
    void value(int i, int type, int first, int last) {
        if (i >= 256) return;
        SqlVar& v = var(i);
        v.sqltype = std::int16_t(type);
        v.sqldata = std::uint32_t(starts[first - 1] + 1);
        v.sqllen = std::int16_t(starts[last - 1] + lens[last - 1] - starts[first - 1]);
    }
    void header(const char* id, int n) {
        Sqlda& d = work_da();
        std::memcpy(d.sqldaid, id, 8);
        d.sqldabc = 44 * n + 16;
        d.sqln = std::int16_t(n);
        d.sqld = std::int16_t(n);
    }
    // An identifier value for column id (0 $COID, 1 $COMPID) at position pos (marker position mpos).
    bool id_value(int id, int pos, int mpos) {
        IdColumn& c = id == 0 ? idrec.coid : idrec.compid;
        const char* idname = id == 0 ? "$COID" : "$COMPID";
        if (!more()) return fail();
        const std::string_view s = text();
        if (kind() == kString) {
            const std::string_view inner = s.substr(1, s.size() - 2);
            if (inner.size() > 8) return reported(969, {idname, s.substr(0, 9)});
            c.type = 'I';
            c.pos = std::int16_t(pos);
            put_fixed(c.value, 8, inner);
        } else if (kind() == kHex) {
            if (s.size() > 19) return reported(969, {idname, s.substr(0, 20)});
            c.type = 'I';
            c.pos = std::int16_t(pos);
            dbhxch(s.data(), c.value, s.size(), 8);
        } else if (kind() == kQuestion) {
            c.type = '?';
            c.pos = std::int16_t(mpos);
            std::memset(c.value, ' ', 8);
        } else {
            return fail();
        }
        ++k;
        return true;
    }
    // WHERE id = value AND id = value (the WHERE already taken).
    bool where(int n, int m_markers, bool fixed_positions) {
        int first = -1;
        for (int part = 0; part < 2; ++part) {
            if (part == 1 && !expect(kwAnd)) return false;
            std::string_view col;
            char c18[18];
            if (!name(c18, 18, &col)) return false;
            const int id = col == "$COID" ? 0 : col == "$COMPID" ? 1 : -1;
            if (id < 0) return reported(352, {col});
            if (part == 1 && id == first) return reported(350, {col});
            first = id;
            if (!expect(kEqual)) return false;
            const int pos = fixed_positions ? part + 1 : n + part + 1;
            const int mpos = fixed_positions ? part + 1 : m_markers + part + 1;
            if (!id_value(id, pos, mpos)) return false;
        }
        return more() ? fail() : true;
    }

    bool update() {
        if (!expect(kwUpdate) || !target() || !expect(kwSet)) return false;
        int markers = 0;
        for (;;) {
            std::string_view col;
            char c18[18];
            if (!name(c18, 18, &col)) return false;
            if (col == "$COID" || col == "$COMPID") return reported(353, {col});
            column(col);
            if (!expect(kEqual)) return false;
            if (!more()) return fail();
            const int first = k;
            if (kind() == kQuestion || kind() == kwNull) {
                value(ncols - 1, kind() == kQuestion ? 1 : 0, k, k);
                markers += kind() == kQuestion;
                ++k;
                if (!more() || (kind() != kComma && kind() != kwWhere)) return fail();
            } else {
                // The value's first token is taken whatever it is: an empty value is no value.
                ++k;
                while (more() && kind() != kComma && kind() != kwWhere) {
                    if (kind() == kQuestion || kind() == kwNull) return reported(360, {col});
                    ++k;
                }
                if (!more()) return fail();
                value(ncols - 1, -1, first, k - 1);
            }
            if (kind() == kwWhere) break;
            ++k;
        }
        ++k;
        if (!where(ncols, markers, false)) return false;
        header("VAL__UPD", ncols);
        return true;
    }

    bool remove() {
        if (!expect(kwDelete) || !expect(kwFrom) || !target() || !expect(kwWhere)) return false;
        return where(0, 0, true);
    }

    bool insert() {
        if (!expect(kwInsert) || !expect(kwInto) || !target() || !expect(kLParen)) return false;
        int coid_at = 0, compid_at = 0;
        for (;;) {
            std::string_view col;
            char c18[18];
            if (!name(c18, 18, &col)) return false;
            column(col);
            if (col == "$COID") coid_at = ncols;
            if (col == "$COMPID") compid_at = ncols;
            if (!more()) return fail();
            if (kind() == kRParen) break;
            if (!expect(kComma)) return false;
        }
        ++k;
        if (ncols < 2) return reported(358);
        if (!coid_at || !compid_at) return reported(354, {coid_at ? "$COMPID" : "$COID"});
        if (!expect(kwValues) || !expect(kLParen)) return false;
        int nvals = 0;
        for (;;) {
            if (!more()) return fail();
            ++nvals;
            const int first = k;
            int kd = kind(), type = -1, vfirst = k, vlast = k;
            if (kd == kPlus || kd == kMinus) {
                ++k;
                if (!more() || (kind() != kInt && kind() != kDec && kind() != kFloat)) return fail();
                vfirst = vlast = k;
            } else if (kd == kwCurrent) {
                ++k;
                if (!more() || (kind() != kwTimestamp && kind() != kwTime && kind() != kwDate)) return fail();
                vlast = k;
            } else if (kd == kQuestion) {
                type = 1;
            } else if (kd == kwNull) {
                type = 0;
            } else if (!(kd == kString || kd == kHex || kd == kInt || kd == kDec || kd == kFloat || kd == kwUser ||
                         kd == 801 || kd == 802 || kd == 803)) {
                return fail();
            }
            if (nvals == coid_at || nvals == compid_at) {
                if (kd != kString && kd != kHex && kd != kQuestion)
                    return reported(969, {text_of(first).substr(0, 80)});
                const int save = k;
                k = first;
                if (!id_value(nvals == coid_at ? 0 : 1, nvals, nvals)) return false;
                k = save;
            }
            if (nvals <= 256) value(nvals - 1, type, vfirst, vlast);
            ++k;
            if (!more()) return fail();
            if (kind() == kRParen) break;
            if (!expect(kComma)) return false;
        }
        ++k;
        if (more()) return fail();
        if (nvals < 2) return reported(358);
        if (nvals != ncols) return reported(356);
        header("VAL__INS", ncols);
        return true;
    }
};

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int dblatn(const char* routine, const char* stmt, const int* start, const int* len, const int* max, char* fixed,
           char* varchar, int* err, std::size_t routine_len, std::size_t, std::size_t fixed_len,
           std::size_t varchar_len) {
    *err = 0;
    host::pad(fixed, fixed_len);
    if (varchar && varchar_len >= 2) {
        std::memset(varchar + 2, ' ', varchar_len - 2);
        qdb::vc_set_prefix(varchar, qdb::vc_capacity(varchar_len));
    }
    const std::string_view tok(stmt + 2 + *start - 1, std::size_t(std::max(*len, 0)));
    if (*len > *max) {
        report(&main_dbca(), std::string_view(routine, routine_len), 327,
               {qdb::fmt_i(*max, 4), tok.substr(0, std::size_t(std::min(*max, 80)))});
        return *err = 2, 0;
    }
    qdb::put_fixed(fixed, fixed_len, tok);
    if (varchar && varchar_len >= 2) {
        int code = 0;
        dbk2vf(varchar, fixed, &code, varchar_len, std::size_t(*len));
        if (code != 0) {
            report(&main_dbca(), "DBLATN", 2070, {"IN A STRING", "DBLATN", "DBK2VF"});
            *err = 1;
        }
    }
    return 0;
}

int dbpran(char* stmt, char* name, char* optype, char* owner, char* table, int* stored) {
    const auto& t = sa().tokens;
    std::memset(&sa().idrec, ' ', sizeof sa().idrec);
    *stored = 0;
    std::memset(owner, ' ', 8);
    std::memset(table, ' ', 18);
    Analyser a{stmt, "DBPRAN", t.kind, t.start, t.len, t.count, owner, table, sa().idrec};
    if (!a.expect(kwPrepare) || !a.name(name, 18) || !a.expect(kwFrom)) return 0;
    int n = 0;
    char state = ' ', op = ' ';
    find_cursor(name, &n, &state, &op);
    if (state != ' ') {
        if (err_level() > 3) {
            const int mode = 0;
            dbpcur("DBPRAN  ", &n, &mode, 8);
        }
        report(&main_dbca(), "DBPRAN", 940, {std::string_view(name, 18)});
        return 0;
    }
    // The statement to prepare keeps its positions.
    if (t.count >= 4) std::memset(stmt + 2, ' ', std::size_t(t.start[3] - 1));
    else return dbe106("DBPRAN", 6), 0;
    std::memset(sa().sqld_work, ' ', 100);
    const int left = t.count - 3;
    int err = 0;
    const std::size_t sl = 2 + kWorkCap;
    switch (t.kind[3]) {
    case kwUpdate:
        *optype = 'U';
        dbprup(name, stmt, &left, t.kind + 3, t.start + 3, t.len + 3, owner, table, stored, &sa().idrec, &err, 18, sl, 8, 18);
        break;
    case kwDelete:
        *optype = 'D';
        dbprdl(name, stmt, &left, t.kind + 3, t.start + 3, t.len + 3, owner, table, stored, &sa().idrec, &err, 18, sl, 8, 18);
        break;
    case kwInsert:
        *optype = 'I';
        dbpris(name, stmt, &left, t.kind + 3, t.start + 3, t.len + 3, owner, table, stored, &sa().idrec, &err, 18, sl, 8, 18);
        break;
    default:
        *optype = 'X';
        dbprxx(name, stmt, &left, t.kind + 3, t.start + 3, t.len + 3, owner, table, stored, &sa().idrec, &err, 18, sl, 8, 18);
    }
    return 0;
}

}  // extern "C"

namespace {

// The analysis of one statement kind over the tokens handed in.
int analyse(bool (Analyser::*walk)(), const char* routine, const char* stmt, const int* ntok, const int* kinds,
            const int* starts, const int* lens, char* owner, char* table, int* stored, void* idrec, int* err) {
    auto& rec = *static_cast<IdRecord*>(idrec);
    std::memset(&rec, ' ', sizeof rec);
    Analyser a{stmt, routine, kinds, starts, lens, *ntok, owner, table, rec};
    (a.*walk)();
    *stored = a.stored;
    *err = a.err;
    return 0;
}

}  // namespace

extern "C" {

int dbprup(const char*, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens,
           char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    return analyse(&Analyser::update, "DBPRUP", stmt, ntok, kinds, starts, lens, owner, table, stored, idrec, err);
}

int dbpris(const char*, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens,
           char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    return analyse(&Analyser::insert, "DBPRIS", stmt, ntok, kinds, starts, lens, owner, table, stored, idrec, err);
}

int dbprdl(const char*, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens,
           char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    return analyse(&Analyser::remove, "DBPRDL", stmt, ntok, kinds, starts, lens, owner, table, stored, idrec, err);
}

// Any other statement is prepared as it stands.
int dbprxx(const char*, const char*, const int*, const int*, const int*, const int*, char*, char*, int* stored,
           void*, int* err, std::size_t, std::size_t, std::size_t, std::size_t) {
    *stored = 1;
    *err = 0;
    return 0;
}

int dbprex(const char* stmt, const char* optype, const int* numcur, const char* name, const char* owner,
           const char* table, const int*, const int* stored, const void* idrec, void* sqlda, int* irc, Dbca* dbca,
           std::size_t stmt_len) {
    *irc = 0;
    Dbca& m = main_dbca();
    auto finish = [&] {
        std::memset(sa().sqld_work, ' ', 100);
        if (*irc != 0) copy_dbca(dbca, &m);
        return 0;
    };
    int ier = 0;
    char* text = translate(&sa().base_word, stmt, stmt_len, &ier, &m);
    if (!text) return *irc = -4, finish();
    // The driver translates the texts it prepares itself: it receives the statement as analysed.
    drv::dbldpp(numcur, stmt, hand(&m));
    if (m.dbcod != 0) *irc = -4;
    if (release_translation(&sa().secondary) && *irc == 0) {
        *irc = -4;
        copy_dbca(&m, &sa().secondary);
    }
    if (*irc != 0) return finish();
    CursorSlot& s = sa().cursors.slot[*numcur];
    std::memcpy(s.name, name, 18);
    std::memcpy(s.module, qdb::areas().module_name, 8);
    s.optype = *optype;
    s.state = 'P';
    if (*optype == 'X') return finish();
    std::memcpy(s.owner, owner, 8);
    std::memcpy(s.table, table, 18);
    if (!*stored || !blank(qdb::areas().module_name, 8)) {
        s.cedbso = 'N';
        return finish();
    }
    auto storage_failed = [&] {
        *irc = 8;
        std::memset(s.name, ' ', 18);
        std::memset(s.module, ' ', 8);
        std::memset(s.owner, ' ', 8);
        std::memset(s.table, ' ', 18);
        s.optype = s.state = ' ';
        return finish();
    };
    int len = 0;
    dbc2rl(stmt, &len, stmt_len);
    void* copy = nullptr;
    std::int32_t h = 0;
    if (len < 0 || !take_storage(len + 2, &copy, &h, &m)) return storage_failed();
    std::memcpy(copy, stmt, std::size_t(len) + 2);
    s.stmt_addr = host::a32(copy);
    s.stmt_handle = h;
    if (*optype == 'I' || *optype == 'U') {
        auto* da = static_cast<qdb::Sqlda*>(sqlda);
        const int n = da->sqln;
        for (int i = 0; i < n; ++i) da->var[i].sqldata = std::uint32_t(da->var[i].sqldata) + s.stmt_addr;
        const int bytes = (int(da->sqldabc) / 8 + 1) * 8;
        void* dcopy = nullptr;
        std::int32_t dh = 0;
        if (!take_storage(bytes, &dcopy, &dh, &m)) {
            give_storage(&s.stmt_handle, &sa().exec_work);
            s.stmt_addr = 0;
            return storage_failed();
        }
        std::memcpy(dcopy, da, std::size_t(std::min<int>(bytes, int(sizeof sa().sqld_work))));
        s.da_addr = host::a32(dcopy);
        s.da_handle = dh;
    }
    s.cedbso = 'Y';
    std::memcpy(&s.coid, &static_cast<const IdRecord*>(idrec)->coid, sizeof(IdColumn));
    std::memcpy(&s.compid, &static_cast<const IdRecord*>(idrec)->compid, sizeof(IdColumn));
    return finish();
}

int dbprep(char* stmt) {
    char name[18], optype = ' ', owner[8], table[18];
    int stored = 0;
    dbpran(stmt, name, &optype, owner, table, &stored);
    if (main_error() != 0) return 0;
    int n = 0, irc = 0;
    char dbs[18];
    dbgcur(&n, dbs, &irc, &main_dbca(), 18);
    if (irc != 0) return 0;
    const int immediate = sa().context[8];
    dbprex(stmt, &optype, &n, name, owner, table, &immediate, &stored, &sa().idrec, sa().sqld_work, &irc,
           &main_dbca(), 2 + kWorkCap);
    return 0;
}

}  // extern "C"
