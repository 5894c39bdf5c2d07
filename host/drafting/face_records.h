#pragma once
// The view-operation interface's face records of a view (HM194). This host keeps none: a record
// word names no record of any kind, so the steps that refresh face records find nothing to do.
#include <cstddef>

extern "C" {

// The record of a kind for a drafting record word: state 1 and its mark when there is one, state
// 0 and mark 0 otherwise (always here).
int a1marj(const int* n, const int* record, const int* kind, int* state, int* mark, int* ier);
// The elements of a marked record under an operation ("READ") and a key (4 characters each): two
// new host stacks of 4-byte elements, the caller's to free (empty here).
int a1macu(const int* n, const int* mark, const char* operation, const char* key, int* elements, int* other,
           int* ier, std::size_t operation_len, std::size_t key_len);
// Writes an item of a marked record of a kind under an operation ("WRIT"); nothing is kept here.
int a1murx(const int* n, const int* mark, const int* kind, const char* operation, const int* first,
           const char* name, const int* second, const char* item, const int* item_len, const int* type,
           const int* count, int* ier, std::size_t operation_len, std::size_t name_len, std::size_t item_size);

}  // extern "C"
