#pragma once
// The host's query panel module (HM088): the results of stored queries it has run, kept in its
// own memory under 19-character result labels. A result has parts numbered from 1, each under its
// own 19-character label; a part holds rows of tables (18-character names), each row a value of
// bytes (the row's COID and COMPID, 8 bytes each, for an object list).
//
// Every routine passes through the call journal (routine name in upper case), so that a test can
// make any of them fail with the code it gives.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The number of parts of a result. mode must be 0.
int dqqnip(const int* mode, const char* result, int* count, int* ier, std::size_t result_len);
// The label of part number `part` (from 1) of a result; part 0 gives the result's own label.
int dqqoip(const char* result, const int* part, char* label, int* ier, std::size_t result_len,
           std::size_t label_len);
// The tables of a part and the number of rows of each: count is the number of tables, of which
// the first capacity are written.
int dqqnva(const char* part, const int* capacity, int* count, char* tables, int* rows, int* ier, std::size_t part_len,
           std::size_t tables_len);
// A value of row `row` (from 1) of a table of a part: items values of width bytes each (at most
// items * width bytes of the row's value) into value; written receives the bytes written, flag
// "N" when the row's value is shorter than asked (the rest blank), else blank. column names the
// column asked for (blank: the row's identifier pair); reserved is passed through.
int dqqrva(const char* part, const int* format, const int* items, const int* width, const char* table,
           const int* row, int* written, const char* column, char* flag, int* length, int* reserved, void* value,
           int* ier, std::size_t part_len, std::size_t table_len, std::size_t column_len, std::size_t flag_len);

}  // extern "C"

namespace host::panel {

inline constexpr int kNoResult = 9760;  // text 1: the label
inline constexpr int kNoPart = 9761;    // integer 1: the part number
inline constexpr int kBadArgument = 9762;  // integer 1: the value refused
inline constexpr int kNoRow = 9763;     // integer 1: the row number

struct Table {
    std::string name;
    std::vector<std::string> rows;  // each row's value
};
struct Part {
    std::string label;
    std::vector<Table> tables;
};

// Keeps a result under its label, replacing one of that label.
void set_result(std::string_view label, std::vector<Part> parts);
// Forgets every result.
void reset();

}  // namespace host::panel
