#pragma once
// A copy of a view's drafting records that a dialogue holds while the user edits them.
extern "C" {

// A record table (record_tables.h) of one record, the view, for the caller to end with yutend.
int a10epr(const int* n, const int* view, int* table, int* ier);

}  // extern "C"
