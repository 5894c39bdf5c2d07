#pragma once
// Starting the object layer and the ship-structure objects of a model for an application's tools.
#include <cstddef>

extern "C" {

// The setups and rights of an application (8 characters each): list1 the setups its name gives
// as a selection scope, list2 the right asked for; two new lists of 8-byte names, which the
// caller frees. Refused while the model's object layer is not open for work.
int gj0srm(const int* model, const char* kind, const char* application, const char* right, int* list1,
           int* list2, int* ier, std::size_t kind_len, std::size_t application_len, std::size_t right_len);
// The change trace of the model's ship-structure objects started; refused while its object
// layer is not open for work.
int gj7trac(const int* model, int* ier);
// The ship-structure objects of a model number started: it leaves code 591 (their work area is
// there) on success, as the callers expect; any other code is a failure.
int gj7init(const int* number, int* ier);

}  // extern "C"
