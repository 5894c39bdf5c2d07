// The statement analyser: the dialect's lexical classes and its keyword table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;

// The keyword table, sorted in ascending character order; kind = 499 + place.
constexpr std::string_view kKeywords[] = {
    "ACQUIRE", "ADD", "ADDGROUP", "ADDUSER", "ALL", "ALTER", "ALTGROUP", "ALTUSER", "AND", "ANY",
    "AS", "ASC", "ASSIGN", "AVG", "BETWEEN", "BUFFERPOOL", "BY", "CHAR", "CLOSE", "CLOSE_LF",
    "CLUSTER", "COLUMN", "COMMENT", "COMMIT", "CONNECT", "COPY", "COUNT", "CREATE", "CURRENT",
    "CURSOR", "DATABASE", "DATE", "DBA", "DBSPACE", "DECIMAL", "DECLARE", "DECLARE_LF", "DELETE",
    "DELETE_LF", "DELGROUP", "DELUSER", "DESC", "DESCRIBE", "DESCRIPTOR", "DISCARD", "DISTINCT",
    "DROP", "EDITPROC", "ENVIRONMENT", "ERASE", "EXCLUSIVE", "EXECUTE", "EXISTS", "EXPLAIN",
    "FETCH", "FETCH_LF", "FIELDPROC", "FLOAT", "FOR", "FREE", "FROM", "GENERIC", "GLOBAL", "GO",
    "GOTO", "GRANT", "GRAPHIC", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INDEX",
    "INSERT", "INSERT_LF", "INTEGER", "INTO", "IS", "KEY", "LIKE", "LISTGROUP", "LISTUSER",
    "LOCAL", "LOCK", "LOCKSIZE", "LONG", "LONGFIELD", "MANAGER", "MAP", "MAX", "MIN", "MODE",
    "NAME", "NAMED", "NHEADER", "NOSPECIAL", "NOT", "NULL", "NUMPARTS", "OBJECT", "OF", "OFF",
    "ON", "OPEN", "OPEN_LF", "OPTION", "OR", "ORDER", "PAGE", "PAGES", "PART", "PCTFREE",
    "PCTINDEX", "PLAN", "PREPARE", "PRIQTY", "PRIVATE", "PRIVILEGES", "PROGRAM", "PUBLIC", "PURGE",
    "PUT", "PUT_LF", "RELEASE", "REMOVE", "RESOURCE", "REVOKE", "ROLLBACK", "ROW", "RUN",
    "SCHEDULE", "SECQTY", "SELECT", "SET", "SHARE", "SMALLINT", "SPECIAL", "STATEMENT",
    "STATISTICS", "STOGROUP", "STORPOOL", "SUM", "SUPGROUP", "SYNONYM", "TABLE", "TABLESPACE",
    "TIME", "TIMESTAMP", "TO", "TRACE", "UNION", "UNIQUE", "UPDATE", "USER", "USERID", "USING",
    "VALIDPROC", "VALUES", "VARCHAR", "VARGRAPHIC", "VCAT", "VIEW", "VOLUMES", "WHERE", "WITH",
    "WORK",
};
constexpr int kKeywordCount = int(std::size(kKeywords));
static_assert(kKeywordCount == 166);

constexpr std::string_view kDelimiters = "'\" +-*/(),.?<>=;^|";
constexpr std::string_view kOperators = "+-*/(),.?<>=;^|";

// Character classes: bit 1 delimiter, bit 2 operator, bit 4 hexadecimal digit; and the kind of
// each operator character.
struct Classes {
    unsigned char c[256]{};
    short op[256]{};
    constexpr Classes() {
        for (char ch : kDelimiters) c[static_cast<unsigned char>(ch)] |= 1;
        for (std::size_t i = 0; i < kOperators.size(); ++i) {
            c[static_cast<unsigned char>(kOperators[i])] |= 2;
            op[static_cast<unsigned char>(kOperators[i])] = short(100 + i);
        }
        for (char ch : std::string_view("0123456789ABCDEFabcdef")) c[static_cast<unsigned char>(ch)] |= 4;
    }
};
constexpr Classes kClass;
inline bool is_delim(char ch) { return kClass.c[static_cast<unsigned char>(ch)] & 1; }
inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The keywords by first letter and length, each group in the order of the table: a word is
// compared with the few of its own letter and length.
constexpr std::size_t kLongestKeyword = 11;
struct KeywordGroups {
    std::uint8_t order[kKeywordCount]{};  // places in the table, group after group
    std::uint8_t lo[26][kLongestKeyword + 1]{}, hi[26][kLongestKeyword + 1]{};
    int placed = 0;
    constexpr KeywordGroups() {
        for (int letter = 0; letter < 26; ++letter)
            for (std::size_t n = 2; n <= kLongestKeyword; ++n) {
                lo[letter][n] = std::uint8_t(placed);
                for (int i = 0; i < kKeywordCount; ++i)
                    if (kKeywords[i][0] - 'A' == letter && kKeywords[i].size() == n) order[placed++] = std::uint8_t(i);
                hi[letter][n] = std::uint8_t(placed);
            }
    }
};
constexpr KeywordGroups kGroups;
static_assert(kGroups.placed == kKeywordCount, "every keyword has 2 to 11 capital letters");

// Whether n bytes (at most 16) at a and b are the same: two loads of each that overlap as
// needed, where a library compare would cost more than the few characters of a keyword.
inline bool same_short(const char* a, const char* b, std::size_t n) {
    auto eq = [&](auto word) {
        using W = decltype(word);
        W x, y, u, v;
        std::memcpy(&x, a, sizeof x), std::memcpy(&y, b, sizeof y);
        std::memcpy(&u, a + n - sizeof u, sizeof u), std::memcpy(&v, b + n - sizeof v, sizeof v);
        return ((x ^ y) | (u ^ v)) == 0;
    };
    if (n >= 8) return eq(std::uint64_t{});
    if (n >= 4) return eq(std::uint32_t{});
    if (n >= 2) return eq(std::uint16_t{});
    return n == 0 || *a == *b;
}

// The kind of a word: 499 + its place in the keyword table, 0 when it is none (upper case only).
int keyword_kind(const char* w, std::size_t n) {
    if (n < 2 || n > kLongestKeyword || w[0] < 'A' || w[0] > 'Z') return 0;
    const int letter = w[0] - 'A';
    for (int g = kGroups.lo[letter][n]; g < kGroups.hi[letter][n]; ++g) {
        const int i = kGroups.order[g];
        if (same_short(kKeywords[i].data() + 1, w + 1, n - 1)) return 500 + i;
    }
    return 0;
}

struct Analysis {
    const char* text;  // first character of the text (position 3)
    int L;             // text length
    int pos;  // the position reached, handed back when the analysis ends
    int stop;
    int* starts;
    int* lens;
    int* kinds;
    int ntok;  // tokens so far, handed back likewise; apart from the caller's words they stay
               // in registers while the token arrays are written
    int cap;
    bool lenient;
    Dbca* dbca;
    int C = 0, D = 0;

    char at(int p) const { return text[p - 3]; }  // p: VARCHAR position

    // Reports code (DBCA error dbcod) with a piece of the statement from VARCHAR position p.
    int fail(int code, int dbcod, int p, int n) {
        std::string_view piece(text + (p - 3), std::size_t(std::max(0, std::min(n, 78))));
        qdb::sql::report(dbca, "DBANLE", dbcod, {piece});
        return code;
    }
    void add(int kind, int p, int n) {
        const int k = ntok++;
        kinds[k] = kind;
        starts[k] = p - 2;
        lens[k] = n;
    }
    // Position of the closing quote q after p, skipping doubled quotes when doubled; 0 when none.
    int close_quote(int p, char q, bool doubled) const {
        for (int i = p; i <= L + 2; ++i) {
            if (at(i) != q) continue;
            if (doubled && i + 1 <= L + 2 && at(i + 1) == q) {
                ++i;
                continue;
            }
            return i;
        }
        return 0;
    }
    int word_end(int p) const {  // last position of the word that starts at p
        int i = p;
        while (i <= L + 2 && !is_delim(at(i))) ++i;
        return i - 1;
    }
    int run();
    int number(int p);
};

int Analysis::number(int p) {
    int first = p, state = 0;
    if (ntok > 0 && kinds[ntok - 1] == qdb::sql::kPeriod && starts[ntok - 1] == p - 3) {
        --ntok;
        first = p - 1;
        state = 2;
        pos = first;
    }
    int i = p + 1, end = 0;
    for (; i <= L + 2; ++i) {
        const char ch = at(i);
        ++C;
        if (ch == '-' && (C == 4 || C == 6 || C == 8)) ++D;
        if (is_digit(ch)) {
            if (state == 1) state = 2;
            else if (state == 3 || state == 4) state = 5;
        } else if (ch == '.' && D != 3) {
            if (state != 0) return fail(103, 321, first, i - first + 1);
            state = 1;
        } else if (ch == 'E') {
            if (state > 2) return fail(103, 321, first, i - first + 1);
            state = 3;
        } else if (ch == '+' || ch == '-') {
            if (state != 3) break;
            state = 4;
        } else if (ch == '.') {
            if (state != 0 && state != 6) return fail(103, 321, first, i - first + 1);
            state = 6;
        } else if (is_delim(ch) || ch == 'K' || ch == 'M' || ch == 'O' || (lenient && ch == '%')) {
            break;
        } else if (lenient) {
            // Read again as a word from the number's first character; a word may not be empty.
            end = std::max(word_end(first == p - 1 ? p : first), first);
            add(qdb::sql::kName, first, end - first + 1);
            pos = end + 1;
            return 0;
        } else {
            return fail(104, 311, first, i - first + 1);
        }
    }
    if (state == 3 || state == 4) return fail(103, 321, first, i - first);
    const int kind = state == 0 ? 10 : state <= 2 ? 11 : state == 5 ? 12 : 803;
    add(kind, first, i - first);
    pos = i;
    return 0;
}

int Analysis::run() {
    ntok = 0;
    for (;;) {
        if (ntok > 0 && kinds[ntok - 1] == stop) return 1;
        int p = pos;
        if (p > L + 2) return 0;
        if (ntok >= cap) {
            char params[3][80];
            qdb::put_fixed(params[0], 80, qdb::fmt_i(1200, 4));
            qdb::put_fixed(params[1], 80, "DBANLE");
            qdb::put_fixed(params[2], 80, "DETECTED BY DBERAL");
            const int e = 2070, n = 3;
            dberd2(dbca, "DBANLE", &e, &n, params[0], 6, 80);
            return 1200;
        }
        const char c = at(p);
        if (c == ' ') {
            while (p <= L + 2 && at(p) == ' ') ++p;
            pos = p;
            continue;
        }
        if (c == '\'' || c == '"') {
            const int q = close_quote(p + 1, c, true);
            if (!q) return fail(106, 310, p, L + 3 - p);
            add(c == '\'' ? qdb::sql::kString : qdb::sql::kQuoted, p, q - p + 1);
            pos = q + 1;
            continue;
        }
        if (kClass.c[static_cast<unsigned char>(c)] & 2) {
            add(kClass.op[static_cast<unsigned char>(c)], p, 1);
            pos = p + 1;
            continue;
        }
        if (is_digit(c)) {
            if (int e = number(p)) return e;
            continue;
        }
        // A word.
        if (c == ':' || c == '&') {
            const int e = word_end(p);
            add(c == ':' ? qdb::sql::kLabel : qdb::sql::kMacro, p, e - p + 1);
            pos = e + 1;
            continue;
        }
        if ((c == 'X' || c == 'D' || c == 'T' || c == 'S') && p + 1 <= L + 2 && at(p + 1) == '\'') {
            const int q = close_quote(p + 2, '\'', false);
            if (!q) return fail(106, 310, p, L + 3 - p);
            if (c == 'X') {
                int n = q - p - 2;
                dbanvx(text + (p + 2 - 3), &n, std::size_t(std::max(n, 0)));
                if (n) return fail(167, 320, p, q - p + 1);
            }
            add(c == 'X' ? 3 : c == 'D' ? 801 : c == 'T' ? 802 : 803, p, q - p + 1);
            pos = q + 1;
            continue;
        }
        const int e = word_end(p);
        add(keyword_kind(text + (p - 3), std::size_t(e - p + 1)), p, e - p + 1);
        pos = e + 1;
    }
}

int analyse(const char* stmt, int* ipos, const int* istop, int* istart, int* ilen, int* itype, int* ntok,
            int* ier, Dbca* dbca, std::size_t stmt_len, bool lenient) {
    int L = 0;
    dbc2rl(stmt, &L, stmt_len);
    if (L < 0) L = 0;
    Analysis a{stmt + 2, L, *ipos, *istop, istart, ilen, itype, 0, *ntok, lenient, dbca};
    *ier = a.run();
    *ipos = a.pos;
    *ntok = a.ntok;
    return 0;
}

}  // namespace

extern "C" {

int dbanle(const char* stmt, int* ipos, const int* istop, int* istart, int* ilen, int* itype, int* ntok, int* ier,
           Dbca* dbca, std::size_t stmt_len, std::size_t) {
    return analyse(stmt, ipos, istop, istart, ilen, itype, ntok, ier, dbca, stmt_len, false);
}

int dbanl2(const char* stmt, int* ipos, const int* istop, int* istart, int* ilen, int* itype, int* ntok, int* ier,
           Dbca* dbca, std::size_t stmt_len, std::size_t) {
    return analyse(stmt, ipos, istop, istart, ilen, itype, ntok, ier, dbca, stmt_len, true);
}

int dbanvx(const char* text, int* n, std::size_t) {
    const int count = *n;
    *n = 0;
    for (int i = 0; i < count; ++i)
        if (!(kClass.c[static_cast<unsigned char>(text[i])] & 4)) {
            *n = 1;
            break;
        }
    return 0;
}

}  // extern "C"
