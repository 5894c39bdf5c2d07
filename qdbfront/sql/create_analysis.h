#pragma once
// Analysis of EXECUTE IMMEDIATE CREATE VIEW and CREATE TABLE statements, in the host calling
// convention. COLS, SELS and NAMES are arrays of blank-padded names of col_len, sel_len and
// name_len characters; LENS an array of length texts of lens_len characters; TYPES native 16-bit.
#include <cstddef>
#include <cstdint>

#include "host/dbdriver/dbca.h"

extern "C" {

int dbancv(const char* text, char* view, char* table, char* dist, int* ncol, char* cols, int* nsel, char* sels,
           int* endpos, int* restlen, qdb::Dbca* dbca, std::size_t text_len, std::size_t view_len,
           std::size_t table_len, std::size_t dist_len, std::size_t col_len, std::size_t sel_len);
int dbanct(const char* text, char* table, int* ncol, char* names, std::int16_t* types, char* lens, int* endpos,
           qdb::Dbca* dbca, std::size_t text_len, std::size_t table_len, std::size_t name_len, std::size_t lens_len);

}  // extern "C"
