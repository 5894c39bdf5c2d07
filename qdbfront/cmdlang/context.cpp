// The command context: the language's records, its error reports and trace, and the declaration
// and close of a command stream.
#include <algorithm>
#include <new>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/queries.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd {

namespace {

Records* make_records() {
    auto* r = new Records;
    const host::A32 a = host::arena_alloc(sizeof(HostRecords));
    if (a == 0) host::trap("command language: no host storage for its records");
    r->host = new (host::ptr(a)) HostRecords;
    std::memset(r->host->gscurc.buf, ' ', sizeof r->host->gscurc.buf);
    std::memset(r->host->gscurc.proces, ' ', sizeof r->host->gscurc.proces);
    std::memset(r->host->gstrav, ' ', sizeof r->host->gstrav);
    std::memcpy(r->host->anchor, "&G&S&T&R", 8);
    static constexpr const char* kVars[] = {"$CUROUTSTREAM", "$GENERATE_LIST_STREAM", "$FORCE_LIST_STREAM",
                                            "$SUBTRACT_LIST_STREAM", "$CURINSTREAM"};
    for (int s = 0; s < kSlots; ++s) {
        put_fixed(r->slots[s].var, 30, s < 5 ? kVars[s] : "$COMMAND_STREAM");
        std::memset(r->slots[s].name, ' ', 20);
    }
    std::memset(r->gsperr.text, ' ', sizeof r->gsperr.text);
    std::memset(r->cxt.name, ' ', sizeof r->cxt.name);
    std::memset(r->cxt.value, ' ', sizeof r->cxt.value);
    std::memset(r->apio.proc, ' ', 8);
    std::memset(r->comm.cdescr, ' ', sizeof r->comm.cdescr);
    std::memset(r->comm.cordre, ' ', sizeof r->comm.cordre);
    return r;
}

}  // namespace

Records& rec() noexcept {
    static Records* r = make_records();
    return *r;
}

void clear_pending() noexcept {
    perr().code = 0;
    perr().count = 0;
}

void pend(int number) noexcept {
    perr().code = number;
    perr().count = 0;
}

void report(Dbca* area, std::string_view routine, int number, std::initializer_list<std::string_view> params) {
    Gsperr& e = perr();
    e.code = number;
    e.count = 0;
    std::memset(e.text, ' ', sizeof e.text);
    for (std::string_view p : params) {
        if (e.count == 11) break;
        put_fixed(e.text[e.count++], 80, p);
    }
    int n = std::min(e.count, 10);
    const std::string r = fixed(routine, 8);
    dberd2(area, r.data(), &e.code, &n, e.text[0], 8, 80);
}

void string_failure(Dbca* area, std::string_view caller, std::string_view routine, int code) {
    const std::string c = fixed(caller, 8), r = fixed(routine, 8);
    dbc2rr(c.data(), r.data(), &code, area, 8, 8);
}

void keep_first(Dbca* to, const Dbca* from) noexcept {
    if (to->dbcod == 0) copy_area(to, from);
}

std::string fixed(std::string_view s, std::size_t n) { return qdb::fixed(s, n); }
std::string i4(long long v) { return fmt_i(v, 4); }
std::string i6(long long v) { return fmt_i(v, 6); }
std::string i11(long long v) { return fmt_i(v, 11); }

std::string_view vc_view(const char* v) noexcept {
    const int n = vc_prefix(v);
    return {v + 2, n < 0 ? 0 : std::size_t(n)};
}

void vc_put(char* v, std::size_t cap, std::string_view s) noexcept {
    const std::size_t n = std::min(s.size(), cap < 2 ? 0 : cap - 2);
    std::memcpy(v + 2, s.data(), n);
    vc_set_prefix(v, int(n));
}

std::string_view subcommand() noexcept { return vc_view(hr().gstrav); }

std::string_view token(int i) noexcept {
    const Gslexi& l = rec().lexi;
    if (i < 1 || i > l.ntok) return {};
    const std::string_view s = subcommand();
    const int p = l.pos[i - 1] - 1, n = l.len[i - 1];
    if (p < 0 || n < 0 || std::size_t(p) > s.size()) return {};
    return s.substr(std::size_t(p), std::size_t(n));
}

int global_trace() noexcept { return trace_level(); }

void start_session() {
    if (sql::sa().release_mode != 0) {
        int code = 0;
        sql::drv::orsini(&code);
    }
}

int routine_trace(std::string_view routine) {
    if (global_trace() <= 0) return 0;
    int level = 0;
    const std::string r = fixed(routine, 8);
    dbtqry(r.data(), &level, 8);
    return std::max(level, 0);
}

void trace_line(std::string_view line) { write_unit(trace_unit(), line); }

void banner(std::string_view text) {
    std::string line(80, '-');
    line.replace(10, std::min<std::size_t>(text.size(), 70), text.substr(0, 70));
    trace_line(line);
}

std::string shown_procedure(std::string_view proc8) {
    if (proc8 == "SELECT2 ") return "SELECT FORMAT 2";
    if (proc8 == "SELECT3 ") return "SELECT FORMAT 3";
    return std::string(proc8);
}

std::string pool27(std::string_view name) { return fixed(name, 27); }

int walk(const Grammar& g, Action act, void* ctx, int* at) {
    const Gslexi& l = rec().lexi;
    int state = 1, i = 1;
    *at = 1;
    const int reading = int(g.states.size());
    while (i >= 1 && i <= l.ntok) {
        *at = i;
        if (state < 1 || state > reading) return 105;
        const std::vector<Entry>& es = g.states[std::size_t(state - 1)];
        const Entry* e = nullptr;
        for (const Entry& c : es)
            if (c.cls == -1 || c.cls == l.kind[i - 1]) {
                e = &c;
                break;
            }
        if (!e) return 105;
        state = e->next;
        if (e->act >= 0 && act && !act(e->act, i, &state, ctx)) return 105;
        i += e->adv;
    }
    return state == g.accepting ? 0 : 106;
}

int find_command_slot(std::string_view cmdstr19) noexcept {
    for (int s = kFirstCommandSlot - 1; s < kSlots; ++s) {
        const StreamSlot& k = rec().slots[s];
        if (k.open == 1 && std::memcmp(k.name, cmdstr19.data(), 19) == 0 && k.name[19] == ' ') return s;
    }
    return -1;
}

void print_command_slots() {
    for (int s = kFirstCommandSlot - 1; s < kSlots; ++s) {
        const StreamSlot& k = rec().slots[s];
        trace_line(" SLOT " + fmt_i(s + 1, 3) + " OPEN =" + fmt_i(k.open, 3) + " NAME = " + std::string(k.name, 20));
    }
}

}  // namespace qdb::cmd

namespace qdb::cmd::entry {

// The prologue of an entry: trace, areas initialised, the module's state checked. Gives false
// when the entry must go straight to its epilogue.
bool prologue(std::string_view routine, std::string_view operation, const char* cmdstr, std::size_t len,
              int* level) {
    *level = 0;
    if (global_trace() > 0) {
        trace_line("");
        banner("ENTREE " + std::string(routine));
        *level = routine_trace(routine);
    }
    (void)cmdstr;
    (void)len;
    std::memset(static_cast<void*>(&hr().summary), ' ', 4 * sizeof(Dbca));
    const std::string op = fixed(operation, 80);
    dberin(summary(), op.data(), 80);
    dberin(detail(), op.data(), 80);
    clear_pending();
    int init = 0;
    dbqini(&init);
    if (!init) {
        report(detail(), routine, 25);
        pend(10);
        return false;
    }
    return true;
}

void epilogue(std::string_view routine, Dbca* diaglo, Dbca* dialoc, int level) {
    Gsperr& e = perr();
    int n = std::min(e.count, 10);
    const std::string r = fixed(routine, 8);
    dberd2(summary(), r.data(), &e.code, &n, e.text[0], 8, 80);
    copy_area(diaglo, summary());
    copy_area(dialoc, detail());
    if (level > 0)
        trace_line(std::string(routine) + "  -RC- " + fmt_i(diaglo->dbcod, 6) + fmt_i(dialoc->dbcod, 6));
    exit_line(routine, diaglo, dialoc);
}

void exit_line(std::string_view routine, const Dbca* diaglo, const Dbca* dialoc) {
    if (global_trace() <= 0) return;
    int rc = 0;
    const std::string p = pool27("$LOG_PIRATE");
    dbsvpr(p.data(), &rc, 27);
    std::string line(80, '-');
    const std::string t = "SORTIE " + std::string(routine);
    line.replace(10, t.size(), t);
    line.replace(29, 6, fmt_i(diaglo->dbcod, 6));
    line.replace(39, 6, fmt_i(dialoc->dbcod, 6));
    trace_line(line);
}

// The 19 characters of a stream name.
std::string name19(const char* cmdstr, std::size_t len) { return fixed(std::string_view(cmdstr, len), 19); }

}  // namespace qdb::cmd::entry

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

int dbxdec(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len) {
    int level = 0;
    const std::string name = entry::name19(cmdstr, cmdstr_len);
    if (entry::prologue("DBXDEC", "DECLARE_COMMAND_STREAM", cmdstr, cmdstr_len, &level)) {
        int slot = -1;
        if (host::rtrim(name).empty()) {
            report(detail(), "DBXDEC", 983, {name});
        } else {
            if (level > 2) print_command_slots();
            if (find_command_slot(name) >= 0) {
                report(detail(), "DBXDEC", 981, {name});
            } else {
                for (int s = kFirstCommandSlot - 1; s < kSlots && slot < 0; ++s)
                    if (rec().slots[s].open == 0) slot = s;
                if (slot < 0) report(detail(), "DBXDEC", 984, {qdb::fmt_i(10, 3), name});
            }
        }
        if (slot < 0) {
            pend(10);
        } else {
            StreamSlot& k = rec().slots[slot];
            put_fixed(k.name, 20, name);
            k.open = 1;
            k.current = 0;
            copen(name.data(), service(), 19);
            int ier = 0;
            if (service()->dbcod != 0 || (gsindf(&ier), ier != 0)) {
                std::memset(k.name, ' ', 20);
                k.open = 0;
                k.current = 0;
                copy_area(detail(), service());
                pend(10);
            } else {
                clear_pending();
                if (level > 2) print_command_slots();
            }
        }
    }
    entry::epilogue("DBXDEC", diaglo, dialoc, level);
    return 0;
}

int dbxclo(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len) {
    int level = 0;
    const std::string name = entry::name19(cmdstr, cmdstr_len);
    if (entry::prologue("DBXCLO", "CLOSE_COMMAND_STREAM", cmdstr, cmdstr_len, &level)) {
        if (level > 1) print_command_slots();
        const int s = find_command_slot(name);
        if (s < 0) {
            report(detail(), "DBXCLO", 982, {name});
            pend(10);
        } else {
            StreamSlot& k = rec().slots[s];
            cclos(k.name, service(), 20);
            if (service()->dbcod != 0) {
                copy_area(detail(), service());
                pend(10);
            } else {
                // The current command lay in the storage the close released: none is current now.
                if (k.current == 1) {
                    Gscurc& c = hr().gscurc;
                    c.loff = c.nbsub = c.isub = c.ipos = 0;
                }
                std::memset(k.name, ' ', 20);
                k.open = 0;
                k.current = 0;
                clear_pending();
            }
        }
    }
    entry::epilogue("DBXCLO", diaglo, dialoc, level);
    return 0;
}

int gsprco(const int* ilevel) {
    const Gscomm& c = rec().comm;
    const int lv = *ilevel;
    auto part = [&](int bit) { return lv <= 0 || (lv & bit) != 0; };
    auto hex = [](const char* p, std::size_t n) {
        int len = int(n);
        shexf(p, &len);
    };
    trace_line(" GSPRCO: DEBUT, COMMID = --GSCOMM-- ILEVEL = " + i11(lv));
    trace_line("         NBSUBS = " + i11(long(c.substr.size() / 24)) + " NBOBJE = " +
               i11(long(c.structure.size() / 357)) + " NBMAPP = " + i11(long(c.mapping.size() / 16)));
    if (part(1)) {
        trace_line(" * * * * CDESCR = ");
        hex(c.cdescr, sizeof c.cdescr);
    }
    if (part(2) && c.substr_held) {
        trace_line(" * * * * SUBSTR = ");
        for (std::size_t i = 0; i + 24 <= c.substr.size(); i += 24) hex(c.substr.data() + i, 24);
    }
    if (part(4) && c.structure_held) {
        trace_line(" * * * * STRUCT = ");
        for (std::size_t i = 0; i + 357 <= c.structure.size(); i += 357) hex(c.structure.data() + i, 357);
    }
    if (part(8) && !c.mapping.empty()) {
        trace_line(" * * * * MAPPIN = ");
        for (std::size_t i = 0; i + 16 <= c.mapping.size(); i += 16) hex(c.mapping.data() + i, 16);
    }
    if (part(16) && std::string_view(c.cordre, 128).find_first_not_of(' ') != std::string_view::npos) {
        trace_line(" * * * * CORDRE = ");
        hex(c.cordre, sizeof c.cordre);
    }
    trace_line(" GSPRCO: FIN, CANCRE = -&G&S&C&O- INTRAC = " + i11(global_trace()));
    return 0;
}

}  // extern "C"
