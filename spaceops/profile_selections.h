#pragma once
// What the profile-driven selections share: the table and column entries of a compiled profile
// and the one selection course the entries run with their own cursor, labels and texts.
#include <functional>
#include <string>
#include <string_view>

#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/instances.h"

namespace spaceops::profiles {

// PDVARVWS's compiled profile: its table and column lists (new stacks).
inline const host::Bound<int(const char*, const char*, int*, int*, int*, std::size_t, std::size_t)> csbprof{
    "PDVARVWS", "CSBPROF"};

struct TableEntry {
    std::string selection, name;  // 27 characters each
    int count = 0, first = 0;
};
struct ColumnEntry {
    std::string name;  // 18 characters
    int length = 0, type = 0;
};
bool table_entry(int tables, int i, TableEntry* t, int* ier);
bool column_entry(int columns, int i, ColumnEntry* c, int* ier);
// The bytes a column takes in the row: its length, 2 more for a variable-length text.
std::size_t column_room(const ColumnEntry& c);

struct Variant {
    std::string profile;  // 30 characters
    std::string cursor, key_label, row_label, declare, describe, open, fetch, close, purge;
    bool first_table_only = false;  // the first table's columns alone
    bool given_lists = false;       // the caller's table and column lists
    bool all_rows = false;          // every row of an object, not its first
    bool counts = false;            // the rows of each object counted, each row's $COID kept
    bool need_row = false;          // an object without rows is an error
    // The WHERE clause: the filter, then the key condition of one table or, for several, the
    // joins of the tables from join_from on and the key condition of several.
    std::string filter, single_key = "$COID = ? ; ", multi_key = " A.$COID = ? ;";
    std::string multi_filter;  // before the joins of several tables only
    int join_from = 1;
    // A condition joined by AND to the key condition (its semicolon moved after it), with a
    // second marker on the object's identifier.
    std::string exists;
    bool compid_key = false;  // a second marker on the pair's $COMPID
    // With several tables the $COMPID marker stands before the $COID one; markers take the
    // descriptor's entries in their order.
    bool compid_first_of_several = false;
    int leading = 0;          // 8-character columns fetched before the profile's into buffers of their own
    // Takes each converted row (with the leading columns and the object's index) in place of the
    // plain push onto the result stack.
    std::function<bool(const char* row, const char* leading, int i)> on_row;
    // Shows the statement built, in place of the selections' own trace line.
    std::function<void(std::string_view statement)> show_statement;
};

// The texts of a selection through cursor CURS1 and the labels VLK_SQDA1 and VLK_SQDA2, and
// through a cursor of the routine's own name with labels of that name.
Variant curs1_variant();
Variant named_variant(const std::string& name);

// The value of a session variable of the global pool (room characters at most); false with ier
// as the pool gave it (16277: no such variable).
bool pool_variable(std::string_view name, std::size_t room, std::string* value, int* ier);

// The selection: 0, or 1 with ier set (the stacks it created freed, but for the caller's lists).
int select(const Variant& v, const std::string& env, const int* ids, const int* compids, int* tables, int* columns,
           int* results, int* counts, int* keys, int* ier, pdsql::Trace* trace);

}  // namespace spaceops::profiles
