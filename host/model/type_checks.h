#pragma once
// The check of an element's type against a list of accepted types.

extern "C" {
// Refuses (kWrongKind, the element and its type) an element of the current model whose type is
// none of the count types listed; mode and reserved are the caller's (3 and 0), out is 0.
int giucnt(const int* element, const int* count, const int* types, const int* mode, const int* reserved, int* out,
           int* ier);
}
