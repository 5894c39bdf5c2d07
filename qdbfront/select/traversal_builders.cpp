// The orders of a SELECT2 command rewritten into the statements of its traversal: every order
// restricted to the instances of the driving order, by a join or by an EXISTS sub-select, or, for
// all components, by IN sub-selects; and the orders appended for the long-field relation and for
// the tables of all components. Each statement is handed to the driver with its token list.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/traversal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sel {

namespace {

std::string part(const Order& o, int at, int len) {
    if (at <= 0 || len <= 0 || std::size_t(at - 1) >= o.text.size()) return "";
    return o.text.substr(std::size_t(at - 1), std::size_t(len));
}

// The tokens of a condition or ORDER BY list: 1-based positions, lengths and kinds.
struct Tokens {
    std::vector<int> pos = std::vector<int>(kMaxTokens), len = std::vector<int>(kMaxTokens),
                     kind = std::vector<int>(kMaxTokens);
    int n = kMaxTokens;
    int err = 0;
};
Tokens tokens(const std::string& text) {
    Tokens t;
    Varchar v(8190, text);
    int mode = 3;
    const int opt = -1;
    Dbca d{};
    dbanle(v.data(), &mode, &opt, t.pos.data(), t.len.data(), t.kind.data(), &t.n, &t.err, &d, v.size(), 1);
    return t;
}

// The names of a condition qualified by `prefix`: those in front of a comparison (every name of
// an ORDER BY list when `all`). The condition is taken as it is when it cannot be split.
std::string qualify(const std::string& text, std::string_view prefix, bool all) {
    if (text.empty()) return text;
    const Tokens t = tokens(text);
    const std::vector<int>& pos = t.pos;
    const std::vector<int>& kind = t.kind;
    const int ntok = t.n;
    if (t.err != 0 && global_trace() > 0) trace_line(" ORTRSJ: DBANLE, I4ERR = " + fmt_i(t.err, 11));
    std::vector<int> at;
    for (int i = 0; i < ntok; ++i) {
        const bool name = kind[std::size_t(i)] == 0 || kind[std::size_t(i)] == 1;
        if (all) {
            if (name) at.push_back(pos[std::size_t(i)]);
        } else if (i > 0) {
            const int k = kind[std::size_t(i)];
            const int before = kind[std::size_t(i - 1)];
            if ((k == 109 || k == 110 || k == 111 || k == 113 || k == 579) && (before == 0 || before == 1))
                at.push_back(pos[std::size_t(i - 1)]);
        }
    }
    std::string out = text;
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        if (*it >= 1 && std::size_t(*it - 1) <= out.size()) out.insert(std::size_t(*it - 1), prefix);
    return out;
}

// The expressions of an ORDER BY list without their ASC and DESC, for the select list: a direction
// there is no column, and some databases refuse it. The list is taken as it is when it cannot be split.
std::string order_expressions(const std::string& text) {
    if (text.empty()) return text;
    const Tokens t = tokens(text);
    if (t.err != 0) return text;
    std::string out = text;
    for (int i = t.n - 1; i >= 0; --i) {
        const std::size_t at = std::size_t(t.pos[std::size_t(i)] - 1), n = std::size_t(t.len[std::size_t(i)]);
        if (t.kind[std::size_t(i)] < 499 || at + n > out.size()) continue;  // keywords only, not names
        const std::string_view word = std::string_view(out).substr(at, n);
        if (word == "ASC" || word == "DESC") out.erase(at, n);
    }
    return out;
}

// Whether a condition or ORDER BY list written in a command stays within the place the traversal
// gives it: every parenthesis it closes, outside its quoted texts, opened by itself. Otherwise its
// text could undo the clauses that tie an order to the driving one.
bool enclosed(std::string_view text) {
    int depth = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and reopens
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        }
    }
    return depth == 0 && quote == 0;
}

// Refuses an order whose condition or ORDER BY list does not stay enclosed.
bool refused(std::string_view routine, const std::string& cond, const std::string& ord, int* ier) {
    if (enclosed(cond) && enclosed(ord)) return false;
    string_failure(service(), routine, "DBANLE", 1);
    *ier = 1;
    return true;
}

// The columns of a view, described through a cursor that selects nothing.
std::vector<std::string> columns(const View& v) {
    std::vector<std::string> out;
    HostBlock da(11280);
    sqlda_head(da.data(), "SQLDA   ", 11280, 256, 0);
    auto exec = [](const std::string& s) {
        Dbca* a = statement();
        a->dbcod = 0;
        dbexec(s.data(), a, service(), s.size());
        return a->dbcod == 0;
    };
    if (!exec("DECLARE ORTRSJ CURSOR FOR SELECT * FROM " + std::string(host::rtrim(v.owner)) + "." +
              std::string(host::rtrim(v.table)) + " WHERE 1=0 ;")) {
        if (global_trace() > 0) trace_line(" ORTRSJ: DECLARE, DBCOD(1,3) = " + fmt_i(statement()->dbcod, 11));
        return out;
    }
    if (bind_label("ORTRSJ", da.data(), 11280, statement())) {
        if (exec("DESCRIBE ORTRSJ INTO DESCRIPTOR :ORTRSJ ;"))
            for (int j = 1; j <= std::min(sqld(da.data()), 256); ++j) out.emplace_back(var_name(sqlvar(da.data(), j)));
        drop_label("ORTRSJ", statement());
    }
    exec("PURGE ORTRSJ ;");
    return out;
}

// A condition inserted whole between parentheses.
void paren(Built& b, const std::string& text) {
    b.tok(kLP, "(");
    b.tok(kText, text);
    b.tok(kRP, ")");
}

void view_tokens(Built& b, const View& v) {
    b.tok(0, host::rtrim(v.owner.substr(0, std::size_t(std::clamp(v.olen, 0, 8)))));
    b.tok(kDotK, ".");
    b.tok(0, host::rtrim(v.table.substr(0, std::size_t(std::clamp(v.tlen, 0, 18)))));
}

void driving_view_tokens(Built& b) {
    const Orperf& p = orperf();
    View v;
    v.owner = p.creator;
    v.table = p.table;
    v.olen = p.clen;
    v.tlen = p.tlen;
    view_tokens(b, v);
}

// The view fields laid out in 8 and 18 columns, their tokens as long as the names.
void fixed_view(Built& b, const std::string& owner, int olen, const std::string& table, int tlen) {
    b.add(owner.substr(0, 8), 0, olen, 8);
    b.add(".", kDotK);
    b.add(table.substr(0, 18), 0, tlen, 18);
}

// "SELECT * " or "SELECT $COID, $COMPID" [ "," ord ], then "FROM ".
void select_list(Built& b, int extract, const std::string& ord) {
    b.add("SELECT ", kSel, 6);
    if (extract) {
        b.add("* ", kStarK, 1);
    } else {
        b.add("$COID", 0);
        b.add(", ", kComma, 1);
        b.add("$COMPID", 0);
        if (!ord.empty()) {
            b.add(",", kComma);
            b.add(ord, kText);
        }
        b.add(" ");
    }
    b.add("FROM ", kFromK, 4);
}

// "$COID IN (SELECT $COID FROM " view [ " WHERE " cond ], the parenthesis left open.
void in_select(Built& b, const std::string& owner, int olen, const std::string& table, int tlen,
               const std::string& cond) {
    b.add("$COID ", 0, 5);
    b.add("IN ", kInK, 2);
    b.add("(", kLP);
    b.add("SELECT ", kSel, 6);
    b.add("$COID ", 0, 5);
    b.add("FROM ", kFromK, 4);
    fixed_view(b, owner, olen, table, tlen);
    if (!cond.empty()) {
        b.add(" ");
        b.add("WHERE ", kWhereK, 5);
        b.add(cond, kText);
    }
}

// The parenthesis closed, then "ORDER BY $COID".
void order_by_coid(Built& b) {
    b.add(") ", kRP, 1);
    b.add("ORDER ", kOrderK, 5);
    b.add("BY ", kByK, 2);
    b.add("$COID", 0);
}

// The driving condition, when a traversal has stored one.
std::string driving_condition() {
    const Orperf& p = orperf();
    return p.wset != 0 ? p.where.substr(7) : "";
}

// Rewrites every order of the array in turn (each read from the front, appended at the end).
int rewrite(std::string_view routine, int extract, int* ier, bool join) {
    *ier = 0;
    const int level = routine_trace(routine);
    Gsapio& a = rec().apio;
    const int n = a.count;
    std::string cond1;
    for (int i = 1; i <= n; ++i) {
        a.cur = 1;
        Order o;
        step(routine, level, "001", "APPEL GSORDR");
        if (!read_order(o, ier)) {
            string_failure(service(), routine, "GSORDR", *ier);
            return 1;
        }
        step(routine, level, "01.1", "SEARAD=" + fmt_i(o.searad, 11) + fmt_i(o.searln, 11) + fmt_i(o.orbyad, 11) +
                                         fmt_i(o.orbyln, 11));
        const View v = view_of(o.objet);
        o.vuenam = v.name;
        step(routine, level, "003", "VUENAM=" + v.name);
        if (i == 1) {
            Orperf& p = orperf();
            p.creator = v.owner;
            p.table = v.table;
            p.clen = v.olen;
            p.tlen = v.tlen;
        }
        std::string cond = o.searad > 0 ? part(o, o.searad, o.searln) : "";
        std::string ord = o.orbyad > 0 ? part(o, o.orbyad, o.orbyln) : "";
        if (refused(routine, cond, ord, ier)) return 1;
        std::string driving = i == 1 ? cond : cond1;
        if (join) {
            if (i == 1) driving = qualify(cond, "T2.", false);
            cond = qualify(cond, "T1.", false);
            ord = qualify(ord, "T1.", true);
        }
        if (i == 1) cond1 = driving;
        const bool has_cond = o.searad > 0;
        Built b(join ? 550 : 50);
        b.tok(kSel, "SELECT");
        if (join) {
            if (extract) {
                const std::vector<std::string> cols = columns(v);
                for (std::size_t c = 0; c < cols.size(); ++c) {
                    if (c) b.tok(kComma, ",");
                    b.tok(kText, "T1.");
                    b.tok(0, cols[c]);
                }
            } else {
                b.tok(kText, "T1.");
                b.tok(0, "$COID");
                b.tok(kComma, ",");
                b.tok(kText, "T1.");
                b.tok(0, "$COMPID");
                if (!ord.empty()) {
                    b.tok(kComma, ",");
                    b.tok(kText, order_expressions(ord));
                }
            }
            b.tok(kFromK, "FROM");
            view_tokens(b, v);
            b.tok(kText, "T1");
            if (i > 1) {
                b.tok(kComma, ",");
                driving_view_tokens(b);
                b.tok(kText, "T2");
            }
            auto link = [&]() {
                b.tok(kLP, "(");
                b.tok(kText, "T1.");
                b.tok(0, "$COID");
                b.tok(kEq, "=");
                b.tok(kText, "T2.");
                b.tok(0, "$COID");
                b.tok(kRP, ")");
            };
            if (has_cond) {
                b.tok(kWhereK, "WHERE");
                paren(b, cond);
                if (i > 1 && !cond1.empty()) {
                    b.tok(kAndK, "AND");
                    paren(b, cond1);
                }
                if (i > 1) {
                    b.tok(kAndK, "AND");
                    link();
                }
            } else if (i > 1) {
                b.tok(kWhereK, "WHERE");
                if (!cond1.empty()) {
                    paren(b, cond1);
                    b.tok(kAndK, "AND");
                }
                link();
            }
            b.tok(kOrderK, "ORDER");
            b.tok(kByK, "BY");
            b.tok(kText, "T1.");
            b.tok(0, "$COID");
        } else {
            if (extract) {
                b.tok(kStarK, "*");
            } else {
                b.tok(0, "$COID");
                b.tok(kComma, ",");
                b.tok(0, "$COMPID");
                if (!ord.empty()) {
                    b.tok(kComma, ",");
                    b.tok(kText, order_expressions(ord));
                }
            }
            b.tok(kFromK, "FROM");
            view_tokens(b, v);
            b.tok(kText, "T1");
            auto exists = [&]() {
                b.tok(kExistsK, "EXISTS");
                b.tok(kLP, "(");
                b.tok(kSel, "SELECT");
                b.tok(0, "$COID");
                b.tok(kFromK, "FROM");
                driving_view_tokens(b);
                b.tok(kText, "T2");
                b.tok(kWhereK, "WHERE");
                if (!cond1.empty()) {
                    paren(b, cond1);
                    b.tok(kAndK, "AND");
                }
                for (const char* t : {"T1", ".", "$COID", "=", "T2", ".", "$COID"}) {
                    const std::string_view s(t);
                    b.tok(s == "." ? kDotK : s == "=" ? kEq : s[0] == 'T' ? kText : 0, s);
                }
                b.tok(kRP, ")");
            };
            if (has_cond) {
                b.tok(kWhereK, "WHERE");
                paren(b, cond);
                if (i > 1) {
                    b.tok(kAndK, "AND");
                    exists();
                }
            } else if (i > 1) {
                b.tok(kWhereK, "WHERE");
                exists();
            }
            b.tok(kOrderK, "ORDER");
            b.tok(kByK, "BY");
            b.tok(0, "$COID");
        }
        if (!ord.empty()) {
            b.tok(kComma, ",");
            b.tok(kText, ord);
        }
        std::string text;
        step(routine, level, "005", "APPEL DBTKLD");
        if (!b.driver_text(routine, &text, ier)) return 1;
        delete_order(1);
        char sid[8];
        if (!object_id(o.vuenam, sid)) return *ier = 1, 1;
        o.text = text;
        o.searln = 0;
        if (!write_order(o, 1, ier)) {
            string_failure(service(), routine, "GSORDW", *ier);
            return 1;
        }
    }
    return 0;
}

// An order appended for a table that only adds rows to the instances the others choose: the
// rows of `objet`'s view whose $COID belongs to the driving selection.
int append_follower(std::string_view routine, int extract, const std::string& objet, int cap, int* ier) {
    Orperf& p = orperf();
    if (p.wset == 0) {
        p.wlen = 1;
        p.where = " ";
    }
    const View v = view_of(objet);
    Built b(cap);
    select_list(b, extract, "");
    fixed_view(b, v.owner, v.olen, v.table, v.tlen);
    b.add(" ");
    b.add("WHERE ", kWhereK, 5);
    in_select(b, p.creator, p.clen, p.table, p.tlen, driving_condition());
    if (p.wset == 0) b.add(p.where.substr(0, std::size_t(p.wlen)));
    order_by_coid(b);
    std::string text;
    if (!b.driver_text(routine, &text, ier)) return 1;
    Order o;
    o.text = text;
    o.objet = objet;
    o.vuenam = v.name;
    o.flag = 'A';
    if (!write_order(o, 1, ier)) {
        string_failure(service(), routine, "GSORDW", *ier);
        return 1;
    }
    return 0;
}

// Whether an order of the array shows the object whose identifier is `sid`; false when a look-up
// failed (the service area then copied over the detail area).
bool has_order(const char* sid, bool* found) {
    *found = false;
    Gsapio& a = rec().apio;
    a.cur = 1;
    const int n = a.count;
    for (int i = 1; i <= n && !*found; ++i) {
        Order o;
        int ier = 0;
        if (!read_order(o, &ier)) return false;
        char osid[8];
        if (!object_id(o.vuenam, osid)) return false;
        *found = std::memcmp(osid, sid, 8) == 0;
    }
    return true;
}

}  // namespace

}  // namespace qdb::sel

using namespace qdb::sel;

extern "C" {

int ortrsj(const int* extract, int* ier) { return rewrite("ORTRSJ", *extract, ier, true); }
int ortrse(const int* extract, int* ier) { return rewrite("ORTRSE", *extract, ier, false); }

int orplye(const int* extract, int* ier) {
    *ier = 0;
    Orperf& p = orperf();
    if (p.wset == 0) {
        p.wlen = 1;
        p.where = " ";
    }
    Relation r;
    int code = 0;
    relation(&r, &code);
    if (code == 2) return *ier = 2, 0;
    bool found = false;
    if (!has_order(r.sysrel, &found)) return *ier = 1, 1;
    if (found) return 0;
    return append_follower("ORPLYE", *extract, std::string(host::rtrim({r.objrel, 27})), 30, ier);
}

int ortral(const int* extract, int* ier) {
    *ier = 0;
    // The builders' trace goes to the standard output, whatever unit the session chose.
    qdb::areas().dbtrac.unit = 6;
    const int level = routine_trace("ORTRAL");
    Gsapio& a = rec().apio;
    const int n = a.count;
    Orperf& p = orperf();
    for (int i = 1; i <= n; ++i) {
        a.cur = 1;
        Order o;
        if (!read_order(o, ier)) {
            string_failure(service(), "ORTRAL", "GSORDR", *ier);
            return 1;
        }
        const View v = view_of(o.objet);
        o.vuenam = v.name;
        const std::string cond = o.searad > 0 ? part(o, o.searad, o.searln) : "";
        const std::string ord = o.orbyad > 0 ? part(o, o.orbyad, o.orbyln) : "";
        // Each part taken out of the entry's text; the copy cannot fail.
        if (level > 1)
            for (int k = (o.searad > 0) + (o.orbyad > 0); k > 0; --k) trace_line("ORTRAL  -002- CRKCOP=" + fmt_i(0, 11));
        if (refused("ORTRAL", cond, ord, ier)) return 1;
        if (i == 1) {
            p.creator = v.owner;
            p.table = v.table;
            p.clen = v.olen;
            p.tlen = v.tlen;
            p.wset = o.searad;
            p.wlen = o.searad > 0 ? o.searln + 7 : 1;
            p.where = o.searad > 0 ? " WHERE " + cond : " ";
        }
        Built b(2000);
        select_list(b, *extract, ord);
        fixed_view(b, v.owner, v.olen, v.table, v.tlen);
        b.add(" ");
        b.add("WHERE ", kWhereK, 5);
        in_select(b, v.owner, v.olen, v.table, v.tlen, cond);
        if (i > 1) {
            b.add(") ", kRP, 1);
            b.add("AND ", kAndK, 3);
            in_select(b, p.creator, p.clen, p.table, p.tlen, driving_condition());
        }
        order_by_coid(b);
        if (!ord.empty()) {
            b.add(",", kComma);
            b.add(ord, kText);
        }
        std::string text;
        if (level > 1) trace_line("ORTRAL  -005- APPEL DBTKLD");
        if (!b.driver_text("ORTRAL", &text, ier)) return 1;
        delete_order(1);
        char sid[8];
        if (!object_id(o.vuenam, sid)) return *ier = 1, 1;
        o.text = text;
        o.searln = 0;
        if (!write_order(o, 1, ier)) {
            string_failure(service(), "ORTRAL", "GSORDW", *ier);
            return 1;
        }
    }
    return 0;
}

int orpcal(const int* extract, int* ier) {
    *ier = 0;
    qdb::areas().dbtrac.unit = 6;
    const int level = routine_trace("ORPCAL");
    Orperf& p = orperf();
    if (p.wset == 0) {
        p.wlen = 1;
        p.where = " ";
    }
    Relation r;
    int code = 0;
    relation(&r, &code);
    const int rows = int(rec().comm.structure.size() / kRowLen);
    for (int row = 1; row <= rows; ++row) {
        char role[32], table[32];
        int e = 0;
        if (level > 1) trace_line("ORPCAL  -002- APPEL GSFVAL");
        if (gsfval("$COR_NAME", role, &row, &e, 9, 32) && e != 10) {
            report(service(), "ORPCAL", 2070, {fmt_i(e, 4), "GSFVAL"});
            return *ier = 2070, 1;
        }
        if (level > 1) trace_line("ORPCAL  -002- ATTVAL: " + std::string(role, 32));
        if (std::string_view(role, 32) != fixed("VCO_ALL_COMPONENTS", 32)) continue;
        if (level > 1) trace_line("ORPCAL  -002- APPEL GSFVAL");
        if (gsfval("$NOMTAB", table, &row, &e, 7, 32) && e != 10) {
            report(service(), "ORPCAL", 2070, {fmt_i(e, 4), "GSFVAL"});
            return *ier = 2070, 1;
        }
        if (level > 1) trace_line("ORPCAL  -002- ATTVAL: " + std::string(table, 32));
        char sid[8];
        std::string obj;
        if (!object_id(host::rtrim({table, 32}), sid, &obj)) return *ier = 1, 1;
        if (std::memcmp(sid, r.sysrel, 8) == 0) continue;
        bool found = false;
        if (!has_order(sid, &found)) return *ier = 1, 1;
        if (found) continue;
        if (append_follower("ORPCAL", *extract, obj, 2000, ier)) return 1;
    }
    return 0;
}

}  // extern "C"
