#pragma once
// Reads of host piles (stacks made by inipil) by position.
extern "C" {

// The entry at a position (1 the first) of a pile into element: status 0, 2 past its end, 1
// for a pile that is none.
int lecpil(const int* pile, const int* position, void* element, int* status);

}  // extern "C"
