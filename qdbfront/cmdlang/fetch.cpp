// Fetch of the next command of a stream, with EXPAND macros expanded by the host's session driver
// and pushed back into the stream, and the description of the current command in the trace.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd {

namespace {

// Longest macro text in characters: it bounds the text after "EXPAND " and is also the capacity of
// the three Varchars in expand.
constexpr int kMacroCap = 1022;
// The size asked of dbalte and the upper limit put on the length dbxexp reports; the two must stay
// equal, or an accepted length could run past the storage.
constexpr int kExpansionCap = 131072;

const host::Bound<int(const char*, const int*, char*, int*, Dbca*, size_t)> dbxexp{"HM070", "DBXEXP"};

// A service failed: its area into the detail area.
void service_failed() {
    // The copy comes before pend, so the pending code 10 always has the service's own codes beside
    // it in the detail area.
    copy_area(detail(), service());
    pend(10);
}

// Expands the macro call of the sub-command in the work area and pushes the expansion back into
// the stream. False after the failure was reported.
bool expand(const std::string& name, int level) {
    if (level > 2) trace_line("DBXFET  -304- *** TRAITEMENT DE L EXPAND MACRO");
    // Seven characters of "EXPAND " and the final ";" make the 8. "EXPAND %M(A)%;" has 14
    // characters, so substr(7, 6) gives "%M(A)%". The test for less than 8 has to come first,
    // because the subtraction is unsigned and would wrap.
    const std::string_view sub = subcommand();
    // The characters after "EXPAND ", without the terminating ";".
    if (sub.size() < 8 || sub.size() - 8 > std::size_t(kMacroCap)) {
        string_failure(detail(), "DBXFET", "DBC2EL", 1);
        pend(10);
        return false;
    }
    // The enclosing delimiters go, whatever they are; a macro text too short to have them is the
    // string routine's failure, not an empty macro.
    const Varchar bare(kMacroCap, host::trim(sub.substr(7, sub.size() - 8)));
    Varchar in(kMacroCap);
    // Cuts one delimiter at either end: "%M(A)%" has length 6, so 4 characters from position 2
    // give "M(A)". A single character gives an inner length of -1, which is handed on as it is.
    const int from = 2, inner = bare.length() - 2;
    int code = 0;
    dbc2el(in.data(), bare.data(), &from, &inner, &code, in.size(), bare.size());
    if (code != 0) {
        string_failure(detail(), "DBXFET", "DBC2EL", code);
        pend(10);
        return false;
    }
    if (level > 2) trace_line("DBXFET  -322- DEF.MACRO=" + std::string(in.text()));
    Varchar out(kMacroCap);
    char work[256];
    int count = 0;
    if (level > 1) trace_line("DBXFET  -328- APPEL DBSUBS");
    dbsubs(in.data(), out.data(), dbparh, work, &count, service(), in.size(), out.size(), sizeof work);
    if (level > 1) trace_line("DBXFET  -332- RC(DBSUBS) = " + i11(service()->dbcod));
    if (service()->dbcod != 0) {
        service_failed();
        return false;
    }
    // dbxexp gets the text at its full width of 1022, with the significant length passed
    // separately in lonmac.
    const std::string text = fixed(out.text(), std::size_t(kMacroCap));
    if (level > 2) trace_line("DBXFET  -339- DEF.MACRO=" + std::string(out.text()));
    const int lonmac = out.length();
    int offset = 0, handle = 0;
    const int kind = 0, size = kExpansionCap;
    if (level > 1) trace_line("DBXFET  -347- APPEL DBALTE");
    dbalte(hr().anchor, &kind, &size, &offset, &handle, service());
    if (level > 1) trace_line("DBXFET  -350- RC(DBALTE) = " + i11(service()->dbcod));
    if (service()->dbcod != 0) {
        service_failed();
        return false;
    }
    // dbalte answers with an offset, not an address. The pointer serves dbxexp and the trace,
    // while wcdes below is given the offset and the handle.
    char* storage = anchored(offset);
    int length = 0;
    if (level > 1) trace_line("DBXFET  -357- APPEL DBXEXP");
    service()->dbcod = 0;
    dbxexp(text.data(), &lonmac, storage, &length, service(), text.size());
    if (level > 1) trace_line("DBXFET  -361- RC(DBXEXP) = " + i11(service()->dbcod));
    // The expansion storage is the stream's only once it is pushed back.
    auto drop = [&]() { ordete(&handle); };
    if (service()->dbcod != 0) {
        drop();
        service_failed();
        return false;
    }
    // Checked before the length is used to build the trace text from the storage or to push the
    // expansion back; an empty expansion is refused too.
    if (length < 1 || length > kExpansionCap) {
        drop();
        report(detail(), "DBXFET", 390, {"DBXEXP", "CALLED BY DBXFET"});
        pend(10);
        return false;
    }
    if (level > 2) {
        trace_line("DBXFET  -366- LONMAC= " + i11(length));
        trace_line("DBXFET  -367- TEXTE MACRO=" + std::string(storage, std::size_t(length)));
    }
    if (level > 1) trace_line("DBXFET  -375- APPEL WCDES ");
    wcdes(name.data(), hr().anchor, &offset, &handle, &length, service(), 19, 1);
    if (level > 1) trace_line("DBXFET  -379- RC(WCDES)  = " + i11(service()->dbcod));
    if (service()->dbcod != 0) {
        drop();
        service_failed();
        return false;
    }
    return true;
}

// Reads commands until one is not a lone EXPAND. The slot flags change at the very end, so a
// failed fetch leaves the former current command marked.
void fetch(const std::string& name, int level) {
    start_session();
    if (level > 1) print_command_slots();
    const int s = find_command_slot(name);
    if (s < 0) {
        report(detail(), "DBXFET", 982, {name});
        pend(10);
        return;
    }
    Gscurc& c = hr().gscurc;
    // An expansion pushed back by expand is what the next rcdes reads, so an expansion that is
    // itself an EXPAND is expanded in turn.
    for (;;) {
        c.loff = c.nbsub = c.isub = c.ipos = 0;
        if (level > 1) trace_line("DBXFET  -242- APPEL RCDES:" + name);
        rcdes(name.data(), c.buf, &c.loff, &c.nbsub, service(), 19, 1);
        if (level > 1) trace_line("DBXFET  -245- RC(RCDES)=" + i11(service()->dbcod));
        // Code 610 gets its own pending code 40 and is not copied into the detail area, unlike the
        // other failures, which pend 10.
        if (service()->dbcod == 610) {
            pend(40);
            return;
        }
        if (service()->dbcod != 0) {
            service_failed();
            return;
        }
        put_fixed(c.proces, 18, "QLM");
        // gsfens cuts the sub-command at this cursor into the work area, where subcommand() finds
        // it.
        c.isub = c.ipos = 1;
        int irc = 0;
        if (level > 1) trace_line("DBXFET  -271- APPEL GSFENS ");
        const int f = gsfens(hr().gstrav, &irc, kSubLen);
        if (level > 1) trace_line("DBXFET  -274- RC(GSFENS)=" + i11(irc));
        if (f) {
            report(detail(), "DBXFET", 2070, {i4(irc), "GSFENS", "CALLED BY DBXFET"});
            pend(10);
            return;
        }
        // A macro call must be the whole command: with two sub-commands, of which the first begins
        // with "EXPAND ", nbsub is 2 and the command is left as it stands.
        if (!subcommand().starts_with("EXPAND ") || c.nbsub != 1) break;
        if (!expand(name, level)) return;
    }
    // The cut above used the cursor, so it goes back to the first sub-command for whoever analyses
    // the command next.
    c.isub = c.ipos = 1;
    clear_pending();
    // The constant counts slots from 1 and the array from 0, hence the -1. Clearing before setting
    // keeps a single command slot current; the slots below the first command slot are not touched.
    for (int k = kFirstCommandSlot - 1; k < kSlots; ++k) rec().slots[k].current = 0;
    rec().slots[s].current = 1;
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

// Always returns 0: the outcome travels in the two areas that the epilogue fills, and the epilogue
// runs even when the prologue refuses the call and nothing is fetched.
int dbxfet(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len) {
    int level = 0;
    const std::string name = entry::name19(cmdstr, cmdstr_len);
    if (entry::prologue("DBXFET", "FETCH_NEXT_COMMAND", cmdstr, cmdstr_len, &level)) fetch(name, level);
    if (level > 0) trace_line("DBXFET  -420- RC(DBXFET)=" + i11(perr().code) + i11(detail()->dbcod));
    entry::epilogue("DBXFET", diaglo, dialoc, level);
    return 0;
}

// Works on the command held in gscurc, whatever name is passed. The return value is 0 here too,
// with the result in the two areas.
int dbxdes(const char*, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t) {
    const std::string op = fixed("DESCRIBE_CURRENT_COMMAND", 80);
    dberin(summary(), op.data(), 80);
    dberin(detail(), op.data(), 80);
    clear_pending();
    Gscurc& c = hr().gscurc;
    if (c.nbsub <= 0) {
        trace_line(" DBXDES  - NO SUBCOMMAND TO PRINT ***");
        trace_line(" " + std::string(36, '-'));
    } else {
        trace_line(" DBXDES  - EDITION OF THE SUBCOMMANDS ***");
        trace_line(" " + std::string(40, '-'));
        // The loop borrows the shared cursor and sets the trace level to 0. All three values are
        // put back after it, also when a failed cut breaks out, so describing a command does not
        // disturb its analysis.
        const int isub = c.isub, ipos = c.ipos;
        const int saved = qdb::areas().dbtrac.level;
        c.isub = c.ipos = 1;
        qdb::areas().dbtrac.level = 0;
        std::vector<char> sub(kSubLen);
        for (int k = 0; k < c.nbsub; ++k) {
            int irc = 0;
            if (gsfens(sub.data(), &irc, sub.size())) {
                report(detail(), "DBXDES", 1, {i4(irc), "GSFENS", "CALLED BY DBXDES"});
                report(detail(), "DBXDES", 2);
                // The summary tells the caller that the description failed.
                report(summary(), "DBXDES", 10);
                break;
            }
            const std::string_view s = vc_view(sub.data());
            trace_line(" " + std::string(s));
        }
        c.isub = isub;
        c.ipos = ipos;
        qdb::areas().dbtrac.level = saved;
    }
    // Copied last, so the caller's areas include what the loop reported.
    copy_area(diaglo, summary());
    copy_area(dialoc, detail());
    return 0;
}

}  // extern "C"
