#pragma once
// The panel's renaming of attribute entries (HM088): the entries of a table read for the host
// take the names a rename list gives them. A rename record (80 characters) holds the table (18),
// the name as stored (18) and the name shown (18).
#include <cstddef>

extern "C" {

// The first count entries of table (names 18 each, values of the option's width) renamed in
// place by the records (nrec of 80 characters) whose table and stored name match. Types,
// lengths, indicators and values stay as they are.
int dqstre(const int* option, const char* table, const int* count, char* names, int* types, int* lengths,
           int* indicators, char* values, const int* nrec, const char* records, int* ier, std::size_t table_len,
           std::size_t names_len, std::size_t values_len, std::size_t records_len, std::size_t unused);

}  // extern "C"
