#pragma once
// Host lists and named work areas (HM001) and dynamic tables (HM015).
//
// All their storage is host storage in the arena. The modules hold only handles and names, and
// whoever creates a list, area or table frees it before returning, on success and on failure.
//
// Dynamic tables are addressed from a base, as the host addresses all its dynamic storage: altes
// gives an index such that the table's first element is element `index` (counted from 1, in
// elements of the table's kind) of an array that starts at the base, i.e. at the address
//     base + (index - 1) * element size        (host::table_at below).
// The base must lie in host storage (any host area, or host::table_anchor()), so that the index
// fits 32 bits; the table is placed so that the division is exact. Growing a table moves it and
// gives a new index; the contents up to the smaller size stay.
#include <cstddef>

extern "C" {

// Lists of fixed-size elements; handle 0 is no list. Positions count from 1.
int gusini(const int* size, int* handle, int* ier);
int guspus(const int* handle, const void* element, int* position, int* ier);
int gusrea(const int* handle, const int* i, void* element, int* ier);
int gusinf(const int* handle, int* size, int* count, int* ier);
// Takes the last element into the buffer; empty becomes 1, and nothing is copied, when there
// was none.
int guspop(const int* handle, void* element, int* empty, int* ier);
int gusemp(const int* handle, int* ier);
int gusend(const int* handle, int* ier);
// HM038: closes a finished result list: each element is left once, at its first place, and
// count receives the number of elements left. Fails for a handle that is no list.
int egxpil(const int* handle, int* count, int* ier);
// HM038: views a list as an array: its count and the host address (A32) of its first element, 0
// when it is empty. The address holds until the list next grows or ends.
int egpilc(const int* handle, int* count, int* address, int* ier);
// HM038: appends the elements of one list to another in order; a target handle of 0 receives a
// new list of the source's element size. The element sizes must agree.
int egcpil(const int* from, int* to, int* ier);
// HM038: inserts a value into a stack of 4-byte entries at a position (1 to count + 1); the
// stacks hold their values as big-endian words (host/lists/handle_lists.h), as do the searches.
int egipil(const int* stack, const int* position, const int* value, int* ier);
// HM038: replaces the entry at a position (1 to count) of a stack of 4-byte entries; x is not read.
int egmpil(const int* stack, const int* position, const int* value, int* x, int* ier);
// Rewrites the record (the stack's entry size) at a position of a stack.
int eglpil(const int* stack, const int* position, const void* record, int* ier);

// Named work areas, kept between calls under 8-character names.
int giawri(const char* name, const int* length, const void* buffer, int* ier, std::size_t name_len);
int giarea(const char* name, const int* length, const int* offset, void* buffer, int* ier,
           std::size_t name_len);
int giamod(const char* name, const int* length, const int* offset, const void* buffer, int* ier,
           std::size_t name_len);
int giadel(const char* name, int* ier, std::size_t name_len);
// Marks a name as a permanent area: one that outlives the module that creates it.
int giaper(const char* name, int* ier, std::size_t name_len);

// Dynamic tables of count elements of a kind: 0 bytes, 2 32-bit integers, 3 8-byte reals, -n
// records of n bytes. A handle of 0 asks for a new table (and receives its handle); a table's
// handle grows or shrinks that table. New elements are zero.
int altes(const void* base, const int* kind, const int* count, int* index, int* handle, int* ier);
int detes(const int* handle, int* ier);

// Arrays of count 8-byte items addressed from a base in host storage: the first item is item
// index + 1 of the base (at base + 8 * index). giares frees one by its handle.
int gialr8(const void* base, const int* count, int* handle, int* index, int* ier);
// The same for 32-bit integer items (4 bytes each).
int giali4(const void* base, const int* count, int* handle, int* index, int* ier);
int giares(const int* handle, int* ier);
// The same for count character items of item_len bytes each; a non-zero handle grows (or
// shrinks) that array to count items, keeping the items it held. The first item is at
// base + item_len * offset.
int gialcn(const void* base, const int* item_len, const int* count, int* handle, int* offset, int* ier);

// Copies length characters from one host area to another (the two may overlap).
int gumcop(const void* from, void* to, const int* length, int* ier);

// The host's memory check hook, called after a routine wrote into host storage; it checks nothing
// here beyond passing through the journal.
int altver();

}  // extern "C"

// HM038: the position (from 1) of the first entry of a stack of 4-byte entries equal to a value,
// with found 1; 0 and 0 when there is none.
int egrpil(const int* stack, const int* value, int* position, int* found, int* ier);
// HM038: takes every entry equal to a value out of a stack of 4-byte entries; the others close up
// in order. A value not on the stack leaves it as it was.
int egdpil(const int* stack, const int* value, int* ier);

namespace host {

// The element size of a table kind; 0 for a kind that is not one.
std::size_t table_kind_size(int kind) noexcept;

// Element `index` of the array of elements of elem_size bytes that starts at base.
template <class T = unsigned char>
T* table_at(const void* base, int index, std::size_t elem_size) noexcept {
    const auto* b = static_cast<const unsigned char*>(base);
    return reinterpret_cast<T*>(const_cast<unsigned char*>(b) +
                                (static_cast<std::ptrdiff_t>(index) - 1) *
                                    static_cast<std::ptrdiff_t>(elem_size));
}
// A base in host storage that any caller may use for its tables.
const void* table_anchor() noexcept;
// The first element of a live table, nullptr for any other handle.
void* table_data(int handle) noexcept;

// Takes entry `position` (from 1) off a list, the later ones moving up, in one piece: a refused
// handle or position leaves the list as it was (host routines that remove entries build on it).
int list_erase(int handle, int position, int* ier) noexcept;
// Puts an element at `position` (from 1) in one piece: with insert the later entries move down
// (position up to count + 1), else it replaces the entry there. A refused handle, position or
// lack of storage leaves the list as it was.
int list_put(int handle, int position, const void* element, bool insert, int* ier) noexcept;
// Sorts the 4-byte entries of a list as signed integers, ascending, in one piece; with pack each
// value is kept once. A list of another element size is refused (kBadLength) and left as it was.
int list_sort(int handle, bool pack, int* ier) noexcept;
// gusrea into a record of `size` bytes: a list of another element size (a damaged or stale
// hand-over) is refused (kBadLength) instead of being copied past the record.
int list_read(int handle, int position, void* record, std::size_t size, int* ier) noexcept;

// What is alive, for checks that the creators freed what they made.
struct HostStorageCounts {
    std::size_t lists = 0;
    std::size_t areas = 0;
    std::size_t tables = 0;
};
HostStorageCounts host_storage_counts() noexcept;

}  // namespace host
