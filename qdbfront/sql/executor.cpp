// The statement executor: one statement of the dialect from its text through the journal,
// substitution and analysis to the handler of its verb, and its outcome for the caller. Also the
// execution of a prepared statement, and commit, rollback and EXECUTE IMMEDIATE in their least
// form (without transaction exits, coroutines or long-field relations).
#include <cstdlib>
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

char* work() { return sa().work; }
int work_len() { return vc_prefix(sa().work); }

bool at(int p, std::string_view kw) {
    const char* w = work();
    const int L = vc_prefix(w);
    for (std::size_t i = 0; i < kw.size(); ++i) {
        const int q = p + int(i);
        const char c = q - 2 <= L ? w[q - 1] : ' ';
        if (c != kw[i]) return false;
    }
    return true;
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

// EXECUTE name [USING DESCRIPTOR :label] under DBEXEC.
void execute_prepared(const char* stmt) {
    Dbca& m = main_dbca();
    const auto& t = sa().tokens;
    if (t.count < 2) return void(dbe106("DBEXAN", 6));
    char name[18], label[18];
    if (!take_name("DBEXAN", token_text(stmt, 2), 18, name, &m)) return;
    int n = 0;
    char state = ' ', op = ' ';
    find_cursor(name, &n, &state, &op);
    if (state != 'P') {
        if (err_level() >= 2) {
            write_list(err_unit(), "DBEXAN: STATEMENT NON PREPARE ");
            const int all = -1, full = -1;
            dbpcur("DBEXAN  ", &all, &full, 8);
        }
        return report(&m, "DBEXAN", 944, {std::string_view(name, 18)});
    }
    bool using_da = false;
    if (t.count != 2) {
        if (t.count != 5) return void(dbe106("DBEXAN", 6));
        const int want[3] = {kwUsing, kwDescriptor, kLabel};
        for (int k = 3; k <= 5; ++k)
            if (t.kind[k - 1] != want[k - 3])
                return void(dbe105(t.start, t.len, &k, stmt, "DBEXAN", 2 + kWorkCap, 6));
        if (!take_name("DBEXAN", token_text(stmt, 5).substr(1), 18, label, &m)) return;
        using_da = true;
    }
    if (err_level() >= 2) write_list(err_unit(), "DBEXET: ENTREE+");
    if (using_da) {
        void* area = nullptr;
        int len = 0, status = 0;
        dblabo(label, &area, &len, &status, &m, 18);
        if (status != 0) return;
        dbchck(area);
        drv::dbldex(&n, static_cast<const Sqlda*>(area), hand(&m));
    } else {
        drv::dbldue(&n, hand(&m));
    }
}

void end_transaction(bool commit) {
    Dbca& m = main_dbca();
    if (commit) drv::dbldcw(hand(&m));
    else drv::dbldrw(hand(&m));
    dbluin();
    if (sa().release_mode) {
        const int mode = 0;
        int code = 0;
        drv::orsend(&mode, &code);
    }
}

void execute_immediate(int p) {
    // The text after EXECUTE IMMEDIATE goes to the driver as it stands.
    const int L = work_len();
    int q = p + 10;
    std::string text(work() + q - 1, std::size_t(std::max(0, L + 2 - q + 1)));
    Varchar v(int(text.size()), text);
    drv::dbldei(v.data(), hand(&main_dbca()));
}

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int dbexec(const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len) {
    auto& s = sa();
    char* w = work();
    qdb::trace('B', "DBEXEC", 1, {{w, "ORDRE", ';'}});
    if (!blank(qdb::areas().module_name, 8)) {
        std::fputs("\n\nDBEXEC CAN NOT BE CALLED FROM A COROUTINE. USE DBEXC INSTEAD\n\n", stdout);
        std::fflush(stdout);
        std::exit(1);
    }
    s.inner_mark = 0;
    const std::string_view text(stmt, stmt_len);
    if (err_level() >= 3) {
        const std::size_t semi = std::min(text.find(';'), std::min<std::size_t>(text.size(), 8191));
        const int n = int(std::min(semi + 1, text.size()));
        shexf(stmt, &n);
    }
    Dbca& m = main_dbca();
    dberin(&m, stmt, std::min<std::size_t>(stmt_len, 254));
    copy_dbca(&s.secondary, &m);
    copy_dbca(&s.local, &m);
    int len = 0;
    auto leave = [&](int l) {
        s.context[5] = s.context[8] = 0;
        dbgerr(&m, stmt, dbca, dbcad, std::size_t(std::max(0, std::min(l, 254))));
        qdb::trace('A', "DBEXEC", 2, {{dbca, "ERRGLB", 'D'}, {dbcad, "ERRLOC", 'D'}});
        return 0;
    };
    if (text.starts_with("SET TRACE ( ")) {
        set_trace(text);
        return leave(text_end(text));
    }
    char first80[80];
    qdb::put_fixed(first80, 80, text.substr(0, 80));
    const int slot = 1;
    int found = 0, answer = 0;
    dbdjuq(&slot, first80, &found, &answer, 80);
    if (answer == 1) {
        std::memcpy(w + 2, "FETCH ", 6);
        const int replay = 1;
        dbfetc(w, &slot, &replay);
        return leave(text_end(text));
    }
    dbdjui(&slot);
    int ier = 0;
    dbrepv(stmt, &len, &ier, stmt_len);
    if (ier != 0) return leave(len);
    int code = 0;
    dbk2vf(w, stmt, &code, 2 + kWorkCap, std::size_t(len));
    if (code != 0) {
        report(&m, "DBEXEC", 2070, {"IN A STRING", "DBEXEC", "DBK2VF"});
        return leave(len);
    }
    int substituted = 0;
    if (std::memchr(w + 2, '&', std::size_t(std::max(0, work_len()))) != nullptr) {
        std::string in(w, std::size_t(2 + kWorkCap));
        char context[80];
        dbsubs(in.data(), w, dbparg, context, &substituted, &m, in.size(), 2 + kWorkCap, sizeof context);
        if (m.dbcod != 0) return leave(len);
    }
    int L = 0;
    dbc2rl(w, &L, 2 + kWorkCap);
    if (L < 0) {
        dbc2rr("DBEXEC", "DBC2RL 1", &L, &m, 6, 8);
        return leave(len);
    }
    int p = 3;
    const int limit = 2 + std::min(L, 255);
    while (p <= limit && w[p - 1] == ' ') ++p;
    if (p > limit) {
        report(&m, "DBEXEC", 305);
        return leave(len);
    }
    s.context[5] = s.context[8] = 0;
    auto& t = s.tokens;
    t.pos = 3;
    t.stop = -1;
    t.count = kMaxTokens;
    dbanle(w, &t.pos, &t.stop, t.start, t.len, t.kind, &t.count, &ier, &m, 2 + kWorkCap, 4);
    if (ier != 0) return leave(len);
    if (at(p, "DECLARE ")) {
        session_start();
        dbdcur(w);
    } else if (at(p, "OPEN ")) {
        dbopen(w);
    } else if (at(p, "FETCH ")) {
        const int replay = 0;
        dbfetc(w, &slot, &replay);
        if (m.dbcod == 0) dbdjuo(&slot, first80, &substituted, 80);
    } else if (at(p, "CLOSE ")) {
        dbclos(w);
    } else if (at(p, "EXECUTE ")) {
        int q = p + 8;
        while (q - 2 <= L && w[q - 1] == ' ') ++q;
        if (at(q, "IMMEDIATE ")) {
            s.context[5] = s.context[8] = 1;
            session_start();
            execute_immediate(q);
        } else {
            dbexut(w);
        }
    } else if (at(p, "PREPARE ")) {
        session_start();
        dbprep(w);
    } else if (at(p, "PURGE ")) {
        dbpurg(w);
        if (s.secondary.dbcod != 0) copy_dbca(&m, &s.secondary);
    } else if (at(p, "DESCRIBE ")) {
        dbdesc(w);
    } else if (at(p, "COMMIT ")) {
        end_transaction(true);
    } else if (at(p, "ROLLBACK ")) {
        end_transaction(false);
    } else {
        int e = p;
        while (e - 2 <= L && w[e - 1] != ' ') ++e;
        report(&m, "DBEXEC", 311, {std::string_view(w + p - 1, std::size_t(std::min(e - p, 80)))});
    }
    return leave(len);
}

int dbexut(char* stmt) {
    execute_prepared(stmt);
    return 0;
}

}  // extern "C"
