#pragma once
// Plates and what hangs on them, as the ship-structure object services give them: the plate an
// object belongs to, the parts that depend on a plate, the location of a part and its support.
// A sub-plate belongs to the plate that holds it through "HAS" with the link kind "CONTAINS" in
// the object layer; locations and supports are declared by a test or the site. Each routine
// passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <initializer_list>

extern "C" {

// The plate an object belongs to, with its 8-character class: the plate declared to own it, else
// the plate that contains it, else the object it belongs to ("BELONGS") under the relation kind
// of the third argument (blank: its sub-plate link); 0 and blanks when none.
int j70rfed(const int* model, const int* object, const char* word, int* plate, char* plate_cls, int* ier,
            std::size_t word_len, std::size_t plate_cls_len);
// The parts that depend on a plate: sons receives a new stack of 8-byte pairs (the part, the plate
// it depends on), the sub-plates first, then the parts declared dependent; classes a parallel
// stack of their 8-character classes. The third argument is not read.
int j70rson(const int* model, const int* plate, const char* word, int* sons, int* classes, int* ier,
            std::size_t word_len);
// The location of a part (selector not read): six location values, its direction, a second vector
// and a word (0). Error 7466 when no location is declared for the part.
int j70aloc(const int* model, const int* part, const char* cls, const int* selector, double* location,
            double* direction, double* second, int* word, int* ier, std::size_t cls_len);
// The support of a part and its direction. Declared as a plane: a new plane element for it in the
// first element, a second new element (a point at the plane's origin) where the declaration asks
// for one; the caller erases both. Declared as a support element (set_support_element): a new
// temporary point for the caller to erase in the first where asked for, the element in the second.
// Zeros when none is declared.
int gj7rsup1(const int* model, const int* part, int* first, int* second, double* direction, int* ier);
// The current support of a part and its offset from it (option not read; the word is given back
// 0): the object the part's local connection ("F2CXLOCR" or under it, linked "HAS" "LOG_LINK"
// to the part) joins by "CONNECTR", else the support declared (set_current_support), else 0; the
// offset declared for the part, else 0.
int gj7rsup2(const int* model, const int* part, const int* option, int* support, double* offset, int* word,
             int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kNoLocation = 7466;

// The plate that owns an object, in place of the one that contains it.
void set_plate_owner(int model, int object, int plate);
// Parts that depend on a plate beside its sub-plates, in order.
void set_dependent_parts(int model, int plate, std::initializer_list<int> parts);
void set_location(int model, int part, const std::array<double, 6>& location, const std::array<double, 3>& direction);
// A support plane (origin, first axis, second axis) and the direction of a part.
void set_part_support(int model, int part, const std::array<double, 9>& plane, const std::array<double, 3>& direction,
                      bool second = false);
// A direction with no support element.
void set_part_direction(int model, int part, const std::array<double, 3>& direction);
// The support a part stands on when no local connection gives one, and its offset.
void set_current_support(int model, int part, int support, double offset);
// Forgets the declarations (reset() does it too).
void reset_plate_family();

}  // namespace host::ship
