#pragma once
// Dialogue variables by name (HM048) read into and written from host lists, cleared, and asked
// whether their event started the step. The name is at most 8 characters of name_len characters
// of name; a name that the running dialogue does not declare is refused.
#include <cstddef>

extern "C" {

// Every value of the variable cleared, its pick and position too.
int iboraz(const int* name_len, const char* name, int* ier, std::size_t name_size);
// The selection of the variable: how many elements it holds, and the first (0 when none).
int ibisel(const int* name_len, const char* name, int* count, int* element, int* ier, std::size_t name_size);
// A new list of 4-byte entries: the elements of a selection, the integers of a variable.
int ibimsl(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size);
int ibimi4(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size);
// A new list of 80-character entries: the texts of the variable, blank-padded.
int ibimch(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size);
// The integers of a list of 4-byte entries appended to the variable's values, in list order.
int ibomi4(const int* name_len, const char* name, const int* list, int* ier, std::size_t name_size);
// flag 1 when the variable's event was raised since it was last cleared, else 0.
int ibievt(const int* name_len, const char* name, int* flag, int* ier, std::size_t name_size);

}  // extern "C"
