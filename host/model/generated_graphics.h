#pragma once
// Generated graphic elements (HM161): host elements of type 64, form 1, whose 8-character kind
// ("C_SPH", "L_CIR", "C_CYL" ...) names the shape the host generates from defining points.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// A new generated element of the kind through the point elements of a list of 4-byte handles.
int gj0dcg(const int* model, const char* kind, const int* points, int* element, int* ier, std::size_t kind_len);

// The per-mode display values of a generated element: values[i] for mode position i + 1, count of
// them; 1 (shown) where none was set. Refused for an element that is not a generated one.
int gj0dvr(const int* model, const int* element, const int* count, int* values, int* ier);

// The kind (8) of a generated element, and a new list of 4-byte handles of new point elements at
// its defining points, in order. Both refused for an element that is not a generated one.
int gj0drt(const int* model, const int* element, char* kind, int* ier, std::size_t kind_len);
int gj0drg(const int* model, const int* element, int* list, int* ier);

}  // extern "C"

namespace host::model {
// The kind of a generated element and the definition words of its points ("" when elem is none).
std::string generated_kind(int model, int elem);
// Sets the display values of a generated element by mode position from 1.
void set_display_values(int model, int elem, std::vector<int> values);
}  // namespace host::model
