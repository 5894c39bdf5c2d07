// The session: the standard pools, the connect of an environment from its description through the
// driver, the connection-wide declarations, disconnect and stop, and the small session services.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/decl/decl.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/executor.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/queries.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;
using qdb::sql::sa;

// Initialises the front end, connects one environment at a time and takes both down again. dbiqlm
// creates the pools and tables; dbconn calls it, reads the environment's description, applies it
// line by line, connects through the driver and records the result in the shared area sa(). dbdisc
// undoes the connection, and dbstop also undoes the initialisation, after which a new connect
// starts afresh. Apart from orinqup, the C entry points here return 0 even on failure, so callers
// must examine the Dbca or code argument.
void reset_env() {
    std::memset(sa().env_name, ' ', 8);
    sa().connected = 0;
    sa().fas = 1;
}

// Shared by dbdisc and by those failure exits of dbconn that come after the description's modules
// may have been loaded.
void dbfcon() {
    dbesym();
    dbdcmo();
}

// Pads with blanks, not zeros: 255 gives six blanks and "FF". A negative code cast to unsigned
// fills all eight digits.
std::string hex8(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "%8X", v);
    return b;
}

// A logical declaration under "VLKQLM": nothing when it cannot be read.
bool logical(const char* key, bool* value) {
    const int keylen = int(std::strlen(key)), kind = 92;
    int v = 0, len = 0, rc = 0;
    dclquv("VLKQLM", key, &keylen, &kind, &v, &len, &rc, 6, std::strlen(key), 4);
    // On failure *value keeps what the caller had, so the return value must be tested before it is
    // used.
    if (rc != 0) return false;
    *value = v != 0;
    return true;
}

// Reads a text declaration into a blank-filled buffer of cap characters. The returned length is
// clamped to 0..cap before the cut, and *value is left alone when the read fails.
bool text(const char* key, std::string* value, int cap) {
    const int keylen = int(std::strlen(key)), kind = 97;
    std::string v(std::size_t(cap), ' ');
    int len = 0, rc = 0;
    dclquv("VLKQLM", key, &keylen, &kind, v.data(), &len, &rc, 6, std::strlen(key), v.size());
    if (rc != 0) return false;
    *value = v.substr(0, std::size_t(std::clamp(len, 0, cap)));
    return true;
}

// Loads the module for one of three languages; any other value, or a declaration that cannot be
// read, loads nothing.
void ornls() {
    std::string v;
    if (!text("VLKQLM.MULTIPLE_BYTE_LANGUAGE", &v, 1024)) return;
    const std::string_view t = host::rtrim(v);
    const char* mod = t == "KANJI" ? "HMQ06" : t == "HANGEUL" ? "HMQ07" : t == "TAIWAN" ? "HMQ08" : nullptr;
    int ier = 0;
    if (mod) host::binder::load(mod, &ier);  // its outcome is not examined
}

// Turns the declared algorithm name into one of six switches. A missing declaration and an unknown
// name both end at index 3, DELETE_RR. With DELETE_LOG, switch 2 is set, and the warning is
// printed if neither switch 3 nor switch 5 is on.
void deletion_method() {
    std::string v;
    if (!text("VLKQLM.DBLFAIX_ALGO", &v, 254)) v = "DELETE_RR";
    const std::string_view t = host::rtrim(v);
    static const char* names[6] = {"DELETE_YES", "DELETE_NO", "DELETE_LOG", "DELETE_RR", "DELETE_LOG_ROLL", "DELETE_BM"};
    int k = 3;
    for (int i = 0; i < 6; ++i)
        if (t == names[i]) k = i;
    sa().del_switch[k] = 1;
    if (!sa().del_switch[3] && !sa().del_switch[5]) {
        const std::string stars(55, '*');
        qdb::write_unit(6, stars);
        qdb::write_unit(6, "* WARNING * WARNING * WARNING * WARNING * WARNING");
        qdb::write_unit(6, stars);
        qdb::write_unit(6, "* VLKQLM.DBLFAIX_ALGO SHOULD BE EQUAL TO DELETE_RR");
        qdb::write_unit(6, stars);
    }
}

// The system identifier names the error log of the runtime services.
bool session_system_id(char id[8]) {
    // Registered by dbiqlm as the source of the identifier. It declines while no environment is
    // connected, because dbsysi gets the identifier from the driver.
    if (!sa().connected) return false;
    dbsysi(id, 8);
    return true;
}

}  // namespace

namespace qdb::sql {

// Does nothing once initialised is set. After a failed step the flag stays 0, so the next call
// runs the whole sequence again.
bool dbiqlm() {
    if (sa().initialised) return true;
    dbsvpi();
    int ier = 0;
    const int ten = 10;
    bool ok = dbsvpa(&ten, &ier) == 0;
    // A return code passes when it is a multiple of 100: 0 and 100 are accepted, 4 and 104 are
    // not. One refusal makes ok false for good, but the remaining steps still run.
    const auto step = [&](int rc) { ok = ok && rc % 100 == 0; };
    int rc = 0;
    dbswcr(pools::name27("$GLOBAL").data(), &rc, 27), step(rc);
    dbswdc("GL__", pools::name27("$GLOBAL").data(), &rc, 4, 27), step(rc);
    dbswcr(pools::name27("$GLOBAL_DM").data(), &rc, 27), step(rc);
    dbswdc("GLDM", pools::name27("$GLOBAL_DM").data(), &rc, 4, 27), step(rc);
    dbswcr(pools::name27("$QLMI").data(), &rc, 27), step(rc);
    dbswcr(pools::name27("$QLMI_MON").data(), &rc, 27), step(rc);
    if (!ok) {
        write_unit(6, "DBIQLM WILL NEVER FAIL");
        return false;
    }
    std::memset(areas().module_name, ' ', 8);
    dbluin();
    dblbin();
    set_system_id_source(&session_system_id);
    sa().initialised = 1;
    return true;
}

}  // namespace qdb::sql

extern "C" {

// Drops the result of dbiqlm, so a caller cannot tell from here that initialisation failed.
int dbstar() {
    qdb::sql::dbiqlm();
    return 0;
}

int dbinit(Dbca* dbca) {
    qdb::trace('B', "DBINIT", 1, {{dbca, "DBCA", 'D'}});
    dbstar();
    dbconn("DBMINI  ", dbca, 8);
    qdb::trace('A', "DBINIT", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbconn(const char* envdb, Dbca* dbca, std::size_t envdb_len) {
    qdb::trace('B', "DBCONN", 2, {{envdb, "ENVDB", 'C', envdb_len}, {dbca, "DBCA", 'D'}});
    char env[8];
    // The name is cut or blank-padded to exactly 8 characters, the form in which it is later
    // compared with sa().env_name.
    qdb::put_fixed(env, 8, std::string_view(envdb, std::min<std::size_t>(envdb_len, 8)));
    const std::string_view envv(env, 8);
    auto done = [&] {
        qdb::trace('A', "DBCONN", 1, {{dbca, "DBCA", 'D'}});
        return 0;
    };
    // For exits after the description has begun to be applied; the earlier ones use done() alone,
    // as no module has been loaded by then.
    auto fail_unload = [&] {
        dbfcon();
        return done();
    };
    qdb::sql::dbiqlm();
    qdb::sql::forget_translations();
    dberin(dbca, "ENVIRONMENT CONNECTION", 22);
    sa().exec_mode = host::execution_mode();
    for (const char* root : {"VLKQLM", "QLMNLS"}) {
        const std::string t = std::string("DCLOAD LOAD POLL ") + root;
        dberin(dbca, t.data(), t.size());
        if (!host::decl::has_root(root)) {
            std::string err;
            if (!host::decl::load_files(&err)) {
                qdb::sql::report(dbca, "DBCONN", 74, {err.substr(0, 80), "", ""});
                return done();
            }
        }
    }
    // Sets the function text again, since the loop above replaced it with the text for each
    // declaration root.
    dberin(dbca, "ENVIRONMENT CONNECTION", 22);
    char appl[64];
    int applen = 0, ier = 0;
    dbcops("APPL    ", appl, &applen, &ier, 8, 64);
    // The language module is skipped only when the APPL option was read and begins with VELKA. The
    // length test comes first so that the comparison covers only characters that were returned.
    if (!(ier == 0 && applen >= 5 && std::memcmp(appl, "VELKA", 5) == 0)) ornls();
    // Only one environment can be connected: asking for the same one again ends here without
    // touching the driver, and asking for another reports error 70.
    if (sa().connected) {
        if (std::memcmp(sa().env_name, env, 8) == 0) return done();
        qdb::sql::report(dbca, "DBCONN", 70, {envv});
        return done();
    }
    int length = 0;
    qdb::sql::dblenv(env, &length, &ier);
    if (ier != 0) {
        qdb::sql::report(dbca, "DBCONN", 71, {envv});
        return done();
    }
    int count = 0;
    const char* lines = qdb::sql::kept_lines(&count);
    bool profile = false;
    std::string_view database;
    for (int i = 0; i < count; ++i) {
        // Each kept line is 80 characters: a blank-padded key of 8 and a value of 72.
        const std::string_view line(lines + std::size_t(i) * 80, 80), key = line.substr(0, 8), value = line.substr(8);
        if (key == "MODULE  ") {
            dblomo(nullptr, value.data(), &ier, 8);
            if (ier != 0) {
                qdb::sql::report(dbca, "DBCONN", 72, {value.substr(0, 8), envv});
                return fail_unload();
            }
            if (value.substr(0, 8) == "DBTRACM ") dbtron();
        }
        if (key == "DBNDEL  ") { /* nothing to do */ }
        // This is a view into the kept lines, not a copy, so they must not be rebuilt before
        // dbcotg has been called. If the key occurs twice, the last line wins.
        if (key == "DATABASE") database = value;
        if (line.substr(0, 11) == "FAS     NO ") sa().fas = 0;
        // The closing blank is part of the match: "PROFILE YES " counts, "PROFILE YESX" does not.
        if (line.substr(0, 12) == "PROFILE YES ") profile = true;
        if (key == "UNITDMP ") {
            std::string digits;
            // Blanks are dropped before the conversion, so " 6" and "6 " both give unit 6; two
            // blanks give 0.
            for (char c : value.substr(0, 2))
                if (c != ' ') digits += c;
            qdb::areas().dump_unit = digits.empty() ? 0 : std::atoi(digits.c_str());
        }
        if (key == "UNIT_MVS") {
            std::memcpy(sa().unit_name, value.data(), 8);
            sa().unit_name_len = int(host::rtrim(value.substr(0, 8)).size());
        }
        if (key == "SHELLV  ") {
            int code = 0;
            const int len = 64;
            dbshv(value.data(), &len, &code, 64);
            if (code != 0) {
                qdb::sql::report(dbca, "DBCONN", 76, {value.substr(0, 64), envv});
                return fail_unload();
            }
        }
    }
    const int dblen = int(database.size());
    qdb::sql::drv::dbcotg(env, database.data(), &dblen, 8, database.size());
    int code = 0;
    dbcopc(&code);
    if (code != 0) {
        qdb::sql::report(dbca, "DBCONN", -500, {hex8(unsigned(code))});
        // Also puts fas back to 1, which a FAS line of the description may have cleared.
        reset_env();
        return fail_unload();
    }
    // The driver keeps the area of the connect for the outcome of later fetches: it receives the
    // front end's own area, which lives as long as the process, and the caller gets its outcome.
    qdb::sql::drv::dbcodb(qdb::sql::hand(&qdb::sql::main_dbca()));
    dbca->dbcod = qdb::sql::main_dbca().dbcod;
    std::memcpy(&dbca->sqlca, &qdb::sql::main_dbca().sqlca, sizeof dbca->sqlca);
    const int e = dbca->dbcod;
    // These four codes go back to the caller as the driver gave them, without the 420 report that
    // other failures get.
    if (e == 5000 || e == 5001 || e == 5003 || e == 5004) return fail_unload();
    if (e != 0) {
        qdb::sql::report(dbca, "DBCONN", 420, {envv, qdb::fmt_i(e, 6)});
        reset_env();
        return fail_unload();
    }
    // Recorded only now that the driver has accepted the connect; from here on dbdisc and
    // session_system_id treat the environment as connected.
    std::memcpy(sa().env_name, env, 8);
    sa().connected = 1;
    bool b = false;
    sa().release_mode = 0;
    if (logical("VLKQLM.END_TRANSACTION_RELEASE_CONNECT", &b)) sa().release_mode = b;
    int flag = 0;
    orlftr(&flag);
    sa().commit_trace = flag;
    sa().ddcs = 0;
    if (logical("VLKQLM.DRIVER_DDCS_6000", &b) && b) {
        char product[18];
        int kind = 0;
        qdb::sql::drv::dbqdb(product, &kind, 18);
        qdb::put_fixed(sa().ddcs_product, 24, std::string_view(product, 18));
        sa().ddcs_kind = kind;
        const std::string_view p(product, 18);
        // Both conditions must hold: a product starting with "SQL/DS" gives 1 with kind 6 and 0
        // with any other kind.
        sa().ddcs = kind == 6 && (p.starts_with("SQL/DS") || p.starts_with("DB2 for MVS"));
    }
    deletion_method();
    if (qdb::sql::transaction_files().at_connect) qdb::sql::transaction_files().at_connect();
    // Must follow the connect, because dbglpr reads the profile with SQL statements.
    if (profile) {
        // A failed load leaves the environment connected, without its access modules.
        dbglpr(dbca);
        if (dbca->dbcod != 0) return fail_unload();
    }
    return done();
}

// Without a connection only the traces are written and dbca is left as it was.
int dbdisc(Dbca* dbca) {
    qdb::trace('B', "DBDISC", 1, {{dbca, "DBCA", 'D'}});
    if (sa().connected) {
        dberin(dbca, "ENVIRONMENT DISCONNECTION", 25);
        qdb::sql::forget_translations();
        // Cleared before the driver is called, so the front end counts as disconnected even when
        // the driver returns an error, which is then reported as 421.
        reset_env();
        int code = 0;
        qdb::sql::drv::dbdedb(&code);
        if (code != 0) {
            char p[80];
            qdb::put_fixed(p, 80, hex8(unsigned(code)));
            const int e = 421, n = 1;
            dberd3(dbca, "DBDISC", &e, &n, p, 6, 80);
        }
        dbfcon();
    }
    qdb::trace('A', "DBDISC", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

// Takes things down in the reverse sense of the connect: the environment is disconnected before
// the cursor and label tables and the pools are dealt with. Clearing initialised lets the next
// dbiqlm build everything again. When nothing was initialised, error 25 is reported instead.
int dbstop(Dbca* dbca) {
    qdb::trace('B', "DBSTOP", 1, {{dbca, "DBCA", 'D'}});
    dberi3(dbca, "PROGRAMMING INTERFACE TERMINATION", 33);
    if (sa().initialised) {
        qdb::sql::drv::orbfin(dbca);
        dbdisc(dbca);
        dbluin();
        dblbin();
        dbsvpe();
        ordios();
        sa().initialised = 0;
    } else {
        const int e = 25, n = 0;
        dberd3(dbca, "DBFIN", &e, &n, " ", 5, 1);
    }
    qdb::trace('A', "DBSTOP", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

// Clears dbcod, then stops and resets through dbcopd, whose own code is not passed on.
int dbfin(Dbca* dbca) {
    qdb::trace('B', "DBFIN", 1, {{dbca, "DBCA", 'D'}});
    dbca->dbcod = 0;
    dbstop(dbca);
    int ier = 0;
    dbcopd(nullptr, &ier);
    qdb::trace('A', "DBFIN", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

// Leaves dbcod alone on success, so the caller must have set it beforehand; orends, by contrast,
// zeroes it first and turns every failure into 5001.
int orinis(Dbca* dbca) {
    int code = 0;
    qdb::sql::drv::orsini(&code);
    if (code != 0) dbca->dbcod = code;
    return 0;
}

int orends(const int* mode, Dbca* dbca) {
    dbca->dbcod = 0;
    int code = 0;
    qdb::sql::drv::orsend(mode, &code);
    if (code != 0) dbca->dbcod = 5001;
    return 0;
}

int orinqup() { return sa().pw_flag && sa().user_flag ? 1 : 0; }

int dbsysi(char* id, std::size_t) {
    qdb::sql::drv::orgnid(id, 8);
    return 0;
}

// Handles at most 8 characters; the rest of a longer buffer is not written.
int dbqlmu(char* user, std::size_t user_len) {
    qdb::sql::drv::dbuser(user, std::min<std::size_t>(user_len, 8));
    const int len = int(std::min<std::size_t>(user_len, 8));
    dbtrus(user, &len, std::size_t(len));
    return 0;
}

// Upper-cases the name in place when $USER_CASE in pool $QLMI is UPPER or cannot be read; any
// other value leaves it unchanged. dbglpr fills the same pool, so a profile row with that
// attribute decides the outcome.
int dbtrus(char* user, const int* length, std::size_t) {
    char field[10];
    std::memset(field, ' ', 10);
    Dbca d{};
    const int lident = 10, lmax = 5;
    int lr = 0;
    char pool[27];
    qdb::put_fixed(pool, 27, "$QLMI");
    dbsvre(pool, "$USER_CASE", &lident, field, &lmax, &lr, &d, 27, 10, 10);
    const bool up = d.dbcod != 0 || host::rtrim(std::string_view(field, 10)) == "UPPER";
    const auto& t = qdb::areas().dbtrai;
    if (t.level > 5) qdb::write_list(t.unit, "DBTRUS: BEGIN");
    if (up) {
        if (t.level > 5) qdb::write_list(t.unit, "DBTRUS: VARSYMB = " + std::string(field, 10));
        host::upper_in_place(user, std::size_t(std::max(*length, 0)));
    } else if (t.level > 5) {
        qdb::write_list(t.unit, "DBTRUS: IDENTITY ");
    }
    if (t.level > 5) qdb::write_list(t.unit, "DBTRUS: END ");
    return 0;
}

// Puts a NAME=value text into the process environment. The codes are 1 for a length of zero or
// less, 3 when at most one character is left after trimming, 2 when memory runs out and 4 when
// putenv refuses.
int dbshv(const char* text, const int* length, int* ier, std::size_t) {
    if (*length <= 0) return *ier = 1, 0;
    std::string_view t = host::rtrim(std::string_view(text, std::size_t(*length)));
    if (t.size() <= 1) return *ier = 3, 0;
    // The storage belongs to the process environment from now on.
    char* p = static_cast<char*>(std::malloc(t.size() + 1));
    if (!p) return *ier = 2, 0;
    std::memcpy(p, t.data(), t.size());
    p[t.size()] = 0;
    if (putenv(p) != 0) return *ier = 4, 0;
    return *ier = 0, 0;
}

// The length is clamped to 0..8, so a negative or zero one gives a blank module name.
int dbsetm(const char* name, const int* length, std::size_t) {
    const int n = std::clamp(*length, 0, 8);
    qdb::put_fixed(qdb::areas().module_name, 8, std::string_view(name, std::size_t(n)));
    return 0;
}

}  // extern "C"

extern "C" {

// fn must have 18 readable characters, since the size argument is ignored and 18 are always taken.
int dbgidf(const char* fn, Dbca* dbca, std::size_t) {
    char text[30];
    qdb::put_fixed(text, 30, "QLM FUNCTION IDENTIFICATION");
    dberin(dbca, text, 30);
    const auto& t = qdb::areas().dbtrag;
    auto line = [&](int above, const std::string& s) {
        if (t.level > above) qdb::write_list(t.unit, s);
    };
    auto& s = sa();
    // In this mode the name is only kept in idf_loc, and neither the pools nor idf_cur change.
    if (s.idf_mode[0] > 0 && s.idf_mode[1] <= 0) {
        line(4, "DBGIDF : ECRITURE LOCFN >" + std::string(fn, 18) + "<");
        std::memcpy(s.idf_loc, fn, 18);
        return 0;
    }
    line(4, "DBGIDF : ECRITURE CURFN >" + std::string(fn, 18) + "<");
    char qlmi[27];
    qdb::put_fixed(qlmi, 27, "$QLMI");
    const int lident = 7, lvalue = 18;
    dbsvwr(qlmi, "$CUR_FN", &lident, fn, &lvalue, dbca, 27, 7, 18);
    if (dbca->dbcod != 0) {
        line(3, "DBGIDF, ECRITURE CURFN ETAT : DBCOD = " + std::to_string(dbca->dbcod));
        return 0;
    }
    char global[27];
    dbsvgp("GLOBAL", global, dbca, 6, 27);
    if (dbca->dbcod != 0) {
        line(3, "DBGIDF, POOL GLOBAL ? : DBCOD = " + std::to_string(dbca->dbcod));
        return 0;
    }
    // When GLOBAL resolves to $QLMI itself, the variable has just been written there and a second
    // write is not needed.
    if (std::memcmp(global, qlmi, 27) != 0) {
        line(4, "DBGIDF : GLOBAL <> $QLMI");
        dbsvwr(global, "$CUR_FN", &lident, fn, &lvalue, dbca, 27, 7, 18);
        if (dbca->dbcod != 0) {
            line(3, "DBGIDF, ECRITURE CURFN GLOBAL : DBCOD = " + std::to_string(dbca->dbcod));
            return 0;
        }
    }
    // Reached only after every write succeeded; an earlier return leaves the previous name in
    // idf_cur.
    std::memcpy(s.idf_cur, fn, 18);
    return 0;
}

}  // extern "C"
