#pragma once
// The identifier text of a primitive (a feature) of a solid (HM042).
#include <cstddef>
#include <string>

extern "C" {

// The feature's identifier's length, and the identifier, blank-padded. context is the solid the feature
// belongs to, or 0; it does not change the answer here.
int gbride(const int* model, const int* context, const int* feature, int* length, char* identifier, int* ier,
           std::size_t identifier_len);

}  // extern "C"

namespace host::kernel {

// A feature without a declared identifier is called "PRIMITIVE <number>".
void set_primitive_identifier(int model, int feature, std::string identifier);
void reset_primitive_identifiers();

}  // namespace host::kernel
