// Macros of the command language: the macro of a name run through a one-command stream that
// expands it from the macro table, and the macro of an environment found through ZPR or the user
// profile.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::Buffer, pdqry::head, pdqry::label, pdqry::drop, pdqry::dmexc, pdqry::dmexqu, pdqry::quoted;
using Stream = int(const char*, void*, std::size_t);
const host::Bound<int(char*, char*, std::size_t, std::size_t)> dmcsta{"PDSQLCOR", "DMCSTA"};
const host::Bound<Stream> dmxdec{"PDSQLCOR", "DMXDEC"};
const host::Bound<Stream> dmxfet{"PDSQLCOR", "DMXFET"};
const host::Bound<Stream> dmxeye{"PDSQLCOR", "DMXEYE"};
const host::Bound<Stream> dmxclo{"PDSQLCOR", "DMXCLO"};

constexpr int kEndOfStream = 40;
using pdsql::width::kBadString;
constexpr std::size_t kMacro = 27, kOwner = 8, kCommand = 200;
using pdsql::width::kEnv;
constexpr char kStream[] = ":INTERNA";

// The macro-name buffer the profile fetch fills, and its null indicator: in host storage, since
// the layer is handed their addresses.
struct WorkMacroExpansion {
    char macro[kMacro];
    host::be_i16 indicator;
};
WorkMacroExpansion& workMacroExpansion() {
    static WorkMacroExpansion* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkMacroExpansion));
        if (a == 0) host::trap("pdqryobj: no host storage for the macro name");
        return new (host::ptr(a)) WorkMacroExpansion{};
    }();
    return *w;
}
bool cursor_open = false, row_found = false;

// The length of a name without its trailing blanks. A name goes into the command outside any
// quote of the stream's own, so it must pass the name test as well: 16410 with the code and the
// name otherwise.
bool measured(const char* name, std::size_t n, int* len, int* ier) {
    const int mode = 2, in = int(n);
    char out[kMacro];
    int err = 0;
    *len = int(n);
    if (crksup(&mode, name, &in, out, len, &err, n, n) != 0) {
        *ier = host::post_error(kBadString, {std::string_view(name, n)}, {err});
        return false;
    }
    return pdqry::name_ok(name, ier, n);
}

}  // namespace

extern "C" {

int dmcex(const char* name, int* ier, std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMCEX");
    pdsql::Trace trace(block);
    *ier = 0;
    char macro[kMacro];
    host::copy_out({name, std::min(name_len, kMacro)}, macro, kMacro);
    trace.chars(4, "Macro name", macro, int(kMacro));
    char owner[kOwner], unused[18];
    dmcsta(owner, unused, kOwner, sizeof unused);
    int ln = 0, lo = 0;
    if (!measured(macro, kMacro, &ln, ier) || !measured(owner, kOwner, &lo, ier)) return trace.failed(*ier);

    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    const std::string command = "EXPAND 'SELECT MACRO_TEXT FROM " + std::string(owner, std::size_t(lo)) +
                                ".MACRO_LIST WHERE MACRO_NAME = '" + std::string(macro, std::size_t(ln)) + "' '";
    Buffer(a.dmcord, pdsql::kStatementLen).put(1, command).put(kCommand - 1, ";;");
    trace.chars(5, "VCORAP", a.dmcord, int(kCommand));
    const auto failed = [&] {
        dmbver(&p, ier);
        return trace.failed(*ier);
    };
    if (label(kStream, a.dmcord, int(kCommand), p)) return failed();
    if (dmxdec(kStream, &p, sizeof kStream - 1)) return failed();
    for (;;) {
        dmxfet(kStream, &p, sizeof kStream - 1);
        if (p.summary.dbcod == kEndOfStream) break;
        if (p.detail.dbcod != 0 || dmxeye(kStream, &p, sizeof kStream - 1)) {
            dmbver(&p, ier);
            dmxclo(kStream, &p, sizeof kStream - 1);
            return trace.failed(*ier);
        }
    }
    if (dmxclo(kStream, &p, sizeof kStream - 1)) return failed();
    *ier = 0;
    return trace.ok();
}

int dmcpro(const char* environment, int* ier, std::size_t environment_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMCPRO");
    pdsql::Trace trace(block);
    char env[kEnv];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    WorkMacroExpansion& w = workMacroExpansion();
    *ier = dmcpr2(env, w.macro, kEnv, kMacro);
    if (*ier == 0) {
        trace.chars(5, "Macro name from ZPR", w.macro, int(kMacro));
    } else if (*ier != -1) {
        return trace.failed(*ier);
    } else {
        *ier = 0;
        pdsql::Areas& a = pdsql::areas();
        pdsql::ErrorPair& p = a.dmcerr;
        int mode = 0;
        char unused[8];
        dmexqu(&mode, unused, sizeof unused);
        const auto run = [&](std::string_view s) {
            Buffer b(a.dmcord, pdsql::kStatementLen);
            b.put(1, s);
            return mode == 0 ? b.run(p) : dmexc(a.dmcord, &p, pdsql::kStatementLen);
        };
        const auto failed = [&] {
            dmbver(&p, ier);
            if (cursor_open) {
                cursor_open = false;
                run("CLOSE CPROF ;");
            }
            // Through the same executor as the cursor's other statements: nested, the plain one
            // would end abnormally and leave the cursor declared.
            run("PURGE CPROF ;");
            drop("LAB_DMCPRO", p);
            return trace.failed(*ier);
        };
        w.indicator = 0;
        if (label("LAB_DMCPRO", a.dmcda1, int(qdb::sqlda_size(1)), p)) return failed();
        // Its result is not tested: a failed removal leaves the environment as given.
        char bare[kEnv], owner[kOwner];
        std::memcpy(bare, env, kEnv);
        const int mode3 = 3, in = int(kEnv);
        int le = int(kEnv), lp = 0, err = 0;
        crksup(&mode3, env, &in, bare, &le, &err, kEnv, kEnv);
        dmqprf(owner, &lp, kOwner);
        // The environment is a value inside quotes: its quotes doubled.
        if (run("DECLARE CPROF CURSOR FOR SELECT MACRO_NAME FROM " + std::string(owner, std::size_t(lp)) +
                ".PROFILE_USER_1 WHERE ENV = '" + quoted({bare, std::size_t(std::max(le, 0))}) + "' ;") == 1)
            return failed();
        if (run("OPEN CPROF ;") == 1) return failed();
        cursor_open = true;
        pdqry::entry(head(a.dmcda1, 1, 1).var[0], 452, int(kMacro), w.macro, &w.indicator, "MACRO_NAME");
        row_found = false;
        const int r = run("FETCH CPROF USING DESCRIPTOR :LAB_DMCPRO;");
        if (r == 1) return failed();
        // A null name is no name: the environment's own is taken, as for no row.
        row_found = r == 0 && w.indicator >= 0;
        if (!row_found) host::copy_out({env, kEnv}, w.macro, kMacro);
        cursor_open = false;
        if (run("CLOSE CPROF ;") == 1 || run("PURGE CPROF ;") == 1) return failed();
        drop("LAB_DMCPRO", p);
    }
    trace.chars(5, "Macro name", w.macro, int(kMacro));
    if (dmcex(w.macro, ier, kMacro)) return trace.failed(*ier);
    return trace.ok();
}

}  // extern "C"
