// The analysers of the command words: SELECT, UPDATE and INSERT by their grammar; DELETE,
// TRANSLATE, EXECUTE, COMMIT, ROLLBACK and the long-field commands by their fixed words; RUN.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

namespace {

// Checks the token list of one command and records the procedure that must run it as an
// eight-character name in rec().apio.proc. Apart from RUN, an analyser treats a procedure already
// chosen as a conflict, except that one SELECT * may follow another. SELECT, UPDATE and INSERT go
// through walk() with state tables; the others compare words by token number, counted from 1.
// Where a statement text must go along, an order record is written before the name is set. A
// failure returns 1. RUN changes the current process and passes its arguments on through a pool
// variable.
constexpr short kAny = -1, kNameKind = -2;  // kNameKind: expanded into kinds 0 and 1

// Builds a table for walk(). States are numbered from 1 by their place in the list, so the
// accepting number can lie one past the last row: the SELECT table has 12 rows and accepts in 13.
// A kNameKind entry becomes two entries with the same target and action, so one row serves plain
// and quoted names.
Grammar make(std::initializer_list<std::initializer_list<Entry>> states, int accepting) {
    Grammar g{{}, accepting};
    for (auto s : states) {
        std::vector<Entry> es;
        for (Entry e : s) {
            if (e.cls == kNameKind) {
                es.push_back({kName, e.next, e.act, e.adv});
                es.push_back({kQuotedName, e.next, e.act, e.adv});
            } else {
                es.push_back(e);
            }
        }
        g.states.push_back(std::move(es));
    }
    return g;
}

// Eight blanks mean that no procedure is chosen yet. approc() returns the full eight characters,
// so a literal compared with it needs its trailing blanks, as in "SELECT2 ".
bool approc_blank() { return std::string_view(rec().apio.proc, 8) == "        "; }
std::string_view approc() { return {rec().apio.proc, 8}; }
void set_approc(std::string_view p) { put_fixed(rec().apio.proc, 8, p); }

// Refuses a word because a procedure is already chosen; the message names both. The earlier choice
// stays in place.
int conflict(std::string_view routine, std::string_view word, int* ier) {
    report(service(), routine, 380, {word, shown_procedure(approc())});
    *ier = 2;
    return 1;
}

// 311 naming the text from the token before the offending one through it, as the grammar
// analysers report it; `extra` is the one blank between them that SELECT counts.
int unexpected(std::string_view routine, int at, int extra, int* ier) {
    const Gslexi& l = rec().lexi;
    std::string p;
    // The first token has none before it and is named alone. Otherwise at - 2 indexes the token
    // before, since at counts from 1 and the arrays from 0. For SELECT FROM with at 2, the tokens
    // start at 1 and 8 with lengths 6 and 4, so from is 0, n is 6 + 4 + 1 = 11, and both words are
    // shown.
    if (at >= 2) {
        const int from = l.pos[at - 2] - 1;
        // Long tokens are cut to 80 characters together. The maximum with 0 in the next line keeps
        // a negative start or length from turning into a huge unsigned value.
        const int n = std::min(80, l.len[at - 2] + l.len[at - 1] + extra);
        p = std::string(subcommand().substr(std::size_t(std::max(from, 0)), std::size_t(std::max(n, 0))));
    } else {
        p = std::string(token(at));
    }
    report(service(), routine, 311, {p});
    *ier = 3;
    return 1;
}

// The tokens ran out before the command was complete. The message names no token, and ier 4 sets
// the case apart from the 3 of a wrong token.
int premature(std::string_view routine, int* ier) {
    report(service(), routine, 310);
    *ier = 4;
    return 1;
}

// ---- SELECT ---------------------------------------------------------------------------------------
struct Select {
    // proc stays blank until the second token tells the two forms apart. where and order hold
    // token numbers, with 0 for an absent clause, and depth counts the parentheses open in the
    // WHERE part.
    std::string proc = "        ";
    std::string obj, vue;
    int where = 0, order = 0, depth = 0;
    bool too_long = false;
};

const Grammar& select_grammar() {
    // Accepts SELECT ; or SELECT * FROM with a two-part name, an optional WHERE part and an
    // optional ORDER BY part. An entry starts with the token class, the next state and the action
    // number for select_action, -1 for none. Where a row mixes kAny with exact classes, kAny
    // stands last.
    static const Grammar g = make(
        {
            {{kSelect, 2, -1, 1}},
            {{kSemicolon, 13, 1, 1}, {kStar, 3, 2, 1}},
            {{kFrom, 4, -1, 1}},
            {{kNameKind, 5, 3, 1}},
            {{kDot, 6, 3, 1}},
            {{kNameKind, 7, 3, 1}},
            {{kSemicolon, 13, -1, 1}, {kWhere, 8, -1, 1}, {kOrder, 10, -1, 1}},
            {{kLParen, 9, 4, 1}, {kAny, 9, 5, 1}},
            {{kLParen, 9, 6, 1}, {kRParen, 9, 7, 1}, {kSemicolon, 13, 8, 1}, {kOrder, 10, 9, 1}, {kAny, 9, -1, 1}},
            {{kBy, 11, -1, 1}},
            {{kAny, 12, 10, 1}},
            {{kSemicolon, 13, -1, 1}, {kAny, 12, -1, 1}},
        },
        13);
    return g;
}

// Collects what the walk meets into the Select behind ctx. i is the number of the current token, a
// false return refuses it, and writing *state overrides the next state of the table.
bool select_action(int action, int i, int* state, void* ctx) {
    Select& s = *static_cast<Select*>(ctx);
    switch (action) {
        case 1: s.proc = "SELECT3 "; break;
        case 2: s.proc = "SELECT2 "; break;
        // Runs for the first name, the dot and the second name, so A, . and B build A.B in both
        // fields. The limit covers the whole: 28 characters with the dot pass, 29 fail.
        case 3:
            // Object and view names hold at most 28 characters.
            s.obj += token(i);
            s.vue += token(i);
            if (s.obj.size() > 28) {
                s.too_long = true;
                return false;
            }
            break;
        // A WHERE that opens with a parenthesis counts it and falls through, so that the
        // parenthesis itself becomes the first token of the clause.
        case 4: ++s.depth; [[fallthrough]];
        case 5:
            if (s.where == 0) s.where = i;
            break;
        case 6: ++s.depth; break;
        case 7: --s.depth; break;
        // WHERE (A = 1 ; arrives here with depth 1 and is refused.
        case 8:
            if (s.depth != 0) return false;
            break;
        // ORDER inside parentheses still belongs to the search condition: the state goes back to
        // 9, so the walk stays in the WHERE part instead of expecting BY.
        case 9:
            if (s.depth != 0) *state = 9;
            break;
        case 10:
            if (s.order == 0) s.order = i;
            break;
        default: break;
    }
    return true;
}

// The one-token grammars of UPDATE and INSERT.
int single(std::string_view routine, int word_kind, std::string_view proc, int* ier) {
    if (!approc_blank()) return conflict(routine, routine == "GSANUP" ? "UPDATE" : "INSERT", ier);
    *ier = 0;
    clear_pending();
    // Both tables are built on the first call, whichever word is analysed, and accept the word
    // followed by a semicolon.
    static const Grammar up = make({{{kUpdate, 2, -1, 1}}, {{kSemicolon, 3, -1, 1}}}, 3);
    static const Grammar in = make({{{kInsert, 2, -1, 1}}, {{kSemicolon, 3, -1, 1}}}, 3);
    int at = 0;
    const int r = walk(word_kind == kUpdate ? up : in, nullptr, nullptr, &at);
    // Stored ahead of the tests, so the outcome of the walk stays in rec().lexi.err for a failed
    // command too.
    rec().lexi.err = r;
    if (r == 105) return unexpected(routine, at, 1, ier);
    if (r == 106) return premature(routine, ier);
    set_approc(proc);
    return 0;
}

// ---- Fixed words ----------------------------------------------------------------------------------
std::string word(int i) { return fixed(token(i).substr(0, std::min<std::size_t>(10, token(i).size())), 10); }
bool is(int i, std::string_view w) { return word(i) == fixed(w, 10); }

int mismatch(std::string_view routine, int i, int* ier) {
    report(service(), routine, 311, {word(i)});
    *ier = 3;
    return 1;
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

int gsanse(char* subcmd, int* ier, size_t subcmd_len) {
    (void)subcmd_len;
    // SELECT2 may already be chosen, as a further SELECT * is accepted. Whether this is SELECT ;
    // instead is known after the walk, so that form has its own conflict test below.
    if (!approc_blank() && approc() != "SELECT2 ") return conflict("GSANSE", "SELECT", ier);
    Select s;
    *ier = 0;
    clear_pending();
    int at = 0;
    const int r = walk(select_grammar(), select_action, &s, &at);
    rec().lexi.err = r;
    // Tested before r, because here the action stopped the walk itself and the overlong name must
    // give ier 5 instead of a syntax message.
    if (s.too_long) {
        qdb::cmd::string_failure(service(), "GSANSE", "DBC2AE", 1);
        return *ier = 5, 1;
    }
    if (r == 105) return unexpected("GSANSE", at, 1, ier);
    if (r == 106) return premature("GSANSE", ier);
    if (!approc_blank() && s.proc == "SELECT3 ") return conflict("GSANSE", "SELECT", ier);
    if (s.proc == "SELECT3 ") {
        set_approc("SELECT3 ");
        return 0;
    }
    const Gslexi& l = rec().lexi;
    int code = 0;
    // The tokens are loaded by kind, length and position before the driver text is made; the
    // dbtkqr, ortkmj and ortkln calls further down address them by number.
    dbtkld(&l.ntok, l.kind, l.len, l.pos, &code);
    if (code != 0) {
        qdb::cmd::string_failure(service(), "GSANSE", "DBTKLD", code);
        return *ier = 5, 1;
    }
    std::vector<char> out(8192, ' ');
    int n = kSubLen, status = 0;
    const int one = 1;
    qdb::sql::drv::drstid(nullptr, &one, subcmd, &n, out.data(), &status, std::size_t(kSubLen), out.size());
    if (status != 0) {
        qdb::cmd::string_failure(service(), "GSANSE", "DRSTID", status);
        return *ier = 5, 1;
    }
    Order o;
    o.text = vc_view(out.data());
    int e = 0;
    // A driver text without the final ";": the clauses run to the end of the text, as if the ";"
    // stood after one blank.
    int last = l.ntok, start = 0, len = 0, kind = 0;
    dbtkqr(nullptr, &last, &start, &len, &kind, &e);
    if (start < 1 || std::size_t(start) > o.text.size() || o.text[std::size_t(start - 1)] != ';') {
        // A text of 20 characters gives 22: the blank would stand at 21 and the semicolon at 22.
        int end = int(o.text.size()) + 2;
        ortkmj(nullptr, &last, &end, &len, &kind, &e);
    }
    // Turns the token numbers of the two clauses into a start and a length each. A token number of
    // 0 stands for a clause that was not written.
    ortkln(nullptr, &s.where, &s.order, &o.searad, &o.searln, &o.orbyad, &o.orbyln, &e);
    o.flag = o.searad != 0 ? 'Y' : 'N';
    o.objet = s.obj;
    o.vuenam = s.vue;
    if (!write_order(o, 1, ier)) return 1;
    // Set after the order is written, so a failed SELECT leaves the procedure as it was.
    set_approc("SELECT2 ");
    return 0;
}

int gsanup(char*, int* ier, size_t) { return single("GSANUP", kUpdate, "UPDATE", ier); }
int gsanin(char*, int* ier, size_t) { return single("GSANIN", kInsert, "INSERT", ier); }

int gsande(char*, int* ier, size_t) {
    if (!approc_blank()) return conflict("GSANDE", "DELETE", ier);
    *ier = 0;
    clear_pending();
    const int n = rec().lexi.ntok;
    // The count is tested first, so that token 2 exists when is() reads it.
    if (n < 2) return premature("GSANDE", ier);
    if (!is(2, ";") || n > 2) return mismatch("GSANDE", 2, ier);
    set_approc("DELETE");
    return 0;
}

int gsantr(char*, int* ier, size_t) {
    if (!approc_blank()) return conflict("GSANTR", "TRANSLATE", ier);
    const std::string msg = fixed(subcommand(), 254);
    dberin(service(), msg.data(), msg.size());
    *ier = 0;
    clear_pending();
    const int n = rec().lexi.ntok;
    // expect[i - 1] is the word wanted at token i. Token 2 decides the direction and fills the
    // slot of token 4: QLV asks for QLM there and selects TRANSLA1, QLM asks for QLV and selects
    // TRANSLA2.
    std::string expect[5] = {"TRANSLATE", "", "TO", "", ";"};
    for (int i = 2; i <= 5; ++i) {
        // Comes before the word test, so that a command which stops early is reported as
        // incomplete and not as a wrong word.
        if (i > n) return premature("GSANTR", ier);
        if (i == 2) {
            if (is(2, "QLV")) {
                set_approc("TRANSLA1");
                expect[3] = "QLM";
                continue;
            }
            if (is(2, "QLM")) {
                set_approc("TRANSLA2");
                expect[3] = "QLV";
                continue;
            }
            return mismatch("GSANTR", 2, ier);
        }
        if (!is(i, expect[i - 1])) return mismatch("GSANTR", i, ier);
    }
    if (n > 5) return mismatch("GSANTR", 6, ier);
    return 0;
}

int gsanei(char* subcmd, int* ier, size_t subcmd_len) {
    (void)subcmd;
    (void)subcmd_len;
    if (!approc_blank()) return conflict("GSANEI", token(1), ier);
    const std::string msg = fixed(subcommand(), 254);
    dberin(service(), msg.data(), msg.size());
    *ier = 0;
    clear_pending();
    const int n = rec().lexi.ntok;
    if (n < 2) return premature("GSANEI", ier);
    const char* second = is(1, "EXECUTE") ? "IMMEDIATE" : "WORK";
    if (!is(2, second)) return mismatch("GSANEI", 2, ier);
    if (n < 3) return premature("GSANEI", ier);
    const std::string_view t3 = token(3);
    // These two run immediately and choose no procedure. Positions count from 1: in EXECUTE
    // IMMEDIATE COMMIT ; token 3 starts at 19, so the text is taken from offset 18.
    if (host::equal(t3, "COMMIT") || host::equal(t3, "ROLLBACK")) {
        // Ended at once: the text from token 3 to the end of the sub-command.
        const std::string stmt(subcommand().substr(std::size_t(rec().lexi.pos[2] - 1)));
        dbexec(stmt.data(), statement(), service(), stmt.size());
        // The outcome is in the return value and statement()->dbcod; ier stays 0 either way.
        return statement()->dbcod == 0 ? 0 : 1;
    }
    Order o;
    // The order takes the whole sub-command, its leading words included, with * in place of an
    // object and a view.
    o.text = subcommand();
    o.objet = o.vuenam = "*";
    if (!write_order(o, 1, ier)) return 1;
    set_approc("API/SQL");
    return 0;
}

int gsanlf(char*, int* ier, size_t) {
    if (!approc_blank()) return conflict("GSANLF", token(1), ier);
    *ier = 0;
    clear_pending();
    const bool traced = global_trace() >= 1;
    if (traced) banner("ENTREE GSANLF");
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {"IMPORT_LF", "IMPORTLF"}, {"EXPORT_LF", "EXPORTLF"}, {"DELETE_LF", "DELETELF"}};
    // The procedure is set before the rest of the command is checked, so both failure branches
    // below must blank it again.
    for (auto [w, p] : kWords)
        if (is(1, w)) set_approc(p);
    int failed = 0;
    const int n = rec().lexi.ntok;
    if (n < 2) {
        set_approc("");
        failed = premature("GSANLF", ier);
    } else if (!is(2, ";") || n > 2) {
        set_approc("");
        failed = mismatch("GSANLF", 2, ier);
    }
    if (traced) banner(failed ? "SORTIE * GSANLF" : "SORTIE GSANLF");
    return failed;
}

// ier tells the failures apart: 1 when QLM is not the current process, 2 for the pool write, 3 for
// a wrong token, 4 for an early end, 5 for too much argument text, 6 for a long name and 7 for
// gsfens.
int gsanru(char* subcmd, int* ier, size_t subcmd_len) {
    (void)subcmd;
    (void)subcmd_len;
    Gscurc& c = hr().gscurc;
    int level = 0;
    if (global_trace() >= 1) {
        level = routine_trace("GSANRU");
        banner("ENTREE GSANRU");
    }
    *ier = 0;
    clear_pending();
    auto done = [&](int failed) {
        if (global_trace() >= 1) banner(failed ? "SORTIE * GSANRU" : "SORTIE GSANRU");
        return failed;
    };
    if (std::string_view(c.proces, 18) != fixed("QLM", 18)) {
        report(service(), "GSANRU", 380, {token(1), std::string_view(c.proces, 18)});
        *ier = 1;
        return done(1);
    }
    // The plain form has the process name in token 2 and the semicolon in token 3. Its ntok of 3
    // makes n 0, which passes both tests on n.
    const int n = rec().lexi.ntok - 3;
    if (n == 1) {
        report(service(), "GSANRU", 310);
        *ier = 4;
        return done(1);
    }
    // RUN ; has no third token: reported as a premature end.
    if (rec().lexi.ntok < 3) {
        report(service(), "GSANRU", 310);
        *ier = 4;
        return done(1);
    }
    if (n == 3 || token(3).substr(0, 1) != ";") {
        report(service(), "GSANRU", 311, {token(3)});
        *ier = 3;
        return done(1);
    }
    if (token(2).size() > 18) {
        report(service(), "GSANRU", 327, {"18", token(2)});
        *ier = 6;
        return done(1);
    }
    put_fixed(c.proces, 18, token(2));
    if (level >= 3) trace_line("GSANRU  -180- PROCES=" + std::string(c.proces, 18) + "<");
    // Naming QLM itself ends here, without reading arguments.
    if (std::string_view(c.proces, 18) == fixed("QLM", 18)) return done(0);
    std::string args;
    std::vector<char> sub(1026);
    // Joins the argument pieces until gsfens answers 100. The length is tested after each piece:
    // 1024 characters pass, 1025 end with ier 5.
    for (;;) {
        int irc = 0;
        if (level >= 2) trace_line("GSANRU  -190- APPEL GSFENS");
        const int f = gsfens(sub.data(), &irc, sub.size());
        if (level >= 2) trace_line("GSANRU  -193- RC(GSFENS)=" + i11(irc));
        if (f) {
            report(service(), "GSANRU", 2070, {i4(irc), "GSFENS", "CALLED BY GSANRU"});
            *ier = 7;
            return done(1);
        }
        if (irc == 100) break;
        args += vc_view(sub.data());
        if (args.size() > 1024) {
            qdb::cmd::string_failure(service(), "GSANRU", "ORC2AE", 1);
            *ier = 5;
            return done(1);
        }
    }
    // Without argument text no variable is written. ln is the length of the name $RUN_ARG.
    if (!args.empty()) {
        const std::string pool = pool27("$LOCAL");
        const int ln = 8, lv = int(args.size());
        int rc = 0;
        dbswwr(pool.data(), "$RUN_ARG", &ln, args.data(), &lv, &rc, 27, 8, args.size());
        if (rc != 0) {
            report(service(), "GSANRU", 2070, {i4(rc), "DBSWWR", "CALLED BY GSANRU"});
            *ier = 2;
            return done(1);
        }
    }
    return done(0);
}

}  // extern "C"
