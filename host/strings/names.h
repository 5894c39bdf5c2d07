#pragma once
// The split of a qualified table name, and the view reference of a table, in statement texts
// (HM028), the qualified name of a table and date values as host variables; they fail on demand
// through the journal ("DBC2EX", "DBC2VU", "DMOWTB", "DBC2QO").
#include <cstddef>

extern "C" {

// Splits a qualified table name (environment, ".", table; blank-padded) at its first "." into
// the environment (8) and the table (18), both blank-padded; nothing after the "." gives a blank
// table. err 1 without a ".", 2 for an empty or too long environment, 3 for a too long table or a
// blank or a second "." inside it; true then, with both outputs blank.
int dbc2ex(const char* qualified, char* environment, char* table, int* err, std::size_t qualified_len,
           std::size_t environment_len, std::size_t table_len);

// The reference "&$VIEW" + access letter + "_" + table to the view macro of the table (blank-
// padded, 18 characters at most), blank-padded in view; view_len receives its length. The name
// goes into statement text: ier 3 for an empty one or one with any character but letters,
// digits, $ _ # @ (blanks only after it), 2 for an access letter that is not one, 7 when view is
// too small; view is then blank.
int dbc2vu(const char* table, const char* mode, char* view, int* view_len, int* ier, std::size_t table_len,
           std::size_t mode_len, std::size_t view_size);
// The qualified name environment + "." + table, both without blanks, blank-padded in qualified
// (27 characters). ier 2 for an environment, 3 for a table that is empty or holds a blank inside,
// 7 when qualified is too small; qualified is then blank.
int dmowtb(const char* environment, const char* table, char* qualified, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t qualified_len);
// A date, time or timestamp value (its text up to trailing blanks) as a host variable takes it:
// the text, blank-padded in out, out_len its length. ier 1 for a blank value, 7 when out is too
// small; out is then blank.
int dbc2qo(const char* value, char* out, int* out_len, int* ier, std::size_t value_len, std::size_t out_size);
}  // extern "C"
