// Dialect lexing and translation into SQLite or PostgreSQL SQL.
#include "host/dbdriver/translate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "host/callconv.h"

namespace qdb::drv {
namespace {

constexpr std::array<std::string_view, 166> kKeywords = {
    "ACQUIRE", "ADD", "ADDGROUP", "ADDUSER", "ALL", "ALTER", "ALTGROUP", "ALTUSER", "AND", "ANY", "AS", "ASC",
    "ASSIGN", "AVG", "BETWEEN", "BUFFERPOOL", "BY", "CHAR", "CLOSE", "CLOSE_LF", "CLUSTER", "COLUMN", "COMMENT",
    "COMMIT", "CONNECT", "COPY", "COUNT", "CREATE", "CURRENT", "CURSOR", "DATABASE", "DATE", "DBA", "DBSPACE",
    "DECIMAL", "DECLARE", "DECLARE_LF", "DELETE", "DELETE_LF", "DELGROUP", "DELUSER", "DESC", "DESCRIBE",
    "DESCRIPTOR", "DISCARD", "DISTINCT", "DROP", "EDITPROC", "ENVIRONMENT", "ERASE", "EXCLUSIVE", "EXECUTE",
    "EXISTS", "EXPLAIN", "FETCH", "FETCH_LF", "FIELDPROC", "FLOAT", "FOR", "FREE", "FROM", "GENERIC", "GLOBAL",
    "GO", "GOTO", "GRANT", "GRAPHIC", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INDEX", "INSERT",
    "INSERT_LF", "INTEGER", "INTO", "IS", "KEY", "LIKE", "LISTGROUP", "LISTUSER", "LOCAL", "LOCK", "LOCKSIZE",
    "LONG", "LONGFIELD", "MANAGER", "MAP", "MAX", "MIN", "MODE", "NAME", "NAMED", "NHEADER", "NOSPECIAL", "NOT",
    "NULL", "NUMPARTS", "OBJECT", "OF", "OFF", "ON", "OPEN", "OPEN_LF", "OPTION", "OR", "ORDER", "PAGE", "PAGES",
    "PART", "PCTFREE", "PCTINDEX", "PLAN", "PREPARE", "PRIQTY", "PRIVATE", "PRIVILEGES", "PROGRAM", "PUBLIC",
    "PURGE", "PUT", "PUT_LF", "RELEASE", "REMOVE", "RESOURCE", "REVOKE", "ROLLBACK", "ROW", "RUN", "SCHEDULE",
    "SECQTY", "SELECT", "SET", "SHARE", "SMALLINT", "SPECIAL", "STATEMENT", "STATISTICS", "STOGROUP", "STORPOOL",
    "SUM", "SUPGROUP", "SYNONYM", "TABLE", "TABLESPACE", "TIME", "TIMESTAMP", "TO", "TRACE", "UNION", "UNIQUE",
    "UPDATE", "USER", "USERID", "USING", "VALIDPROC", "VALUES", "VARCHAR", "VARGRAPHIC", "VCAT", "VIEW",
    "VOLUMES", "WHERE", "WITH", "WORK"};

int kw_of(std::string_view w) {
    auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), w);
    return (it != kKeywords.end() && *it == w) ? 500 + int(it - kKeywords.begin()) : 0;
}
int K(std::string_view w) { return kw_of(w); }  // keyword kind by its text

const int kwALTER = K("ALTER"), kwCHAR = K("CHAR"), kwCREATE = K("CREATE"), kwCURRENT = K("CURRENT"),
          kwCURSOR = K("CURSOR"), kwDATE = K("DATE"), kwDECIMAL = K("DECIMAL"), kwDECLARE = K("DECLARE"),
          kwDELETE = K("DELETE"), kwDROP = K("DROP"), kwFLOAT = K("FLOAT"), kwFOR = K("FOR"), kwFROM = K("FROM"),
          kwGRAPHIC = K("GRAPHIC"), kwINDEX = K("INDEX"), kwINSERT = K("INSERT"), kwINTEGER = K("INTEGER"),
          kwINTO = K("INTO"), kwLONG = K("LONG"), kwON = K("ON"), kwPREPARE = K("PREPARE"), kwSELECT = K("SELECT"),
          kwSMALLINT = K("SMALLINT"), kwTABLE = K("TABLE"), kwTIME = K("TIME"), kwTIMESTAMP = K("TIMESTAMP"),
          kwUPDATE = K("UPDATE"), kwUSER = K("USER"), kwVARCHAR = K("VARCHAR"), kwVARGRAPHIC = K("VARGRAPHIC"),
          kwVIEW = K("VIEW"), kwUNIQUE = K("UNIQUE");

// The functions of the dialect written as names (the column functions MIN, MAX, COUNT, SUM and AVG
// are keywords): the data-link functions, which run only where a data-link column exists.
constexpr std::array<std::string_view, 2> kFunctions = {"DLURLPATH", "DLVALUE"};

// What the translation writes for SQLite that is no dialect: a text comes back to the driver as
// its own translation (the selection orders are built from it), so these forms read as
// themselves.
constexpr std::string_view kSqliteTextCast[] = {"CAST(", " AS TEXT)"};
constexpr std::string_view kSqliteStampFormat = "'%Y-%m-%d-%H.%M.%f'", kSqliteTimeFormat = "'%H.%M.%S'";

constexpr std::string_view kDelims = "'\" +-*/(),.?<>=;^|";
// Asked of every character of a text: a table.
constexpr auto kIsDelim = [] {
    std::array<bool, 256> t{};
    for (char c : kDelims) t[static_cast<unsigned char>(c)] = true;
    return t;
}();
bool is_delim(char c) { return kIsDelim[static_cast<unsigned char>(c)]; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// yyyy-mm-dd-hh.mm.ss[.nnnnnn] written without quotes, at p.
std::size_t bare_stamp_len(std::string_view t, std::size_t p) {
    static constexpr std::string_view pat = "dddd-dd-dd-dd.dd.dd";
    if (t.size() - p < pat.size()) return 0;
    for (std::size_t i = 0; i < pat.size(); ++i)
        if (pat[i] == 'd' ? !is_digit(t[p + i]) : t[p + i] != pat[i]) return 0;
    std::size_t n = pat.size();
    if (p + n < t.size() && t[p + n] == '.') {
        std::size_t k = n + 1;
        while (p + k < t.size() && is_digit(t[p + k]) && k - n - 1 < 6) ++k;
        if (k > n + 1) n = k;
    }
    if (p + n < t.size() && !is_delim(t[p + n])) return 0;
    return n;
}

}  // namespace

int keyword_kind(std::string_view word) { return kw_of(word); }

bool lex(std::string_view t, std::vector<Token>& out, int& bad) {
    out.clear();
    std::size_t p = 0;
    const std::size_t n = t.size();
    auto quoted_end = [&](std::size_t from, char q) -> std::size_t {  // index after the closing quote
        for (std::size_t i = from; i < n; ++i) {
            if (t[i] != q) continue;
            if (i + 1 < n && t[i + 1] == q) { ++i; continue; }
            return i + 1;
        }
        return 0;
    };
    // A zero byte ends the text for the backend: what follows it would be dropped unseen.
    if (auto z = t.find('\0'); z != std::string_view::npos) {
        bad = int(z);
        return false;
    }
    while (p < n) {
        char c = t[p];
        if (c == ' ') { ++p; continue; }
        Token tok{Tok::Op, int(p), 1};
        if (c == '\'' || c == '"') {
            std::size_t e = quoted_end(p + 1, c);
            if (!e) { bad = int(p); return false; }
            tok = {c == '\'' ? Tok::String : Tok::QuotedId, int(p), int(e - p)};
        } else if (is_delim(c)) {
            tok = {Tok::Op, int(p), 1};
        } else if (is_digit(c) || (c == '.' && p + 1 < n && is_digit(t[p + 1]))) {
            if (std::size_t s = bare_stamp_len(t, p)) {
                tok = {Tok::BareStamp, int(p), int(s)};
            } else {
                std::size_t e = p;
                while (e < n && is_digit(t[e])) ++e;
                if (e < n && t[e] == '.') { ++e; while (e < n && is_digit(t[e])) ++e; }
                if (e < n && t[e] == 'E') {
                    std::size_t f = e + 1;
                    if (f < n && (t[f] == '+' || t[f] == '-')) ++f;
                    if (f >= n || !is_digit(t[f])) { bad = int(p); return false; }
                    while (f < n && is_digit(t[f])) ++f;
                    e = f;
                }
                // K, M and O end a number and start the next word, as in the analyser.
                if (e < n && !is_delim(t[e]) && t[e] != 'K' && t[e] != 'M' && t[e] != 'O') { bad = int(p); return false; }
                tok = {Tok::Number, int(p), int(e - p)};
            }
        } else if ((c == 'X' || c == 'D' || c == 'T' || c == 'S') && p + 1 < n && t[p + 1] == '\'') {
            std::size_t e = t.find('\'', p + 2);
            if (e == std::string_view::npos) { bad = int(p); return false; }
            Tok k = c == 'X' ? Tok::Hex : c == 'D' ? Tok::Date : c == 'T' ? Tok::Time : Tok::Stamp;
            tok = {k, int(p), int(e + 1 - p)};
        } else {
            std::size_t e = p;
            while (e < n && !is_delim(t[e])) ++e;
            std::string_view w = t.substr(p, e - p);
            Tok k = w[0] == ':' ? Tok::Label : w[0] == '&' ? Tok::Macro : Tok::Name;
            tok = {k, int(p), int(e - p)};
            if (k == Tok::Name) {
                tok.kw = kw_of(w);
                if (tok.kw) tok.kind = Tok::Keyword;
            }
        }
        out.push_back(tok);
        p = std::size_t(tok.start + tok.len);
    }
    return true;
}

namespace {

bool digits(std::string_view s, std::size_t from, std::size_t count) {
    if (s.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (!is_digit(s[i])) return false;
    return true;
}
// Date, time and timestamp literals in their DB2 text forms: checked, then written as the backend
// wants them. Empty result = malformed.
std::string norm_date(std::string_view s) {
    if (s.size() != 10 || !digits(s, 0, 4) || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' || !digits(s, 8, 2))
        return {};
    return std::string(s);
}
std::string norm_time(std::string_view s, char sep) {
    if (s.size() != 8 || !digits(s, 0, 2) || !digits(s, 3, 2) || !digits(s, 6, 2)) return {};
    if ((s[2] != '.' && s[2] != ':') || (s[5] != '.' && s[5] != ':')) return {};
    std::string r(s);
    r[2] = r[5] = sep;
    return r;
}
std::string norm_stamp(std::string_view s, Dialect d) {
    if (s.size() < 19) return {};
    std::string date = norm_date(s.substr(0, 10));
    if (date.empty() || (s[10] != '-' && s[10] != ' ')) return {};
    std::string time = norm_time(s.substr(11, 8), d == Dialect::Sqlite ? '.' : ':');
    if (time.empty()) return {};
    std::string frac;
    if (s.size() > 19) {
        if (s[19] != '.' || s.size() > 26 || s.size() == 20 || !digits(s, 20, s.size() - 20)) return {};
        frac = std::string(s.substr(20));
    }
    frac.resize(6, '0');
    return date + (d == Dialect::Sqlite ? "-" : " ") + time + "." + frac;
}

std::string quote_ident(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += host::to_upper(c);
    }
    r += '"';
    return r;
}
std::string quote_string(std::string_view v) {
    std::string r = "'";
    for (char c : v) {
        if (c == '\'') r += '\'';
        r += c;
    }
    r += '\'';
    return r;
}

class Writer {
public:
    Writer(std::string_view text, const std::vector<Token>& toks, const TranslateContext& ctx, Translation& tr)
        : t_(text), k_(toks), ctx_(ctx), tr_(tr), pg_(ctx.dialect == Dialect::Postgres) {}

    void run(int mode);

private:
    std::string_view text(std::size_t i) const { return t_.substr(std::size_t(k_[i].start), std::size_t(k_[i].len)); }
    bool is_kw(std::size_t i, int kw) const { return i < k_.size() && k_[i].kind == Tok::Keyword && k_[i].kw == kw; }
    bool is_op(std::size_t i, char c) const { return i < k_.size() && k_[i].kind == Tok::Op && t_[std::size_t(k_[i].start)] == c; }
    bool is_ident(std::size_t i) const { return i < k_.size() && (k_[i].kind == Tok::Name || k_[i].kind == Tok::QuotedId); }
    std::string ident(std::size_t i) const {
        return k_[i].kind == Tok::QuotedId ? std::string(text(i)) : quote_ident(text(i));
    }
    // The inside of a quoted identifier, or the upper-case name.
    std::string bare(std::size_t i) const {
        if (k_[i].kind == Tok::QuotedId) {
            std::string r;
            std::string_view s = text(i).substr(1, text(i).size() - 2);
            for (std::size_t j = 0; j < s.size(); ++j) {
                r += s[j];
                if (s[j] == '"') ++j;
            }
            return r;
        }
        return host::upper(text(i));
    }
    void emit(std::size_t tok, std::string_view s) {
        if (!out().empty() && !glue_) out() += ' ';
        glue_ = false;
        if (tok < tr_.token_start.size() && tr_.token_start[tok] < 0) tr_.token_start[tok] = int(out().size());
        out() += s;
    }
    std::string& out() { return tr_.sql; }
    bool fail(int code, std::size_t i) {
        tr_.sqlcode = code;
        tr_.bad = std::string(text(i));
        return false;
    }
    // A statement or a function that the dialect does not have.
    bool outside(std::size_t i) {
        tr_.outside = true;
        return fail(-104, i);
    }
    bool dialect_statement(std::size_t i, std::size_t end);
    // Gives the tokens of the translation's own form at i (0 when none is there).
    std::size_t own_form(std::size_t i) const;
    // A table (or index) reference at i: owner.name or name. Gives the index after it.
    std::size_t table_ref(std::size_t i, bool index_name);
    bool type_spec(std::size_t& i, std::size_t column);
    bool token(std::size_t& i);

    std::string_view t_;
    const std::vector<Token>& k_;
    const TranslateContext& ctx_;
    Translation& tr_;
    bool pg_;
    bool glue_ = false;
    bool create_table_ = false;
    int depth_ = 0;
    int from_depth_ = -1;     // paren depth of the FROM list being read
    bool expect_table_ = false;
    bool after_table_ = false;  // a table reference was just written: an alias may follow
    bool column_start_ = false; // CREATE TABLE: a column definition starts here
    std::size_t list_at_ = std::size_t(-1);  // the table reference that may take a column list
    std::size_t start_ = 0;                  // the statement's first token, after PREPARE .. FROM
};

std::size_t Writer::table_ref(std::size_t i, bool index_name) {
    if (is_ident(i) && is_op(i + 1, '.') && is_ident(i + 2)) {
        std::string owner = bare(i), name = bare(i + 2);
        if (create_table_ || is_kw(start_, kwCREATE)) tr_.owners.push_back(owner);
        if (pg_) emit(i, index_name ? quote_ident(name) : quote_ident(owner) + "." + quote_ident(name));
        else emit(i, quote_ident(owner + "." + name));
        return i + 3;
    }
    emit(i, ident(i));
    return i + 1;
}

// The column named at token `column` is given its type. SQLite keeps any number in an integer
// column: there a check holds it to the type's range, as PostgreSQL's type does.
bool Writer::type_spec(std::size_t& i, std::size_t column) {
    auto length = [&](std::size_t at, std::string& dst) -> std::size_t {  // "(n)" or "(p,s)"
        if (!is_op(at, '(')) return at;
        std::size_t j = at + 1;
        dst = "(";
        while (j < k_.size() && !is_op(j, ')')) {
            if (k_[j].kind == Tok::Number) dst += text(j);
            else if (is_op(j, ',')) dst += ',';
            else return 0;
            ++j;
        }
        if (j >= k_.size()) return 0;
        dst += ')';
        return j + 1;
    };
    std::size_t start = i;
    std::string len, ty;
    int kw = k_[i].kind == Tok::Keyword ? k_[i].kw : 0;
    std::size_t next = i + 1;
    if (kw == kwLONG && (is_kw(i + 1, kwVARCHAR) || is_kw(i + 1, kwVARGRAPHIC))) {
        ty = pg_ ? "BYTEA" : "LONG VARCHAR";
        next = i + 2;
    } else if (kw == kwCHAR || kw == kwGRAPHIC || kw == kwVARCHAR || kw == kwVARGRAPHIC) {
        next = length(i + 1, len);
        if (!next) return fail(-104, i);
        if (len.empty()) len = "(1)";
        bool var = kw == kwVARCHAR || kw == kwVARGRAPHIC;
        ty = std::string(var ? "VARCHAR" : "CHAR") + len + (pg_ ? "" : " COLLATE RTRIM");
    } else if (kw == kwINTEGER || kw == kwSMALLINT) {
        const bool small = kw == kwSMALLINT;
        ty = small ? "SMALLINT" : "INTEGER";
        std::string name = "\"";
        for (char c : bare(column) + std::string(kOutOfRange)) name += c == '"' ? std::string(2, c) : std::string(1, c);
        name += '"';
        if (!pg_)
            ty += " CONSTRAINT " + name + " CHECK (" + ident(column) +
                  (small ? " BETWEEN -32768 AND 32767)" : " BETWEEN -2147483648 AND 2147483647)");
    } else if (kw == kwFLOAT) {
        ty = pg_ ? "DOUBLE PRECISION" : "FLOAT";
    } else if (kw == kwDATE || kw == kwTIME || kw == kwTIMESTAMP) {
        ty = std::string(text(i));
    } else if (kw == kwDECIMAL) {
        next = length(i + 1, len);
        if (!next) return fail(-104, i);
        ty = std::string(pg_ ? "NUMERIC" : "DECIMAL") + (len.empty() ? "(5,0)" : len);
    } else {
        return fail(-104, i);
    }
    emit(start, ty);
    i = next;
    return true;
}

bool Writer::token(std::size_t& i) {
    const Token& tk = k_[i];
    std::string_view s = text(i);
    if (create_table_ && column_start_ && depth_ == 1 && is_ident(i)) {
        emit(i, ident(i));
        ++i;
        column_start_ = false;
        return i < k_.size() ? type_spec(i, i - 1) : fail(-104, i - 1);
    }
    if (expect_table_ && is_ident(i)) {
        // A new index lives beside its table; the one dropped is found by its owner.
        bool index_name = is_kw(i - 1, kwINDEX) && is_kw(start_, kwCREATE);
        // Only the table a statement makes, fills or indexes takes a column list; anywhere else a
        // parenthesis after the name makes it a call of the backend's.
        const bool list = i == list_at_;
        i = table_ref(i, index_name);
        if (!list && is_op(i, '(')) return outside(i - 1);
        expect_table_ = false;
        after_table_ = from_depth_ >= 0;
        return true;
    }
    if (after_table_ && tk.kind == Tok::Name) {  // alias of a table in a FROM list
        emit(i, ident(i));
        ++i;
        after_table_ = false;
        return true;
    }
    after_table_ = false;
    // owner.table.column: on SQLite the table is the one name table_ref writes.
    if (!pg_ && is_ident(i) && is_op(i + 1, '.') && is_ident(i + 2) && is_op(i + 3, '.') && is_ident(i + 4)) {
        emit(i, quote_ident(bare(i) + "." + bare(i + 2)) + "." + ident(i + 4));
        i += 5;
        return true;
    }
    switch (tk.kind) {
    case Tok::Name:
        // A marker as the translation writes it for PostgreSQL: a marker again, not a column.
        if (pg_ && s.size() > 1 && s[0] == '$' && std::all_of(s.begin() + 1, s.end(), is_digit)) {
            ++tr_.nparams;
            emit(i, "$" + std::to_string(tr_.nparams));
            break;
        }
        if (const std::size_t n = own_form(i)) {
            if (n == 6) {  // the cast around a hexadecimal literal, which writes it again
                std::size_t h = i + 2;
                if (!token(h)) return false;
            } else {  // E'..' whole, or the name of strftime
                emit(i, n == 2 ? std::string(s) + std::string(text(i + 1)) : std::string(s));
            }
            i += n;
            return true;
        }
        if (is_op(i + 1, '(')) {  // a function: one of the dialect's, written bare
            const std::string f = host::upper(s);
            if (std::find(kFunctions.begin(), kFunctions.end(), f) == kFunctions.end()) return outside(i);
            emit(i, f);
        }
        else emit(i, ident(i));
        break;
    case Tok::QuotedId:
        if (is_op(i + 1, '(')) return outside(i);  // a backend's function under a quoted name
        emit(i, s);
        break;
    case Tok::String:
    case Tok::Number:
        emit(i, s);
        break;
    case Tok::Hex: {
        std::string_view h = s.substr(2, s.size() - 3);
        if (!std::all_of(h.begin(), h.end(), is_hex) || h.size() % 2) return fail(-110, i);
        if (!pg_) {
            emit(i, std::string(kSqliteTextCast[0]) + std::string(s) + std::string(kSqliteTextCast[1]));
            break;
        }
        std::string lit = "E'";
        for (std::size_t j = 0; j < h.size(); j += 2) {
            if (h[j] == '0' && h[j + 1] == '0') return fail(-110, i);  // a text holds no zero byte
            lit += "\\x";
            lit += h.substr(j, 2);
        }
        emit(i, lit + "'");
        break;
    }
    case Tok::Date:
    case Tok::Time:
    case Tok::Stamp:
    case Tok::BareStamp: {
        std::string_view v = tk.kind == Tok::BareStamp ? s : s.substr(2, s.size() - 3);
        std::string n = tk.kind == Tok::Date   ? norm_date(v)
                        : tk.kind == Tok::Time ? norm_time(v, pg_ ? ':' : '.')
                                               : norm_stamp(v, ctx_.dialect);
        if (n.empty()) return fail(-180, i);
        const char* pgtype = tk.kind == Tok::Date ? "DATE " : tk.kind == Tok::Time ? "TIME " : "TIMESTAMP ";
        emit(i, std::string(pg_ ? pgtype : "") + "'" + n + "'");
        break;
    }
    case Tok::Label:
    case Tok::Macro:
        return fail(-104, i);
    case Tok::Op: {
        char c = s[0];
        auto pair = [&](char second) { return is_op(i + 1, second); };
        std::string op(1, c);
        if (c == '<' && (pair('=') || pair('>'))) op += t_[std::size_t(k_[++i].start)];
        else if (c == '>' && pair('=')) op += t_[std::size_t(k_[++i].start)];
        else if (c == '^' && pair('=')) { op = "<>"; ++i; }
        else if (c == '^' && pair('>')) { op = "<="; ++i; }
        else if (c == '^' && pair('<')) { op = ">="; ++i; }
        else if (c == '|' && pair('|')) { op = "||"; ++i; }
        else if (c == '^' || c == '|') return fail(-104, i);
        // One statement per call: a second one would run unseen on a backend that takes several.
        if (c == ';') return fail(-104, i);
        if (c == '?') {
            ++tr_.nparams;
            op = pg_ ? "$" + std::to_string(tr_.nparams) : "?";
        }
        if (c == '.') {  // alias.column: glue both sides
            glue_ = true;
            emit(i, ".");
            glue_ = true;
            break;
        }
        if (c == '(') ++depth_;
        if (c == ')') {
            if (depth_ == from_depth_) from_depth_ = -1;
            --depth_;
        }
        if (c == ',' && from_depth_ >= 0 && depth_ == from_depth_) expect_table_ = true;
        if (c == ',' && create_table_ && depth_ == 1) column_start_ = true;
        if (c == '(' && create_table_ && depth_ == 1) column_start_ = true;
        emit(i, op);
        break;
    }
    case Tok::Keyword: {
        int kw = tk.kw;
        // INTO follows INSERT only: a query's INTO makes a table of its rows.
        if (kw == kwINTO && !is_kw(i - 1, kwINSERT)) return outside(i);
        if (from_depth_ >= 0 && depth_ == from_depth_) from_depth_ = -1;  // the FROM list ends
        if (kw == kwCURRENT && (is_kw(i + 1, kwTIMESTAMP) || is_kw(i + 1, kwDATE) || is_kw(i + 1, kwTIME))) {
            int what = k_[++i].kw;
            if (pg_) {
                emit(i - 1, what == kwTIMESTAMP ? "LOCALTIMESTAMP" : what == kwDATE ? "CURRENT_DATE" : "LOCALTIME");
            } else {
                const auto now = [](std::string_view format) {
                    return "strftime(" + std::string(format) + ",'now','localtime')";
                };
                emit(i - 1, what == kwTIMESTAMP ? "(" + now(kSqliteStampFormat) + "||'000')"
                            : what == kwDATE   ? std::string("date('now','localtime')")
                                               : now(kSqliteTimeFormat));
            }
            break;
        }
        if (kw == kwUSER) {
            std::string u = ctx_.user;
            u.resize(8, ' ');
            emit(i, quote_string(u));
            break;
        }
        emit(i, s);
        if (kw == kwFROM) {
            expect_table_ = true;
            from_depth_ = depth_;
        } else if (kw == kwINTO || kw == kwUPDATE || kw == kwTABLE || kw == kwVIEW || kw == kwINDEX ||
                   (kw == kwON && is_kw(start_, kwCREATE))) {
            expect_table_ = true;
        }
        break;
    }
    }
    ++i;
    return true;
}

void Writer::run(int mode) {
    std::size_t i = 0, end = k_.size();
    (void)mode;  // the leading clause is recognised by its tokens whatever the mode says
    if (is_kw(0, kwPREPARE) && is_kw(2, kwFROM)) i = 3;
    else if (is_kw(0, kwDECLARE) && is_kw(2, kwCURSOR) && is_kw(3, kwFOR)) i = 4;
    start_ = i;
    while (end > i && is_op(end - 1, ';')) --end;
    if (!dialect_statement(i, end)) return;
    if ((is_kw(i, kwINSERT) && is_kw(i + 1, kwINTO)) || (is_kw(i, kwCREATE) && (is_kw(i + 1, kwTABLE) || is_kw(i + 1, kwVIEW)))) {
        list_at_ = i + 2;
    } else if (is_kw(i, kwCREATE)) {  // CREATE [UNIQUE] INDEX name ON table (columns)
        for (std::size_t k = i + 2; k < end && list_at_ == std::size_t(-1); ++k)
            if (is_kw(k, kwON)) list_at_ = k + 1;
    }
    if (i < end && is_kw(i, kwCREATE) && is_kw(i + 1, kwTABLE)) create_table_ = true;
    std::size_t first = i;
    while (first < end && is_op(first, '(')) ++first;
    tr_.is_query = first < end && is_kw(first, kwSELECT);
    // Position-relative clauses (CREATE ... VIEW x AS SELECT) read on like any other statement.
    while (i < end) {
        if (!token(i)) return;
    }
}

std::size_t Writer::own_form(std::size_t i) const {
    auto is = [&](std::size_t k, Tok kind, std::string_view t) {
        return k < k_.size() && k_[k].kind == kind && text(k) == t;
    };
    if (!pg_) {
        // CAST(X'..' AS TEXT)
        if (is(i, Tok::Name, "CAST") && is_op(i + 1, '(') && i + 2 < k_.size() && k_[i + 2].kind == Tok::Hex &&
            is(i + 3, Tok::Keyword, "AS") && is(i + 4, Tok::Name, "TEXT") && is_op(i + 5, ')'))
            return 6;
        // strftime(format,'now','localtime') and date('now','localtime'): the name alone, the
        // arguments are plain literals
        std::size_t a = 0;
        if (is(i, Tok::Name, "strftime") && is_op(i + 1, '(') &&
            (is(i + 2, Tok::String, kSqliteStampFormat) || is(i + 2, Tok::String, kSqliteTimeFormat)) && is_op(i + 3, ','))
            a = i + 4;
        else if (is(i, Tok::Name, "date") && is_op(i + 1, '('))
            a = i + 2;
        return a && is(a, Tok::String, "'now'") && is_op(a + 1, ',') && is(a + 2, Tok::String, "'localtime'") &&
               is_op(a + 3, ')');
    }
    // E'\x..': the text of a hexadecimal literal, bytes other than zero only
    if (!is(i, Tok::Name, "E") || i + 1 >= k_.size() || k_[i + 1].kind != Tok::String || k_[i + 1].start != k_[i].start + 1)
        return 0;
    const std::string_view b = text(i + 1).substr(1, text(i + 1).size() - 2);
    if (b.size() % 4) return 0;
    for (std::size_t j = 0; j < b.size(); j += 4)
        if (b[j] != '\\' || b[j + 1] != 'x' || !is_hex(b[j + 2]) || !is_hex(b[j + 3]) || (b[j + 2] == '0' && b[j + 3] == '0'))
            return 0;
    return 2;
}

// The dialect's statements: a query (which alone may stand in parentheses), INSERT, UPDATE and
// DELETE, and the definitions of tables, views and indexes (CREATE, DROP, ALTER TABLE). An empty
// text runs nothing.
bool Writer::dialect_statement(std::size_t i, std::size_t end) {
    if (i >= end) return true;
    std::size_t first = i;
    while (first + 1 < end && is_op(first, '(')) ++first;
    if (is_kw(first, kwSELECT)) return true;
    if (first > i) return outside(first);
    if (is_kw(i, kwINSERT) || is_kw(i, kwUPDATE) || is_kw(i, kwDELETE)) return true;
    std::size_t what = i + 1;
    if (is_kw(i, kwCREATE)) {
        if (is_kw(what, kwUNIQUE)) return is_kw(what + 1, kwINDEX) || outside(std::min(what + 1, end - 1));
        if (is_kw(what, kwTABLE) || is_kw(what, kwVIEW) || is_kw(what, kwINDEX)) return true;
    } else if (is_kw(i, kwDROP)) {
        if (is_kw(what, kwTABLE) || is_kw(what, kwVIEW) || is_kw(what, kwINDEX)) return true;
    } else if (is_kw(i, kwALTER)) {
        if (is_kw(what, kwTABLE)) return true;
    } else {
        return outside(i);
    }
    return outside(std::min(what, end - 1));
}

}  // namespace

namespace {

Translation translate_anew(std::string_view text, int mode, const TranslateContext& ctx) {
    Translation tr;
    std::vector<Token> toks;
    int bad = 0;
    if (!lex(text, toks, bad)) {
        tr.sqlcode = -104;
        tr.bad = std::string(text.substr(std::size_t(bad), 70));
        return tr;
    }
    tr.token_start.assign(toks.size(), -1);
    tr.source_start.reserve(toks.size());
    for (const Token& t : toks) tr.source_start.push_back(t.start);
    tr.sql.reserve(text.size() + text.size() / 2 + 16);
    Writer(text, toks, ctx, tr).run(mode);
    if (tr.sqlcode) tr.sql.clear();
    return tr;
}

}  // namespace

// The front end sends the same few texts again and again (a statement per instance), and a text
// it runs at once is translated twice, for the front end and for the driver: the translation of
// each, which depends on nothing else (the mode neither: the leading clause is read from the
// tokens), is kept.
const Translation& translate(std::string_view text, int mode, const TranslateContext& ctx) {
    static std::unordered_map<std::string, Translation> kept;
    static std::string key;  // made in place for each look-up: no storage asked for when kept
    key.clear();
    key += char(ctx.dialect == Dialect::Sqlite ? 'S' : 'P');
    key += '/';
    key += ctx.user;
    key += '\0';
    key += text;
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    Translation tr = translate_anew(text, mode, ctx);
    if (kept.size() >= 256) kept.clear();
    return kept.emplace(key, std::move(tr)).first->second;
}

}  // namespace qdb::drv
