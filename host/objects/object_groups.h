#pragma once
// Numbered object groups of a model (group 3 holds the shaded parts), the object layer's lock
// name and its change trap, and the model's visualisation mode. Every routine passes through the
// call journal under its name.
#include <cstddef>
#include <vector>

extern "C" {

// Empties a group.
int gj0rgrp(const int* model, const int* group, int* ier);
// Adds the objects of a stack of handles that the group does not hold yet; count: the objects it
// holds then.
int gj0agrp(const int* model, const int* group, const int* stack, int* count, int* ier);
// The lock name (8 characters, blank when none) and its change.
int gj0lms(char* name, int* ier, std::size_t name_len);
int gj0lns(const char* name, int* ier, std::size_t name_len);
// The change trap of the object layer: 0 off, 1 on.
int gj0mtrp(const int* flag, int* ier);
// The visualisation mode of a model (0 until set) and its change.
int girmvi(const int* model, int* mode, int* ier);
int gicmvi(const int* model, const int* mode, int* ier);

}  // extern "C"

namespace host::objects {

std::vector<int> group_members(int model, int group);
int change_trap();
void reset_object_groups();

}  // namespace host::objects
