#pragma once
// The geometry where two structural parts meet, as the host's part-link services give it: the
// free geometry of a part (gj7free), its geometry at a gap (sh2rgap), its limit geometry
// (f2rligrr), a side of a link holder (sh2rpfc, a new plane the caller erases) and the limit
// geometry between a holder and a slave (f2rlimon: the companion written back and a list of
// element handles). Geometry is declared by a test or the site; each routine passes through the
// call journal under its name. Lists handed out are the caller's to free.
#include <array>
#include <cstddef>
#include <initializer_list>

extern "C" {

// a and b are 0.
int sh2rgap(const int* model, const int* object, const double* gap, int* element, int* a, int* b, int* ier);
int f2rligrr(const int* model, const int* object, const char* name, int* element, int* ier, std::size_t name_len);
// The limits list is replaced by a new list of 4-byte handles (a list it held is freed first);
// the companion is written back when the limit declares one.
int f2rlimon(const int* model, const int* holder, const char* holder_cls, const int* slave, const char* slave_cls,
             int* companion, const char* name, const int* side1, const int* side2, int* limits, int* ier,
             std::size_t holder_cls_len, std::size_t slave_cls_len, std::size_t name_len);

}  // extern "C"

namespace host::ship {

// The free edge gj7free gives for an object (in place of a declared answer).
void set_free_geometry(int model, int object, int element);
// 0 when none is set for the object.
int free_geometry(int model, int object);
void set_gap_geometry(int model, int object, int element);
void set_limit_geometry(int model, int object, int element);
// A side of a holder as a plane (origin, U, V).
// A side of a link holder that sh2rpfc gives as a new plane (origin, first axis, second axis).
void set_holder_side(int model, int holder, int side, const std::array<double, 9>& plane);
// The side's plane as a new element: 1 when the side is set, 0 when not, kFailed when the plane
// cannot be made.
int holder_side(const int* model, int holder, int side, int* element, int* ier);
void set_limit_between(int model, int holder, int slave, int companion, std::initializer_list<int> elements);
void reset_part_links();

}  // namespace host::ship
