// The statement executors DBEXEC and DBEXC: one statement of the dialect from its text through
// the journal, substitution and analysis to the handler of its verb, and its outcome for the
// caller. DBEXC is the twin that runs while DBEXEC waits (coroutine programs, the layer itself):
// its own work area and journal slot, no coroutines, no commit or rollback. Also the execution
// of a prepared statement (EXECUTE name) with and without coroutines, and programs by name.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/coroutines.h"
#include "qdbfront/sql/executor.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

// The verbs in the order they are compared, each with its trailing blank.
enum Verb { kVerbNone, kDeclare, kOpen, kFetch, kClose, kExecute, kPrepare, kPurge, kDescribe, kCommit, kRollback };
constexpr std::string_view kVerbs[] = {"",         "DECLARE ", "OPEN ",  "FETCH ",     "CLOSE ",  "EXECUTE ",
                                       "PREPARE ", "PURGE ",   "DESCRIBE ", "COMMIT ", "ROLLBACK "};

// The last statements an executor analysed. When the same text comes again (without symbolic
// variables), the work area and the token table are set as its analysis left them, which depends
// on nothing but the text: a program that runs the same few statements in a loop pays the
// analysis of each once.
struct Analysed {
    bool valid = false;
    int len = 0;  // the statement's length before its ";"
    int L = 0;    // the work area's text length
    int p = 0;    // verb position
    Verb verb = kVerbNone;
    std::int32_t pos = 0, count = 0;
    std::string text;                  // the caller's text up to and including the ";"
    std::string work;                  // the work area's prefix and text
    std::vector<std::int32_t> tokens;  // kinds, starts and lengths
};
constexpr int kAnalysedText = 1024, kAnalysedTokens = 64;  // larger statements are analysed each time
constexpr int kAnalysedKept = 16;

// The last text whose end a replayed FETCH or a trace statement searched, and that end.
struct Ended {
    std::string text;
    int end = -1;
};

struct Executor {
    std::string_view name;  // routine name in traces and reports
    bool inner;        // DBEXC
    int slot;          // journal slot
    char* work;        // VARCHAR work area
    Analysed kept[kAnalysedKept];
    int next_kept = 0;  // the entry the next analysis replaces
    int last_kept = 0;  // the entry found last
    Ended ended;
};

Executor& outer() {
    static Executor x{"DBEXEC", false, 1, sa().work, {}, 0, 0, {}};
    return x;
}
Executor& inner() {
    static char work[2 + kWorkCap];
    static Executor x{"DBEXC", true, 2, work, {}, 0, 0, {}};
    return x;
}

// The characters from position p on, blank-padded, begin with kw.
bool at(const char* w, int L, int p, std::string_view kw) {
    const int avail = std::max(0, L + 3 - p);
    const std::size_t n = std::min<std::size_t>(kw.size(), std::size_t(avail));
    if (n > 0 && std::memcmp(w + p - 1, kw.data(), n) != 0) return false;
    for (std::size_t i = n; i < kw.size(); ++i)
        if (kw[i] != ' ') return false;
    return true;
}

Verb verb_at(const char* w, int L, int p) {
    for (int v = kDeclare; v <= kRollback; ++v)
        if (at(w, L, p, kVerbs[v])) return Verb(v);
    return kVerbNone;
}

void session_start() {
    if (!sa().release_mode) return;
    int code = 0;
    drv::orsini(&code);
}

// SET TRACE ( l ) ;  or  SET TRACE ( l , u ) ;  in column 1.
void set_trace(std::string_view s) {
    auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    auto is = [&](std::size_t i, std::string_view w) { return s.substr(i, w.size()) == w; };
    if (!digit(12)) return;
    const int level = s[12] - '0';
    auto& t = areas().dbctra;
    if (is(13, " ) ;")) {
        t.level = level;
    } else if (is(13, ", ")) {
        if (is(16, " ) ;") && digit(15)) {
            t.level = level;
            t.unit = s[15] - '0';
        } else if (is(17, " ) ;") && digit(15) && digit(16)) {
            t.level = level;
            t.unit = (s[15] - '0') * 10 + (s[16] - '0');
        }
    }
}

// The length before the terminating ";", or the text searched when there is none.
int text_end(std::string_view s) {
    const int n = statement_end(s);
    return n >= 0 ? n : int(std::min<std::size_t>(s.size(), 8192));
}

// text_end of a statement that comes again and again (a FETCH replayed from the journal).
int text_end(Executor& x, std::string_view s) {
    Ended& e = x.ended;
    if (e.end >= 0 && s.size() == e.text.size() && std::memcmp(s.data(), e.text.data(), s.size()) == 0) return e.end;
    const int n = text_end(s);
    e.end = s.size() <= kAnalysedText ? n : -1;
    if (e.end >= 0) e.text.assign(s);
    return n;
}

// The kept analysis of the statement (its text up to its ";"), set again in the work area and
// the token table; null when there is none.
const Analysed* analysed_before(Executor& x, const char* stmt, std::size_t stmt_len) {
    auto is = [&](const Analysed& a) {
        return a.valid && stmt_len > std::size_t(a.len) && std::memcmp(stmt, a.text.data(), a.text.size()) == 0;
    };
    // A loop runs one statement again and again: the one found last is tried first.
    int k = x.last_kept;
    if (!is(x.kept[k])) {
        for (k = 0; k < kAnalysedKept && !is(x.kept[k]); ++k) {
        }
        if (k == kAnalysedKept) return nullptr;
        x.last_kept = k;
    }
    {
        const Analysed& a = x.kept[k];
        std::memcpy(x.work, a.work.data(), a.work.size());
        TokenTable& t = sa().tokens;
        t.pos = a.pos;
        t.stop = -1;
        t.count = a.count;
        const std::size_t n = std::size_t(a.count);
        const std::int32_t* kept = a.tokens.data();
        std::copy_n(kept, n, t.kind);
        std::copy_n(kept + n, n, t.start);
        std::copy_n(kept + 2 * n, n, t.len);
        return &a;
    }
}

void remember_analysis(Executor& x, const char* stmt, int len, int L, int p, Verb v) {
    Analysed& a = x.kept[x.next_kept];
    const TokenTable& t = sa().tokens;
    a.valid = len < kAnalysedText && t.count <= kAnalysedTokens && t.count >= 0;
    if (!a.valid) return;
    x.next_kept = (x.next_kept + 1) % kAnalysedKept;
    a.len = len;
    a.L = L;
    a.p = p;
    a.verb = v;
    a.pos = t.pos;
    a.count = t.count;
    a.text.assign(stmt, std::size_t(len) + 1);
    a.work.assign(x.work, std::size_t(L) + 2);
    a.tokens.assign(t.kind, t.kind + t.count);
    a.tokens.insert(a.tokens.end(), t.start, t.start + t.count);
    a.tokens.insert(a.tokens.end(), t.len, t.len + t.count);
}

// The statement's words of the interface state while an EXECUTE IMMEDIATE runs.
void immediate_begins(bool in) {
    auto& c = sa().context;
    (in ? c[6] : c[5]) = 1;
    c[8] = 1;
}

// Steps of a statement that most statements pass over, kept apart so that the steps every
// statement takes lie together.
[[gnu::cold, gnu::noinline]] void coroutine_refusal() {
    std::fputs("\n\nDBEXEC CAN NOT BE CALLED FROM A COROUTINE. USE DBEXC INSTEAD\n\n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

[[gnu::cold, gnu::noinline]] void dump_text(std::string_view text) {
    const std::size_t semi = std::min(text.find(';'), std::min<std::size_t>(text.size(), 8191));
    const int n = int(std::min(semi + 1, text.size()));
    shexf(text.data(), &n);
}

// The statement's context words cleared before its analysis and at its end.
void clear_context(const Executor& x) {
    auto& c = sa().context;
    if (x.inner) c[6] = c[8] = 0;
    else c[5] = c[8] = 0;
}

// The end of every statement: the summary for the caller from the main area.
[[gnu::noinline]] int leave(Executor& x, const char* stmt, Dbca* dbca, Dbca* dbcad, int l) {
    auto& c = sa().context;
    if (x.inner) {
        c[6] = 0;
        c[8] = c[5];
    } else {
        c[5] = c[8] = 0;
    }
    dbgerr(&main_dbca(), stmt, dbca, dbcad, std::size_t(std::max(0, std::min(l, 254))));
    qdb::trace('A', x.name, 2, {{dbca, "ERRGLB", 'D'}, {dbcad, "ERRLOC", 'D'}});
    return 0;
}

// A statement not analysed before, from its length to its verb: false when a step reported an
// error (len then holds the length to report with).
[[gnu::noinline]] bool analyse(Executor& x, const char* stmt, std::size_t stmt_len, int& len, int& L, int& p,
                               Verb& verb, int& substituted) {
    char* w = x.work;
    Dbca& m = main_dbca();
    auto& t = sa().tokens;
    int ier = 0;
    dbrepv(stmt, &len, &ier, stmt_len);
    if (ier != 0) return false;
    int code = 0;
    dbk2vf(w, stmt, &code, 2 + kWorkCap, std::size_t(len));
    if (code != 0) {
        report(&m, x.name, 2070, {"IN A STRING", x.name, "DBK2VF"});
        return false;
    }
    const bool variables = std::memchr(w + 2, '&', std::size_t(std::max(0, vc_prefix(w)))) != nullptr;
    if (variables) {
        std::string in(w, std::size_t(2 + kWorkCap));
        char context[80];
        dbsubs(in.data(), w, dbparg, context, &substituted, &m, in.size(), 2 + kWorkCap, sizeof context);
        if (m.dbcod != 0) return false;
    }
    dbc2rl(w, &L, 2 + kWorkCap);
    if (L < 0) {
        dbc2rr(x.name.data(), "DBC2RL 1", &L, &m, x.name.size(), 8);
        return false;
    }
    const int limit = 2 + std::min(L, 255);
    while (p <= limit && w[p - 1] == ' ') ++p;
    if (p > limit) {
        report(&m, x.name, 305);
        return false;
    }
    clear_context(x);
    t.pos = 3;
    t.stop = -1;
    t.count = kMaxTokens;
    dbanle(w, &t.pos, &t.stop, t.start, t.len, t.kind, &t.count, &ier, &m, 2 + kWorkCap, 4);
    if (ier != 0) return false;
    verb = verb_at(w, L, p);
    if (!variables) remember_analysis(x, stmt, len, L, p, verb);
    return true;
}

int run(Executor& x, const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len) {
    auto& s = sa();
    char* w = x.work;
    qdb::trace('B', x.name, 1, {{w, "ORDRE", ';', 2 + kWorkCap}});
    if (!x.inner) {
        if (!blank(qdb::areas().module_name, 8)) [[unlikely]]
            coroutine_refusal();
        s.inner_mark = 0;
    } else {
        s.inner_mark = 1;
    }
    const std::string_view text(stmt, stmt_len);
    if (err_level() >= 3) [[unlikely]]
        dump_text(text);
    const qdb::DeferredWorkImage deferral;
    Dbca& m = main_dbca();
    const bool trace_statement = text.starts_with("SET TRACE ( ");
    // The journal compares the first 80 characters as received, blank-padded.
    char padded[80];
    const char* first80 = stmt;
    if (stmt_len < 80) {
        std::memcpy(padded, stmt, stmt_len);
        std::memset(padded + stmt_len, ' ', 80 - stmt_len);
        first80 = padded;
    }
    const int slot = x.slot;
    int found = 0, answer = 0;
    if (!trace_statement) dbdjuq(&slot, first80, &found, &answer, 80);
    // A replayed FETCH reads its label first, which initialises the main area anew: the main
    // area's own initialisation would be read by nobody, only its copies are.
    const bool replay = answer == 1;
    dberin(replay ? &s.secondary : &m, stmt, std::min<std::size_t>(stmt_len, 254));
    if (!replay) copy_dbca(&s.secondary, &m);
    copy_dbca(&s.local, &s.secondary);
    if (trace_statement) [[unlikely]] {
        set_trace(text);
        return leave(x, stmt, dbca, dbcad, text_end(text));
    }
    if (replay) {
        std::memcpy(w + 2, "FETCH ", 6);
        const int again = 1;
        dbfetc(w, &slot, &again);
        return leave(x, stmt, dbca, dbcad, text_end(x, text));
    }
    dbdjui(&slot);
    int len = 0, substituted = 0, L = 0, p = 3;
    Verb verb = kVerbNone;
    if (const Analysed* a = analysed_before(x, stmt, stmt_len)) {
        len = a->len;
        L = a->L;
        p = a->p;
        verb = a->verb;
        clear_context(x);
    } else if (!analyse(x, stmt, stmt_len, len, L, p, verb, substituted)) {
        return leave(x, stmt, dbca, dbcad, len);
    }
    switch (verb) {
        case kDeclare:
            session_start();
            dbdcur(w);
            break;
        case kOpen:
            if (x.inner) dbopnc(w);
            else dbopen(w);
            break;
        case kFetch: {
            const int replay = 0;
            dbfetc(w, &slot, &replay);
            if (m.dbcod == 0) dbdjuo(&slot, first80, &substituted, 80);
            break;
        }
        case kClose:
            dbclos(w);
            break;
        case kExecute: {
            int q = p + 8;
            while (q - 2 <= L && w[q - 1] == ' ') ++q;
            if (at(w, L, q, "IMMEDIATE ")) {
                immediate_begins(x.inner);
                session_start();
                if (x.inner) dbecei(w);
                else dbexei(w);
            } else if (x.inner) {
                dbecut(w);
            } else {
                dbexut(w);
            }
            break;
        }
        case kPrepare:
            session_start();
            dbprep(w);
            break;
        case kPurge:
            dbpurg(w);
            if (s.secondary.dbcod != 0) copy_dbca(&m, &s.secondary);
            break;
        case kDescribe:
            dbdesc(w);
            break;
        case kCommit:
        case kRollback:
            if (x.inner) {
                report(&m, x.name, 317);
                break;
            }
            if (verb == kCommit) dbcomw(w);
            else dbrolw(w);
            end_of_transaction(verb == kCommit ? "COMMIT  " : "ROLLBACK");
            break;
        case kVerbNone: {
            int e = p;
            while (e - 2 <= L && w[e - 1] != ' ') ++e;
            report(&m, x.name, 311, {std::string_view(w + p - 1, std::size_t(std::min(e - p, 80)))});
            break;
        }
    }
    return leave(x, stmt, dbca, dbcad, len);
}

// EXECUTE name [USING DESCRIPTOR :label]: the statement's cursor number and label.
bool analyse_execute(const char* stmt, int* number, bool* using_da, char label[18]) {
    Dbca& m = main_dbca();
    const auto& t = sa().tokens;
    *using_da = false;
    std::memset(label, ' ', 18);
    if (t.count < 2) return dbe106("DBEXAN", 6), false;
    char name[18];
    if (!take_name("DBEXAN", token_text(stmt, 2), 18, name, &m)) return false;
    char state = ' ', op = ' ';
    find_cursor(name, number, &state, &op);
    if (state != 'P') {
        if (err_level() >= 2) {
            write_list(err_unit(), "DBEXAN: STATEMENT NON PREPARE ");
            const int all = -1, full = -1;
            dbpcur("DBEXAN  ", &all, &full, 8);
        }
        report(&m, "DBEXAN", 944, {std::string_view(name, 18)});
        return false;
    }
    if (t.count == 2) return true;
    if (t.count != 5) return dbe106("DBEXAN", 6), false;
    const int want[3] = {kwUsing, kwDescriptor, kLabel};
    for (int k = 3; k <= 5; ++k)
        if (t.kind[k - 1] != want[k - 3]) return dbe105(t.start, t.len, &k, stmt, "DBEXAN", 2 + kWorkCap, 6), false;
    if (!take_name("DBEXAN", token_text(stmt, 5).substr(1), 18, label, &m)) return false;
    *using_da = true;
    return true;
}

}  // namespace

int execute_step(int number, bool using_da, const char label[18], bool coroutines) {
    Dbca& m = main_dbca();
    if (err_level() >= 2) write_list(err_unit(), coroutines ? "DBEXET: ENTREE+" : "DBECET: ENTREE ");
    void* area = nullptr;
    if (using_da) {
        int len = 0, status = 0;
        dblabo(label, &area, &len, &status, &m, 18);
        if (status != 0) return -8;
    }
    const int flag = using_da ? 1 : 0;
    int answer = 0;
    if (coroutines) {
        dbecor(&number, "B", &flag, area, &answer, 1);
        if (answer != 0) return answer;
    }
    if (using_da) {
        dbchck(area);
        drv::dbldex(&number, static_cast<const Sqlda*>(area), hand(&m));
    } else {
        drv::dbldue(&number, hand(&m));
    }
    if (m.dbcod != 0) return -2;
    if (coroutines) dbecor(&number, "A", &flag, area, &answer, 1);
    oraucm(&m);
    if (coroutines) return answer;
    return m.dbcod != 0 ? -2 : 0;
}

RelationArea& relation_area() noexcept {
    static RelationArea a{};
    return a;
}

}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int dbexec(const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len) {
    return run(outer(), stmt, dbca, dbcad, stmt_len);
}

int dbexc(const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len) {
    return run(inner(), stmt, dbca, dbcad, stmt_len);
}

int dbexan(const char* stmt, int* number, int* using_flag, char* label, std::size_t) {
    bool using_da = false;
    *number = 0;
    analyse_execute(stmt, number, &using_da, label);
    *using_flag = using_da ? 1 : 0;
    return 0;
}

int dbexet(const int* number, const int* using_flag, const char* label, int* answer, Dbca*, std::size_t) {
    *answer = execute_step(*number, *using_flag != 0, label, true);
    return 0;
}

int dbecet(const int* number, const int* using_flag, const char* label, int* answer, Dbca*, std::size_t) {
    *answer = execute_step(*number, *using_flag != 0, label, false);
    return 0;
}

int dbexut(char* stmt) {
    int n = 0;
    bool using_da = false;
    char label[18];
    if (!analyse_execute(stmt, &n, &using_da, label)) return 0;
    Dbca& m = main_dbca();
    const CursorSlot& slot = sa().cursors.slot[n];
    int built = 0;
    void* area = nullptr;
    if (sa().ddcs && (slot.optype == 'I' || slot.optype == 'U')) {
        // The long-field relations of the row go with it.
        int len = 0, status = 0;
        dblabo(label, &area, &len, &status, &m, 18);
        if (status != 0) {
            if (m.dbcod != 840) return 0;
            area = nullptr;
        } else {
            int flag = 1, rc = 0;
            orpstr(&n, "B", area, &flag, "CORDRE", "NOMUSR", "NOMTAB", &built, &rc, 1, 6, 6, 6);
        }
    }
    execute_step(n, using_da, label, true);
    const RelationArea& r = relation_area();
    if (built > 0 && area && r.length > 0 && r.target > 0)
        std::memcpy(static_cast<char*>(area) + r.target - 1, r.text, std::size_t(std::min(r.length, 256)));
    return 0;
}

int dbecut(char* stmt) {
    int n = 0;
    bool using_da = false;
    char label[18];
    if (!analyse_execute(stmt, &n, &using_da, label)) return 0;
    execute_step(n, using_da, label, false);
    return 0;
}

int dbexfc(const char* name, int* irc, void* area, Dbca* dbca, std::size_t name_len) {
    *irc = 0;
    char sym[18];
    qdb::put_fixed(sym, 18, std::string_view(name, std::min<std::size_t>(name_len, 18)));
    int number = 0, ier = 0;
    dbpgad(sym, &number, &ier, 18);
    if (ier == 0) {
        dbdaex(&number);
        dbpgex(area, dbca, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr);
        return 0;
    }
    *irc = 28;
    dberin(dbca, "LOAD AND EXECUTE FUNCTION", 25);
    report(dbca, "DBEXFC", 930, {std::string_view(name, std::min<std::size_t>(name_len, 80))});
    return 0;
}

}  // extern "C"
