// The catalogue facts of one stored object, or of the map row that refers to it from a member,
// in one fetch.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/fixed_views.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::head, pdqry::label, pdqry::dmgcvu, pdqry::quoted;
using pdsql::dbchhx;
// Fetches one catalogue row for an object, or one map row that refers to it, through the cursor
// CURS4. dmsobj checks the table name, defines the view, makes the environment current, binds four
// result columns to a work area in host storage and runs declare, open, fetch, close and purge in
// that order. The work area is allocated once and shared by later calls, so fresh blanks it at the
// start of each. Once the environment has been made current, both the normal end and the failure
// path set it back and drop the descriptor label.
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim1{"PDSQLCOR", "DMTIM1"};

constexpr int kNotObjectTable = 30253;
using pdsql::width::kBadString;
// A member name may have 82 characters; 44 is the part of the file name handed back, although the
// fetch below reads up to 254.
constexpr std::size_t kMember = 82, kStamp = 19, kFile = 44, kHostDate = 14;
using pdsql::width::kEnv;
using pdsql::width::kLiteral;
using pdsql::width::kQualified;
using pdsql::width::kTable;

// What the fetch writes: in host storage, since the layer is handed its address.
struct WorkObjectSelect {
    char nickname[80];
    host::be_i32 version;
    char transfer[1];
    char stamp[kStamp];
    char buffer[256];
    host::be_i16 indicator;
};
WorkObjectSelect& workObjectSelect() {
    // Allocated on the first call and kept for the life of the process. Every call uses this one
    // area, so a second select must not start before the first has copied its results out.
    static WorkObjectSelect* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkObjectSelect));
        if (a == 0) host::trap("pdqryobj: no host storage for the object select");
        return new (host::ptr(a)) WorkObjectSelect{};
    }();
    return *w;
}

// Blanks where nothing is fetched, so that a null column does not read as the last call's value.
WorkObjectSelect& fresh() {
    WorkObjectSelect& w = workObjectSelect();
    for (auto [at, n] : {std::pair{w.nickname, sizeof w.nickname}, {w.transfer, sizeof w.transfer},
                         {w.stamp, sizeof w.stamp}, {w.buffer, sizeof w.buffer}})
        std::memset(at, ' ', n);
    w.version = 0;
    w.indicator = 0;
    return w;
}

bool one_of(std::string_view table, std::initializer_list<std::string_view> names) {
    // The table name arrives padded to 18, so its blanks are removed before it is compared with
    // the short names.
    return std::find(names.begin(), names.end(), host::rtrim(table)) != names.end();
}

int runObjectSelect(std::string_view text, pdsql::ErrorPair& p) {
    // The text goes in from position 1 of the shared statement buffer, replacing the previous
    // statement. The callers take 1 as failure, and for the fetch 2 as no row.
    return Buffer(pdsql::areas().dmcord, pdsql::kStatementLen).put(1, text).run(p);
}

}  // namespace

extern "C" {

int dmsobj(char* name, const char* coid, const char* compid, const char* environment, const char* table, int* found,
           char* created, int* version, char* transfer, char* lastmod, char* lastmod14, const void*, int* ier,
           std::size_t name_len, std::size_t, std::size_t, std::size_t environment_len, std::size_t table_len,
           std::size_t created_len, std::size_t transfer_len, std::size_t lastmod_len, std::size_t lastmod14_len) {
    WorkObjectSelect& w = fresh();
    // The routine's own communication area: its statements and reports leave the module's alone.
    static pdsql::ErrorPair& p = pdsql::new_error_pair();
    qdb::Sqlda& out = head(pdsql::areas().sqlda6, 4, 4);
    *ier = 0;
    host::copy_out("", created, created_len);
    *found = 0;
    char member[kMember], env8[kEnv], tab[kTable];
    // name is input and output: for a map table it carries the member to search for. The copy is
    // taken here because the object branch blanks the caller's field further down.
    host::copy_out({name, std::min(name_len, kMember)}, member, kMember);
    host::copy_out({environment, std::min(environment_len, kEnv)}, env8, kEnv);
    host::copy_out({table, std::min(table_len, kTable)}, tab, kTable);
    char env[kEnv];
    int env_len = int(kEnv), err = 0;
    {
        const int mode = 2, in = int(kEnv);
        // env_len goes in as the room of env and comes back as the length of the result; only that
        // many characters enter the statement.
        if (crksup(&mode, env8, &in, env, &env_len, &err, kEnv, kEnv) != 0 || err != 0) {
            *ier = host::post_error(kBadString, {std::string_view(env8, kEnv)});
            return 1;
        }
    }
    const std::string_view env_text(env, std::size_t(env_len));
    const bool object = one_of({tab, kTable}, {"VELKA_MODEL", "VELKA_DETAIL", "VELKA_PLOT"});
    if (!object && !one_of({tab, kTable}, {"MAP_LIB", "MAP_MOD", "MAP_PLOT"})) {
        *ier = host::post_error(kNotObjectTable, {host::rtrim({tab, kTable})});
        return 1;
    }

    // The environment whose views the statement names: the object's own, or the maps' "VELKA".
    char current[kQualified];
    host::copy_out(object ? std::string(env_text) + "." : std::string("VELKA   ."), current, kQualified);
    // Objects need a view defined for their own environment, maps use a fixed one. This comes
    // before the environment is made current, so a failure here has nothing to set back.
    if ((object ? dmgcvu(env8, tab, "S", ier, kEnv, kTable, 1) : pdqry::fixed_view(tab, ier)) == 1) return 1;
    const int one = 1;
    if (dmccev(&one, current, ier, kQualified)) return 1;

    const auto failed = [&] {
        // The error is taken from p first, since the close and purge that follow run on the same p
        // and would replace it. The environment is set back with a scratch code for the same
        // reason, so ier keeps the original cause.
        dmbver(&p, ier);
        runObjectSelect("CLOSE CURS4 ;;", p);
        runObjectSelect("PURGE CURS4 ;;", p);
        drop("SQLDOUT", p);
        int scratch = 0;
        dmcrev(&one, &scratch);
        return 1;
    };
    char coid_hex[kLiteral], compid_hex[kLiteral];
    dbchhx(coid, coid_hex, 8, kLiteral);
    dbchhx(compid, compid_hex, 8, kLiteral);
    // t keeps its padding to 18 characters. The map statement has no blank of its own in front of
    // WHERE and relies on that padding; with t trimmed, "MAP_LIB" and "WHERE" would run together.
    const std::string_view co(coid_hex, kLiteral), cp(compid_hex, kLiteral), t(tab, kTable);
    if (object) {
        host::copy_out("", transfer, transfer_len);
        host::copy_out("", name, name_len);
    }
    // The FETCH names its descriptor as SQLDOUT, so the label must exist before the fetch and is
    // dropped on both ways out.
    if (label("SQLDOUT", pdsql::areas().sqlda6, int(qdb::sqlda_size(4)), p)) return failed();
    std::string s;
    if (object) {
        // The text asks for last modification before creation, and the column calls below bind
        // entries by position, so the two orders must stay equal.
        s = "DECLARE CURS4 CURSOR FOR SELECT C_NICKNAME,C_VERSION,C_LASTMOD,C_CREATE FROM &$VIEWS_" +
            std::string(t) + " WHERE  $COID =" + std::string(co) + " AND $COMPID =" + std::string(cp) + " ;;";
    } else {
        // The member and the environment are the caller's: quoted so that they stay values.
        s = "DECLARE CURS4 CURSOR FOR SELECT C_FILE,C_VERSION_REF,C_TRANSFER,C_TIMESTAMP FROM &$VIEWS_" +
            std::string(t) + "WHERE  S_COID_REF   = " + std::string(co) + " AND S_COMPID_REF = " + std::string(cp) +
            " AND C_MEMBER     = '" + quoted({member, kMember}) + "' AND S_CONAME LIKE '" + quoted(env_text) +
            "%' ;;";
    }
    if (runObjectSelect(s, p) == 1) return failed();
    const auto column = [&](int i, std::string_view column, int type, int len, void* data) {
        // The four columns share one null indicator, and its value is not looked at afterwards; a
        // null column shows up as the blanks or the zero that fresh put in place.
        pdqry::entry(out.var[i], type, len, data, &w.indicator, column);
    };
    if (object) {
        column(0, "C_NICKNAME", 452, 80, w.nickname);
        column(1, "C_VERSION", 496, 4, &w.version);
        column(2, "C_LASTMOD", 392, int(kStamp), w.stamp);
        column(3, "C_CREATE", 392, int(kStamp), w.buffer);
    } else {
        column(0, "C_FILE", 452, 254, w.buffer);
        column(1, "C_VERSION_REF", 496, 4, &w.version);
        column(2, "C_TRANSFER", 452, 1, w.transfer);
        column(3, "C_TIMESTAMP", 392, int(kStamp), w.stamp);
    }
    if (runObjectSelect("OPEN CURS4 ;;", p) == 1) return failed();
    const int r = runObjectSelect("FETCH CURS4 USING DESCRIPTOR :SQLDOUT ;;", p);
    if (r == 1) return failed();
    if (r != 2) {
        *found = 1;
        // For an object, buffer holds the 19-character creation stamp followed by blanks from
        // fresh, for a map row the file name; copying 44 characters serves both.
        host::copy_out({w.buffer, kFile}, created, created_len);
        if (object) host::copy_out({w.nickname, sizeof w.nickname}, name, name_len);
        else host::copy_out({w.transfer, 1}, transfer, transfer_len);
        *version = w.version;
        host::copy_out({w.stamp, kStamp}, lastmod, lastmod_len);
    }
    // When the close fails the purge is skipped here, and the failure path then tries both.
    if (runObjectSelect("CLOSE CURS4 ;;", p) == 1 || runObjectSelect("PURGE CURS4 ;;", p) == 1)
        return failed();
    drop("SQLDOUT", p);
    int scratch = 0;
    dmcrev(&one, &scratch);
    host::copy_out("", lastmod14, lastmod14_len);
    // Without a row the call succeeds with found 0: created and lastmod14 are blank, while version
    // and lastmod keep what the caller had in them.
    if (!*found) return 0;
    char hostdate[kHostDate];
    // The cursor, label and environment are already put back, so a failed conversion can return
    // directly. found stays 1 then and the other results stand.
    if (dmtim1(w.stamp, hostdate, ier, kStamp, kHostDate)) return 1;
    host::copy_out({hostdate, kHostDate}, lastmod14, lastmod14_len);
    return 0;
}

}  // extern "C"
