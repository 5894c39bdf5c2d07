#pragma once
// PDVARVWS, database variables and view names: its entry routines in the host calling convention.
// Pool kinds: 2 the pool that is "GLOBAL" at the call, 0 the pool "%%VELKA", -1 "%" and the name
// of the "GLOBAL" pool. Names and values are length-prefixed unless said otherwise.
#include <cstddef>

extern "C" {

int dmparw(const int* kind, const char* name, const char* value, int* ier, std::size_t name_len,
           std::size_t value_len);
int dmparr(const int* kind, const char* name, char* value, int* ier, std::size_t name_len, std::size_t value_len);
int dmparr2(const int* kind, const char* name, char* value, int* length, int* ier, std::size_t name_len,
            std::size_t value_len);
int dmparf(const int* kind, char* name, int* name_length, char* value, int* value_length, int* ier,
           std::size_t name_len, std::size_t value_len);
int dmparb(const int* kind, int* ier);
int dmpard(const int* kind, const char* name, int* ier, std::size_t name_len);
int dmpdpo(const char* name, int* ier, std::size_t name_len);
int dmparc(const int* kind, char* pool, char* global, int* ier, std::size_t pool_len, std::size_t global_len);

// ---- view names. Environments 8 characters, tables 18, the mode letter S, I, U or D.
// Defines the view macro "$VIEW" + mode + "_" + table in the "GLOBAL" pool: 0 defined, 2 it
// existed already (left as it was), 1 failed.
int dmgcvu(const char* environment, const char* table, const char* mode, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t mode_len);
int dmgcvv(const char* environment, const char* table, const char* mode, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t mode_len);
// The override of environment.table (27 characters) for the mode, else the name itself.
int dbcpvu(const char* mode, const char* name, char* value, int* ier, std::size_t mode_len, std::size_t name_len,
           std::size_t value_len);
// The select override of environment.table into the length-prefixed value; ier 0 when found,
// 16277 when absent.
int dmverv(const char* environment, const char* table, char* value, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t value_len);
// target := the value of first, " ; " and the value of second (names of 30 characters).
int dmgcvw(const char* first, const char* second, const char* target, int* ier, std::size_t first_len,
           std::size_t second_len, std::size_t target_len);
// Defines the variables that the definition text held in the variable name lists.
int dmgcdf(const char* name, int* ier, std::size_t name_len);

// ---- current object and the owner check. COID and COMPID 8 bytes, environments 8 characters,
// tables 18, project names 27; DBCA an error pair.
int dmgsco(const char* coid, const char* compid, const char* table, const char* environment, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t table_len, std::size_t environment_len);
int dmgrco(char* coid, char* compid, char* table, char* environment, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t table_len, std::size_t environment_len);
// Checks that the environment is of the project marked in "%%VELKA"; if not, marks the
// environments of its own project there instead (16275: it has none).
int dmbica(const char* environment, void* dbca, int* ier, std::size_t environment_len);
// The 8-byte identifier of the project of the dictionary's current environment.
int dmbqpr(char* project, void* dbca, int* ier, std::size_t project_len);
// The names of the current project: at most max into names, count all of them (ier -1 when
// there are more than max).
int dmbqco(const int* max, int* count, char* names, int* ier, std::size_t names_len);
int dmbsco(int* count, int* ier);
int dmbrco(int* count, char* names, int* ier, std::size_t names_len);
// The description of a project into "$BUF01" of "%%VELKA".
int dmlopj(const char* name, void* dbca, int* ier, std::size_t name_len);

// ---- space-request profiles. Stacks of 64-byte table entries and 52-byte column entries.
// The profile (30 characters) compiled for the environment (8) into both stacks.
int csbprof(const char* environment, const char* profile, int* tables, int* columns, int* ier, std::size_t env_len,
            std::size_t profile_len);
// The column stack of one statement (1000 characters) for environment.table (27); synonym 27 out.
int csbprds(const char* reference, const char* statement, char* synonym, int* stack, int* ier,
            std::size_t reference_len, std::size_t statement_len, std::size_t synonym_len);
int csbprot(const int* tables, const int* index, char* reference, char* synonym, int* count, int* first, int* ier,
            std::size_t reference_len, std::size_t synonym_len);
int csbproc(const int* columns, const int* first, const int* index, char* name, char* heading, int* length,
            int* width, int* type, int* internal, int* ier, std::size_t name_len, std::size_t heading_len);
// The length of a row: all columns' lengths, 2 more for each variable-length one.
int csbprln(const int* tables, const int* columns, int* total, int* ier);
// text := its own text, the select list of all columns and the FROM clause.
int csbprom(const int* tables, const int* columns, char* text, int* length, int* ier, std::size_t text_len);
// Appends the column list of the table of the reference (27 characters) to text.
int csbpror(const int* tables, const int* columns, const char* reference, char* text, int* length, int* ier,
            std::size_t reference_len, std::size_t text_len);


// ---- profile values as text. The column area (see pdvarvws::ColumnArea) holds the row's SQL
// types, lengths and null indicators in host order.
// The row of the object (COID, COMPID, 8 bytes each) through the first table of a compiled
// profile: a new stack of 512-character texts, one per column. The first argument is not used.
int csbcon9(const void* unused, const int* tables, const char* coid, const char* compid, const int* columns,
            int* values, int* ier, std::size_t coid_len, std::size_t compid_len);
// Columns 1 to count of a fetched row, converted in place into texts of the columns' lengths.
int csbcvt(const int* count, const void* types, const void* lengths, const void* indicators, char* row,
           std::size_t row_len);
// One number (an 8-byte field: a double, or a 4-byte integer first for kind 103) into an 80-character
// text; kind 102, 103 or 104 in, possibly 105 out.
int csbchn(const void* value, char* text, int* kind, const int* width, const int* decimals, std::size_t text_len);

}  // extern "C"

namespace pdvarvws {

inline constexpr int kRowColumns = 256;
// 256 types and 256 lengths (4-byte), 256 null indicators (2-byte), for the columns of one row.
struct ColumnArea {
    unsigned char types[4 * kRowColumns];
    unsigned char lengths[4 * kRowColumns];
    unsigned char indicators[2 * kRowColumns];
};
static_assert(sizeof(ColumnArea) == 2560);
// The area of the last row read; the space-request module uses it for rows of its own.
ColumnArea& csbdatt();

}  // namespace pdvarvws
