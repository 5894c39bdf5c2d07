#pragma once
// Reference planes and what stands on them, as the structure queries ask: the planes of a class
// (f2slev: the objects of the class in the order they were made, with two further empty lists),
// the elements of a type's graphic representation object (gj7gsg: its geometry as gj0gsg gives
// it, list 0 for object 0; the mode is not read), the parts of a plane and their classes (gj7rphi:
// as declared, with a third empty list) and whether a line is a grid with its name (j70xgr0: as
// declared). Each passes through the call journal under its name; the lists are the caller's.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

int f2slev(const int* model, const char* cls, const int* option, int* planes, int* second, int* third, int* ier,
           std::size_t cls_len);
int gj7gsg(const int* model, const int* object, const char* cls, const int* mode, int* elements, int* ier,
           std::size_t cls_len);
int gj7rphi(const int* model, const int* plane, int* parts, int* classes, int* third, int* ier);
int j70xgr0(const int* model, const int* element, int* grid, char* name, int* ier, std::size_t name_len);

}  // extern "C"

namespace host::ship {

void set_plane_parts(int model, int plane, std::vector<int> parts);
void set_grid(int model, int element, std::string name);
void reset_plane_queries();

}  // namespace host::ship
