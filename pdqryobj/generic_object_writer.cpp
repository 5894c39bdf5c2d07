// The generic object writer: finds the part by its significant master columns (or, failing that,
// by its two identifiers) and the object under it by its significant object columns, hands the
// caller the rows' identifiers and what is new, and has the model writer or the attribute writer
// queue the write. It runs only selects itself.
//
// Names go into the search texts only once they pass the host's name test and values only as
// single literals; identifiers of ten characters are bound to markers, so no value can change
// a statement.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/generic_object_writer.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

// Apart from the other files of a unity batch.
namespace pdqry::object_search {

using pdqry::dmexec, pdqry::dmgcvu, pdqry::dmlabd, pdqry::dmlabw, pdqry::run_in_buffer;

using pdsql::dbchhx;

constexpr int kBadTextGenericObjectWriter = 16410, kPartNotFound = 16895, kTwoObjects = 16274,
              kRefused = 16761, kBadCountsGenericObjectWriter = 16267, kOtherAssembly = 20708,
              kLinked = 20709, kNoAssembly = 430;
constexpr std::size_t kDataTab = 27;
using pdsql::width::kEnv;
using pdsql::width::kName;
using pdsql::width::kPlace;
using pdsql::width::kValue;
constexpr const char* kPurge = "PURGE CURS1";
constexpr const char* kClose = "CLOSE CURS1";

// The rows the searches fetch and the identifiers they bind: in host storage, since the layer is
// handed their addresses.
struct Fetch {
    alignas(8) unsigned char in[qdb::sqlda_size(3)];  // "DMGGWR_IN"
    char coid[8];
    char compid[8];
    char pver[3];
    char rev[3];
    char ids[3][8];
    std::int16_t ind[6];
};
Fetch& fetch() {
    static Fetch* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(Fetch));
        if (a == 0) host::trap("pdqryobj: no host storage for the object searches");
        return new (host::ptr(a)) Fetch{};
    }();
    return *f;
}

// The catalogue flags the last object-table query left; the part-only write keeps them.
int& ctlg_flags(int k) {
    static int flags[7] = {};
    return flags[k];
}

// CURS1 closed and purged on the module's second pair, so that the caller's keeps the codes of
// the failure: a cursor left open would refuse the next write's declaration.
void drop_cursor() {
    pdsql::ErrorPair& p = pdsql::areas().dmcer1;
    run_in_buffer(kClose, p);
    run_in_buffer(kPurge, p);
}

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool identifier_column(std::string_view n) { return n == "$COID" || n == "$COMPID"; }

class Writer {
public:
    Writer(const int* mode, const int* nmas, const int* nobj, const char* cols, char* vals,
           const char* env, const char* mastab, const char* objtab, int* flags, char* coid, char* compid, int* ier,
           void* dbca)
        : mode_(*mode), nmas_(*nmas), nobj_(*nobj), cols_(cols), vals_(vals), env_(env),
          mastab_(mastab), objtab_(objtab), flags_(flags), coid_(coid), compid_(compid), ier_(ier),
          p_(pdsql::pair(dbca)) {}

    // 0 the part and object found or new; 1 failed, the exit taken.
    int search();
    int level = 0;

    // What the object search found for the model writer.
    char datatab[kDataTab];
    char dataid[8];
    int nseq = 0;
    char owner8[8];
    bool declared = false;  // CURS1, to be purged at the end

private:
    // The version checks of a versioned part; the object search then asks for the current version.
    int version_checks();
    bool version_clause(std::string& s);
    char t1_[8], p1_[8], p2_[8], cur_[8];
    std::string_view col(int i) const { return host::rtrim({cols_ + std::size_t(i) * kName, kName}); }
    const char* col_at(int i) const { return cols_ + std::size_t(i) * kName; }
    char* val_at(int i) const { return vals_ + std::size_t(i) * kValue; }
    std::string_view val(int i) const { return host::rtrim({val_at(i), kValue}); }

    int part_search(int stage);
    void new_part() {
        std::memset(coid_, ' ', 8);
        std::memset(compid_, ' ', 8);
        // A new part has a new object.
        std::fill(flags_, flags_ + 4, 1);
    }
    int object_search(int stage);
    // The condition of column i: false with ier set when its name or value may not stand.
    bool condition(std::string& s, int i, bool object, int stage, int& n);
    bool run(const std::string& s, int& result);
    // The output descriptor over dmcda2: entries of the types, data and names from skip on.
    bool describe(const char* label, int entries, const std::pair<int, int>* types, const std::vector<void*>& data,
                  const std::vector<std::string_view>& names, int skip = 0);
    bool open_cursor(int n, std::initializer_list<const char*> names);
    void write_back(int from, int to, std::string_view prefix, const char* stored, bool null);
    // The search text in two pieces of 200 characters, blanks after its end.
    void trace_search(const std::string& s, const char* first, const char* second) const {
        if (level < 2) return;
        std::string t = s;
        t.resize(400, ' ');
        const int len = 200;
        dmtwch(&len, t.data(), first, 200, std::strlen(first));
        dmtwch(&len, t.data() + 200, second, 200, std::strlen(second));
    }
    void trace_stored(const char* label, const char* stored) const {
        if (level < 4) return;
        const int len = 3;
        dmtwch(&len, stored, label, 3, std::strlen(label));
    }

    // A failed statement or label: its codes go into ier before the cursor is dropped.
    int database() {
        dmbver(&p_, ier_);
        dmlabd("DMGGWR_IN", &pdsql::areas().dmcer1, 9);
        return 1;
    }
    int code(int c) {
        *ier_ = host::post_error(c);
        return 1;
    }
    // A host string routine failed on a name or the search text ("3001") or on a value ("3020",
    // with the first value as parameter).
    int string_failed(bool value) {
        if (level >= 2) dmtwco(value ? "3020" : "3001", 4);
        *ier_ =
            value ? host::post_error(kBadTextGenericObjectWriter, {std::string_view(vals_, kValue)})
                  : host::post_error(kBadTextGenericObjectWriter);
        return 1;
    }

    int mode_;
    int nmas_, nobj_;
    const char* cols_;
    char* vals_;
    const char* env_;
    const char* mastab_;
    const char* objtab_;
    int* flags_;
    char* coid_;
    char* compid_;
    int* ier_;
    pdsql::ErrorPair& p_;
};

bool Writer::run(const std::string& s, int& result) {
    // A search that would be cut does not run.
    if (s.size() > pdsql::kStatementLen - 2) {
        *ier_ = host::post_error(kBadTextGenericObjectWriter, {"STATEMENT"}, {int(s.size())});
        return false;
    }
    result = run_in_buffer(s, p_);
    return true;
}

bool Writer::condition(std::string& s, int i, bool object, int stage, int& n) {
    // A name of fewer than two characters is no search column.
    char head[2];
    const int two = 2;
    int moved = 0, e = 0;
    if (crkcop(col_at(i), &two, head, &moved, &e, kName, sizeof head) != 0 || e != 0) return string_failed(false), false;
    if (moved < 2) return true;
    const std::string_view name = col(i);
    bool search;
    if (stage == 0)
        search = starts(name, "S_") || starts(name, object ? "C_REVISION" : "C_PART_VERSION") ||
                 (!object && nmas_ == 1 && name == "$COID");
    else
        search = object ? identifier_column(name) : (starts(name, "$COID") || starts(name, "$COMPID"));
    if (!search) return true;
    if (!pdqry::name_ok(col_at(i), ier_)) return false;
    s += name;
    if (object && starts(val(i), "NULL")) {
        s += " IS NULL AND ";
        return true;
    }
    char measured[kValue];
    const int mode = 2, in = int(kValue);
    int len = in;
    if (crksup(&mode, val_at(i), &in, measured, &len, &e, kValue, kValue) != 0 || e != 0)
        return string_failed(true), false;
    const std::string_view v(val_at(i), std::size_t(std::clamp(len, 0, in)));
    // Eight identifier bytes between apostrophes are bound; an identifier literal stands as it is.
    const bool bindable = stage == 1 ? identifier_column(name) : (!object && nmas_ == 1 && name == "$COID");
    if (bindable && v.size() < 19) {
        if (n >= 2) return code(kBadTextGenericObjectWriter), false;
        std::memset(fetch().ids[n], ' ', 8);
        std::memcpy(fetch().ids[n], v.data() + std::min<std::size_t>(1, v.size()),
                    std::min<std::size_t>(8, v.size() > 1 ? v.size() - 1 : 0));
        ++n;
        s += object ? " = ?" : "= ?";
        if (object || stage == 1) s += " AND ";
        return true;
    }
    if (!pdqry::value_ok(val_at(i), ier_)) return false;
    s += "=";
    s += v;
    s += " AND ";
    return true;
}

bool Writer::describe(const char* label, int entries, const std::pair<int, int>* types,
                      const std::vector<void*>& data, const std::vector<std::string_view>& names, int skip) {
    unsigned char* area = pdsql::areas().dmcda2;
    qdb::Sqlda* da = pdsql::sqlda(area);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = std::int16_t(entries);
    da->sqld = std::int16_t(entries);
    const int size = int(qdb::sqlda_size(entries));
    da->sqldabc = size;
    Fetch& f = fetch();
    for (int k = 0; k < entries; ++k) {
        qdb::SqlVar& v = da->var[k];
        v.sqltype = std::int16_t(types[k].first);
        v.sqllen = std::int16_t(types[k].second);
        v.sqldata = host::a32(data[std::size_t(k + skip)]);
        f.ind[k] = 0;
        v.sqlind = host::a32(&f.ind[k]);
        const std::string_view nm = names[std::size_t(k + skip)];
        v.namelen = std::int16_t(nm.size());
        std::memset(v.name, ' ', sizeof v.name);
        std::memcpy(v.name, nm.data(), nm.size());
    }
    return dmlabw("DESCRIPTOR", label, area, &size, &p_, 10, std::strlen(label), std::size_t(size)) == 0;
}

bool Writer::open_cursor(int n, std::initializer_list<const char*> names) {
    int r = 0;
    if (n == 0) return run("OPEN CURS1", r) && r != 1;
    Fetch& f = fetch();
    qdb::Sqlda* da = reinterpret_cast<qdb::Sqlda*>(f.in);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = da->sqld = std::int16_t(n);
    const int size = int(qdb::sqlda_size(n));
    da->sqldabc = size;
    for (int k = 0; k < n; ++k) {
        qdb::SqlVar& v = da->var[k];
        v.sqltype = 452;
        v.sqllen = 8;
        v.sqldata = host::a32(f.ids[k]);
        v.sqlind = 0;
        const std::string_view nm = names.begin()[k];
        v.namelen = std::int16_t(nm.size());
        std::memset(v.name, ' ', sizeof v.name);
        std::memcpy(v.name, nm.data(), nm.size());
    }
    dmlabw("DESCRIPTOR", "DMGGWR_IN", f.in, &size, &p_, 10, 9, std::size_t(size));
    return run("OPEN CURS1 USING DESCRIPTOR :DMGGWR_IN", r) && r != 1;
}

// The first column of the range whose name begins with the prefix takes the stored text, as the
// literal the writers put into their statements; a stored null stays null.
void Writer::write_back(int from, int to, std::string_view prefix, const char* stored, bool null) {
    for (int i = from; i < to; ++i) {
        if (!starts(col(i), prefix)) continue;
        std::string lit = "'";
        for (char c : host::rtrim({stored, 3})) lit += c == '\'' ? std::string("''") : std::string(1, c);
        lit += "'";
        host::copy_out(null ? "NULL" : lit, val_at(i), kValue);
        return;
    }
}

int Writer::part_search(int stage) {
    Fetch& f = fetch();
    for (;;) {
        std::string s = stage == 0 ? "DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID FROM &$VIEWS_"
                                   : "DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID, C_PART_VERSION FROM &$VIEWS_";
        s += host::rtrim({mastab_, kName});
        s += " WHERE ";
        int n = 0;
        // The part's key: its table and its search conditions in an order of their own, so that
        // the same attributes given in another order take the same lock.
        std::vector<std::string> key_parts;
        for (int i = 0; i < nmas_; ++i) {
            std::string c;
            const int bound = n;
            if (!condition(c, i, false, stage, n)) return 1;
            s += c;
            if (c.ends_with(" AND ")) c.resize(c.size() - 5);
            if (n > bound) c.append(fetch().ids[bound], 8);
            if (!c.empty()) key_parts.push_back(std::move(c));
        }
        std::sort(key_parts.begin(), key_parts.end());
        std::string key(host::rtrim({mastab_, kName}));
        for (const std::string& c : key_parts) key += '\n' + c;
        // Measured by the host; no dangling AND after the last condition.
        s.resize(std::max(s.size(), pdsql::kStatementLen), ' ');
        std::string work(s.size(), ' ');
        const int mode = 2, in = int(s.size());
        int len = in, e = 0;
        if (crksup(&mode, s.data(), &in, work.data(), &len, &e, s.size(), work.size()) != 0 || e != 0)
            return string_failed(false);
        std::string_view t(work.data(), std::size_t(std::clamp(len, 0, in)));
        if (t.size() >= 3 && t.substr(t.size() - 3) == "AND") t.remove_suffix(3);
        s = std::string(host::rtrim(t));
        int r = 0;
        // Nothing to search by: the part is new rather than whichever row comes first.
        if (s.ends_with(" WHERE")) return new_part(), 0;
        trace_search(s, "select   1:200", "select 201:400");
        // Two writers of one new part would each find nothing and each insert it: from its search
        // on, the transaction holds the part's key, and the second writer finds the first one's.
        if (stage == 0 && qdb::drv::lock_object_key(key, &p_.detail)) {
            p_.summary.dbcod = p_.detail.dbcod;
            return database();
        }
        pdsql::sqlda(pdsql::areas().dmcda2)->sqln = 2;
        if (!run(s, r)) return 1;
        if (r == 1) return database();
        declared = true;
        const std::pair<int, int> types[] = {{452, 8}, {452, 8}, {452, 3}};
        std::memset(f.coid, ' ', 8);
        std::memset(f.compid, ' ', 8);
        std::memset(f.pver, ' ', 3);
        const bool described = describe("LAB1_DMGGWR", stage == 0 ? 2 : 3, types, {f.coid, f.compid, f.pver},
                                        {"$COID", "$COMPID", "C_PART_VERSION"});
        if (!described) return database();
        if (!open_cursor(n, {"$COID", "$COMPID"})) return *ier_ ? 1 : database();
        if (!run("FETCH CURS1 USING DESCRIPTOR :LAB1_DMGGWR", r)) return 1;
        if (r == 1) return database();
        if (r == 0) {
            dmlabd("DMGGWR_IN", &p_, 9);
            std::memcpy(coid_, f.coid, 8);
            std::memcpy(compid_, f.compid, 8);
            if (stage == 1) {
                write_back(0, nmas_, "C_PART_VERSION", f.pver, f.ind[2] < 0);
                trace_stored("Part version", f.pver);
            }
            flags_[0] = 0;
            if (nobj_ == 0 && mode_ != 1)
                for (int i = 0; i < nmas_; ++i) {
                    const std::string_view c = col(i);
                    if (!starts(c, "S_") && !starts(c, "C_PART_VERSION") && !starts(c, "$COID") &&
                        !starts(c, "$COMPID"))
                        flags_[3] = 1;
                }
            if (!run(kClose, r)) return 1;
            if (r == 1) return database();
            dmlabd("LAB1_DMGGWR", &p_, 11);
            return mode_ == 1 ? version_checks() : 0;
        }
        // Not found.
        if (stage == 1) return code(kPartNotFound);
        int ids = 0;
        for (int i = 0; i < nmas_; ++i) ids += identifier_column(col(i));
        if (ids >= 2) {
            run_in_buffer(kClose, p_);
            dmlabd("LAB1_DMGGWR", &p_, 11);
            run_in_buffer(kPurge, p_);
            stage = 1;
            continue;
        }
        new_part();
        if (!run(kClose, r)) return 1;
        return r == 1 ? database() : 0;
    }
}

int Writer::object_search(int stage) {
    Fetch& f = fetch();
    pdqry::ObjectFetch& o = pdqry::object_fetch();
    for (;;) {
        int r = 0;
        if (!run(kPurge, r)) return 1;
        if (r == 1) return database();
        // Found by its identifiers, the object's row gives what a search by its columns gives, not
        // what an earlier fetch left.
        std::string s = "DECLARE CURS1 CURSOR FOR SELECT ";
        if (stage == 1) s += "C_REVISION, ";
        s += mode_ == 1 ? "$COMPID, C_COMPNAME_DATA,C_COMPID_DATA, C_VERSION, C_RESPONSIBLE FROM &$VIEWS_"
                        : "$COMPID FROM &$VIEWS_";
        s += host::rtrim({objtab_, kName});
        s += " WHERE ";
        int n = 0;
        for (int i = nmas_; i < nmas_ + nobj_; ++i)
            if (!condition(s, i, true, stage, n)) return 1;
        if (mode_ == 1 && std::memcmp(t1_, "PARTUI  ", 8) == 0 && !version_clause(s)) return 1;
        // The object must belong to the part.
        s += "$COID=  ?";
        std::memcpy(f.ids[n++], coid_, 8);
        trace_search(s, "select", "select suite");
        pdsql::sqlda(pdsql::areas().dmcda2)->sqln = 5;
        if (!run(s, r)) return 1;
        if (r == 1) return database();
        const std::pair<int, int> model[] = {{452, 3}, {452, 8}, {448, 18}, {452, 8}, {496, 4}, {452, 8}};
        std::memset(f.rev, ' ', 3);
        const int skip = stage == 1 ? 0 : 1;
        bool described;
        if (mode_ == 1)
            described = describe("LAB2_DMGGWR", 6 - skip, model + skip,
                                 std::vector<void*>{f.rev, o.compid, &o.compname_len, o.compid_data, &o.version,
                                                    o.responsible},
                                 {"C_REVISION", "$COMPID", "C_COMPNAME_DATA", "C_COMPID_DATA", "C_VERSION",
                                  "C_RESPONSIBLE"},
                                 skip);
        else
            described = describe("LAB2_DMGGWR", 2 - skip, model + skip, std::vector<void*>{f.rev, o.compid},
                                 {"C_REVISION", "$COMPID"}, skip);
        if (!described) return database();
        if (!open_cursor(n, {"$COID", "$COMPID", "$COMPID"})) return *ier_ ? 1 : database();
        const char* fetch_text = "FETCH CURS1 USING DESCRIPTOR :LAB2_DMGGWR";
        if (!run(fetch_text, r)) return 1;
        if (r == 1) return database();
        if (r == 0) {
            dmlabd("DMGGWR_IN", &p_, 9);
            // A null column gives what a new object has, not what an earlier fetch left there.
            if (mode_ == 1) {
                const int at = 2 - skip;  // C_COMPNAME_DATA
                if (f.ind[at] < 0) o.compname_len = 0;
                if (f.ind[at + 1] < 0) std::memset(o.compid_data, ' ', 8);
                if (f.ind[at + 2] < 0) o.version = 0;
                if (f.ind[at + 3] < 0) std::memset(o.responsible, ' ', 8);
            }
            if (stage == 1) {
                write_back(nmas_, nmas_ + nobj_, "C_REVISION", f.rev, f.ind[0] < 0);
                trace_stored("Rep. revision", f.rev);
            }
            if (!run(fetch_text, r)) return 1;
            if (r == 1) return database();
            if (r == 0) return code(kTwoObjects);
            for (int i = nmas_; i < nmas_ + nobj_; ++i) {
                const std::string_view c = col(i);
                if (!starts(c, "S_") && !starts(c, "C_REVISION") && !starts(c, "$COID") && !starts(c, "$COMPID"))
                    flags_[2] = 1;
            }
            std::memcpy(compid_, o.compid, 8);
            std::memcpy(dataid, o.compid_data, 8);
            nseq = o.version;
            std::memcpy(owner8, o.responsible, 8);
            host::pad(datatab, kDataTab);
            std::memcpy(datatab, env_, kEnv);
            datatab[kEnv] = '.';
            const std::size_t len = std::size_t(std::clamp<int>(o.compname_len, 0, int(kName)));
            std::memcpy(datatab + kEnv + 1, o.compname, len);
            if (!run(kClose, r)) return 1;
            if (r == 1) return database();
            dmlabd("LAB2_DMGGWR", &p_, 11);
            return 0;
        }
        if (stage == 0) {
            int ids = 0;
            for (int i = nmas_; i < nmas_ + nobj_; ++i) ids += identifier_column(col(i));
            if (ids >= 2) {
                if (!run(kClose, r)) return 1;
                if (r == 1) return database();
                stage = 1;
                continue;
            }
        }
        std::memset(compid_, ' ', 8);
        flags_[1] = flags_[2] = 1;
        if (!run(kClose, r)) return 1;
        if (r == 1) return database();
        return 0;
    }
}

int Writer::version_checks() {
    const int four = 4, zero = 0;
    int own = 0;
    host::be_i32 iden{};
    if (giarea("CSB_IDEN", &four, &zero, &iden, &own, 8) != 0 || own != 0) return 0;
    const int len = 10, three = 3;
    char versioning[3];
    int indicator = 0;
    if (csbrdec("VERSIONING      ", &len, &three, versioning, &indicator, ier_, 16, 3)) return 1;
    if (std::string_view(versioning, 3) != "YES") return 0;
    char text20[20];
    if (csbrpal(p1_, p2_, text20, cur_, ier_, 8, 8, 20, 8)) return 1;
    char t2[8], t3[8];
    if (gdgtp1(env_, coid_, t1_, t2, t3, ier_, kEnv, 8, 8, 8, 8) && *ier_ == kNoAssembly) {
        guerjo();
        *ier_ = 0;
        std::memset(t1_, ' ', 8);
    }
    if (std::memcmp(t1_, "PARTUI  ", 8) != 0) return 0;
    // Another assembly only when both its parts differ.
    if (std::memcmp(t2, p1_, 8) != 0 && std::memcmp(t3, p2_, 8) != 0) return code(kOtherAssembly);
    char link[30], q[8], id[16];
    host::pad(link, sizeof link);
    std::memcpy(link, "PART.CLINK", 10);
    if (gdxxq0(p1_, p2_, cur_, env_, coid_, link, ";", q, &p_, 8, 8, 8, kEnv, 8, sizeof link, 1, sizeof q,
               sizeof(pdsql::ErrorPair)))
        return database();
    int flag = 0;
    gdxxq1(q, id, &flag, &p_, sizeof q, sizeof id, sizeof(pdsql::ErrorPair));
    if (p_.detail.dbcod != 0) {
        gdxxq2(q, &p_, sizeof q, sizeof(pdsql::ErrorPair));
        return database();
    }
    if (flag == 1) {
        gdxxq2(q, &p_, sizeof q, sizeof(pdsql::ErrorPair));
        return code(kLinked);
    }
    if (gdxxq2(q, &p_, sizeof q, sizeof(pdsql::ErrorPair))) return database();
    if (iden == 2) return 0;
    iden = 2;
    return giamod("CSB_IDEN", &four, &zero, &iden, ier_, 8) != 0;
}

// The object must be an item of the current version of the current partial assembly. The
// assembly's owner and the environment stand as names and the version inside a literal: each is
// checked so that it cannot change the statement.
bool Writer::version_clause(std::string& s) {
    char p1[kName], env[kName];
    host::copy_out({p1_, 8}, p1, kName);
    host::copy_out({env_, kEnv}, env, kName);
    if (!pdqry::name_ok(p1, ier_) || !pdqry::name_ok(env, ier_)) return false;
    if (std::string_view(cur_, 8).find('\'') != std::string_view::npos) return string_failed(false), false;
    char p2_hex[19], coid_hex[19];
    if (dbchhx(p2_, p2_hex, 8, 19) || dbchhx(coid_, coid_hex, 8, 19)) {
        if (level >= 2) dmtwco("9500", 4);
        *ier_ = host::post_error(kBadTextGenericObjectWriter);
        return false;
    }
    std::string c = "EXISTS ( SELECT ITEM_COMPID FROM ";
    c.append(p1_, 8);
    c += ".VERSION_CONTENT WHERE $COID = ";
    c.append(p2_hex, 19);
    c += " AND ITEM_TYPE = 1 AND VERSION_ID = '";
    c.append(cur_, 8);
    c += "' AND ITEM_ENV = '";
    c.append(env_, kEnv);
    c += "' AND ITEM_COID = ";
    c.append(coid_hex, 19);
    c += " AND ITEM_COMPID = ";
    c.append(env_, kEnv);
    c += ".VELKA_MODEL.\"$COMPID\" ) AND ";
    c.resize(510, ' ');
    s += c;
    return true;
}

int Writer::search() {
    std::memset(t1_, ' ', 8);
    if (part_search(0)) return 1;
    if (level >= 4) {
        if (flags_[0]) dmtwco("CASE New Part", 13);
        else dmtwhx(coid_, "CASE existing part - COID", 8, 25);
    }
    if (mode_ == 3 || flags_[0]) return 0;
    return object_search(0);
}

}  // namespace pdqry::object_search

namespace pdqry {

ObjectFetch& object_fetch() {
    static ObjectFetch* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(ObjectFetch));
        if (a == 0) host::trap("pdqryobj: no host storage for the object fetch area");
        return new (host::ptr(a)) ObjectFetch{};
    }();
    return *f;
}

}  // namespace pdqry

extern "C" {

int dmggwr(const int* mode, const char* kind, const int* volkey, const int* ia, const char* text8, const int* nmas,
           const int* nobj, const char* cols, char* vals, const char* env, const char* mastab, const char* objtab,
           const char* store, const char* place, int* flags, char* coid, char* compid, int* ier, void* dbca,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t) {
    using namespace pdqry::object_search;
    static host::dmtrace::Block block = host::dmtrace::block("DMGGWR");
    *ier = 0;
    std::fill(flags, flags + 4, 0);
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    pdsql::Trace trace(block);
    const int level = trace.level();
    const auto failed = [&] { return trace.failed(*ier); };
    if (level >= 4) {
        dmtwi4(mode, "1:Part+Velka 2:Part+Obj 3:Part", 30);
        const int len = int(kPlace);
        dmtwch(&len, place, "file", kPlace, 4);
    }
    if (*mode < 1 || *mode > 3 || *nmas < 0 || *nobj < 0)
        return *ier = host::post_error(kBadCountsGenericObjectWriter), failed();
    // The names the searches and views are built from; a part alone has no object table.
    if (!pdqry::name_ok(mastab, ier) || (*mode != 3 && !pdqry::name_ok(objtab, ier))) return failed();
    for (const char* m : {"S", "U", "I"})
        if (dmgcvu(env, mastab, m, ier, kEnv, kName, 1) == 1) return failed();
    if (*mode != 3)
        for (const char* m : {"S", "U", "I"})
            if (dmgcvu(env, objtab, m, ier, kEnv, kName, 1) == 1) return failed();
    if (level >= 2) {
        const int len = int(kPlace);
        dmtwch(&len, place, "lieu de stockage", kPlace, 16);
    }

    Writer w(mode, nmas, nobj, cols, vals, env, mastab, objtab, flags, coid, compid, ier, dbca);
    host::pad(w.datatab, kDataTab);
    host::pad(w.dataid, 8);
    host::pad(w.owner8, 8);
    const auto routine_failed = [&] {
        drop_cursor();
        return failed();
    };
    w.level = level;
    if (w.search()) return routine_failed();

    pdsql::ErrorPair& p = pdsql::pair(dbca);
    *ier = 0;
    if (*mode == 1) {
        if (dmgiwm(kind, volkey, ia, text8, nmas, nobj, cols, vals, env, mastab, objtab, store, place, flags,
                   w.datatab, w.dataid, &w.nseq, w.owner8, coid, compid, ier, 8, 8, kName, kValue, kEnv, kName,
                   kName, 8, kPlace, kDataTab, 8, 8, 8, 8))
            return routine_failed();
    } else {
        int ctlg[7];
        for (int k = 0; k < 7; ++k) ctlg[k] = ctlg_flags(k);
        if (*mode == 2) {
            if (dmgqca(objtab, ctlg, dbca, ier, kName)) return routine_failed();
            for (int k = 0; k < 7; ++k) ctlg_flags(k) = ctlg[k];
        }
        if (dmgiwa(kind, nmas, nobj, cols, vals, env, mastab, objtab, flags, ctlg, coid, compid, ier, 8, kName,
                   kValue, kEnv, kName, kName, 8, 8))
            return routine_failed();
    }

    // The host's own check of a write to an existing part; a document model is not checked.
    if (!(std::string_view(kind, 8) == "WRTMODEL" && std::string_view(objtab, 3) == "DOC") && flags[0] != 1) {
        const char* t = *mode != 3 && flags[1] != 1 ? objtab : mastab;
        if (dmckr2(env, t, coid, compid, kEnv, kName, 8, 8)) {
            *ier = host::post_error(kRefused);
            return routine_failed();
        }
    }
    if (w.declared && run_in_buffer(kPurge, p) == 1) {
        dmbver(&p, ier);
        dmlabd("DMGGWR_IN", &pdsql::areas().dmcer1, 9);
        return routine_failed();
    }
    if (level >= 4) {
        dmtwi4(&flags[0], "New Part ?  ", 12);
        dmtwi4(&flags[1], "New Object ?", 12);
        dmtwhx(coid, "Object COID  ", 8, 13);
        dmtwhx(compid, "Object COMPID", 8, 13);
    }
    return trace.ok();
}

}  // extern "C"
