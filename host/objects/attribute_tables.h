#pragma once
// Attribute tables of plant objects (HM031, HM172, HM114): every object may carry, per 8-character
// attribute name, a small table of named, typed columns and rows of values. A column's type is 8
// characters: "I" (4-byte integers), "R" (8-byte reals) or "C" followed by the length in three
// places ("C008", "C040"); any other type is kept as it is and read as 8-character texts.
//
// An object also belongs to an application ("SETUP" for the project set-up), by which the host
// lists the objects of a class. A test declares the tables of its fixture.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/objects/objects.h"

extern "C" {

// A new list of the column's values, one per row in row order: texts of the column's length (a
// caller reads them into 40 characters), 8-byte reals, 4-byte integers. List 0 when the object has
// no such column.
int gtbrae(const int* model, const int* object, const char* attribute, const char* column, int* list, int* ier,
           std::size_t attribute_len, std::size_t column_len);
// The rows (a new list of 4-byte row numbers, from 1) whose value in the column equals the key (its
// first key_len characters; numbers are compared as written by the table); rows 0 when none
// matches. second is a new empty list of 4-byte entries, the caller's as well.
int gtbsae(const int* model, const int* object, const char* attribute, const char* column, const char* key,
           const int* key_len, int* rows, int* second, int* ier, std::size_t attribute_len, std::size_t column_len,
           std::size_t key_len_field);
// The whole table of an attribute: new lists of the column names (8 characters) and of their types
// (8), the number of rows, and a list of 4-byte list handles, one per column, each a new list of
// that column's values (texts of the column's own length, 4-byte integers, 8-byte reals). All
// three handles 0 and no rows when the object has no such table. Free with gusend and ibapil.
int gj0aoj(const int* model, const int* object, const char* attribute, int* names, int* types, int* rows,
           int* values, int* ier, std::size_t attribute_len);
// The same without the row count: column names, types and the list of value lists.
int gj0aoi(const int* model, const int* object, const char* attribute, int* names, int* types, int* values,
           int* ier, std::size_t attribute_len);
// Prepares the reading of a class's attribute table in an application (8 characters each; blanks
// for any): gj0art then answers for that class.
int gj0pig(const char* cls, const char* attribute, const char* application, int* ier, std::size_t cls_len,
           std::size_t attribute_len, std::size_t application_len);
// The type (8) of a column of an attribute of the prepared class, count 1; error 11203 when the
// class carries no such column.
int gj0art(const char* attribute, const char* column, char* type, int* count, int* ier, std::size_t attribute_len,
           std::size_t column_len, std::size_t type_len);
// The objects of a class (or one deriving from it) in an application of the current object model,
// in handle order: a new list of 4-byte handles and a parallel new list of 8-character classes;
// both 0 when there is none. The second argument is passed through unread.
int gj0esx(const int* mode, const int* second, const char* cls, const char* application, int* objects, int* classes,
           int* ier, std::size_t cls_len, std::size_t application_len);
// Writes count values to the column of an object's table, after the values it holds. The
// values are laid out as the column type the object's class declares for it (declare_column):
// texts of its width, 8-byte reals or 4-byte integers. The third argument is passed through.
// Refused (kNoSuchAttribute) for a column the class does not declare.
int gtbaae(const int* model, const int* object, const int* spare, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len);
// Frees a list of 4-byte list handles together with every list it holds (handle 0: nothing).
int ibapil(const int* list, int* ier);

// count rows of a column overwritten from row first on (0 as 1) from values laid out as for gtbaae,
// and rows deleted (gtbdae: count rows, at least one, from row first on; first 0 empties the
// column). Refused (kNoSuchAttribute) for a column the table does not have.
int gtbmae(const int* model, const int* object, const int* first, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len);
int gtbdae(const int* model, const int* object, const int* first, const char* attribute, const char* column,
           const int* count, int* ier, std::size_t attribute_len, std::size_t column_len);
// The number of rows of an object's table (the name is not read); 0 when it has none.
int gj0anj(const int* model, const int* object, const char* attribute, const char* name, int* rows, int* ier,
           std::size_t attribute_len, std::size_t name_len);

}  // extern "C"

namespace host::objects {

inline constexpr std::size_t kTableTextLen = 40;  // a text column's length when its type gives none

struct TableColumn {
    std::string name;
    std::string type;  // "I", "R", "C040", ...
    std::vector<Value> values;
};

// Replaces an object's table of an attribute. The columns' types are also what gj0art answers for
// the object's class.
void set_table(int model, int object, std::string_view attribute, std::vector<TableColumn> columns);
// Replaces (or adds at the end) one column of an object's table.
void set_table_column(int model, int object, std::string_view attribute, TableColumn column);
// The table of an object's attribute, nullptr when it has none.
const std::vector<TableColumn>* table(int model, int object, std::string_view attribute);
// A row of an object's table read as gj0ari reads an attribute of an occurrence: the value (an
// 8-byte real, a 4-byte integer or a text of the column's width, native order) and its type word
// ("DOUBLE", "INTEGER", "TEXT"). 0 no such table or column, 1 read, 2 no such row.
int table_value(int model, int object, std::string_view attribute, int row, std::string_view column, void* value,
                std::string* type);
// Declares the type of a column of a class's table (what gtbaae writes and gj0art answers).
void declare_column(std::string_view cls, std::string_view attribute, std::string_view column, std::string_view type);
// Puts an object into an application ("SETUP").
void set_application(int model, int object, std::string_view application);
// The room one value of a column type takes in a value list.
std::size_t column_width(std::string_view type) noexcept;
// Forgets every table, application and prepared class.
void clear_attribute_tables();

}  // namespace host::objects
