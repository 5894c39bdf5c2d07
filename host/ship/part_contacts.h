#pragma once
// How parts of the ship structure touch one another, as the host's contact services give them:
// whether two objects are related through a link kind, the free-part gate, the parts touching a
// part within a gap with their companions, the kind of contact between two parts and the joints of
// a plate or web. Contacts, gates and joints are declared by a test or the site; each routine
// passes through the call journal under its name. Stacks handed out are the caller's to free.
#include <cstddef>

// gj0rre, which the contact readers are used with.
#include "host/objects/relation_reads.h"
#include <initializer_list>

extern "C" {

// The free-part gate of a model (flag 0 unless declared) and a new empty stack of 4-byte handles.
int gj7ffp(const int* model, int* flag, int* list, int* ier);
// The parts that touch a holder within gap: a stack of the candidates, a second stack of them, and
// a parallel stack of their companions (0 = none). All three 0 when there is no candidate.
int gj7atpt(const int* model, const int* holder, const double* gap, int* candidates, int* second, int* companions,
            int* ier);
// The kind of contact between a holder and a part (0 unless declared).
int gj7twcx(const int* model, const int* holder, const int* part, int* kind, int* ier);
// The joints of a part in two families: partners, their values and a presence flag each; the
// stacks are 0 and the flag 0 for a family that is absent.
int gj7rpjnt(const int* model, const int* part, const char* cls, int* partners1, int* values1, int* present1,
             int* partners2, int* values2, int* present2, int* ier, std::size_t cls_len);

}  // extern "C"

namespace host::ship {

struct Contact {
    int part = 0, companion = 0;
    double distance = 0.0;
};
struct Joint {
    int partner = 0, value = 0;
};

void set_free_part_gate(int model, int flag);
void set_contacts(int model, int holder, std::initializer_list<Contact> contacts);
void set_contact_kind(int model, int holder, int part, int kind);
// family 1 or 2; declaring a family makes it present (also with no joint).
void set_joints(int model, int part, int family, std::initializer_list<Joint> joints);
// Forgets the declarations (reset() does it too).
void reset_part_contacts();

}  // namespace host::ship
