#pragma once
// The detail view's branch of the dialogue: the predicates that offer its prompts and the
// callback that takes back the profile picked.

extern "C" {

// 0 (the prompt is offered) when "FSUR_DR0" does not hold exactly one value (A1TZK2), when
// "PROF_LST" does not (A1TZK1), and when "PROF_LST" has two rows or more (A1TZVD); 1 otherwise,
// and 1 after reporting a host failure.
int a1tzk2();
int a1tzk1();
int a1tzvd();
// Removes the clipping profile's display and deletes its points, the list emptied; a single face
// picked is forgotten too.
int a1tblk();

}  // extern "C"

namespace viewgen {

// Takes every row of the profile list (an id) off, from the last up, each row's element deleted
// quietly first when `delete_points`.
int empty_profile_list(int id, bool delete_points, int* ier);

}  // namespace viewgen
