#pragma once
// Packing of a text in place (HM010), and a fixed text as a length-prefixed one (HM028).
#include <cstddef>

extern "C" {

// Moves the text of the first len characters to the front without its leading and trailing blanks
// and blanks the rest of those len characters; len receives the packed length. err 1 for a
// negative length.
int crktas(char* text, int* len, int* err, std::size_t text_len);

// The blank-padded text `fixed` as a length-prefixed one in `var` (2-byte length, most significant
// byte first, then the text), trailing blanks dropped; var may be fixed itself. A text longer than
// var's room is cut there with ier 1.
int dbc2vf(char* var, const char* fixed, int* ier, std::size_t var_len, std::size_t fixed_len);

}  // extern "C"
