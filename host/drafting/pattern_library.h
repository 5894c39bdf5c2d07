#pragma once
// The search of the pattern library: the host patterns of the current model, found by name.
#include <cstddef>

extern "C" {

// Prepare a search of the library (the model's patterns need no preparing: they only pass
// through the journal).
int rempid(int* ier);
int rempde(int* ier);
// The patterns whose kind (1 to 6) the mask selects (bit 2^(kind-1)) and whose name is the given
// one (mode 3: equal, trailing blanks not counted; other modes refused), as a dynamic table of
// 68-byte entries from the base (lists.h): each the pattern's element (native int), its name (16
// characters) and its kind (native int), blank-filled. count the entries found, index the first
// of the table, handle the table the caller frees with detes; there is a table of one blank entry
// when nothing is found.
int pttst1(const int* mask, const char* name, const int* mode, int* count, const void* base, int* index, int* handle,
           int* ier, std::size_t name_len);

}  // extern "C"
