#pragma once
// HM211: a text element in space, a point at the position carrying the text as its associated
// text (girntx / girtex read it back). The two options (2 and 0 at the callers) are not read.
#include <cstddef>

extern "C" {

int giwtex(const int* n, int* elem, const int* length, const char* text, const double* position,
           const int* option1, const int* option2, int* ier, std::size_t text_len);

}  // extern "C"
