#pragma once
// Piles (HM015): host lists of fixed-size records, read by position.
extern "C" {

// The record at a position (from 1) of a pile: status 0 and the record, status 2 past the end
// (nothing copied); fails with ier for a handle that is no pile or a position below 1.
int lecpil(const int* pile, const int* position, void* record, int* status, int* ier);

}  // extern "C"
