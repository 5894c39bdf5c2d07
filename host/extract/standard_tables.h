#pragma once
// The piping standards of the tables (HM029, HM031, HM086, HM114): the standard object of a
// name, the project setup and the column names of a project translation table.
// A test declares them for its fixture.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/objects/attribute_tables.h"

extern "C" {

// The object of class (8) that bears the name (name_len characters, of which the first `length`
// count): a standard declared by set_standard, else an object of the layer of that name whose
// class is or derives from the class; 0 when there is none.
int gtbsui(const int* model, const char* cls, const int* length, const char* name, int* object, int* ier,
           std::size_t cls_len, std::size_t name_len);
// New lists whose first element is the project's setup object (list1; empty when there is none)
// and an empty list2 (4-byte entries). The four 8-character selectors are passed through.
int gj0slm(const int* model, const char* a, const char* b, const char* c, const char* d, int* list1, int* list2,
           int* ier, std::size_t a_len, std::size_t b_len, std::size_t c_len, std::size_t d_len);
// The two column names (8 each) of a project translation table (8).
int pu2g2a(const char* table, char* column1, char* column2, int* ier, std::size_t table_len, std::size_t column1_len,
           std::size_t column2_len);

}  // extern "C"

namespace host::extract {

inline constexpr int kNoTranslationTable = 31903;  // T1 the table
// The object bearing a standard's name.
void set_standard(int model, std::string_view name, int object);
// The project's setup object (0: none).
void set_project_setup(int model, int setup);
// The column names of a translation table.
void set_translation_columns(std::string_view table, std::string_view column1, std::string_view column2);
// Forgets standards, setups and translation columns.
void reset_standard_tables();

}  // namespace host::extract
