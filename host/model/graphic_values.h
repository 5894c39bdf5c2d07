#pragma once
// Named graphic values of elements (HM160): an integer under a 16-character name, kept beside
// the model for as long as the element lives. An element without the value reads 0.
#include <cstddef>

extern "C" {

int girgvs(const int* model, const int* element, const char* name, int* value, int* ier, std::size_t name_len);
int gicgvs(const int* model, const int* element, const char* name, const int* value, int* ier,
           std::size_t name_len);

}  // extern "C"

namespace host::model {
// Forgets every graphic value.
void reset_graphic_values();
}  // namespace host::model
