#pragma once
// The split of a qualified table name in statement texts (HM028); it fails on demand through the
// journal ("DBC2EX").
#include <cstddef>

extern "C" {

// Splits a qualified table name (environment, ".", table; blank-padded) at its first "." into
// the environment (8) and the table (18), both blank-padded. err 1 without a ".", 2 for an empty
// or too long environment, 3 for an empty or too long table or a blank inside it; true then,
// with both outputs blank.
int dbc2ex(const char* qualified, char* environment, char* table, int* err, std::size_t qualified_len,
           std::size_t environment_len, std::size_t table_len);

}  // extern "C"
