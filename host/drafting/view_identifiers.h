#pragma once
// The identifier of a view (the letters its label shows), kept with the view so that two views
// of a model never bear the same one.
#include <cstddef>
#include <string_view>

#include "host/model/model.h"

extern "C" {

// A view's identifier, at most 8 characters with its length (0 and blanks when it has none);
// A10MIS sets it, refusing a length outside 0 to 8.
int a10ris(const int* n, const int* view, char* ident, int* len, int* ier, std::size_t ident_size);
int a10mis(const int* n, const int* view, const char* ident, const int* len, int* ier, std::size_t ident_size);
// Whether an identifier can be given to a view: 1 yes, -1 another view bears it, -2 refused
// (empty, longer than 8 characters, or holding a blank).
int a10aiv(const int* n, const char* ident, const int* len, int* flag, int* ier, std::size_t ident_size);

}  // extern "C"

namespace host::drafting {
// The answer of A10AIV for an identifier of the model; -3 when a view's identifier record is
// damaged.
int identifier_answer(const host::model::Model& m, std::string_view ident);
}  // namespace host::drafting
