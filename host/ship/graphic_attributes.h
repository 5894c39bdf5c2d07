#pragma once
// The shading of an element and the type attributes a member's material is read from. Each
// passes through the call journal under its name.
#include <cstddef>
#include <string_view>

extern "C" {

// The shading of an element (0 until one is set); gicsha sets it (0 to 255).
int girsha(const int* model, const int* element, int* shading, int* ier);
int gicsha(const int* model, const int* element, const int* shading, int* ier);
// A type attribute as text (declared: blank when none), blank-padded to the argument's length.
int f2ratc(const char* type, const char* attribute, char* value, int* ier, std::size_t type_len,
           std::size_t attribute_len, std::size_t value_len);

}  // extern "C"

namespace host::ship {

void set_type_attribute(std::string_view type, std::string_view attribute, std::string_view value);
void reset_graphic_attributes();

}  // namespace host::ship
