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

// ---- stored queries (mode 1: asked by the host's query interface, 2: by its object routines;
// the stand-in answers both alike). A stored query lives under an environment, an owner, a
// visibility ("A", "P" or "B") and a 19-character identifier, with its objects (18-character
// table names), each with its attributes (names, then two integers: type and length).
// The objects of a query: count, and flag the visibility it was found under.
int dqqnoq(const char* env, const char* owner, const char* query, const int* mode, int* count, char* flag, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t flag_len);
// Their names and attribute counts: count is the number of objects, of which capacity are written.
int dqqnao(const char* env, const char* owner, const char* query, const int* capacity, const int* mode, int* count,
           char* flag, char* names, int* attributes, int* ier, std::size_t env_len, std::size_t owner_len,
           std::size_t query_len, std::size_t flag_len, std::size_t names_len);
// The attributes of object `name`, with their types and lengths.
int dqqlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name,
           const int* mode, int* count, char* flag, char* names, int* types, int* lengths, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t name_len,
           std::size_t flag_len, std::size_t names_len);
// Stores object `name` of a query with its count attributes (types and lengths from the two
// arrays in mode 1, none in mode 2, where they are single items; kind and the third item are
// kept and passed through). The query is made when new.
int dqqilo(const char* env, const char* owner, const char* visibility, const int* kind, const char* query,
           const int* mode, const char* name, const int* count, const char* names, const int* types,
           const int* lengths, int* third, int* ier, std::size_t env_len, std::size_t owner_len,
           std::size_t visibility_len, std::size_t query_len, std::size_t name_len, std::size_t names_len);
// A new work identifier for a stored query.
int dqqwud(const char* env, const char* owner, const char* query, char* work, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len, std::size_t work_len);
// Whether a work identifier is one the panel gave (kNoWork when not); its query.
int dqqwiw(const char* work, int* ier, std::size_t work_len);
int dqqriw(const char* work, char* env, char* owner, char* query, int* ier, std::size_t work_len,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len);
// Adds a condition under a work identifier: count values, each of width characters in values
// (the first lengths[i] significant), with a value name and two 4-character codes.
int dqqwva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           int* ier, std::size_t work_len, std::size_t condition_len, std::size_t names_len, std::size_t first_len,
           std::size_t second_len, std::size_t values_len);
// The same for the condition at position (from 1), which it replaces.
int dqqcva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           const int* position, int* ier, std::size_t work_len, std::size_t condition_len, std::size_t names_len,
           std::size_t first_len, std::size_t second_len, std::size_t values_len);
// Drops the conditions of a work identifier.
int dqqdva(const char* work, int* ier, std::size_t work_len);
// Runs a query with the conditions of a work identifier: the result the site gave for the query,
// under a new result label.
int dqqeql(const char* query, const char* work, char* result, int* ier, std::size_t query_len, std::size_t work_len,
           std::size_t result_len);
// mode 0: the number of stored queries that use this one, and the first of them.
int dqfdwc(const int* mode, const char* env, const char* owner, const char* query, int* count, char* user, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t user_len);

// ---- HM028: whether a stored object of a kind exists (kind 4: a stored query); found "Y" or
// blank. The 8-character field is blank for a query.
int dmqbse(const int* kind, const char* env, const char* owner, const char* visibility, const char* query,
           const char* extra, char* found, int* ier, std::size_t env_len, std::size_t owner_len,
           std::size_t visibility_len, std::size_t query_len, std::size_t extra_len, std::size_t found_len);

// ---- HM099: the relation module. dmqidt checks a relation of two tables of an environment (an
// unknown relation gives kNoRelation); dmmext ends the relation work of a name.
int dmqidt(const char* env, const char* first, const char* second, const char* text, const char* a, const char* b,
           const int* i, const int* j, void* pair, int* ier, std::size_t env_len, std::size_t first_len,
           std::size_t second_len, std::size_t text_len, std::size_t a_len, std::size_t b_len);
int dmmext(const char* name, int* ier, std::size_t name_len);

// ---- the panel's lists for the database function panel. dqfcii gives the name under which the
// panel keeps a list of a kind (2 query text, 3 object list, 5 rename list; 1 to 9 accepted); the
// identifier must be blank. A list that is missing (kNoList) fails without a host error: the
// caller may take it as empty.
int dqfcii(const int* kind, const char* identifier, char* name, int* ier, std::size_t identifier_len,
           std::size_t name_len);
// Makes a stored query the panel's current one.
int dqflpr(const char* env, const char* owner, const char* query, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len);
// A list of 80-character records by name: direction -1 reads (count receives the number kept, of
// which at most capacity are copied; kNoList when there is none), 1 writes count records.
int dqfren(const int* direction, const char* name, const int* capacity, int* count, char* records, int* ier,
           std::size_t name_len, std::size_t records_len);
// The rename lists of an environment: its tables (18 each), the entry count of each and all their
// entry names (18 each) one table after the other. When the tables or the entries exceed the
// capacities nothing is copied and more is not 0: the entry names missing, at least 1.
int dqfpro(const char* env, const char* owner, const char* table, const int* width, const int* table_capacity,
           const int* entry_capacity, int* tables_count, char* tables, int* counts, char* entries, int* more,
           int* ier, std::size_t env_len, std::size_t owner_len, std::size_t table_len, std::size_t tables_len,
           std::size_t entries_len);
// An object list by name: total entries of environment (8), table (18), COID and COMPID (8 bytes
// each). dqfrne copies the first n (at most total) and gives the total; kNoList when there is none.
int dqfcne(const char* name, const int* total, int* length, const char* envs, const char* tables, const char* coids,
           const char* compids, int* ier, std::size_t name_len, std::size_t envs_len, std::size_t tables_len,
           std::size_t coids_len, std::size_t compids_len);
int dqfrne(const char* name, const int* n, int* total, int* length, char* envs, char* tables, char* coids,
           char* compids, int* ier, std::size_t name_len, std::size_t envs_len, std::size_t tables_len,
           std::size_t coids_len, std::size_t compids_len);

// ---- HM028 stored texts, library members and query texts.
// Stores length 8-byte words of records (10 to a line of 80; a last part line blank-padded) under
// a name; status 0, item receives the name.
int dmqbwr(const int* mode, const char* name, const int* length, char* item, const char* records, int* status,
           int* ier, std::size_t name_len, std::size_t item_len, std::size_t records_len);
// The name of a stored item of an environment, an owner class, an object, a kind and a use (the
// texts without their trailing blanks, joined by "."); word 0. ier kBadArgument when the name
// does not fit.
int dmqcii(const int* code, int* word, const char* env, const char* owner, const char* object, const char* kind,
           const char* use, char* name, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t object_len,
           std::size_t kind_len, std::size_t use_len, std::size_t name_len);
// The text stored under a name, in host storage from base: element index (8-byte elements) starts
// a header of kTextHeader bytes, then the lines of 80; length is (lines + 2) * 10. The storage is
// the panel's and stays until the next read of that name. Status 1 and length 0 when none is kept.
int dmqbre(const int* mode, const char* name, const void* base, int* index, int* length, char* handle, int* status,
           int* ier, std::size_t name_len, std::size_t handle_len);
// The lines of a library member: count receives their number, of which at most capacity are
// copied; kNoMember when the library has no such member.
int dbclec(const int* mode, const char* library, const char* member, const int* capacity, char* records, int* count,
           int* ier, std::size_t library_len, std::size_t member_len, std::size_t records_len);
// The conditions of a query text of lines of width characters. A line "NAME CODE VALUE" is a
// value of condition NAME (the value is the rest of the line, trailing blanks dropped); lines that
// follow with the same name add values to it. Blank lines and lines that begin with "*" are not
// read. conditions and values receive the totals, of which the first capacities are written:
// names and values per condition; value names (the condition's), first codes (the
// CODE), second codes ("OR") and values (value_width each) per value.
int dbcmaq(const int* lines, const int* width, const void* text, const int* condition_capacity,
           const int* value_capacity, const int* value_width, int* conditions, int* values, char* names, int* per,
           char* first, char* value_names, char* second, char* texts, void* work, int* ier, std::size_t names_len,
           std::size_t first_len, std::size_t value_names_len, std::size_t second_len, std::size_t texts_len);

}  // extern "C"

namespace host::panel {

inline constexpr int kNoList = 9767;    // text 1: the list's name
inline constexpr int kNoMember = 9768;  // text 1: the member
inline constexpr std::size_t kTextHeader = 8;
// The bytes of the lines of a stored text whose dmqbre length (in 8-byte words) is given: they
// follow the header.
inline constexpr std::size_t stored_text_bytes(int length) { return length > 20 ? std::size_t(length - 20) * 8 : 0; }

inline constexpr int kNoResult = 9760;  // text 1: the label
inline constexpr int kNoPart = 9761;    // integer 1: the part number
inline constexpr int kBadArgument = 9762;  // integer 1: the value refused
inline constexpr int kNoRow = 9763;     // integer 1: the row number
inline constexpr int kNoQuery = 9764;   // text 1: the query identifier
inline constexpr int kNoWork = 9765;    // text 1: the work identifier
inline constexpr int kNoRelation = 9766;  // text 1: the first table

struct Attribute {
    std::string name;
    int type = 0, length = 0;
};
struct Object {
    std::string table;
    std::vector<Attribute> attributes;
};
struct Condition {
    std::string name;
    std::vector<std::string> value_names, first, second, values;  // values cut at their lengths
};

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
// Keeps a stored query (replacing one of the same four keys).
void set_query(std::string_view env, std::string_view owner, char visibility, std::string_view query,
               std::vector<Object> objects);
std::vector<Object> query_objects(std::string_view env, std::string_view owner, char visibility,
                                  std::string_view query);
// What dqqeql gives for a query: its parts (the result's label is made by the run).
void set_query_result(std::string_view query, std::vector<Part> parts);
// Stored queries that use a query (dqfdwc).
void set_users(std::string_view query, std::vector<std::string> users);
// The conditions under a work identifier; its query's environment, owner and identifier.
std::vector<Condition> conditions(std::string_view work);
// A relation of two tables that dmqidt knows.
void set_relation(std::string_view first, std::string_view second);
// A rename list of an environment's table (dqfpro); lists are given in the order kept.
struct RenameList {
    std::string table;
    std::vector<std::string> entries;
};
void set_rename_lists(std::string_view env, std::vector<RenameList> lists);
// An entry of an object list.
struct Listed {
    std::string env, table, coid, compid;
};
// The lists kept by name (dqfcii's names); empty when there is none.
std::vector<std::string> records(std::string_view name);
std::vector<Listed> objects(std::string_view name);
std::vector<std::string> stored_text(std::string_view name);
// A member of the library "SYSEXT" (dbclec).
void set_member(std::string_view member, std::vector<std::string> lines);
// The name that dqfcii gives for a kind.
std::string list_name(int kind);
// The query that dqflpr made current last (environment, owner, identifier; blank when none).
std::string current_query();

// Forgets every result, query, work identifier and relation.
void reset();

}  // namespace host::panel
