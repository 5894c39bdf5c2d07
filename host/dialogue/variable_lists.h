#pragma once
// Every value of a dialogue variable asked for by name (HM048), as a host list, and the event
// that started the running step.
#include <cstddef>

extern "C" {

// All values of the variable as a new list: ibimi4 of 4-byte handles (the integers), ibimch of
// 80-character texts. A variable without a value gives list 0.
int ibimi4(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size);
int ibimch(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size);
// Appends the integers of a list of 4-byte handles to the variable, one row each.
int ibomi4(const int* name_len, const char* name, const int* list, int* ier, std::size_t name_size);
// flag 1 when the item's event stands (it started the step), else 0.
int ibievt(const int* name_len, const char* name, int* flag, int* ier, std::size_t name_size);

}  // extern "C"
