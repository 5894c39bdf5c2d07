#pragma once
// Ship application services the part update calls: whether a plate is drawn on a sketch, a
// member's automatic end cut and end operation, and a sketch's segments made to follow a new
// contour. Each passes through the call journal under its name.
#include <cstddef>

extern "C" {

// Whether a plate is drawn on a sketch (flag 1), with two words of the sketch.
int sh2rskd(const int* model, const int* part, int* flag, int* w1, int* w2, int* ier);
// The automatic cut of a member's end (1 or 2) under a mode and option: the cut geometry made
// (0 when none), for the caller to erase.
int sh2cutb(const int* model, const int* member, const int* end, const int* mode, const int* option, int* geometry,
            int* ier);
// A member's end operation done again with the word and the three stacks its end read gave.
int sh2xmop(const int* model, const int* member, const char* cls, const int* end, const int* word, const int* first,
            const int* second, const int* third, int* ier, std::size_t cls_len);
// The segments of a plate's sketch made to match a new contour: one segment per limit of the
// record, on the contour curves given (a stack parallel to the limit edges).
int sh2upds(const int* model, const int* part, const int* pile, const int* stack, const int* edges,
            const int* curves, int* ier);

}  // extern "C"
