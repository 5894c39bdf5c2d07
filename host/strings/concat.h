#pragma once
// Concatenation of character strings (HM010, double-byte aware; single-byte here).
#include <cstddef>

extern "C" {

// out = the first alen characters of a, then the first blen of b, blank-padded to its declared
// size; outlen receives the characters joined. out may be a itself. err 1 for a negative length,
// 7 when the join is longer than out (it is cut there).
int crkcct(const char* a, const int* alen, const char* b, const int* blen, char* out, int* outlen, int* err,
           std::size_t a_len, std::size_t b_len, std::size_t out_len);

}  // extern "C"
