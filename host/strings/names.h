#pragma once
// Names in statement texts: the host's name test (HM010) and the split of a qualified table name
// (HM028). Both fail on demand through the journal ("CRKTST", "DBC2EX").
#include <cstddef>

extern "C" {

// Tests that the first len characters can stand as a name: single-byte printable characters
// only. kind gives the class of the text (1 single-byte), count its significant length. err 1
// for a negative length, 2 for a character a name cannot hold; true then.
int crktst(const char* text, const int* len, int* kind, int* count, int* err, std::size_t text_len);

// Splits a qualified table name (environment, ".", table; blank-padded) at its first "." into
// the environment (8) and the table (18), both blank-padded. err 1 without a ".", 2 for an empty
// or too long environment, 3 for an empty or too long table or a blank inside it; true then,
// with both outputs blank.
int dbc2ex(const char* qualified, char* environment, char* table, int* err, std::size_t qualified_len,
           std::size_t environment_len, std::size_t table_len);

}  // extern "C"
