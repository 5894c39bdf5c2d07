#pragma once
// Numbers as texts and ordinal dates of the host (HM006).
#include <cstddef>

extern "C" {

// The integer written in the first n characters of text: blanks around it and one leading sign
// allowed. ier 1 for no such number (or one past the 4-byte range), value then 0.
int crcent(const int* n, const char* text, int* value, int* ier, std::size_t text_len);
// The integer right-aligned in n characters, blanks in front. ier 1 when it does not fit: the
// text is then n asterisks.
int crccar(const int* value, const int* n, char* text, int* ier, std::size_t text_len);
// A number into the first width characters of text (the rest blank), right-aligned. The value is
// an 8-byte field in host order: a 4-byte integer in its first 4 bytes for kind 103, else a
// double. Kinds: 101 exponent form with decimals digits after the point, 102 and 105 fixed form
// with decimals, 103 integer, 104 the double shown as an integer. A leading "0" before the point
// is dropped when it does not fit; a value that still does not fit gives width asterisks.
int bcnv(const void* value, const int* kind, const int* width, const int* decimals, char* text,
         std::size_t text_len);
// The real written in the first n characters of text (blanks around it allowed, a point or an
// exponent optional). ier 1 for no such number, value then 0.
int crcflt(const int* n, const char* text, double* value, int* ier, std::size_t text_len);
// A real into the first n characters of text in a form of bcnv (kind 101, 102 or 105) with the
// decimals; ier 1 when it does not fit (the text is then n asterisks) or for another kind.
int crccal(const double* value, const int* kind, const int* decimals, const int* n, char* text, int* ier,
           std::size_t text_len);
// Ordinal date numbers: year + day of the year / 1000 (1998.015 for 15 January 1998), Gregorian
// leap years. Mode 1: day, month and year to number, 0 for a date that does not exist; mode 2:
// number to day, month and year, all 0 for a number that is no day of its year.
int dateqt(const int* mode, int* day, int* month, int* year, double* number);

}  // extern "C"
