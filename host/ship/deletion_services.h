#pragma once
// The host services the deletion of structure objects calls on: the cutouts of a part, the
// sub-elements of a representation element, the deletion of a part with contour objects and of
// a member's data, and the solid clean-up of a representation element. Each passes through the
// call journal under its name.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

extern "C" {

// The cutouts of a part (declared): a new stack of 4-byte handles, 0 when it has none. The two
// work words are the host's and are not read.
int sh2rpsl(const int* model, const int* first, const int* second, const int* part, int* cutouts, int* ier);
// Lists the sub-elements of a representation element (declared) into list (room for count).
int gw3anl(const int* model, const int* element, int* list, const int* count, int* ier);
// Deletes a part that has contour objects: its "F2HASCTR" objects, then the part.
int gj7dsh(const int* model, const int* part, const char* cls, int* ier, std::size_t cls_len);
// Deletes a member's data: the member object.
int gwdmem(const int* model, const int* member, int* ier);
// Releases the solid behind a representation element of type 17 (the words are not read).
int gj7tssi(const int* model, int* word, const int* first, const int* element, const int* second, int* ier);

}  // extern "C"

namespace host::ship {

void set_cutouts(int model, int part, std::initializer_list<int> cutouts);
void set_sub_elements(int model, int element, std::initializer_list<int> elements);

void reset_part_deletion();

}  // namespace host::ship
