#pragma once
// Supports of ship-structure parts, as declared by a test or the site, and the objects and
// connections made on them: gj7rcsu gives a part's curve support object (0 when none is
// declared); gj7cfpd builds a new support element of the declared
// element type (none when no type is declared; the three words are not read) and gives a new work
// list beside it, empty unless support faces are declared for the part: then it holds them and
// the option word receives the declared support flag; gj7msa makes the support object (class "J7SURSUP", or
// "J7CRVSUP" for a line or curve) that stands for a support element; gj7ccx1 (declared in
// host/ship/pillar_services.h) links a part to a support object by a new connection of the class
// given, with the offset given as its "F2LOPOOF";
// gj2erp gives the elements that represent an object (its own element, then those of the objects
// it has under "HAS_GRPH"), list 0 when none; sh2asp the declared construction kind of a solid
// and its two declared temporary elements (made anew at each call, 0 when none), kind 0 when none
// is declared; for a solid of the parametric store with none declared, the kind of its first
// component and that component (by its first face), with no temporary elements; sh2ddsk clears the sketches of a part (what it was called on is recorded). Each
// passes through the call journal under its name; lists and elements handed out are the caller's.
#include <cstddef>

#include "host/ship/pillar_services.h"
#include <vector>

extern "C" {

int gj7rcsu(const int* model, const int* part, int* support, int* value, int* ier);
int gj7cfpd(const int* model, const int* part, int* option, int* a, int* b, int* c, int* list, int* support,
            int* ier);
int gj7msa(const int* model, const int* element, int* support, int* ier);
int gj2erp(const int* model, const int* object, int* list, int* ier);
int sh2asp(const int* model, const int* element, int* kind, int* value, int* first, int* second, int* value2,
           int* ier);
int sh2ddsk(const int* model, const int* part, int* value, int* ier);
// Brings a part's sketch up to date and gives its handle (set_sketch_handle; 0 when none is
// declared).
int sh2uskc(const int* model, const int* part, int* sketch, int* ier);

}  // extern "C"

namespace host::ship {

void set_curve_support(int model, int part, int support);
// A part's support element, which gj7rsup1 gives in its second element, with a new temporary
// point element in its first for the caller to erase when asked for.
void set_support_element(int model, int part, int element, bool temporary = false);
// gj7rsup1's answer for a part declared by set_support_element: 1 with the elements given,
// 0 when none is declared, kFailed when the temporary element cannot be made.
int declared_support_element(int model, int part, int* temporary, int* support, int* ier);
// The element type gj7cfpd builds a support element of for the part (4 plane, 5 surface, ...).
void set_buildable_support(int model, int part, int type);
// The support faces gj7cfpd gives for a part's data, with the support flag it answers in its
// option word (the word is left as it was for a part without them).
void set_support_faces(int model, int part, int flag, std::vector<int> faces);
void set_solid_construction(int model, int element, int kind, bool temporaries = false);
// The parts sh2ddsk was called on, in order.
const std::vector<int>& sketches_cleared();
// The sketch handle sh2uskc gives for a part, and the parts it refreshed, in order.
void set_sketch_handle(int model, int part, int sketch);
const std::vector<int>& sketches_refreshed();
// Forgets the declared supports and constructions (reset() does it too).
void reset_support_objects();

}  // namespace host::ship
