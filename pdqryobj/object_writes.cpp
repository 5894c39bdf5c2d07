// The object writer: finds the part by its significant master columns and the object by its
// significant object columns under that part, then inserts what is new and updates what exists.
// Column names are checked as names and each text as one SQL literal, so that neither can change
// a statement; identifiers are written as identifier literals of their bytes.
#include "pdqryobj/object_writes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdqryobj/bindings.h"

namespace pdqry {
namespace {

const host::Bound<int(char*, std::size_t)> dmsysi{"PDSQLCOR", "DMSYSI"};
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};

constexpr int kBadText = 16410, kTwoObjects = 16274, kBadCounts = 16267;
// The component of a part's own row in the master table: the eight characters "00000000".
constexpr char kNullId[] = "00000000";

using Id = std::array<char, 8>;

// What a search fetches: in host storage, since the layer is handed its address.
struct Fetched {
    char coid[8];
    char compid[8];
    std::int16_t indicator;
};
Fetched& fetched() {
    static Fetched* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(Fetched));
        if (a == 0) host::trap("pdqryobj: no host storage for the object search");
        return new (host::ptr(a)) Fetched{};
    }();
    return *f;
}

std::string_view field(const char* p, std::size_t n) { return {p, n}; }
std::string trimmed(const char* p, std::size_t n) { return std::string(host::rtrim({p, n})); }

bool name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#';
}
// A name of the database: name characters, then blanks only.
bool is_name(std::string_view f) {
    const std::string_view t = host::rtrim(f);
    if (t.empty()) return false;
    for (char c : t)
        if (!name_char(c)) return false;
    return true;
}

// One literal: NULL, a number, a quoted string whose quotes inside are doubled, or a typed
// literal (X, D, T or S before a quoted text without quotes inside).
bool is_literal(std::string_view t) {
    if (host::iequal(t, "NULL")) return true;
    if (t.empty()) return false;
    if (t.size() >= 3 && (t[0] == 'X' || t[0] == 'D' || t[0] == 'T' || t[0] == 'S') && t[1] == '\'') {
        if (t.back() != '\'') return false;
        return t.substr(2, t.size() - 3).find('\'') == std::string_view::npos;
    }
    if (t[0] == '\'') {
        if (t.size() < 2 || t.back() != '\'') return false;
        const std::string_view in = t.substr(1, t.size() - 2);
        for (std::size_t q = 0; q < in.size(); ++q)
            if (in[q] == '\'' && (++q >= in.size() || in[q] != '\'')) return false;
        return true;
    }
    // A number: sign, digits with at most one point, an exponent. Nothing else, so that no
    // operator or comment can follow it into the statement.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (t[i] == '+' || t[i] == '-') ++i;
    std::size_t n = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        n += digits();
    }
    if (n == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

// The identifier a text gives: its identifier literal (X'…' of 16 digits) or its eight bytes
// between apostrophes.
bool identifier_of(std::string_view t, Id& id) {
    if (t.size() == 10 && t[0] == '\'' && t[9] == '\'') {
        std::memcpy(id.data(), t.data() + 1, 8);
        return true;
    }
    if (t.size() != 19 || t[0] != 'X' || t[1] != '\'' || t[18] != '\'') return false;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < 8; ++i) {
        const int hi = digit(t[2 + 2 * i]), lo = digit(t[3 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        id[i] = char(hi * 16 + lo);
    }
    return true;
}

std::string hex(const Id& id) {
    char h[19];
    dbchhx(id.data(), h, 8, 19);
    return {h, 19};
}

bool starts(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }
bool is_identifier_column(std::string_view n) { return n == "$COID" || n == "$COMPID"; }

// One column of the call, with its text as it goes into a statement.
struct Column {
    std::string_view name;
    std::string text;
    bool identifier;
    Id id{};
};

class Writer {
public:
    Writer(const ObjectWrite& w, pdsql::ErrorPair& p, int* ier) : w_(w), p_(p), ier_(ier) {}

    int run(int* flags, char* coid, char* compid);

private:
    bool columns();
    bool views();
    // Searches table for the row the conditions give; 1 found, 0 none, -1 failed.
    int search(std::string_view table, const std::vector<std::string>& conditions, std::string_view select,
               Id& first, Id& second);
    bool exec(const std::string& s);
    bool insert(std::string_view table, const Id& coid, const Id& compid, std::size_t from, std::size_t to);
    bool update(std::string_view table, const Id& coid, const Id& compid, std::size_t from, std::size_t to);
    void undo();
    int refuse(std::string_view text) {
        *ier_ = host::post_error(kBadText, {text});
        return 1;
    }
    int database_failure() {
        dmbver(&p_, ier_);
        return 1;
    }
    Id new_id() {
        Id id;
        dmsysi(id.data(), 8);
        return id;
    }

    const ObjectWrite& w_;
    pdsql::ErrorPair& p_;
    int* ier_;
    std::string env_, master_, object_;
    std::vector<Column> cols_;
    struct Inserted {
        std::string table;
        Id coid, compid;
    };
    std::vector<Inserted> inserted_;
};

bool Writer::columns() {
    for (const auto& [text, width] : {std::pair{w_.env, std::size_t(8)}, std::pair{w_.master, kColumnLen},
                                      std::pair{w_.object, kColumnLen}})
        if (!is_name(field(text, width))) return refuse(field(text, width)), false;
    env_ = trimmed(w_.env, 8);
    master_ = trimmed(w_.master, kColumnLen);
    object_ = trimmed(w_.object, kColumnLen);
    const std::size_t n = std::size_t(w_.nmas) + std::size_t(w_.nobj);
    cols_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view name = field(w_.names + i * kColumnLen, kColumnLen);
        if (!is_name(name)) return refuse(name), false;
        Column c{host::rtrim(name), std::string(host::trim(field(w_.texts + i * kTextLen, kTextLen))), false};
        // A value that the formatting left blank is a null.
        if (c.text.empty()) c.text = "NULL";
        c.identifier = is_identifier_column(c.name);
        if (c.identifier ? !identifier_of(c.text, c.id) : !is_literal(c.text)) return refuse(name), false;
        if (c.identifier) c.text = hex(c.id);
        cols_.push_back(std::move(c));
    }
    return true;
}

bool Writer::views() {
    for (const std::string* t : {&master_, &object_}) {
        if (t == &object_ && w_.mode == 3) break;
        char e[8], tab[18];
        host::copy_out(env_, e, 8);
        host::copy_out(*t, tab, 18);
        for (const char* m : {"S", "U", "I", "D"})
            if (dmgcvu(e, tab, m, ier_, 8, 18, 1) == 1) return false;
    }
    return true;
}

bool Writer::exec(const std::string& s) {
    if (s.size() > pdsql::kStatementLen) {
        *ier_ = host::post_error(kBadText, {"STATEMENT"}, {int(s.size())});
        return false;
    }
    if (dmexec(s.data(), &p_, s.size()) == 1) return database_failure(), false;
    return true;
}

int Writer::search(std::string_view table, const std::vector<std::string>& conditions, std::string_view select,
                   Id& first, Id& second) {
    const auto close = [&] {
        dmexec("CLOSE CURS1", &p_, 11);
        dmexec("PURGE CURS1", &p_, 11);
    };
    // A cursor that an earlier failure left open would refuse the declaration.
    close();
    std::string s = "DECLARE CURS1 CURSOR FOR SELECT " + std::string(select) + " FROM &$VIEWS_" + std::string(table);
    for (std::size_t i = 0; i < conditions.size(); ++i) s += (i ? " AND " : " WHERE ") + conditions[i];
    if (!exec(s)) return -1;
    unsigned char* area = pdsql::areas().dmcda2;
    qdb::Sqlda* da = pdsql::sqlda(area);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    const int entries = select.find(',') == std::string_view::npos ? 1 : 2;
    da->sqln = std::int16_t(entries);
    da->sqld = std::int16_t(entries);
    const int size = int(qdb::sqlda_size(entries));
    da->sqldabc = size;
    Fetched& f = fetched();
    std::memset(&f, ' ', 16);
    f.indicator = 0;
    for (int k = 0; k < entries; ++k) {
        da->var[k].sqltype = 452;
        da->var[k].sqllen = 8;
        da->var[k].sqldata = host::a32(k == 0 ? f.coid : f.compid);
        da->var[k].sqlind = host::a32(&f.indicator);
    }
    if (dmlabw("DESCRIPTOR", "LAB1_DMGGWR", area, &size, &p_, 10, 11, std::size_t(size)) ||
        dmexec("OPEN CURS1", &p_, 10) == 1) {
        dmbver(&p_, ier_);
        close();
        return -1;
    }
    const char* fetch = "FETCH CURS1 USING DESCRIPTOR :LAB1_DMGGWR";
    int r = dmexec(fetch, &p_, std::strlen(fetch));
    if (r == 1) return dmbver(&p_, ier_), close(), -1;
    const bool found = r == 0;
    if (found) {
        std::memcpy(first.data(), f.coid, 8);
        std::memcpy(second.data(), f.compid, 8);
        r = dmexec(fetch, &p_, std::strlen(fetch));
        if (r == 1) return dmbver(&p_, ier_), close(), -1;
        if (r == 0) {
            *ier_ = host::post_error(kTwoObjects);
            close();
            return -1;
        }
    }
    close();
    dmlabd("LAB1_DMGGWR", &p_, 11);
    return found ? 1 : 0;
}

bool Writer::insert(std::string_view table, const Id& coid, const Id& compid, std::size_t from, std::size_t to) {
    std::string names = "$COID, $COMPID", values = hex(coid) + ", " + hex(compid);
    for (std::size_t i = from; i < to; ++i) {
        if (cols_[i].identifier) continue;
        names += ", " + std::string(cols_[i].name);
        values += ", " + cols_[i].text;
    }
    if (!exec("INSERT INTO &$VIEWI_" + std::string(table) + " (" + names + ") VALUES (" + values + ")"))
        return false;
    inserted_.push_back({std::string(table), coid, compid});
    return true;
}

bool Writer::update(std::string_view table, const Id& coid, const Id& compid, std::size_t from, std::size_t to) {
    std::string set;
    for (std::size_t i = from; i < to; ++i) {
        if (cols_[i].identifier) continue;
        set += (set.empty() ? "" : ", ") + std::string(cols_[i].name) + "=" + cols_[i].text;
    }
    if (set.empty()) return true;
    return exec("UPDATE &$VIEWU_" + std::string(table) + " SET " + set + " WHERE $COID=" + hex(coid) +
                " AND $COMPID=" + hex(compid));
}

// The rows this call inserted go again, the last first, so that a failed write leaves no part
// row without its object row.
void Writer::undo() {
    pdsql::ErrorPair kept = p_;
    for (auto it = inserted_.rbegin(); it != inserted_.rend(); ++it) {
        const std::string s =
            "DELETE FROM &$VIEWD_" + it->table + " WHERE $COID=" + hex(it->coid) + " AND $COMPID=" + hex(it->compid);
        dmexec(s.data(), &p_, s.size());
    }
    p_ = kept;
}

int Writer::run(int* flags, char* coid, char* compid) {
    std::fill(flags, flags + 4, 0);
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    if (!columns() || !views()) return 1;
    const std::size_t nmas = std::size_t(w_.nmas), all = cols_.size();
    const auto significant = [&](std::size_t i) {
        const std::string_view n = cols_[i].name;
        return starts(n, "S_") || starts(n, i < nmas ? "C_PART_VERSION" : "C_REVISION");
    };
    const auto conditions = [&](std::size_t from, std::size_t to, bool identifiers) {
        std::vector<std::string> c;
        for (std::size_t i = from; i < to; ++i) {
            if (!(significant(i) || (identifiers && cols_[i].identifier))) continue;
            c.push_back(std::string(cols_[i].name) + (host::iequal(cols_[i].text, "NULL") ? " IS NULL"
                                                                                            : "=" + cols_[i].text));
        }
        return c;
    };
    const auto given = [&](std::size_t from, std::size_t to, std::string_view name, Id& id) {
        for (std::size_t i = from; i < to; ++i)
            if (cols_[i].name == name) return id = cols_[i].id, true;
        return false;
    };
    const auto non_significant = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!significant(i) && !cols_[i].identifier) return true;
        return false;
    };

    // The part, by its significant columns and any identifier given for it.
    Id part{}, unused{}, object{};
    std::vector<std::string> where = conditions(0, nmas, true);
    int found = 0;
    if (!where.empty()) {
        where.push_back("$COMPID=" + hex(Id{'0', '0', '0', '0', '0', '0', '0', '0'}));
        found = search(master_, where, "$COID", part, unused);
        if (found < 0) return 1;
    }
    const Id null_id{kNullId[0], kNullId[1], kNullId[2], kNullId[3], kNullId[4], kNullId[5], kNullId[6], kNullId[7]};
    if (found) {
        flags[3] = w_.mode != 1 && w_.nobj == 0 && non_significant(0, nmas);
    } else {
        flags[0] = flags[1] = flags[2] = flags[3] = 1;
        if (!given(0, nmas, "$COID", part)) part = new_id();
    }

    // The object under the part.
    bool object_found = false;
    if (w_.mode != 3 && found) {
        std::vector<std::string> c = conditions(nmas, all, false);
        c.push_back("$COID=" + hex(part));
        const int r = search(object_, c, "$COID, $COMPID", unused, object);
        if (r < 0) return 1;
        object_found = r == 1;
        if (object_found) flags[2] = non_significant(nmas, all);
        else flags[1] = flags[2] = 1;
    }
    if (w_.mode == 3) object = null_id;
    else if (!object_found && !given(nmas, all, "$COMPID", object)) object = new_id();

    const auto failed = [&] {
        undo();
        return 1;
    };
    if (flags[0] ? !insert(master_, part, null_id, 0, nmas) : flags[3] && !update(master_, part, null_id, 0, nmas))
        return failed();
    if (w_.mode != 3 &&
        (flags[1] ? !insert(object_, part, object, nmas, all) : flags[2] && !update(object_, part, object, nmas, all)))
        return failed();
    std::memcpy(coid, part.data(), 8);
    std::memcpy(compid, object.data(), 8);
    if (w_.mode == 1) keep_last_write(object_, w_.kind);
    PendingWrite& pw = pending_write();
    pw.pending = true;
    host::copy_out(w_.kind, pw.kind, 8);
    host::copy_out(env_, pw.env, 8);
    host::copy_out(object_, pw.object, 18);
    std::memcpy(pw.coid, coid, 8);
    std::memcpy(pw.compid, compid, 8);
    return 0;
}

}  // namespace

PendingWrite& pending_write() {
    static PendingWrite p;
    return p;
}

void notify_partner(int what, const char* coid, const char* compid) {
    int answer = 0, ier = 0;
    if (xcocall("ZPRBOMDA", &answer, &ier, 8) != 0 || ier != 0) return;
    unsigned char body[20];
    const host::be_i32 w = what;
    std::memcpy(body, &w, 4);
    std::memcpy(body + 4, coid, 8);
    std::memcpy(body + 12, compid, 8);
    const int len = sizeof body;
    int e = 0;
    xcosnd("ZPRWRREP", body, &len, &e, 8);
}

int write_object(const ObjectWrite& w, int* flags, char* coid, char* compid, pdsql::ErrorPair& pair, int* ier) {
    *ier = 0;
    pending_write().pending = false;
    if (w.nmas < 1 || w.nobj < 0) {
        *ier = host::post_error(kBadCounts);
        return 1;
    }
    Writer writer(w, pair, ier);
    return writer.run(flags, coid, compid);
}

}  // namespace pdqry
