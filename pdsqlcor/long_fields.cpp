// Long-field storage: the access row of each long field in `$EXT_LF`, and the one current
// long-field operation of the module (opened for writing or reading, records one at a time,
// closed and purged) through the long-field routines of the SQL layer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/routine_trace.h"

namespace pdsql {

namespace {

using qdb::Dbca;

constexpr int kBadName = 16410;
constexpr int kNoAccessRow = 16554;  // also the end of a long field
constexpr int kDescriptionExit = 16330;
constexpr int kSiteExit = 16331;
constexpr int kNoIdentification = 16758;
constexpr int kNoRecordLeft = 155;
constexpr int kRecordRead = 154;
constexpr int kRecordCut = 440;  // the layer's warning: the record was longer than the room
constexpr int kOutsideStorage = 600;  // the host's: bytes named by an address lie outside its storage
constexpr std::size_t kStmt = 256;
constexpr std::size_t kQualified = 27;
constexpr char kReadId[] = "VELKALF1          ";
constexpr char kWriteId[] = "VELKALF2          ";
constexpr char kWriteLabel[] = "LAB_DMBIWF";
constexpr int kExitArgs = 12;

// The current long-field operation (dmcvlf).
struct Dmcvlf {
    std::int32_t direction;  // 1 reading, 0 writing
    std::int32_t length;     // of the method data
    char method[8];
    host::be_i16 data_count;  // with the method data, one varying-character value
    char data[256];
    char statement[kStmt];
    char operid[18];
    char father[8];
};
static_assert(offsetof(Dmcvlf, data) == offsetof(Dmcvlf, data_count) + 2);

// The object whose long field is written next (dmcolf).
struct Dmcolf {
    std::int32_t flag;  // 1 while a description is set
    char kind[8];
    char environment[8];
    char table[18];
    char text80[80];
    char text44[44];
    char coid[8];
    char compid[8];
};

// The static work data of the routines, in host storage: descriptor entries point into it.
struct Work {
    // DMBIWF
    char saved_method[8];
    char saved_data[254];
    std::int32_t saved_length;
    std::int32_t answer;
    ErrorPair own;
    char request[kQualified];
    char type[8];
    host::be_i16 indicator;
    host::be_i16 data_count;  // the varying-character copy of the method data
    char data_copy[254];
    host::be_i16 repres_count;
    char repres[230];
    char new_data[254];
    std::int32_t new_length;
    char coid[8], compid[8];
    std::int32_t model;  // a model stored in a document table
    // DMBIRF
    host::be_i16 read_indicator;
    char environment[8];
    char table[18];
    char coid_hex[19], compid_hex[19];
    char read_coid[8], read_compid[8];
    // DMBDLF: the access row that goes, whose long field goes with it
    char old_method[8];
    host::be_i16 old_count;
    char old_data[254];
    // DMBQRF
    unsigned char scratch[16];
};
static_assert(offsetof(Work, data_copy) == offsetof(Work, data_count) + 2);
static_assert(offsetof(Work, repres) == offsetof(Work, repres_count) + 2);
static_assert(offsetof(Work, old_data) == offsetof(Work, old_count) + 2);

struct State {
    Dmcvlf vlf;
    Dmcolf olf;
    Work w;
};

State& state() {
    static State* s = [] {
        const host::A32 a = host::arena_alloc(sizeof(State));
        if (a == 0) host::trap("pdsqlcor: no host storage for the long-field areas");
        auto* p = new (host::ptr(a)) State;  // zero-filled by the arena
        host::pad(p->vlf.method, sizeof p->vlf.method);
        host::pad(p->vlf.data, sizeof p->vlf.data);
        host::pad(p->vlf.statement, sizeof p->vlf.statement);
        host::pad(p->vlf.operid, sizeof p->vlf.operid);
        host::pad(p->vlf.father, sizeof p->vlf.father);
        std::memcpy(p->w.type, "________", 8);
        std::memcpy(p->w.own.detail.dbcaid, "DBCA", 4);
        std::memcpy(p->w.own.summary.dbcaid, "DBCA", 4);
        return p;
    }();
    return *s;
}

Dmcvlf& vlf() { return state().vlf; }
Work& work() { return state().w; }
ErrorPair& err() { return areas().dmcerr; }
ErrorPair& err1() { return areas().dmcer1; }

// Puts a text in the 256-character statement text of the operation, blank-padded.
void statement(std::initializer_list<std::string_view> parts) {
    char* s = vlf().statement;
    host::pad(s, kStmt);
    std::size_t at = 0;
    for (std::string_view p : parts) {
        const std::size_t k = std::min(p.size(), kStmt - at);
        std::memcpy(s + at, p.data(), k);
        at += k;
    }
}
int run_statement(ErrorPair& p) { return dmexec(vlf().statement, &p, kStmt); }
int run(std::string_view text, ErrorPair& p) { return dmexec(text.data(), &p, text.size()); }

// A failure the SQL layer reported: the eyecatcher back, ier from the pair.
int reported(ErrorPair& p, int* ier) {
    if (p.detail.dbcod != 0) std::memcpy(p.detail.dbcaid, "DBCA", 4);
    dmbver(&p, ier);
    return 1;
}

// The 16410 of a name refused by a host string routine, with its code (and the name).
void refused(int* ier, int code, const char* name = nullptr, int name_len = 0) {
    *ier = kBadName;
    const int ni = 1, nr = 0, nt = name ? 1 : 0;
    guepar(ier, &ni, &code, &nr, nullptr, &nt, &name_len, name ? name : "", std::size_t(name_len));
}


// A descriptor entry of a fixed (452) or varying (448) character value.
void entry(qdb::SqlVar& v, std::int16_t type, std::int16_t len, void* data, void* indicator,
           std::string_view name = {}) {
    v.sqltype = type;
    v.sqllen = len;
    v.sqldata = host::a32(data);
    v.sqlind = host::a32(indicator);
    v.namelen = std::int16_t(name.size());
    host::copy_out(name, v.name, sizeof v.name);
}

void head(qdb::Sqlda& da, int n) {
    std::memcpy(da.sqldaid, "SQLDA   ", 8);
    da.sqldabc = std::int32_t(qdb::sqlda_size(n));
    da.sqln = std::int16_t(n);
    da.sqld = std::int16_t(n);
}

int label(const char* name, void* area, int length, ErrorPair& p) {
    return dmlabw("DESCRIPTOR", name, area, &length, &p, 10, std::strlen(name), std::size_t(length));
}
void drop_label(const char* name, ErrorPair& p) { dmlabd(name, &p, std::strlen(name)); }

// Two method data compared as texts of their lengths (a negative one counts as 0), the shorter
// blank-padded.
bool same_data(const char* a, int la, const char* b, int lb) {
    return host::equal({a, std::size_t(std::clamp(la, 0, 256))}, {b, std::size_t(std::clamp(lb, 0, 254))});
}

void out_line(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

// The lines around an exit call while the routine trace is on.
void exit_lines_before(const Dmcolf& o, const Work& w) {
    out_line(" dmbiwf :av LMCALL");
    out_line(",ENV_OBJET_POUR_EXIT =" + std::string(o.environment, 8));
    out_line(",TAB_OBJET_POUR_EXIT =" + std::string(o.table, 18));
    const int eight = 8;
    dbsako(o.coid, &eight, "COID_POUR_EXIT;", 15);
    dbsako(o.compid, &eight, "COMPID_POUR_EXIT;", 17);
    out_line(",M_A =" + std::string(w.saved_method, 8));
    out_line(",M_A_DATA =" + std::string(w.saved_data, std::size_t(std::clamp(w.saved_length, 0, 254))));
    out_line(",L_DATA =" + std::to_string(w.saved_length));
}
void exit_lines_after(int ier, const Work& w, const Dmcvlf& v) {
    out_line(" dmbiwf :ap LMCALL");
    out_line(",IER =" + std::to_string(ier));
    out_line(",IER_DMUSLF =" + std::to_string(w.answer));
    out_line(",MAC =" + std::string(v.method, 8));
    out_line(",MACDAT =" + std::string(v.data, std::size_t(std::clamp(v.length, 0, 256))));
    out_line(",LONDAT =" + std::to_string(v.length));
}

// Step 8 of the write: the site's exits, which may change the method. 0 to go on, else the
// failure's ier (parameters attached).
int user_exit(const Trace& t) {
    Dmcvlf& v = vlf();
    Dmcolf& o = state().olf;
    Work& w = work();
    int words[4] = {0, 0, 0, 0}, ier = 0;
    if (dmrdrp(&words[0], &words[1], &words[2], &words[3], &ier)) return ier != 0 ? ier : 1;
    const bool description = words[1] != 0;
    if (description ? o.flag == 0 : std::memcmp(o.kind, "NO_CALL ", 8) == 0) return 0;
    std::memcpy(w.saved_method, v.method, 8);
    std::memcpy(w.saved_data, v.data, 254);
    w.saved_length = v.length;
    w.answer = 0;
    if (description) o.flag = 0;
    void* args[kExitArgs] = {o.kind,
                             description ? static_cast<void*>(o.text44) : o.environment,
                             description ? static_cast<void*>(o.text80) : o.table,
                             o.coid, o.compid, w.saved_method, w.saved_data, &w.saved_length,
                             v.method, v.data, &v.length, &w.answer};
    if (t.level() > 0) exit_lines_before(o, w);
    const int nargs = kExitArgs;
    lmcall("HMQ09", &ier, "STEPLIB ", description ? "DMDALF" : "DMUSLF", &nargs, args, 5, 8, 6);
    if (t.level() > 0) exit_lines_after(ier, w, v);
    if (ier != 0) {
        // The exits are optional: the method as it was.
        std::memcpy(v.method, w.saved_method, 8);
        std::memcpy(v.data, w.saved_data, 254);
        host::pad(v.data + 254, 2);
        v.length = w.saved_length;
        return 0;
    }
    if (w.answer != 0) {
        int code = description ? kDescriptionExit : kSiteExit;
        const int ni = 1, nr = 0;
        if (description) {
            const int nt = 1, tl = 80;
            guepar(&code, &ni, &w.answer, &nr, nullptr, &nt, &tl, o.text80, sizeof o.text80);
        } else {
            const int zero = 0, one = 1, nt = 0, tl = 0;
            mtggrst(&w.answer, &zero, &one);
            guepar(&code, &ni, &w.answer, &nr, nullptr, &nt, &tl, "", 0);
        }
        gilerr(&code);
        return code;
    }
    if (description || std::memcmp(v.method, "ROVODAD", 7) != 0 ||
        same_data(v.data, v.length, w.saved_data, w.saved_length))
        return 0;
    // Another ROVODAD long field: it needs an identification of its own.
    w.new_length = 254;
    host::pad(w.new_data, sizeof w.new_data);
    const int len = std::clamp(v.length, 0, 256);
    dblfgd(v.method, v.data, &len, w.new_data, &w.new_length, &w.own.summary, &w.own.detail, 8, 256,
           sizeof w.new_data);
    if (w.own.summary.dbcod != 0 || w.own.detail.dbcod != 0) {
        out_line("dmbiwf: ap dblfgd,ier=" + std::to_string(w.own.detail.dbcod != 0 ? w.own.detail.dbcod
                                                                                     : w.own.summary.dbcod));
        int code = kNoIdentification;
        const int zero = 0;
        guepar(&code, &zero, nullptr, &zero, nullptr, &zero, &zero, "", 0);
        gilerr(&code);
        return code;
    }
    const int n = std::clamp(w.new_length, 0, 254);
    if (n < 254) w.new_data[n] = '\0';
    std::memcpy(v.data, w.new_data, 254);
    host::pad(v.data + 254, 2);
    v.length = n;
    if (t.level() > 0) {
        out_line(". MACDAT++  =" + std::string(w.new_data, std::size_t(n)));
        out_line(". LONDAT++  =" + std::to_string(n));
    }
    return 0;
}

// The access row the write has just inserted (for w.coid, w.compid), deleted when its long field
// cannot be opened. Its outcome goes to the second pair: the open's failure is the one reported.
void drop_new_access_row() {
    Work& w = work();
    int scratch = 0;
    if (dmgcvu(w.environment, w.table, "D", &scratch, 8, 18, 1) == 1) return;
    char coid_hex[19], compid_hex[19];
    dbchhx(w.coid, coid_hex, 8, 19);
    dbchhx(w.compid, compid_hex, 8, 19);
    statement({"DELETE FROM &$VIEWD_", std::string_view(w.table, 18), " WHERE $COID=", std::string_view(coid_hex, 19),
               " AND $COMPID=", std::string_view(compid_hex, 19), " ;"});
    run_statement(err1());
}

// Closes and purges the current operation; the first failure's pair stays in dmcerr.
bool close_and_purge(bool report, int* ier) {
    Dmcvlf& v = vlf();
    ErrorPair& p = err();
    const bool reading = v.direction == 1;
    (reading ? dblfcr : dblfcw)(v.method, v.operid, &p.summary, &p.detail, 8, 18);
    if (p.detail.dbcod != 0) {
        if (report) reported(p, ier);
        // Purged all the same, into the second pair: the close's failure is the one reported.
        (reading ? dblfpr : dblfpw)(v.method, v.operid, &err1().summary, &err1().detail, 8, 18);
        return true;
    }
    (reading ? dblfpr : dblfpw)(v.method, v.operid, &p.summary, &p.detail, 8, 18);
    if (p.detail.dbcod != 0) {
        if (report) reported(p, ier);
        return true;
    }
    return false;
}

// A record address comes from the caller: bytes it names outside host storage are refused, not read
// or written. Address 0 with no bytes stays the empty record it always was.
template <class Byte>
bool caller_storage(int address, std::size_t n, Byte*& at, int* ier) {
    const host::A32 a = host::A32(address);
    at = nullptr;
    if (a == 0 && n == 0) return true;
    // Only the part of the arena handed out so far is storage; the rest is reserved, not mapped.
    const std::size_t end = host::arena_stats().top;
    if (a < host::kArenaNullPage || a >= end || n > end - a) {
        *ier = host::post_error(kOutsideStorage, {}, {address, int(n)});
        return false;
    }
    at = static_cast<Byte*>(host::ptr(a));
    return true;
}

// The access row of the component in read_coid and read_compid, through the cursor that
// select_access_row declared: its method and data into the two fields given.
enum class Fetch { kRead, kNoRow, kReported, kCursorFailed };  // kNoRow, kCursorFailed: cursor still open

void select_access_row(const char* coid, const char* compid) {
    Work& w = work();
    std::memcpy(w.read_coid, coid, 8);
    std::memcpy(w.read_compid, compid, 8);
    statement({"DECLARE CURS2 CURSOR FOR SELECT $CUR_ACC_MET, $CUR_ACC_MET_DATA FROM &$VIEWS_",
               std::string_view(w.table, 18), " WHERE $COID= ? AND $COMPID= ? ;"});
}

Fetch fetch_access_row(char* method, host::be_i16* count, int* ier) {
    Work& w = work();
    ErrorPair& p = err();
    if (run_statement(p) == 1) return reported(p, ier), Fetch::kReported;
    auto& out = *sqlda(areas().dmcda1);
    auto& in = *sqlda(areas().dmcda2);
    const int len = int(qdb::sqlda_size(2));
    if (label("SQDA1", &out, len, p)) return Fetch::kCursorFailed;
    head(out, 2);
    if (run("DESCRIBE CURS2 INTO DESCRIPTOR :SQDA1 ; ", p) == 1) {
        // A cursor left declared would refuse every later read.
        run("PURGE CURS2 ;", err1());
        return reported(p, ier), Fetch::kReported;
    }
    w.read_indicator = 0;
    head(out, 2);
    entry(out.var[0], 452, 8, method, &w.read_indicator);
    entry(out.var[1], 448, 254, count, &w.read_indicator);
    if (label("SQDA_IN2", &in, len, p)) return Fetch::kCursorFailed;
    head(in, 2);
    entry(in.var[0], 452, 8, w.read_coid, &w.read_indicator, "$COID");
    entry(in.var[1], 452, 8, w.read_compid, &w.read_indicator, "$COMPID");

    if (run("OPEN CURS2 USING DESCRIPTOR :SQDA_IN2 ;", p) == 1) return Fetch::kCursorFailed;
    const int r = run("FETCH CURS2 USING DESCRIPTOR :SQDA1 ;", p);
    if (r == 1) return Fetch::kCursorFailed;
    if (r == 2) return Fetch::kNoRow;
    if (run("CLOSE CURS2 ;", p) == 1) {
        run("CLOSE CURS2 ;", err1());
        run("PURGE CURS2 ;", err1());
        return reported(p, ier), Fetch::kReported;
    }
    if (run("PURGE CURS2 ;", p) == 1) {
        run("PURGE CURS2 ;", err1());
        return reported(p, ier), Fetch::kReported;
    }
    // A label's drop reports into the second pair.
    if (dmlabd("SQDA1", &p, 5) || dmlabd("SQDA_IN2", &p, 8)) return reported(err1(), ier), Fetch::kReported;
    return Fetch::kRead;
}

void close_access_cursor() {
    run("CLOSE CURS2 ;", err1());
    run("PURGE CURS2 ;", err1());
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmbiwf(const char* coid, const char* compid, const char* name, int* ier, std::size_t, std::size_t,
           std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBIWF");
    Trace t(block);
    Dmcvlf& v = vlf();
    Dmcolf& o = state().olf;
    Work& w = work();
    ErrorPair& p = err();
    bool declared = false;
    auto failure = [&]() {
        if (declared) {
            const int one = 1;
            int scratch = 0;
            dmcrev(&one, &scratch);
        }
        return t.failed(*ier);
    };
    // A failure between the layer's init and open purges the write; the private pair takes the
    // purge's outcome, so that dmcerr keeps the failure being reported.
    auto abandon = [&]() {
        dblfpw(v.method, v.operid, &w.own.summary, &w.own.detail, 8, 18);
        reported(p, ier);
        return failure();
    };

    // The catalogue table of the object being written, and whether it is a model in a document table.
    host::copy_out("recup du catab", w.request, sizeof w.request);
    {
        int i1 = 0, i2 = 0, i3 = 0, i4 = 0, ia[3] = {0, 0, 0}, e = 0;
        char kind[8], text[8], c[8], cp[8], data_id[8], owner[8];
        host::pad(kind, 8);
        dmgric(&i1, &i2, &i3, &i4, kind, ia, text, c, cp, data_id, owner, w.request, &e, 8, 8, 8, 8, 8, 8,
               sizeof w.request);
        const bool model = std::memcmp(kind, "WRTMODEL", 8) == 0 && std::memcmp(w.request, "DOC", 3) == 0;
        std::memcpy(o.table, w.request, 18);
        w.model = model ? 1 : 0;
    }
    const bool model = w.model != 0;
    *ier = 0;
    v.direction = 0;

    const std::size_t qn = std::min(name_len, kQualified);
    char qualified[kQualified];
    host::copy_out({name, qn}, qualified, sizeof qualified);
    const int one = 1;
    if (dmccev(&one, qualified, ier, sizeof qualified)) return failure();
    declared = true;

    {
        int code = 0, kind = 0, count = 0;
        const int le = 8, lt = 18;
        if (dbc2ex(qualified, w.environment, w.table, &code, sizeof qualified, 8, 18) ||
            crktst(w.environment, &le, &kind, &count, &code, 8) || crktst(w.table, &lt, &kind, &count, &code, 18)) {
            refused(ier, code);
            return failure();
        }
    }
    if (dmgcvu(w.environment, w.table, "I", ier, 8, 18, 1) == 1) return failure();

    if (int e = user_exit(t)) {
        *ier = e;
        return failure();
    }

    std::memcpy(v.operid, kWriteId, 18);
    {
        const int len = v.length;
        dblfiw(v.method, v.operid, v.data, &len, &w.own.summary, &p.detail, 8, 18, 256);
        if (p.detail.dbcod != 0) return abandon();
    }

    // The access row goes in before the long field is opened: the layer purges a write that is only
    // initialised, but not one that is open, whose working file would stay in the store when the
    // row is refused.
    const std::string_view table(w.table, 18);
    statement({"PREPARE COMDINS1 FROM INSERT INTO &$VIEWI_", table,
               model ? "($COID,$COMPID,$TYPE,$COMPID_FATHER,$CUR_ACC_MET,       $CUR_ACC_MET_DATA,REPRES_TYPE) "
                       "VALUES (?,?,?,?,?,?,?) ;"
                     : "($COID,$COMPID,$TYPE,$COMPID_FATHER,$CUR_ACC_MET,       $CUR_ACC_MET_DATA) "
                       "VALUES (?,?,?,?,?,?) ;"});
    if (run_statement(p) == 1) return abandon();

    const int n = model ? 7 : 6;
    auto& da = *sqlda(areas().dmcda1);
    if (label(kWriteLabel, &da, int(qdb::sqlda_size(n)), p)) {
        run("PURGE COMDINS1 ;", err1());
        return abandon();
    }
    std::memcpy(w.coid, coid, 8);
    std::memcpy(w.compid, compid, 8);
    w.indicator = 0;
    v.data_count = std::int16_t(v.length & 0xFFFF);
    w.data_count = v.data_count;
    std::memcpy(w.data_copy, v.data, sizeof w.data_copy);
    head(da, n);
    entry(da.var[0], 452, 8, w.coid, &w.indicator, "$COID");
    entry(da.var[1], 452, 8, w.compid, &w.indicator, "$COMPID");
    entry(da.var[2], 452, 8, w.type, &w.indicator, "$TYPE");
    entry(da.var[3], 452, 8, v.father, &w.indicator, "$COMPID_FATHER");
    entry(da.var[4], 452, 8, v.method, &w.indicator, "$CUR_ACC_MET");
    entry(da.var[5], 448, 254, &w.data_count, &w.indicator, "$CUR_ACC_MET_DATA");
    if (model) {
        w.repres_count = 5;
        host::copy_out("model", w.repres, sizeof w.repres);
        entry(da.var[6], 448, 230, &w.repres_count, &w.indicator, "REPRES_TYPE");
    }

    if (run("EXECUTE COMDINS1 USING DESCRIPTOR :LAB_DMBIWF;", p) == 1) {
        run("PURGE COMDINS1 ;", err1());
        return abandon();
    }
    if (run("PURGE COMDINS1 ;", p) == 1) return abandon();
    drop_label(kWriteLabel, w.own);

    dblfow(v.method, v.operid, &w.own.summary, &p.detail, 8, 18);
    if (p.detail.dbcod != 0) {
        dblfpw(v.method, v.operid, &w.own.summary, &w.own.detail, 8, 18);
        reported(p, ier);
        // The row would name a long field that was never written.
        drop_new_access_row();
        return failure();
    }

    declared = false;
    if (dmcrev(&one, ier)) return t.failed(*ier);
    return t.ok();
}

int dmbirf(const char* coid, const char* compid, const char* name, int* ier, std::size_t, std::size_t,
           std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBIRF");
    Trace t(block);
    Dmcvlf& v = vlf();
    Work& w = work();
    ErrorPair& p = err();
    *ier = 0;
    v.direction = 1;
    char qualified[kQualified];
    host::copy_out({name, std::min(name_len, kQualified)}, qualified, sizeof qualified);
    t.chars(3, "NOMVLF", qualified, int(kQualified));

    int code = 0;
    if (dbc2ex(qualified, w.environment, w.table, &code, sizeof qualified, 8, 18)) {
        refused(ier, code, qualified, int(kQualified));
        return t.failed(*ier);
    }
    if (dmgcvu(w.environment, w.table, "S", ier, 8, 18, 1) == 1) return t.failed(*ier);

    select_access_row(coid, compid);
    dbchhx(w.read_coid, w.coid_hex, 8, 19);
    dbchhx(w.read_compid, w.compid_hex, 8, 19);
    t.chars(4, "$COID   ($EXT_LF)", w.coid_hex, 19);
    t.chars(4, "$COMPID ($EXT_LF)", w.compid_hex, 19);
    t.chars(5, "QLM order", v.statement, 200);

    // A failure after the cursor was opened: closed and purged, the read released.
    auto release = [&](bool cursor) {
        if (cursor) close_access_cursor();
        if (p.detail.dbcod != 0) std::memcpy(p.detail.dbcaid, "DBCA", 4);
        dblfcr(v.method, v.operid, &err1().detail, &p.summary, 8, 18);
        dblfpr(v.method, v.operid, &err1().detail, &p.summary, 8, 18);
        dmbver(&p, ier);
        return t.failed(*ier);
    };

    switch (fetch_access_row(v.method, &v.data_count, ier)) {
        case Fetch::kRead: break;
        case Fetch::kReported: return t.failed(*ier);
        case Fetch::kCursorFailed: return release(true);
        case Fetch::kNoRow: {
            if (t.level() >= 2) {
                const char line[] = "16554 LONG-FIELD access link not found";
                dmtwco(line, sizeof line - 1);
            }
            *ier = kNoAccessRow;
            const int zero = 0, nt = 1, tl = 18;
            guepar(ier, &zero, nullptr, &zero, nullptr, &nt, &tl, w.table, sizeof w.table);
            close_access_cursor();
            return t.failed(*ier);
        }
    }
    v.length = std::clamp<int>(v.data_count, 0, 254);
    std::memcpy(v.operid, kReadId, 18);
    t.chars(4, "Access Method     ", v.method, 8);
    t.chars(4, "Access Method Data", v.data, v.length);
    const int dl = v.length;
    dblfir(v.method, v.operid, v.data, &dl, &p.summary, &p.detail, 8, 18, 256);
    if (p.detail.dbcod == 0) dblfor(v.method, v.operid, &p.summary, &p.detail, 8, 18);
    if (p.detail.dbcod != 0) return release(false);
    return t.ok();
}

int dmbwlf(const int* address, const int* length, int* ier) {
    Dmcvlf& v = vlf();
    ErrorPair& p = err();
    *ier = 0;
    const std::size_t n = std::size_t(std::max(*length, 0));
    const char* record = nullptr;
    if (!caller_storage(*address, n, record, ier)) return 1;
    dblfwr(v.method, v.operid, record, length, &p.summary, &p.detail, 8, 18, n);
    if (p.detail.dbcod != 0) return reported(p, ier);
    return 0;
}

int dmbrlf(const int* address, const int* room, int* length, int* ier) {
    Dmcvlf& v = vlf();
    ErrorPair& p = err();
    *ier = 0;
    const std::size_t n = std::size_t(std::max(*room, 0));
    char* buffer = nullptr;
    if (!caller_storage(*address, n, buffer, ier)) return 1;
    dblfre(v.method, v.operid, buffer, room, length, &p.summary, &p.detail, 8, 18, n);
    const int code = p.detail.dbcod;
    if (code == kNoRecordLeft) {
        *length = 0;
        *ier = kNoAccessRow;
        return 1;
    }
    if (code == 0 || code == kRecordRead || code == kRecordCut) return 0;
    return reported(p, ier);
}

int dmbplf(int* ier) {
    *ier = 0;
    return close_and_purge(true, ier) ? 1 : 0;
}

int dmbpl2(int* ier) {
    *ier = 0;
    return close_and_purge(false, ier) ? 1 : 0;
}

int dmbqrf(const char* coid, const char* compid, const char* name, int* count, int* largest, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t name_len) {
    *ier = 0;
    char qualified[kQualified];
    host::copy_out({name, std::min(name_len, kQualified)}, qualified, sizeof qualified);
    int code = 0, kind = 0, n = 0;
    const int ln = int(kQualified);
    if (crktst(qualified, &ln, &kind, &n, &code, sizeof qualified)) {
        refused(ier, code, qualified, int(kQualified));
        return 1;
    }
    if (dmbirf(coid, compid, qualified, ier, coid_len, compid_len, sizeof qualified)) return 1;
    *count = 0;
    *largest = 0;
    const int address = int(iaddr(work().scratch));
    for (;;) {
        int len = 0, room = 0, got = 0;
        dmbrlf(&address, &room, &len, ier);
        room = 8;
        if (dmbrlf(&address, &room, &got, ier)) {
            if (*ier == kNoAccessRow) break;
            int own = 0;
            dmbpl2(&own);
            return 1;
        }
        ++*count;
        *largest = std::max(*largest, len);
    }
    *ier = 0;
    return dmbplf(ier);
}

int dmbdlf(const char* coid, const char* compid, const char* name, int* ier, std::size_t, std::size_t,
           std::size_t name_len) {
    Work& w = work();
    ErrorPair& p = err();
    *ier = 0;
    int code = 0;
    if (dbc2ex(name, w.environment, w.table, &code, name_len, 8, 18)) {
        dberab();
        return 1;
    }
    // The long field the row names goes with it, its file once the transaction commits: read the
    // row's access method first.
    if (dmgcvu(w.environment, w.table, "S", ier, 8, 18, 1) == 1) return 1;
    select_access_row(coid, compid);
    w.old_count = 0;
    switch (fetch_access_row(w.old_method, &w.old_count, ier)) {
        case Fetch::kRead: break;
        case Fetch::kReported: return 1;
        case Fetch::kCursorFailed: close_access_cursor(); return reported(p, ier);
        case Fetch::kNoRow: close_access_cursor(); w.old_count = 0; break;
    }
    if (dmgcvu(w.environment, w.table, "D", ier, 8, 18, 1) == 1) return 1;
    char coid_hex[19], compid_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    dbchhx(compid, compid_hex, 8, 19);
    statement({"DELETE FROM &$VIEWD_", std::string_view(w.table, 18), " WHERE $COID=", std::string_view(coid_hex, 19),
               " AND $COMPID=", std::string_view(compid_hex, 19), " ;"});
    const int r = run_statement(p);
    if (r == 1) return reported(p, ier);
    const int old_len = std::clamp<int>(w.old_count, 0, 254);
    if (r == 2 || old_len == 0 || host::rtrim({w.old_method, 8}).empty()) return 0;
    // While a user works at the host the layer would remove the file at once, before the
    // transaction is sure: a rollback would leave the row naming no file. The file then stays.
    if (host::execution_mode() != 5) return 0;
    dblfde(w.old_method, w.old_data, &old_len, &p.summary, &p.detail, 8, sizeof w.old_data);
    // 10 with 151: the long field was gone already.
    if (p.summary.dbcod != 0 && !(p.summary.dbcod == 10 && p.detail.dbcod == 151)) return reported(p, ier);
    p.summary.dbcod = 0;
    p.detail.dbcod = 0;
    return 0;
}

int dmbilf(const char* method, const int* length, const char* data, const char* father, int* ier, std::size_t,
           std::size_t data_len, std::size_t) {
    Dmcvlf& v = vlf();
    *ier = 0;
    std::memcpy(v.method, method, 8);
    v.length = *length;
    host::pad(v.data, sizeof v.data);
    std::memcpy(v.data, data, std::min<std::size_t>({std::size_t(std::max(*length, 0)), data_len, sizeof v.data}));
    std::memcpy(v.father, father, 8);
    return 0;
}

int dmrvlf(int* length, char* method, char* data, char* father, int* ier, std::size_t, std::size_t data_len,
           std::size_t) {
    const Dmcvlf& v = vlf();
    *ier = 0;
    *length = v.length;
    std::memcpy(method, v.method, 8);
    std::memcpy(data, v.data, std::min<std::size_t>({std::size_t(std::clamp(v.length, 0, 256)), data_len}));
    std::memcpy(father, v.father, 8);
    return 0;
}

int dmstob(const char* kind, const char* environment, const char* table, const char* text44, const char* text80,
           const char* coid, const char* compid, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    Dmcolf& o = state().olf;
    std::memcpy(o.kind, kind, 8);
    std::memcpy(o.environment, environment, 8);
    std::memcpy(o.table, table, 18);
    std::memcpy(o.text80, text80, 80);
    std::memcpy(o.text44, text44, 44);
    std::memcpy(o.coid, coid, 8);
    std::memcpy(o.compid, compid, 8);
    o.flag = 1;
    return 0;
}

void dmbklf(const void*) {}

}  // extern "C"
