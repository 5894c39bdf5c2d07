#pragma once
// Numbered object groups of the object layer (HM206): lists of objects a tool leaves behind for
// the next one (the validation tool's marked parts in group 3).
#include <vector>

extern "C" {

// Empties the group.
int gj0rgrp(const int* group, int* ier);
// Adds the objects of a list of 4-byte handles to the group; one already in it stays once.
int gj0agrp(const int* group, const int* list, int* ier);

}  // extern "C"

namespace host::objects {

// The objects of a group in the order they were added.
std::vector<int> group_members(int group);
void clear_object_groups();

}  // namespace host::objects
