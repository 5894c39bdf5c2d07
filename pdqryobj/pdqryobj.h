#pragma once
// PDQRYOBJ, the data-management API for queries, row operations, objects and volumes: its entry
// routines in the host calling convention. Names are blank-padded: environments 8 characters,
// tables and columns 18.
#include <cstddef>

extern "C" {

// ---- table and column description
// The SQL type and length of a column of the table environment.table; true with ier 110 when the
// column cannot be described.
int dmbde3(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);

}  // extern "C"
