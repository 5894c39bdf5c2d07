#pragma once
// What the mid plane between two references asks of the host: the plane of a limit by its name
// (a plane declared under the name, moved by an offset), a plane moved along its normal, and a
// connection made between two objects. Each passes through the call journal under its name.
#include <cstddef>

extern "C" {

// The plane of a limit name as a new plane element: the plane declared under the name
// (set_named_plane) moved by offset along its normal. The word and the text are not read.
// kNotDeclared when no plane stands under the name.
int sh2lts2(const int* model, const char* name, const double* offset, const int* word, const char* text, int* plane,
            int* ier, std::size_t name_len, std::size_t text_len);
// A new plane element: the plane moved by offset along its normal (side 0), or against it (side 1).
int sh2xplo(const int* model, const int* plane, const double* offset, const int* side, int* result, int* ier);
// A connection of a class between two objects, both reached from it by "CONNECTR" and taking
// part in it as gj7acshp gives them; accepted with what was made before it. The two words are
// not read.
int gj7cxc(const int* model, const int* first, const char* first_cls, const int* second, const char* second_cls,
           const char* type, const int* word, const char* text, int* connection, int* ier, std::size_t first_cls_len,
           std::size_t second_cls_len, std::size_t type_len, std::size_t text_len);

}  // extern "C"
