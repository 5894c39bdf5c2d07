#pragma once
// The host's report of an internal problem (HM174): a routine's name, a short text and two
// numbers, written as one line on standard output.
#include <cstddef>

extern "C" {

int msgver(const char* routine, const char* text, const int* value, const int* number, std::size_t routine_len,
           std::size_t text_len);

}  // extern "C"
