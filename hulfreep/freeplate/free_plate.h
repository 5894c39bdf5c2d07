#pragma once
// What the conversion of a solid into a free plate shares between its stages: the object-layer
// modes switched off around group changes, the naming of new objects, and the limit reference a
// dependent object holds.
#include <vector>

namespace hulfreep {

// "REL_CARD" and "NOCOMPUT" switched to 0 and given back their values (held counts how many are
// off). A failed switch gives back what it had switched.
struct GroupModes {
    int rel_card = 0, nocomput = 0, held = 0;
};
int group_modes_off(GroupModes* modes, int* ier);
int group_modes_back(GroupModes* modes, int* ier);
void group_modes_back_quietly(GroupModes* modes) noexcept;

// Each object named in turn by the host (mode 1).
int name_objects(const int* model, const std::vector<int>& objects, int* ier);

// Writes the limit reference of an object (its first two values and the limit's number) and has
// the host bring it up to date.
int write_limit_reference(const int* model, int object, int first, int second, int number, int* ier);

}  // namespace hulfreep
