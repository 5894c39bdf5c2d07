#pragma once
// What the host does while the face of a stiffened web is made or changed: limits of a plate
// given new geometry and a plate's graphic representation rebuilt. Each passes through the call
// journal under its name.
#include <cstddef>

extern "C" {

// Gives a limit of a plate an element as its geometry: the plate's contour (gj7rct) takes the
// element in the limit's place. The flag word (0 before a plate's first limit) is 1 once a limit
// is moved; the six words after it are given back 0, the host keeping nothing in them here.
int gj7mlim(const int* model, const int* plate, const char* cls, const int* limit, const char* limit_cls,
            const int* element, int* flag, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6, int* ier,
            std::size_t cls_len, std::size_t limit_cls_len);
// Rebuilds the graphic representation of a plate (the graphic classes from the one named, 8
// characters); the two words are not read.
int gj7pgr(const int* model, const int* plate, const char* cls, const int* w1, const int* w2, const char* graphics,
           int* ier, std::size_t cls_len, std::size_t graphics_len);

}  // extern "C"

namespace host::ship {

// The geometry gj7mlim last gave a limit (0: none), and how often gj7pgr rebuilt a plate.
int limit_geometry(int model, int limit);
int regenerations(int model, int plate);

void reset_face_services();

}  // namespace host::ship
