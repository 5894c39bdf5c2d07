#pragma once
// Model libraries as capture and replay copy them: the models of a library listed and counted, the
// access to a library, and its items (one item a model file) read and written record by record.
//
// A library is reached through a dd name: a library the host knows (host/model) or a folder
// assigned to the dd name with host::capture::assign. An item is read as records: asked for 4
// bytes at a record's start it gives the record's length as a big-endian word, then the record;
// code 3 at the end of the item. Written the same way (a length word, then the record), the item
// holds the records' bytes alone, so a copy is the same file; a new item replaces an old one of
// its name only when it is ended whole (itmvde).
#include <cstddef>
#include <string_view>

extern "C" {
// The number of models of a library; ier 1 for a dd name that names no library.
int gimnum(const char* dd, int* count, int* ier, std::size_t dd_len);
// The names (80 each) of at most `count` models, in name order; count gets the number given.
int gimlis(const char* dd, char* names, int* count, int* ier, std::size_t dd_len, std::size_t name_len);
// Access of `kind` to a library: the access word's four top bits are set when it may be written.
int accesx(const int* kind, int* ier, const int* word, const char* dd, int* access,
           std::size_t dd_len);
int filope(const char* dd, int* ier, std::size_t dd_len);
int filclo(const char* dd, int* ier, std::size_t dd_len);
// Opens an item: "SHR " for reading, "NEW " (itmop3, with the two project words) for writing.
int itmope(const char* dd, const char* item, const char* disposition, int* unit, int* ier,
           std::size_t dd_len, std::size_t item_len, std::size_t disposition_len);
int itmop3(const char* dd, const char* item, const char* disposition, const int* project,
           int* unit, int* ier, std::size_t dd_len, std::size_t item_len,
           std::size_t disposition_len);
// Deletes the item open on the unit and closes it.
int itmdel(const int* unit, int* ier);
// Reads `len` bytes: a length word at a record's start, else the record (3 at the item's end).
int itmlec(const int* unit, void* buffer, const int* len, int* ier);
int itmecr(const int* unit, const void* buffer, const int* len, int* ier);
// Ends an item being written: it now stands under its name.
int itmvde(const int* unit, int* ier);
// Closes an item; one being written and not ended leaves no trace.
int itmclo(const int* unit, int* ier);
// The two project words an item is made with.
int trcprj(int* words);
}

namespace host::capture {
// Whether two dd names reach one library folder, however its path is spelt (a trailing "/", "./",
// a link): the folders' device and inode are compared.
bool same_library(std::string_view dd1, std::string_view dd2);
}
