#pragma once
// A view's default pattern, and the names of the host patterns a view may take.
#include <cstddef>

extern "C" {

// The name (16 characters, blank padded) of a host pattern of the current model, numbered by its
// element, with its kind (1 hatching, 2 dots, 3 colour, 4 and 5 cell); this host keeps no
// description (48 blanks).
int girpat(const int* pattern, int* kind, char* name, char* description, int* ier, std::size_t name_len,
           std::size_t description_len);
// The view's default pattern: any integer (a pattern, 0 none, -1 no shape); 0 when never written.
int a10mpa(const int* n, const int* view, const int* pattern, int* ier);
int a10rpa(const int* n, const int* view, int* pattern, int* ier);

}  // extern "C"
