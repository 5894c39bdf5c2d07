// Analysis of a command: its sub-commands cut out one by one, their dollar variables substituted,
// their tokens found, and each handed to the analyser of its command word.
#include <algorithm>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

// The text of the current command: the VARCHAR that begins LOFF - 1 bytes after BUF.
std::string_view command_text() noexcept {
    // An offset of zero means there is no command; an offset of 1 puts the VARCHAR at BUF itself.
    const Gscurc& c = hr().gscurc;
    if (c.loff == 0) return {};
    // The record may lie before the anchor as well as after it.
    const host::A32 at = host::A32(std::int64_t(host::a32(c.buf)) + c.loff - 1);
    return vc_view(static_cast<const char*>(host::ptr(at)));
}

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

// Cuts out the next sub-command, from ipos up to and including its semicolon. The return value is
// 0 both for a sub-command and at the end of the command, so callers must look at irc too: 100 is
// the end, 1 a missing semicolon, closing quote or comment end, 3 a text that is too long.
int gsfens(char* subcmd, int* irc, size_t subcmd_len) {
    Gscurc& c = hr().gscurc;
    const bool traced = global_trace() > 1;
    if (traced) trace_line(" GSFENS: ENTREE");
    *irc = 0;
    // The rewind lets the next call start again at the first sub-command.
    if (c.isub > c.nbsub) {
        c.isub = 1;
        c.ipos = 1;
        return *irc = 100, 0;
    }
    const std::string_view text = command_text();
    const int cap = qdb::vc_capacity(subcmd_len);
    std::string out;
    std::size_t p = std::size_t(std::max(c.ipos, 1) - 1);
    bool done = false;
    while (!done) {
        const std::size_t f = p < text.size() ? text.find_first_of("/;'\"", p) : std::string_view::npos;
        if (f == std::string_view::npos) {
            *irc = 1;
            break;
        }
        const char ch = text[f];
        if (ch == '/' && f + 1 < text.size() && text[f + 1] == '*') {
            out.append(text.substr(p, f - p));
            // The comment ends at the first "/" preceded by "*" after its opening "/".
            std::size_t q = f + 1;
            std::size_t end = std::string_view::npos;
            while ((q = text.find('/', q)) != std::string_view::npos) {
                if (text[q - 1] == '*') {
                    end = q;
                    break;
                }
                ++q;
            }
            if (end == std::string_view::npos) {
                *irc = 1;
                break;
            }
            p = end + 1;
        } else if (ch == '/') {
            out.append(text.substr(p, f + 1 - p));
            p = f + 1;
        } else if (ch == '\'' || ch == '"') {
            const std::size_t q = text.find(ch, f + 1);
            if (q == std::string_view::npos) {
                *irc = 1;
                break;
            }
            out.append(text.substr(p, q + 1 - p));
            p = q + 1;
        } else {
            out.append(text.substr(p, f + 1 - p));
            // f counts from 0 and ipos from 1: in "SET A;RUN;" f is 5 and ipos becomes 7, the R.
            c.ipos = int(f + 2);
            ++c.isub;
            done = true;
        }
        if (int(out.size()) > cap) {
            *irc = 3;
            break;
        }
    }
    if (*irc == 0) {
        // The host's blank suppression: the blanks and line ends in front of the sub-command go.
        std::size_t b = 0;
        while (b < out.size() && (out[b] == ' ' || static_cast<unsigned char>(out[b]) < 0x20)) ++b;
        out.erase(0, b);
        // The limit is tighter here than in the loop: with a cap of 100, 96 characters pass and 97
        // give 3.
        if (int(out.size()) >= cap - 3) *irc = 3;
    }
    if (*irc == 0 || *irc == 3) {
        // The caller reuses one buffer for successive sub-commands, so blanks must cover what a
        // longer one left behind.
        std::memset(subcmd + 2, ' ', subcmd_len - 2);
        vc_put(subcmd, subcmd_len, out);
    } else {
        qdb::vc_set_prefix(subcmd, 0);
    }
    if (traced) {
        if (*irc == 0) trace_line("GSFENS : SOUS COMMANDE =" + out);
        else trace_line(" GSFENS: IRC = " + i11(*irc));
    }
    return *irc == 0 ? 0 : 1;
}

// Takes sub-commands through cutting, substitution, token search and analysis until the command
// ends, a step fails or proces is no longer QLM or QLML. Leaving early keeps isub and ipos at the
// next sub-command.
int gsacmd(int* ier) {
    Gscurc& c = hr().gscurc;
    const bool traced = global_trace() >= 1;
    if (traced) trace_line(" GSACMD: ENTREE, PROCES = " + std::string(c.proces, 18));
    clear_pending();
    *ier = 0;
    Gslexi& lx = rec().lexi;
    auto failed = [&]() {
        if (traced) trace_line(" GSACMD: SORTIE *, DBCOD = " + i11(service()->dbcod));
        return 1;
    };
    for (;;) {
        if (std::string_view(c.proces, 18) != fixed("QLM", 18) && std::string_view(c.proces, 18) != fixed("QLML", 18))
            break;
        int irc = 0;
        if (gsfens(hr().gstrav, &irc, kSubLen)) {
            report(service(), "GSACMD", 2070, {i4(irc), "GSFENS", "CALLED BY GSACMD"});
            *ier = 1;
            return failed();
        }
        // Only 100 gets here, since gsfens returns nonzero for 1 and 3.
        if (irc != 0) break;
        const std::string msg = fixed(subcommand(), 254);
        dberin(service(), msg.data(), msg.size());
        // Dollar variables of pool $LOCAL, substituted in place.
        std::vector<char> out(kSubLen, ' ');
        char work[256];
        int count = 0;
        // The command was cut before this point, so a semicolon inside a variable's value does not
        // split it. The tokens are searched afterwards and therefore come from the substituted
        // text.
        dbsubs(hr().gstrav, out.data(), dbparh, work, &count, service(), kSubLen, kSubLen, sizeof work);
        if (service()->dbcod > 0) return failed();
        std::memcpy(hr().gstrav, out.data(), kSubLen);
        // dbanle receives these fields by address, so they are set afresh for each sub-command.
        lx.ntok = kMaxTokens;
        lx.mode = 3;
        lx.opt = -1;
        lx.err = 0;
        dbanle(hr().gstrav, &lx.mode, &lx.opt, lx.pos, lx.len, lx.kind, &lx.ntok, &lx.err, service(), kSubLen, 1);
        if (lx.err != 0) return failed();
        if (gsasys(hr().gstrav, ier, kSubLen)) return failed();
    }
    if (traced) trace_line(" GSACMD: SORTIE, DBCOD = " + i11(service()->dbcod));
    return 0;
}

int gsasys(char* subcmd, int* ier, size_t subcmd_len) {
    if (global_trace() >= 1) banner("ENTREE GSASYS");
    *ier = 0;
    clear_pending();
    struct Word {
        const char* word;
        int (*analyser)(char*, int*, size_t);
        bool qlml;
    };
    // Words that share an analyser, such as COMMIT and ROLLBACK, reach it without the matched
    // word, only with the sub-command text. The flag says whether success sets proces to QLML.
    static constexpr Word kWords[] = {
        {"ASSIGN", gsancp, false},   {"SET", gsanco, true},       {"SELECT", gsanse, true},
        {"INSERT", gsanin, true},    {"DELETE", gsande, true},    {"UPDATE", gsanup, true},
        {"TRANSLATE", gsantr, true}, {"EXECUTE", gsanei, true},   {"COMMIT", gsanei, true},
        {"ROLLBACK", gsanei, true},  {"COPY", gsancp, false},     {"IMPORT_LF", gsanlf, true},
        {"EXPORT_LF", gsanlf, true}, {"DELETE_LF", gsanlf, true}, {"RUN", gsanru, false},
    };
    // Both sides are padded to 16 and compared whole, so DELETE does not match DELETE_LF.
    const std::string word = fixed(token(1), 16);
    int failed = 0;
    bool known = false;
    for (const Word& w : kWords) {
        if (fixed(w.word, 16) != word) continue;
        known = true;
        failed = w.analyser(subcmd, ier, subcmd_len);
        // QLML keeps the loop in gsacmd going; for ASSIGN, COPY and RUN proces stays as the
        // analyser left it.
        if (!failed && w.qlml) put_fixed(hr().gscurc.proces, 18, "QLML");
        break;
    }
    // Message 312 is for unmatched words only; an analyser's own failure is passed up without it.
    if (!known) {
        *ier = 1;
        report(service(), "GSASYS", 312, {word, subcommand().substr(0, 80)});
        failed = 1;
    }
    if (global_trace() >= 1) banner(failed ? "SORTIE * GSASYS" : "SORTIE GSASYS");
    return failed;
}

}  // extern "C"
