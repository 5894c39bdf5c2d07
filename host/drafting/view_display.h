#pragma once
// The display state of elements in the current view: per element, and per member of a group
// element, 0 hidden, 1 shown, -1 (never set) the element's own visibility. The current view is
// that of the model's current background plane. The members of a group are what the site declared.
#include <cstddef>
#include <initializer_list>

extern "C" {

int girdu1(const int* model, const int* element, int* state, int* ier);
int gicshd(const int* model, const int* element, const int* state, int* ier);
// The member after previous (0: the first); end 1 when there is none further.
int gisdul(const int* model, const int* group, const int* previous, int* member, int* end, int* ier);
int girdug(const int* model, const int* group, const int* member, int* state, int* ier);
int gicdus(const int* model, const int* group, const int* member, const int* state, int* ier);

}  // extern "C"

namespace host::drafting {

void set_group_members(int model, int group, std::initializer_list<int> members);
// The state of an element (member 0) or of a member of a group on a background plane.
int display_state(int model, int bplane, int element, int member = 0);
// Forgets every state and group.
void reset_display();

}  // namespace host::drafting
