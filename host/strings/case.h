#pragma once
// Case conversion of host texts (HM006).
#include <cstddef>

extern "C" {

// The first len characters of text in lower case, into result (blank padded to its size, cut at
// it). Both give lower case: their callers compare the result with lower-case names.
int tramaj(const char* text, const int* len, char* result, std::size_t text_len, std::size_t result_len);
// The first len characters of text in upper case into result (which may be the text itself);
// outlen receives the count converted, at most the length of either field. ier 1 for a negative
// length.
int kjmaju(const char* text, const int* len, char* result, int* outlen, int* ier, std::size_t text_len,
           std::size_t result_len);
int tramin(const char* text, const int* len, char* result, std::size_t text_len, std::size_t result_len);

}  // extern "C"
