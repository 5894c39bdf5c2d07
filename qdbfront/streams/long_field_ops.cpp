// Long-field operations: the table of running reads and writes, the order in which each is
// driven (init, open, records, close, purge), one driver call per step, and the two DBCAs of
// every outcome.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <string>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/long_field_leftovers.h"
#include "qdbfront/streams/long_field_presence.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::Dbca;
using qdb::streams::Dbclfc;

using qdb::streams::kNoDriver;
constexpr int kExists = 172;  // the long field a write names already stands
constexpr int kNameTaken = -601;  // the driver's close found the name taken

using Step2 = int(const char*, const char*, Dbca*, size_t, size_t);
using StepData = int(const char*, const char*, const char*, const int*, Dbca*, size_t, size_t, size_t);
const host::Bound<StepData> dbleiw{"HM141", "DBLEIW"};
const host::Bound<Step2> dbleow{"HM141", "DBLEOW"};
const host::Bound<StepData> dblewr{"HM141", "DBLEWR"};
const host::Bound<Step2> dblecw{"HM141", "DBLECW"};
const host::Bound<Step2> dblepw{"HM141", "DBLEPW"};
const host::Bound<Step2> dbleor{"HM141", "DBLEOR"};
const host::Bound<int(const char*, const char*, char*, const int*, int*, Dbca*, size_t, size_t, size_t)> dblere{
    "HM141", "DBLERE"};
const host::Bound<Step2> dblecr{"HM141", "DBLECR"};
const host::Bound<Step2> dblepr{"HM141", "DBLEPR"};
const host::Bound<int(const char*, const char*, const int*, Dbca*, size_t, size_t)> dblede{"HM141", "DBLEDE"};

Dbclfc& table() { return qdb::streams::areas().dbclfc; }

// The own DBCAs of the entries (one per entry, living between calls) and the scratch of the
// second look-up.
Dbca& own(int entry) { return qdb::streams::areas().lf_own[entry]; }

bool blank(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != ' ') return false;
    return true;
}

}  // namespace

namespace qdb::streams {

void free_operation(int s) {
    Dbclfc& t = table();
    std::memset(t.operid[s - 1], ' ', 18);
    std::memset(t.accmet[s - 1], ' ', 8);
    std::memset(t.adatac[s - 1], ' ', 254);
    t.kind[s - 1] = ' ';
}

}  // namespace qdb::streams

namespace {

using qdb::streams::dblfco;
using qdb::streams::dblfcs;
using qdb::streams::dblfgn;
using qdb::streams::dblfsi;
using qdb::streams::free_operation;
using qdb::streams::orlfgm;

void state_error(Dbca* d, const char* routine, int number, const char* operid) {
    qdb::streams::report(d, routine, number, {std::string(operid, 18)});
}

// A driver that cannot be reached is a failure of the step.
void driver_step(Dbca* d, const char* routine, int result) {
    if (result != 0 && d->dbcod == 0) qdb::streams::report(d, routine, kNoDriver, {"HM141"});
}

void finish(Dbca* d, const char* text, Dbca* zonerg, Dbca* zonerl) {
    const std::string t = qdb::fixed(text, 254);
    dbgerr(d, t.data(), zonerg, zonerl, 254);
}

// Copies 8- and 18-character arguments into fields of their width.
struct Names {
    Names(const char* a, std::size_t al, const char* o, std::size_t ol)
        : accmet(qdb::fixed(std::string_view(a, al < 8 ? al : 8), 8)),
          operid(qdb::fixed(std::string_view(o, ol < 18 ? ol : 18), 18)) {}
    std::string accmet, operid;
};

enum Entry { kIw, kOw, kWr, kCw, kPw, kIr, kOr, kRe, kCr, kPr, kScratch };

// The steps after the init of an operation: the state the step needs and what follows it.
struct Course {
    Entry entry;
    const char* routine;
    const char* text;
    char kind;
};

// The slot the last entry found its operation in (0: none), for the trace lines after it.
int traced_slot = 0;

bool tracing() { return qdb::streams::lf_tracing(); }
void line(std::string_view text) { qdb::write_unit(6, text); }
void times(std::int32_t* cpu, std::int32_t* elapsed) { qdb::streams::lf_times(cpu, elapsed); }


// The cache line of a read step that reads a cache copy.
void cache_line(const char* text, int slot) {
    const qdb::streams::LfCache& c = qdb::streams::areas().orlfca;
    if (!tracing() || slot < 1 || slot > 10 || c.cacheslot[slot - 1] != 1) return;
    qdb::write_unit(qdb::streams::areas().unitlf, std::string(text) + std::string(c.accmetcache[slot - 1], 8));
}

// The timing lines after a purge.
void timing_lines(const char* name, const Names& n, int slot) {
    if (!tracing() || slot < 1 || slot > 10) return;
    qdb::streams::LfCache& c = qdb::streams::areas().orlfca;
    line(std::string(" ") + name + " :OPERID " + n.operid);
    std::int32_t cpu = 0, elapsed = 0;
    times(&cpu, &elapsed);
    line(std::string(" ") + name + " :t_cpu ,t_elapse ,lf_size " + std::to_string((cpu - c.t_cpu[slot - 1]) / 100) +
         " ," + std::to_string((elapsed - c.t_elapse[slot - 1]) / 100) + " ," + std::to_string(c.lf_size[slot - 1]));
}

void add_size(int slot, int bytes) {
    if (tracing() && slot >= 1 && slot <= 10) qdb::streams::areas().orlfca.lf_size[slot - 1] += bytes;
}

template <class Call>
void step(const Course& c, const Names& n, Call call, Dbca* zonerg, Dbca* zonerl) {
    Dbca& d = own(c.entry);
    const std::string t = qdb::fixed(c.text, 254);
    dberin(&d, t.data(), 254);
    int slot = 0;
    bool found = false;
    char state = ' ';
    dblfgn(n.accmet.data(), n.operid.data(), c.kind, &slot, &found, &state, &d);
    traced_slot = found ? slot : 0;
    if (d.dbcod == 0) call(d, slot, found, state);
    finish(&d, c.text, zonerg, zonerl);
}

// Open: needs "I"; 178 when open, 179 otherwise.
template <class Driver, class Failed>
void open_step(const Course& c, const Names& n, Driver drv, Failed failed, Dbca* zonerg, Dbca* zonerl) {
    step(c, n, [&](Dbca& d, int slot, bool found, char state) {
        if (!found || state != 'I') state_error(&d, c.routine, found && state == 'O' ? 178 : 179, n.operid.data());
        else driver_step(&d, c.routine, drv(d, slot));
        // Only an operation of the table has a written-list entry or a long field to mount; the
        // slot a failed look-up returns may be another, finished operation's.
        if (d.dbcod != 0 && found) failed(d, slot);
        if (d.dbcod == 0) dblfcs(slot, 'O');
    }, zonerg, zonerl);
}

// Record and close: need "O" (177); the close leaves "C".
template <class Driver>
void open_only_step(const Course& c, const Names& n, bool closes, Driver drv, Dbca* zonerg, Dbca* zonerl) {
    step(c, n, [&](Dbca& d, int slot, bool found, char state) {
        if (!found || state != 'O') return state_error(&d, c.routine, 177, n.operid.data());
        driver_step(&d, c.routine, drv(d, slot));
        if (d.dbcod == 0 && closes) dblfcs(slot, 'C');
    }, zonerg, zonerl);
}

// Purge: needs "C" or "I" (176); frees the slot.
template <class Driver, class After>
void purge_step(const Course& c, const Names& n, Driver drv, After after, Dbca* zonerg, Dbca* zonerl) {
    step(c, n, [&](Dbca& d, int slot, bool found, char state) {
        if (!found || (state != 'C' && state != 'I')) return state_error(&d, c.routine, 176, n.operid.data());
        driver_step(&d, c.routine, drv(d, slot));
        if (d.dbcod != 0) return;
        free_operation(slot);
        after(d, slot);
    }, zonerg, zonerl);
}

// The access method a read step hands the driver: that of the cache copy when the slot reads one.
const char* read_method(int slot, const Names& n) {
    const qdb::streams::LfCache& c = qdb::streams::areas().orlfca;
    return slot >= 1 && slot <= 10 && c.cacheslot[slot - 1] == 1 ? c.accmetcache[slot - 1] : n.accmet.data();
}

// A failed open read: the site's "ORMOUNT" may make the long field reachable, and the open is
// tried once more; otherwise the purge keeps the migrated copy.
void mount_retry(Dbca& d, int slot, const Names& n) {
    qdb::streams::Ormigc& m = qdb::streams::areas().ormigc;
    char entry[8], module[8], library[8];
    const int len = 7;
    void* fn = nullptr;
    if (dbcall("ORMOUNT", &len, entry, module, library, 7, 8, 8, 8) == 0) {
        int ier = 0;
        fn = host::binder::resolve(host::rtrim(std::string_view(module, 8)), host::rtrim(std::string_view(entry, 8)),
                                   &ier);
    }
    if (fn) {
        dblfco(slot, 'S', &d);
        int ldatac = 0;
        char data[254];
        orlfgm(slot, data, &ldatac);
        using Mount = int (*)(void*, void*, void*, void*);
        reinterpret_cast<Mount>(fn)(const_cast<char*>(n.accmet.data()), data, &ldatac, &d);
        if (d.dbcod == 0) {
            driver_step(&d, "DBLFOR", dbleor(n.accmet.data(), n.operid.data(), &d, 8, 18));
            if (d.dbcod == 0) return;
        }
    }
    m.deletion[slot - 1] = 0;
}

// The information row of a long field just written: the current timestamp and a new identifier.
void information_row(Dbca& d, int slot, const Names& n) {
    char data[254];
    int len = 0;
    orlfgm(slot, data, &len);
    char id[8];
    dbsysi(id, 8);
    static const char* hex = "0123456789ABCDEF";
    char values[32];
    std::memset(values, ' ', 16);
    for (int i = 0; i < 8; ++i) {
        values[16 + 2 * i] = hex[static_cast<unsigned char>(id[i]) >> 4];
        values[17 + 2 * i] = hex[static_cast<unsigned char>(id[i]) & 15];
    }
    char names[60];
    qdb::put_fixed(names, 30, "TS");
    qdb::put_fixed(names + 30, 30, "LF_ID");
    const int count = 2, lgcol[2] = {2, 5}, lgval[2] = {-1, 16}, width = 16;
    orcrif(n.accmet.data(), data, &len, &count, names, lgcol, lgval, &width, values, &d, 8, 254, 30,
           16);
}

// After the purge of a read of a migrated copy: the copy goes unless the site keeps it.
void migrated_copy(Dbca& d, int slot) {
    qdb::streams::Ormigc& m = qdb::streams::areas().ormigc;
    if (slot < 1 || slot > 10 || m.migrated[slot - 1] != 1 || m.deletion[slot - 1] != 1) return;
    if (m.once) {
        std::int32_t value = 0;
        int vlen = 0, rc = 0;
        const int klen = 23, kind = 92;
        const std::string root = qdb::fixed("VLKQLM", 27), key = qdb::fixed("VLKQLM.KEEP_MIGRATED_LF", 64);
        dclquv(root.data(), key.data(), &klen, &kind, &value, &vlen, &rc, root.size(), key.size(),
                           sizeof value);
        m.keep = rc == 0 && value != 0;
        m.once = 0;
    }
    if (!m.keep) {
        const int n = 254;
        Dbca& second = own(kScratch);
        dblfde(m.accmet[slot - 1], m.adatac[slot - 1], &n, &d, &second, 8, 254);
    }
    m.migrated[slot - 1] = 0;
}

// A write makes a new long field: one whose information row or file already stands under the name
// (another row's, or the caller's own under another spelling) is refused with 172 before a byte
// is written, and stays whole.
// A write that will make no information row (a copy of the read cache) needs only its file to be new.
void must_be_new(Dbca& d, const Names& n, std::string_view data) {
    qdb::streams::Presence p;
    Dbca look{};
    const bool rows = qdb::streams::areas().orlfca.cachewrite != 1;
    if (!qdb::streams::presence(n.accmet, data, &p, &look, rows)) return void(std::memcpy(&d, &look, sizeof d));
    if (p.file && !p.row && qdb::streams::left_by_rollback(n.accmet, data)) {
        // What a rollback of this process left under the name goes before it is written again.
        const int len = static_cast<int>(data.size());
        look.dbcod = 0;
        if (dblede(n.accmet.data(), data.data(), &len, &look, 8, data.size()) == 0 && look.dbcod == 0) {
            qdb::streams::forget_left(n.accmet, data);
            return;
        }
    }
    if (p.stands()) qdb::streams::report(&d, "DBLFIW", kExists, {qdb::fixed(data, 80), p.row ? "ROW" : "FILE"});
}

// The init of a write: a pending init of the same key is refused (175) and dropped. Under
// DELETE_BM, when the transaction's files are kept, the driver writes under a new name, moved to
// its own at commit.
void init_write(const char* accmet, const char* operid, const char* adatac, const int* ldatac, Dbca* zonerg,
                Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t adatac_len) {
    const Course c{kIw, "DBLFIW", "INIT WRITE ON A LONG-FIELD", 'I'};
    const Names n(accmet, accmet_len, operid, operid_len);
    const int len =
        *ldatac < 0 ? 0 : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(*ldatac), adatac_len));
    const std::string given(adatac, static_cast<std::size_t>(len));
    const std::string passed =
        qdb::streams::defers() && qdb::streams::mode_is(qdb::streams::kDeleteBm) ? qdb::streams::new_name(given) : given;
    const int plen = static_cast<int>(passed.size());
    std::int32_t cpu = 0, elapsed = 0;
    qdb::streams::lf_init_lines("dblfiw", n.operid, n.accmet, adatac, len, &cpu, &elapsed);
    Dbca& d = own(c.entry);
    const std::string t = qdb::fixed(c.text, 254);
    dberin(&d, t.data(), 254);
    int slot = 0;
    bool found = false;
    char state = ' ';
    dblfgn(n.accmet.data(), n.operid.data(), c.kind, &slot, &found, &state, &d);
    if (d.dbcod == 0 && state == 'I') state_error(&d, c.routine, 175, n.operid.data());
    if (d.dbcod == 0) {
        dblfsi(slot, n.accmet.data(), adatac, len, n.operid.data(), c.kind);
        // What a killed run left is settled first: its file may stand under this very name.
        if (qdb::streams::areas().orlfca.cachewrite != 1) qdb::streams::settle_leftovers_once();
        must_be_new(d, n, given);
    }
    if (d.dbcod == 0) {
        if (qdb::streams::file_lists().print) qdb::write_list(6, "dblfiw -> new=" + passed);
        driver_step(&d, c.routine,
                    dbleiw(n.accmet.data(), n.operid.data(), passed.data(), &plen, &d, 8, 18, passed.size()));
    }
    Dbca& again = own(kScratch);
    dblfgn(n.accmet.data(), n.operid.data(), c.kind, &slot, &found, &state, &again);
    if (d.dbcod != 0) {
        if (found) free_operation(slot);
    } else if (slot != 0) {
        dblfcs(slot, 'I');
        if (n.accmet.compare(0, 7, "DBLFTRV") == 0) qdb::streams::file_lists().trv = 1;
        qdb::streams::record_write(n.accmet, slot, given);
    }
    finish(&d, c.text, zonerg, zonerl);
    if (tracing() && slot >= 1 && slot <= 10 && (d.dbcod == 0 || found)) {
        qdb::streams::LfCache& lc = qdb::streams::areas().orlfca;
        lc.t_cpu[slot - 1] = cpu;
        lc.t_elapse[slot - 1] = elapsed;
        lc.lf_size[slot - 1] = 0;
    }
}

// The SQL layer releases the operations through its long-field cursor entry when it starts,
// commits, rolls back and stops: no operation outlives its transaction.
const bool released_by_sql = [] {
    qdb::sql::long_field_slot_release() = [](int slot) { free_operation(slot); };
    return true;
}();

}  // namespace

namespace qdb::streams {

bool lf_tracing() noexcept { return areas().tracelf == 1; }

void lf_times(std::int32_t* cpu, std::int32_t* elapsed) {
    *cpu = static_cast<std::int32_t>(std::clock() / (CLOCKS_PER_SEC / 100));
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    *elapsed = static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 10);
}

void lf_init_lines(std::string_view name, std::string_view operid, std::string_view accmet, const char* adatac,
                   int len, std::int32_t* cpu, std::int32_t* elapsed) {
    if (!lf_tracing()) return;
    qdb::write_unit(6, " " + std::string(name) + " :OPERID ,ACCMET " + std::string(operid) + std::string(accmet));
    qdb::write_unit(6, " " + std::string(name) + " :ADATAC");
    shexf(adatac, &len);
    lf_times(cpu, elapsed);
}

void dblfgn(const char* accmet, const char* operid, char kind, int* slot, bool* found, char* state, Dbca* dbca) {
    Dbclfc& t = table();
    *state = ' ';
    *found = false;
    *slot = 0;
    dbca->dbcod = 0;
    if (kind == 'I' || kind == 'S') {
        for (int s = 1; s <= 10 && !*slot; ++s)
            if (std::memcmp(t.operid[s - 1], operid, 18) == 0 && t.kind[s - 1] == kind) {
                *slot = s;
                *found = true;
                *state = t.state[s - 1];
            }
        for (int s = 1; s <= 10 && !*slot; ++s)
            if (blank(t.operid[s - 1], 18)) *slot = s;
        // A closed operation that was never purged gives way.
        for (int s = 1; s <= 10 && !*slot; ++s)
            if (t.state[s - 1] == 'C') {
                free_operation(s);
                *slot = s;
            }
        if (!*slot) report(dbca, "DBLFGN", 171, {});
        return;
    }
    *slot = 11;
    if (blank(t.accmet[10], 8)) return;
    if (std::memcmp(t.accmet[10], accmet, 8) == 0) {
        *found = true;
        *state = t.state[10];
    } else {
        free_operation(11);
    }
}

void dblfsi(int slot, const char* accmet, const char* adatac, int ldatac, const char* operid, char kind) {
    Dbclfc& t = table();
    t.ldatac[slot - 1] = ldatac;
    std::memcpy(t.accmet[slot - 1], accmet, 8);
    std::memset(t.adatac[slot - 1], ' ', 254);
    if (ldatac > 0) std::memcpy(t.adatac[slot - 1], adatac, static_cast<std::size_t>(ldatac < 254 ? ldatac : 254));
    std::memcpy(t.operid[slot - 1], operid, 18);
    t.kind[slot - 1] = kind;
}

void dblfcs(int slot, char state) noexcept {
    if (slot >= 1 && slot <= 11) table().state[slot - 1] = state;
}

void dblfco(int, char, Dbca* dbca) noexcept { dbca->dbcod = 0; }

void orlfgm(int slot, char* data, int* length) noexcept {
    const Dbclfc& t = table();
    std::memcpy(data, t.adatac[slot - 1], 254);
    *length = t.ldatac[slot - 1];
}

void clear_operations() {
    Dbclfc& t = table();
    std::memcpy(t.eyecatcher, "DBCLFC  ", 8);
    for (int s = 1; s <= 11; ++s) free_operation(s);
}

}  // namespace qdb::streams

extern "C" {

int dblfiw(const char* accmet, const char* operid, const char* adatac, const int* ldatac, Dbca* zonerg, Dbca* zonerl,
           size_t accmet_len, size_t operid_len, size_t adatac_len) {
    qdb::streams::lf_entry_trace("DBLFIW", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {adatac, "ADATAC", 'C', adatac_len}, {ldatac, "LDATAC", 'I'}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    init_write(accmet, operid, adatac, ldatac, zonerg, zonerl, accmet_len, operid_len, adatac_len);
    qdb::streams::lf_exit_trace("DBLFIW", zonerg, zonerl);
    return 0;
}

int dblfow(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFOW", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_step({kOw, "DBLFOW", "OPEN WRITE ON A LONG-FIELD", 'I'}, n, [&](Dbca& d, int) {
        return dbleow(n.accmet.data(), n.operid.data(), &d, 8, 18);
    }, [](Dbca&, int slot) {
        // Only a write whose own open failed wrote nothing; one already open or closed keeps its file.
        if (table().state[slot - 1] == 'I') qdb::streams::disable_write(slot);
    }, zonerg, zonerl);
    qdb::streams::lf_exit_trace("DBLFOW", zonerg, zonerl);
    return 0;
}

int dblfwr(const char* accmet, const char* operid, const char* lrecrd, const int* ilmrec, Dbca* zonerg, Dbca* zonerl,
           size_t accmet_len, size_t operid_len, size_t lrecrd_len) {
    qdb::streams::lf_entry_trace("DBLFWR", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {lrecrd, "LRECRD", 'C', lrecrd_len}, {ilmrec, "ILMREC", 'I'}, {zonerg, "DBCAG", 'D'}, {zonerl, "DBCAL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_only_step({kWr, "DBLFWR", "WRITE OF A LONG-FIELD LOGICAL RECORD", 'I'}, n, false, [&](Dbca& d, int) {
        return dblewr(n.accmet.data(), n.operid.data(), lrecrd, ilmrec, &d, 8, 18, lrecrd_len);
    }, zonerg, zonerl);
    add_size(traced_slot, *ilmrec);
    qdb::streams::lf_exit_trace("DBLFWR", zonerg, zonerl, "DBCAG", "DBCAL");
    return 0;
}

int dblfcw(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFCW", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_only_step({kCw, "DBLFCW", "CLOSE OF A WRITE OPERATION", 'I'}, n, true, [&](Dbca& d, int slot) {
        const int r = dblecw(n.accmet.data(), n.operid.data(), &d, 8, 18);
        if (r == 0 && d.dbcod == 0) {
            dblfcs(slot, 'C');
            if (qdb::streams::areas().orlfca.cachewrite != 1) {
                char data[254];
                int len = 0;
                orlfgm(slot, data, &len);
                qdb::streams::record_finished(n.accmet, {data, std::size_t(std::clamp(len, 0, 254))});
                information_row(d, slot, n);
            }
        } else if (d.sqlca.sqlcode == kNameTaken) {
            // Another's long field took the name first: the file under it is not this write's to undo.
            qdb::streams::disable_write(slot);
        }
        return r;
    }, zonerg, zonerl);
    qdb::streams::lf_exit_trace("DBLFCW", zonerg, zonerl);
    return 0;
}

int dblfpw(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFPW", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    purge_step({kPw, "DBLFPW", "PURGE OF A WRITE OPERATION", 'I'}, n, [&](Dbca& d, int) {
        return dblepw(n.accmet.data(), n.operid.data(), &d, 8, 18);
    }, [](Dbca&, int) {}, zonerg, zonerl);
    timing_lines("dblfpw", n, traced_slot);
    qdb::streams::lf_exit_trace("DBLFPW", zonerg, zonerl);
    return 0;
}

int dblfor(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFOR", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_step({kOr, "DBLFOR", "OPEN READ ON A LONG-FIELD", 'S'}, n, [&](Dbca& d, int slot) {
        return dbleor(read_method(slot, n), n.operid.data(), &d, 8, 18);
    }, [&](Dbca& d, int slot) { mount_retry(d, slot, n); }, zonerg, zonerl);
    cache_line("== OPEN READ CACHE - ACCMET =", traced_slot);
    qdb::streams::lf_exit_trace("DBLFOR", zonerg, zonerl);
    return 0;
}

int dblfre(const char* accmet, const char* operid, char* lrecrd, const int* ilmrec, int* ilrrec, Dbca* zonerg,
           Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t lrecrd_len) {
    qdb::streams::lf_entry_trace("DBLFRE", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {lrecrd, "LRECRD", 'C', lrecrd_len}, {ilmrec, "ILMREC", 'I'}, {ilrrec, "ILRREC", 'I'}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_only_step({kRe, "DBLFRE", "READ OF A LONG-FIELD LOGICAL RECORD", 'S'}, n, false, [&](Dbca& d, int slot) {
        const char* method = read_method(slot, n);
        const int r = dblere(method, n.operid.data(), lrecrd, ilmrec, ilrrec, &d, 8, 18, lrecrd_len);
        if (tracing() && d.dbcod != 0 && d.dbcod != 155) {
            line("-----------DBLERE: READ ERROR-----------");
            line("ACCMET  =" + std::string(method, 8));
            line("OPERID  =" + n.operid);
            line("ILMREC  =" + std::to_string(*ilmrec));
            line("ILRREC  =" + std::to_string(*ilrrec));
            line("DBCA(3) =" + std::to_string(d.dbcod));
        }
        return r;
    }, zonerg, zonerl);
    add_size(traced_slot, *ilrrec);
    qdb::streams::lf_exit_trace("DBLFRE", zonerg, zonerl);
    return 0;
}

int dblfcr(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFCR", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    open_only_step({kCr, "DBLFCR", "CLOSE OF A READ OPERATION", 'S'}, n, true, [&](Dbca& d, int slot) {
        return dblecr(read_method(slot, n), n.operid.data(), &d, 8, 18);
    }, zonerg, zonerl);
    cache_line("=CLOSE READ CACHE -ACCMET=", traced_slot);
    qdb::streams::lf_exit_trace("DBLFCR", zonerg, zonerl);
    return 0;
}

int dblfpr(const char* accmet, const char* operid, Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t operid_len) {
    qdb::streams::lf_entry_trace("DBLFPR", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    const Names n(accmet, accmet_len, operid, operid_len);
    purge_step({kPr, "DBLFPR", "PURGE OF A READ OPERATION", 'S'}, n, [&](Dbca& d, int slot) {
        return dblepr(read_method(slot, n), n.operid.data(), &d, 8, 18);
    }, [](Dbca& d, int slot) { migrated_copy(d, slot); }, zonerg, zonerl);
    cache_line("= PURGE READ CACHE-ACCMET=", traced_slot);
    timing_lines("dblfpr", n, traced_slot);
    qdb::streams::lf_exit_trace("DBLFPR", zonerg, zonerl);
    return 0;
}

}  // extern "C"
