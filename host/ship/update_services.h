#pragma once
// Ship application services the part update calls: whether a plate is drawn on a sketch (as
// declared), a member end's automatic cut (its geometry played from the answer declared for the
// member and end; none when none is) and a sketch's segments made to follow a new contour
// (recorded, undone by the object layer's roll-back). Each passes through the call journal under
// its name.
#include <cstddef>
#include <vector>

extern "C" {

// Whether a plate is drawn on a sketch (flag 1), with two words of the sketch (0 when it is not).
int sh2rskd(const int* model, const int* part, int* flag, int* w1, int* w2, int* ier);
// The automatic cut of a member's end (1 or 2) under a mode and option: the cut geometry made,
// for the caller to erase (0 when the end needs no cut).
int sh2cutb(const int* model, const int* member, const int* end, const int* mode, const int* option, int* geometry,
            int* ier);
// The segments of a plate's sketch made to match a new contour: one per limit of the record,
// each on the contour curve at its limit's position (0: the limit keeps its segment).
int sh2upds(const int* model, const int* part, const int* pile, const int* stack, const int* edges,
            const int* curves, int* ier);

}  // extern "C"

namespace host::ship {

void set_sketch(int model, int part, int w1, int w2);
// The curves a sketch's segments were last made to follow (none when not since the reset).
std::vector<int> sketch_segments(int model, int part);
void reset_update_services();

}  // namespace host::ship
