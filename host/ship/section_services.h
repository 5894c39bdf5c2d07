#pragma once
// The host services a profile's section is placed with, in the host calling convention: the
// section a record names and the section element of a catalogue key (as declared), the direction
// of a plane or a referenced element, the sign of a limit, and the nearest points of two curves.
// Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <string_view>

// j70xrp9, the direction of a stiffening type on a named plane, is a member service.
#include "host/ship/member_services.h"

extern "C" {

// The section name (24 characters) and integer of a record's section reference (entry 1 of key 21,
// field 234, first 16 characters; blank and 0 when none is declared for it).
int j70xrsx(const int* pile, const int* stack, char* name, int* integer, int* ier, std::size_t name_len);
// The section element and name (24) of a 44-character section key (declared).
int gwrsxa(const int* model, const char* key, int* section, char* name, int* ier, std::size_t key_len,
           std::size_t name_len);
// The direction of a referenced element and a temporary element made for it, the caller's
// (declared, key: the element; a temporary is made when the declaration asks for one).
int gj7rdirs(const int* model, const int* element, double* direction, int* temporary, int* ier);
// The side of a limit on a named plane (declared; 0).
int sh2orfa(const int* model, const int* limit, const char* plane, int* side, int* ier, std::size_t plane_len);
// The nearest points of two curves, as new point elements (the first on the first curve).
int gsoicc(const int* model, const int* first, const int* second, int* p, int* q, int* ier);

}  // extern "C"

namespace host::ship {

void set_section(std::string_view reference, std::string_view name, int integer);
void set_section_element(std::string_view key, int section, std::string_view name);
void set_element_direction(int model, int element, const std::array<double, 3>& direction, bool temporary = false);
void set_limit_side(int model, int limit, int side);
void reset_sections();

}  // namespace host::ship
