#pragma once
// New elements that join an object's drawing: the first member with a drawn list lends its
// element's layer and graphic attributes, and its drawn list receives them.
namespace plntextr {

struct DrawnMember {
    int elem = 0, drawn = 0;  // drawn 0: the object has no drawn member
    int layer = 0, colour = 0, width = 0, text = 0;
};

// The first member of the list whose drawn list is not 0, with its element's attributes read
// when there is one; true on a host failure (ier set).
bool read_drawn_member(const int* model, int members, DrawnMember* target, int* ier);
// Gives an element the member's attributes and appends it to the member's drawn list.
bool join_drawn_member(const int* model, const DrawnMember& target, int element, int* ier);

}  // namespace plntextr
