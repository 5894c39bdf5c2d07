#pragma once
// The piping tables (HM031, HM136): which pipe holds a pipe segment, and the values of a table
// column for the sizes an object's attribute designates. A test fills them for its fixture.
#include <cstddef>
#include <string_view>
#include <vector>

extern "C" {

// The pipe that holds a pipe segment; refused when the segment is in no pipe.
int gtbssp(const int* model, const int* segment, int* pipe, int* ier);
// A new list of 8-byte reals: the column's values for the sizes that the object's attribute (8)
// designates; list 0 when the tables hold nothing for them.
int gtbrae(const int* model, const int* object, const char* attribute, const char* column, int* list, int* ier,
           std::size_t attribute_len, std::size_t column_len);

}  // extern "C"

namespace host::extract {

inline constexpr int kNotInPipe = 31901;  // I1 the segment

void set_segment_pipe(int model, int segment, int pipe);
void set_column_values(int model, int object, std::string_view attribute, std::string_view column,
                       std::vector<double> values);
// Forgets every table.
void reset_piping_tables();

}  // namespace host::extract
