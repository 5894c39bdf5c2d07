#pragma once
// The descriptors by which an element written to or read from the database library names its
// stored object: the key is the data-format code followed by the element's 16-character
// identifier.
#include <cstddef>
#include <string>

extern "C" {

// Writes (or updates, when one of the same key is there) the descriptor of the written entry.
int dmgwdd(const int* elem, const char* coid, const char* compid, const int* word2, const char* item,
           const char* format, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t item_len, std::size_t format_len);

}  // extern "C"

namespace pdmod {

inline constexpr std::size_t kKeyLen = 17;

struct EntryDescriptor {
    char record[48], table1[27], table2[27], text[256];
    int word = 0, value = 0;
};
// The key of an element: the format code and its identifier (blank-padded to 16).
std::string entry_key(char format, const int* elem);
// The position (from 1) of the element's first descriptor of that key, 0 for none, with the
// descriptor read into d; -1 when the host failed (ier set).
int find_entry_descriptor(const int* elem, const std::string& key, EntryDescriptor* d, int* ier);

}  // namespace pdmod
