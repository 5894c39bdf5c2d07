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

int gj7free(const int* model, const int* object, int* element, int* ier);
// a and b are 0.
int sh2rgap(const int* model, const int* object, const double* gap, int* element, int* a, int* b, int* ier);
int f2rligrr(const int* model, const int* object, const char* name, int* element, int* ier, std::size_t name_len);
// Side 1 or 0 of a holder: a new plane, 0 when that side is not declared.
int sh2rpfc(const int* model, const int* holder, const char* name, const int* side, int* element, int* ier,
            std::size_t name_len);
// The limits list is replaced by a new list of 4-byte handles (a list it held is freed first);
// the companion is written back when the limit declares one.
int f2rlimon(const int* model, const int* holder, const char* holder_cls, const int* slave, const char* slave_cls,
             int* companion, const char* name, const int* side1, const int* side2, int* limits, int* ier,
             std::size_t holder_cls_len, std::size_t slave_cls_len, std::size_t name_len);

}  // extern "C"

namespace host::ship {

void set_free_geometry(int model, int object, int element);
void set_gap_geometry(int model, int object, int element);
void set_limit_geometry(int model, int object, int element);
// A side of a holder as a plane (origin, U, V).
void set_holder_side(int model, int holder, int side, const std::array<double, 9>& plane);
void set_limit_between(int model, int holder, int slave, int companion, std::initializer_list<int> elements);
void reset_part_links();

}  // namespace host::ship
