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

// Appends the text of source to the length-prefixed target. source is length-prefixed, or a
// literal whose length field holds "0 " (the rest of the argument). ier 1 for a negative stored
// length, 7 when the result would not fit target's room: target then stays as it was.
int dbc2ae(char* target, const char* source, int* ier, std::size_t target_len, std::size_t source_len);

// The length-prefixed text split at blanks and commas into at most nmax items, each blank-padded
// or cut to item_len characters; count receives their number. ier 1 for a negative stored length.
// The mode (1) is not read.
int dmqlst(const char* text, const int* mode, const int* nmax, int* count, char* items, int* ier,
           std::size_t text_len, std::size_t item_len);

// The length of text without its trailing blanks.
int crcsup(const char* text, int* len, std::size_t text_len);

}  // extern "C"
