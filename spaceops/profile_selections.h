#pragma once
// What the profile-driven selections share: the table and column entries of a compiled profile
// and the one selection course the entries run with their own cursor, labels and texts.
#include <string>

#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/instances.h"

namespace spaceops::profiles {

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

struct Variant {
    std::string profile;  // 30 characters
    std::string cursor, key_label, row_label, declare, describe, open, fetch, close, purge;
    bool first_table_only = false;  // the first table's columns alone
    bool given_lists = false;       // the caller's table and column lists
    bool several_rows = false;      // rows per ($COID, $COMPID) pair, with counts and keys
};

// The selection: 0, or 1 with ier set (the stacks it created freed, but for the caller's lists).
int select(const Variant& v, const std::string& env, const int* ids, const int* compids, int* tables, int* columns,
           int* results, int* counts, int* keys, int* ier, pdsql::Trace* trace);

}  // namespace spaceops::profiles
