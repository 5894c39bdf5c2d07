#pragma once
#include <cstddef>
// Record tables (HM015's YUT family): numbered records of one size, written and read by their
// 1-based position. The creator ends the table.
extern "C" {

// A table of records of size bytes (1 to 4096) with room for capacity records (1 to 1,000,000).
int yutini(const int* size, const int* capacity, int* handle, int* ier);
// Writes a record at a position from 1 to the capacity; the table then holds at least that many
// (positions never written read as zeros).
int yutwri(const int* handle, const int* position, const void* record, int* ier);
int yutrea(const int* handle, const int* position, void* record, int* ier);
// Removes the record at a position, the later ones moving up.
int yutdel(const int* handle, const int* position, int* ier);
// The number of records the table holds.
int yutinf(const int* handle, int* count, int* ier);
int yutend(const int* handle, int* ier);
// Places a table in host storage, sized to count records of size bytes (a handle of 0 asks for a
// new table), and gives the index of its first record from host::table_anchor() in records of
// that size (the area `dynar` of the fitting services). Records written before stay; the rest are
// zero. yuttab gives that index again.
int yutgen(const int* size, const int* count, int* handle, int* base, int* ier);
int yuttab(const int* handle, int* base, int* ier);

}  // extern "C"

namespace host::drafting {
// The record size of a table, 0 when there is none: a reader that fills a record of its own
// checks it first.
int record_table_size(int handle);
// The number of tables not ended (tests).
std::size_t live_record_tables();
}  // namespace host::drafting
