// Analysis of EXECUTE IMMEDIATE CREATE VIEW and CREATE TABLE statements before they run: the
// statement is cut into tokens and walked by a table-driven recogniser whose actions collect the
// names, column list and column types into the caller's arguments.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/strings/strings.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/create_analysis.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

// Keyword kinds of the recognisers (499 + place in the keyword table).
enum : std::int16_t {
    // The recogniser compares these values with the kinds stored in the token table, so they must
    // follow the keyword table: ALL, at place 5, is 499 + 5 = 504. kStar is outside that rule.
    kwAll = 504, kwAs = 510, kwChar = 517, kwCreate = 527, kwDecimal = 534, kwDistinct = 545,
    kwFloat = 557, kwGraphic = 566, kwInteger = 575, kwLong = 585, kwNot = 596, kwSmallint = 635,
    kwTable = 644, kwVarchar = 658, kwVargraphic = 659, kwView = 661, kStar = 102
};

// A state tries its transitions in order and the first match wins. next is a 1-based state number,
// with 0 for the end of the walk, and advance is added to the token index after the action has
// run.
struct Transition {
    std::int16_t kind, next, action, advance;  // kind -1 accepts any token; action -1 none
};
struct State {
    std::int16_t first, last;  // 0-based, inclusive
};

// A recogniser: its transitions and, per state (1-based), the range of its transitions.
struct Recogniser {
    const Transition* tr;
    const State* states;
};

// Actions.
enum : std::int16_t {
    // Values start at 0 because recognise treats a negative action as none. The names up to
    // aTableName serve the view grammar, the rest the table grammar.
    aViewOwner, aViewName, aViewColumn, aStar, aDistinct, aSelectColumn, aTableOwner, aTableName,
    aOwner, aName, aColumn, aType, aNotNull, aLength, aPrecision, aScale, aEnd
};

// Accepts a plain or a quoted name and takes up two transitions, so a state made of one NAME needs
// a range of two: state 5 of the views is {4, 5}.
#define NAME(next, act) {kName, next, act, 1}, {kQuoted, next, act, 1}
// The column list in parentheses is optional: state 8 goes to 9 on a parenthesis or straight to 12
// on AS. The select list holds names or one star, and the walk ends at the first table name, so
// what follows it is left unread.
constexpr Transition kViewTr[] = {
    /* 1 */ {kwExecute, 2, -1, 1},
    /* 2 */ {kwImmediate, 3, -1, 1},
    /* 3 */ {kwCreate, 4, -1, 1},
    /* 4 */ {kwView, 5, -1, 1},
    /* 5 */ NAME(6, aViewOwner),
    /* 6 */ {kPeriod, 7, -1, 1},
    /* 7 */ NAME(8, aViewName),
    /* 8 */ {kLParen, 9, -1, 1}, {kwAs, 12, -1, 1},
    /* 9 */ NAME(10, aViewColumn),
    /* 10 */ {kComma, 9, -1, 1}, {kRParen, 11, -1, 1},
    /* 11 */ {kwAs, 12, -1, 1},
    /* 12 */ {kwSelect, 13, -1, 1},
    /* 13 */ {kStar, 17, aStar, 1}, {kwAll, 14, -1, 1}, {kwDistinct, 14, aDistinct, 1}, NAME(15, aSelectColumn),
    /* 14 */ NAME(15, aSelectColumn), {kStar, 17, aStar, 1},
    /* 15 */ {kComma, 16, -1, 1}, {kwFrom, 18, -1, 1},
    /* 16 */ NAME(15, aSelectColumn),
    /* 17 */ {kwFrom, 18, -1, 1},
    /* 18 */ NAME(19, aTableOwner),
    /* 19 */ {kPeriod, 20, -1, 1},
    /* 20 */ NAME(0, aTableName),
};
// Entry 0 is a filler that keeps the states 1-based; the actions on transitions to state 0 stop
// the walk before it is looked up. State 13 covers 17 to 21: star, ALL, DISTINCT and the two
// entries of NAME.
constexpr State kViewStates[] = {
    {0, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14},
    {15, 15}, {16, 16}, {17, 21}, {22, 24}, {25, 26}, {27, 28}, {29, 29}, {30, 31}, {32, 32}, {33, 34},
};

// CHAR, GRAPHIC, VARCHAR and VARGRAPHIC must give a length (states 15 to 17), DECIMAL both
// precision and scale (18 to 22). LONG goes through state 11, which takes VARCHAR or VARGRAPHIC
// and skips the length. State 14 follows NOT NULL and does not accept NOT, so a column can carry
// it once.
constexpr Transition kTableTr[] = {
    /* 1 */ {kwExecute, 2, -1, 1},
    /* 2 */ {kwImmediate, 3, -1, 1},
    /* 3 */ {kwCreate, 4, -1, 1},
    /* 4 */ {kwTable, 5, -1, 1},
    /* 5 */ NAME(6, aOwner),
    /* 6 */ {kPeriod, 7, -1, 1},
    /* 7 */ NAME(8, aName),
    /* 8 */ {kLParen, 9, -1, 1},
    /* 9 */ NAME(10, aColumn),
    /* 10 */ {kwChar, 15, aType, 1}, {kwGraphic, 15, aType, 1}, {kwVarchar, 15, aType, 1},
    {kwVargraphic, 15, aType, 1}, {kwLong, 11, aType, 1}, {kwInteger, 12, aType, 1},
    {kwSmallint, 12, aType, 1}, {kwFloat, 12, aType, 1}, {kwTime, 12, aType, 1}, {kwDate, 12, aType, 1},
    {kwTimestamp, 12, aType, 1}, {kwDecimal, 18, aType, 1},
    /* 11 */ {kwVarchar, 12, aType, 1}, {kwVargraphic, 12, aType, 1},
    /* 12 */ {kComma, 9, -1, 1}, {kRParen, 0, aEnd, 1}, {kwNot, 13, -1, 1},
    /* 13 */ {kwNull, 14, aNotNull, 1},
    /* 14 */ {kComma, 9, -1, 1}, {kRParen, 0, aEnd, 1},
    /* 15 */ {kLParen, 16, -1, 1},
    /* 16 */ {kInt, 17, aLength, 1},
    /* 17 */ {kRParen, 12, -1, 1},
    /* 18 */ {kLParen, 19, -1, 1},
    /* 19 */ {kInt, 20, aPrecision, 1},
    /* 20 */ {kComma, 21, -1, 1},
    /* 21 */ {kInt, 22, aScale, 1},
    /* 22 */ {kRParen, 12, -1, 1},
};
constexpr State kTableStates[] = {
    {0, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 6}, {7, 8}, {9, 9}, {10, 11}, {12, 23},
    {24, 25}, {26, 28}, {29, 29}, {30, 31}, {32, 32}, {33, 33}, {34, 34}, {35, 35}, {36, 36}, {37, 37},
    {38, 38}, {39, 39},
};
#undef NAME

// The SQL type code of a type word (the nullable code).
int type_code(int kind, bool long_mark) {
    // The codes of the known words are odd, meaning that the column accepts nulls; NOT NULL later
    // lowers the code by one, as from 453 to 452. long_mark tells LONG VARCHAR (457) from VARCHAR
    // (449).
    switch (kind) {
    case kwChar: return 453;
    case kwGraphic: return 469;
    case kwVarchar: return long_mark ? 457 : 449;
    case kwVargraphic: return long_mark ? 473 : 465;
    case kwInteger: return 497;
    case kwSmallint: return 501;
    case kwFloat: return 481;
    case kwDate: return 385;
    case kwTime: return 389;
    case kwTimestamp: return 393;
    case kwDecimal: return 485;
    default: return 0;
    }
}

// What the two analyses share: the statement, its tokens and the walk.
class Analysis {
public:
    // The recogniser is kept by reference and must outlive the analysis; both callers pass a
    // static one.
    Analysis(const char* routine, const Recogniser& r) : routine_(routine), r_(r) {}

    // Steps 1 to 5; false when the statement cannot be cut into tokens.
    bool prepare(const char* text, std::size_t text_len) {
        Dbca& m = main_dbca();
        dberin(&m, text, std::min<std::size_t>(text_len, kDbcaTextCap));
        int L = 0, ier = 0;
        dbrepv(text, &L, &ier, text_len);
        if (ier != 0) return false;
        L_ = L;
        int code = 0;
        // work_ receives the text behind a two-byte prefix, which is why it has 2 extra bytes and
        // the cutting below starts at position 3.
        dbk2vf(work_, text, &code, sizeof work_, std::size_t(L));
        if (code > 0) {
            report(&m, routine_, 2070, {"IN A STRING", routine_, "DBK2VF"});
            return false;
        }
        auto& t = sa().tokens;
        t.pos = 3;
        t.stop = -1;
        // count goes in as the capacity of the table and is used afterwards as the number of
        // tokens found. The table is shared, so a second analysis overwrites these tokens.
        t.count = kMaxTokens;
        dbanle(work_, &t.pos, &t.stop, t.start, t.len, t.kind, &t.count, &ier, &m, sizeof work_, 4);
        if (ier != 0) return false;
        // The grammars know no macro tokens, so a macro is let through wherever a name may stand.
        for (int k = 0; k < t.count; ++k)
            if (t.kind[k] == kMacro) t.kind[k] = kName;
        return true;
    }

    // Step 6: runs the recogniser; act(action, token) answers false to stop (error reported or
    // recognition complete, which the caller tells by done()).
    template <class Act>
    void recognise(Act act) {
        const TokenTable& t = sa().tokens;
        int state = 1, k = 1;
        if (t.count < 1) return void(dbe106(routine_, 6));
        for (;;) {
            const State& s = r_.states[state];
            const Transition* hit = nullptr;
            for (int i = s.first; i <= s.last; ++i) {
                const Transition& x = r_.tr[i];
                if (x.kind == -1 || x.kind == t.kind[k - 1]) {
                    hit = &x;
                    break;
                }
            }
            if (!hit) return void(dbe105(t.start, t.len, &k, work_, routine_, sizeof work_, 6));
            state = hit->next;
            // The action sees the matched token, because k moves on afterwards. An action that
            // completes the recognition returns false, which also avoids the check below: the last
            // token of a statement would otherwise push k past count and be reported as a
            // premature end.
            if (hit->action >= 0 && !act(hit->action, k)) return;
            k += hit->advance;
            if (k < 1 || k > t.count) return void(dbe106(routine_, 6));
        }
    }

    // The text of token k; a quoted identifier without its enclosing quotes.
    std::string_view name_text(int k) const {
        const TokenTable& t = sa().tokens;
        std::string_view s = token_text(work_, k);
        if (t.kind[k - 1] == kQuoted && s.size() >= 2) s = s.substr(1, s.size() - 2);
        return s;
    }
    // A name of at most max characters, or error 327.
    bool take(int k, std::size_t max, std::string* out) const {
        const std::string_view s = name_text(k);
        // The limit is tested on the text without quotes. On error out keeps its old value, and
        // the message carries the first max characters.
        if (s.size() > max) {
            report(&main_dbca(), routine_, 327, {max == 8 ? "8" : "18", s.substr(0, max)});
            return false;
        }
        *out = std::string(s);
        return true;
    }
    int start(int k) const { return sa().tokens.start[k - 1]; }
    int len(int k) const { return sa().tokens.len[k - 1]; }
    int kind(int k) const { return sa().tokens.kind[k - 1]; }
    int count() const { return sa().tokens.count; }
    int length() const { return L_; }
    std::string_view text(int k) const { return token_text(work_, k); }

private:
    const char* routine_;
    const Recogniser& r_;
    int L_ = 0;
    char work_[2 + kWorkCap];
};

// 27 is 8 for the owner, 1 for the period and 18 for the name; anything beyond that in a longer
// output is blanked. Owner A and name B give A.B.
void put_qualified(char* out, std::size_t n, const std::string& owner, const std::string& name) {
    put_fixed(out, std::min<std::size_t>(n, 27), (owner + "." + name).substr(0, 27));
    if (n > 27) std::memset(out + 27, ' ', n - 27);
}

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

// Returns 0 in all cases; the caller must look at dbca for errors. view, table, endpos and restlen
// are written when their tokens are reached, so after a failed analysis they may still hold the
// caller's old values.
int dbancv(const char* text, char* view, char* table, char* dist, int* ncol, char* cols, int* nsel, char* sels,
           int* endpos, int* restlen, Dbca* dbca, std::size_t text_len, std::size_t view_len,
           std::size_t table_len, std::size_t dist_len, std::size_t col_len, std::size_t sel_len) {
    *ncol = 0;
    *nsel = 0;
    qdb::put_fixed(dist, dist_len, "ALL");
    static const Recogniser r{kViewTr, kViewStates};
    Analysis a("DBANCV", r);
    if (a.prepare(text, text_len)) {
        std::string view_owner, table_owner, name;
        a.recognise([&](int action, int k) {
            switch (action) {
            case aViewOwner: return a.take(k, 8, &view_owner);
            case aViewName:
                if (!a.take(k, 18, &name)) return false;
                put_qualified(view, view_len, view_owner, name);
                return true;
            case aViewColumn:
                if (!a.take(k, 18, &name)) return false;
                qdb::put_fixed(cols + std::size_t(*ncol) * col_len, col_len, name);
                ++*ncol;
                return true;
            case aStar:
                qdb::put_fixed(sels + std::size_t(*nsel) * sel_len, sel_len, "*");
                ++*nsel;
                return true;
            case aDistinct: qdb::put_fixed(dist, dist_len, "DISTINCT"); return true;
            case aSelectColumn:
                if (!a.take(k, 18, &name)) return false;
                qdb::put_fixed(sels + std::size_t(*nsel) * sel_len, sel_len, name);
                ++*nsel;
                return true;
            case aTableOwner: return a.take(k, 8, &table_owner);
            case aTableName:
                if (!a.take(k, 18, &name)) return false;
                // The text starts at position 3, so its last character is at L + 2. With L = 40
                // and a table name at start 30 of length 5, endpos is 35 and restlen is 40 + 3 -
                // 35 = 8, the characters 35 to 42.
                put_qualified(table, table_len, table_owner, name);
                *endpos = a.start(k) + a.len(k);
                *restlen = a.length() + 3 - *endpos;
                return false;  // recognition complete
            }
            return true;
        });
    }
    copy_dbca(dbca, &main_dbca());
    return 0;
}

// Columns are built up in steps: aColumn adds the name and raises ncol, and the type, NOT NULL and
// length actions that follow write to entry ncol - 1. Returns 0 in all cases, with errors in dbca.
int dbanct(const char* text, char* table, int* ncol, char* names, std::int16_t* types, char* lens, int* endpos,
           Dbca* dbca, std::size_t text_len, std::size_t table_len, std::size_t name_len, std::size_t lens_len) {
    *ncol = 0;
    bool long_mark = false;
    static const Recogniser r{kTableTr, kTableStates};
    Analysis a("DBANCT", r);
    if (a.prepare(text, text_len)) {
        std::string owner, name, precision;
        auto lens_of = [&]() { return lens + std::size_t(*ncol - 1) * lens_len; };
        a.recognise([&](int action, int k) {
            switch (action) {
            case aOwner: return a.take(k, 8, &owner);
            case aName:
                if (!a.take(k, 18, &name)) return false;
                put_qualified(table, table_len, owner, name);
                return true;
            case aColumn:
                if (!a.take(k, 18, &name)) return false;
                qdb::put_fixed(names + std::size_t(*ncol) * name_len, name_len, name);
                ++*ncol;
                return true;
            case aType: {
                const int kd = a.kind(k);
                // LONG and the word after it arrive as two aType actions. The first just sets the
                // mark; the second stores 457 or 473 and clears it, so a later plain VARCHAR gets
                // 449 again.
                if (kd == kwLong) {
                    long_mark = true;
                    return true;
                }
                types[*ncol - 1] = std::int16_t(type_code(kd, long_mark));
                if (kd == kwVarchar || kd == kwVargraphic) long_mark = false;
                // The grammar gives these types no length tokens, so no later action would fill
                // their entry.
                if (kd == kwInteger || kd == kwSmallint || kd == kwFloat || kd == kwTime || kd == kwDate ||
                    kd == kwTimestamp)
                    qdb::put_fixed(lens_of(), lens_len, "");
                return true;
            }
            case aNotNull: --types[*ncol - 1]; return true;
            // Stored without parentheses, unlike DECIMAL: CHAR(10) gives 10, DECIMAL(9,2) gives
            // (9,2). The text is cut at 7 characters.
            case aLength: qdb::put_fixed(lens_of(), lens_len, a.text(k).substr(0, 7)); return true;
            case aPrecision: precision = std::string(a.text(k).substr(0, 2)); return true;
            case aScale:
                qdb::put_fixed(lens_of(), lens_len, "(" + precision + "," + std::string(a.text(k).substr(0, 2)) + ")");
                return true;
            case aEnd:
                // The token after the column list; when there is none, the position just after it.
                *endpos = k < a.count() ? a.start(k + 1) + 2 : a.start(k) + a.len(k) + 2;
                return false;
            }
            return true;
        });
    }
    copy_dbca(dbca, &main_dbca());
    return 0;
}

}  // extern "C"
