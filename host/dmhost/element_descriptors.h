#pragma once
// The data-management descriptors of the elements of the current model (HM158): each element
// keeps an ordered list; a descriptor is a 48-character record, two qualified table names (27
// each), an element word, a value and a 256-character text whose characters 3 to 19 are its key.
// Each routine enters the host journal under its own name.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// The number of descriptors of an element; kNoDescriptors (count 0) when it has none.
int dmgrdc(const int* elem, int* count, int* ier);
// The i-th descriptor (from 1); kNoDescriptors for a position it does not have.
int dmlrdc(const int* elem, const int* i, char* record, char* table1, char* table2, int* word, int* value, char* text,
           int* ier, std::size_t record_len, std::size_t table1_len, std::size_t table2_len, std::size_t text_len);
// Writes a descriptor: kind 1 appends it, kind 2 replaces the first of the same key (appends when
// there is none); another kind is refused (kBadDescriptorKind).
int dmgudc(const int* elem, const int* kind, const char* record, const char* table1, const char* table2,
           const int* word, const int* value, const char* text, int* ier, std::size_t record_len,
           std::size_t table1_len, std::size_t table2_len, std::size_t text_len);

// The name (16) under which the entry being written into a library is registered; err receives
// 0 or the host's code.
int dmgwud(const char* name, int* err, std::size_t name_len);

}  // extern "C"

namespace host::dm {

inline constexpr int kNoDescriptors = 16137;
inline constexpr int kBadDescriptorKind = 9820;  // I1 the kind

struct ElementDescriptor {
    std::string record, table1, table2;  // 48, 27, 27
    int word = 0, value = 0;
    std::string text;  // 256
};
// The descriptors of an element of the current model (for tests and the host's own readers).
std::vector<ElementDescriptor> element_descriptors(int elem);
void set_element_descriptors(int elem, std::vector<ElementDescriptor> list);
void reset_element_descriptors();
// The names dmgwud registered since the last reset, in order.
std::vector<std::string> registered_entry_names();

}  // namespace host::dm
