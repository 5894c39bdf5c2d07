#pragma once
// Memory zones (HM076): blocks of 8-byte words in host storage, named by a handle that is also the
// address of the first word. Each routine enters the call journal under its own name.
#include <cstddef>

extern "C" {

// A new zone holding a copy of the words of buffer; handle receives it. ier 16609 when there is
// no storage, 16621 for a size below 1. The kind is not used.
int dmzcop(int* handle, const int* kind, const int* words, const void* buffer, int* ier);
// The zone's name (8 characters, unique over the session: a handle used again names another
// zone), then five words: the kind, the size in words and three zeros. ier 16622 for no zone.
int dmzque(const int* handle, char* name, int* kind, int* words, int* w3, int* w4, int* w5, int* ier,
           std::size_t name_len);
// Deletes the zone; ier 16622 for no zone.
int dmzdel(const int* handle, int* ier);

}  // extern "C"
