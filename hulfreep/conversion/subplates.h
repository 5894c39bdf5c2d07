#pragma once
// What the split of a plate into free parts takes as the plate's sub-plates: the conversion
// makes one piece for each and deletes those, and nothing else of what the host lists as the
// plate's sons.
#include <vector>

#include "host/callconv.h"

namespace hulfreep {

// The sons the host lists for the plate (j70rson: its sub-plates, then the parts declared
// dependent on it) that the plate contains ("HAS", "CONTAINS") and that are no holes, in the
// host's order, with their classes.
int subplates_of(const int* model, int plate, const host::Name8& plate_cls, std::vector<int>& subplates,
                 std::vector<host::Name8>& classes, int* ier);

}  // namespace hulfreep
