#pragma once
// The front end's SQL dialect and its translation into a backend's SQL.
//
// The dialect is cut into tokens by the same lexical rules as the front end's analyser (names,
// quoted identifiers, strings, X'..', D'..', T'..', S'..' and bare DB2 timestamps, numbers,
// one-character operators, the 166 upper-case keywords). The translation then quotes every name in
// upper case ($COID must be quoted anyway), turns owner.table into the backend's form, literals of
// identifiers and dates into the backend's literals, CURRENT .. and USER into their values,
// two-token operators into one, ? into the backend's markers, and CREATE TABLE types into the
// backend's types. Values never leave their literal form: strings keep their doubled quotes and
// the other literals are checked character by character before they are rewritten.
//
// Only the dialect's own statements and functions pass: a text is spliced from pool variables,
// and a backend's other verbs and functions reach files and programs of the server (COPY ..
// PROGRAM, pg_read_file, ATTACH, VACUUM INTO).
#include <string>
#include <string_view>
#include <vector>

#include "host/dbdriver/backend.h"

namespace qdb::drv {

// How the check that holds an integer column of SQLite to its type's range is named, after the
// column's name: its refusal names the constraint.
inline constexpr std::string_view kOutOfRange = " out of range";

enum class Tok : unsigned char {
    Name, QuotedId, String, Hex, Date, Time, Stamp, BareStamp, Number, Label, Macro, Op, Keyword
};

struct Token {
    Tok kind;
    int start;  // 0-based in the text
    int len;
    int kw = 0; // keyword kind 500..665, 0 for none
};

// Kind of a keyword (500 + place - 1), or 0 when the word is none.
int keyword_kind(std::string_view word);

// Cuts a statement into tokens. Fails (false, with the offending position) on an unclosed quote or
// a malformed literal or number.
bool lex(std::string_view text, std::vector<Token>& out, int& bad_pos);

struct Translation {
    std::string sql;
    int nparams = 0;
    bool is_query = false;               // SELECT (or a parenthesised/UNION query)
    std::vector<std::string> owners;     // owners a CREATE statement needs to exist
    std::vector<int> token_start;        // for each source token: its start in sql (-1 = dropped)
    std::vector<int> source_start;       // for each source token: its start in the text
    int sqlcode = 0;                     // 0, or -104 (bad token), -110 (bad hex), -180 (bad date/time)
    bool outside = false;                // a statement or function the dialect does not have (-104)
    std::string bad;                     // the offending text
};

struct TranslateContext {
    Dialect dialect = Dialect::Sqlite;
    std::string user;  // the value of USER (8 characters)
};

// mode: 1 plain, 4 PREPARE .. FROM .., 5 DECLARE .. CURSOR FOR ..; the leading clause is dropped
// whenever it is there, so a raw DECLARE text prepares too. The translation stays valid until the
// next call.
const Translation& translate(std::string_view text, int mode, const TranslateContext& ctx);

// An upper bound of the translated length of a text of n characters.
inline std::size_t translation_bound(std::size_t n) { return 8 * n + 64; }

}  // namespace qdb::drv
