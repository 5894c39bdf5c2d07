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

// A new list of 4-byte element handles: the elements of a representation object of a type (8) for
// a variant (1 double line, 2 single line); empty when the tables hold none.
int gtbgsg(const int* model, const int* representation, const char* type, const int* variant, int* list, int* ier,
           std::size_t type_len);

}  // extern "C"

namespace host::extract {

inline constexpr int kNotInPipe = 31901;  // I1 the segment

void set_segment_pipe(int model, int segment, int pipe);
void set_column_values(int model, int object, std::string_view attribute, std::string_view column,
                       std::vector<double> values);
void set_representation_elements(int model, int representation, std::string_view type, int variant,
                                 std::vector<int> elements);
// Forgets every table.
void reset_piping_tables();

}  // namespace host::extract
