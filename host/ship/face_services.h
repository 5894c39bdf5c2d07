#pragma once
// What the host does while the face of a stiffened web is made or changed: limits of a plate
// given new geometry and a plate's graphic representation rebuilt. Each passes through the call
// journal under its name.
#include <array>
#include <initializer_list>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Gives a limit of a plate an element as its geometry: the plate's contour (gj7rct) takes a copy
// of the element in the limit's place (the element stays the caller's). The flag word (0 before a plate's first limit) is 1 once a limit
// is moved; the six words after it are given back 0, the host keeping nothing in them here.
int gj7mlim(const int* model, const int* plate, const char* cls, const int* limit, const char* limit_cls,
            const int* element, int* flag, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6, int* ier,
            std::size_t cls_len, std::size_t limit_cls_len);
// Rebuilds the graphic representation of a plate (the graphic classes from the one named, 8
// characters); the two words are not read.
int gj7pgr(const int* model, const int* plate, const char* cls, const int* w1, const int* w2, const char* graphics,
           int* ier, std::size_t cls_len, std::size_t graphics_len);
// Makes the objects that depend on a plate follow its changed geometry (counted:
// dependents_followed()); the zero and the 8-character word are not read.
int gj7ustho(const int* model, const int* plate, const char* cls, const int* zero, const char* word, int* ier,
             std::size_t cls_len, std::size_t word_len);

// A new member on a section element: between two point elements, or along a trace curve (or,
// with no curve, its second guide; with neither it has no graphic) when a point is 0; the curve word, second guide word, second vector, direction and code are kept with
// it. The member is of the class word given (8 characters), or a free member ("F8MEMPHY") of that
// type key while the member-creation setting of f2msole is 1. The eleventh word is given back 0.
// Refused for a point that is no point element, or a curve that is no element.
int gwwmem3(const int* model, const char* cls, const int* section, const int* start, const int* end,
            const int* curve, const int* second, const double* second_vector, const double* direction,
            const int* code, int* out, int* member, int* ier, std::size_t cls_len);
// The end of a member (1 or 2): its word and end-type word (8 characters) as declared or last
// given by gj7fedp (0 and blank when none), and three new empty stacks (4, 4 and 8-byte
// elements) for the caller to free. An end other than 1 or 2 is refused.
int gj7rend(const int* model, const int* member, const int* end, int* word, char* end_word, int* first,
            int* second, int* third, int* ier, std::size_t end_word_len);
// Applies an end of a member again with what gj7rend gave (the stacks stay the caller's).
int gj7cend(const int* model, const int* member, const char* cls, const int* end, const int* word,
            const char* end_word, const int* first, const int* second, const int* third, int* ier,
            std::size_t cls_len, std::size_t end_word_len);
// Moves objects (a stack of handles, with a parallel stack of their 8-character classes) by a
// transformation element: a member's end points go with it. The output stack is given back 0.
int gj0mtx(const int* model, const int* transformation, const int* zero, const char* blank, const int* objects,
           const int* classes, int* out, int* ier, std::size_t blank_len);
// Makes the contour of a plate from the lines of a stack, in order: one new limit object
// ("F2PLIMIT") for each line, handed out on a new stack; the plate takes the plane as support,
// the thickness and orientation word. The second stack is given back 0.
int gj7pmci(const int* model, const int* plate, const char* cls, const char* type, const double* thickness,
            const int* orientation, const int* plane, const int* lines, int* limits, int* second, int* ier,
            std::size_t cls_len, std::size_t type_len);
// A graphic standard of a stiffening type (8 characters) for a key ("GRMECO" ...): -1 when none
// is declared.
int gwratc(const char* type, const char* key, int* value, int* ier, std::size_t type_len, std::size_t key_len);

}  // extern "C"

namespace host::ship {

// A member gwwmem3 made, with what it was given.
struct MemberMade {
    int model = 0, member = 0;
    std::string cls;  // the class word (the type key of a free member)
    int section = 0, curve = 0, second = 0, code = 0;
    bool points = false;
    std::array<double, 3> start{}, end{}, second_vector{}, direction{};
};
// The members gwwmem3 made, in order; the one made as a member (nullptr for another).
const std::vector<MemberMade>& members_made();
const MemberMade* member_made(int model, int member);
// The end data of a member end, as gj7rend gives it (declared, or given by gj7fedp).
struct MemberEnd {
    int word = 0;
    std::string end_word;
};
void set_member_end(int model, int member, int end, int word, std::string_view end_word);
const MemberEnd* member_end(int model, int member, int end);
struct EndApplied {
    int member = 0, end = 0, word = 0;
    std::string cls, end_word;
};
const std::vector<EndApplied>& ends_applied();
struct ObjectMove {
    int object = 0;
    std::string cls;
    std::array<double, 12> values{};
};
const std::vector<ObjectMove>& objects_moved();
struct PlateContourMade {
    int plate = 0, plane = 0, orientation = 0;
    std::string type;
    double thickness = 0;
    std::vector<int> lines, limits;
};
const std::vector<PlateContourMade>& plate_contours_made();
void set_graphic_standard(std::string_view type, std::string_view key, int value);

// The geometry gj7mlim last gave a limit (0: none), and how often gj7pgr rebuilt a plate.
int limit_geometry(int model, int limit);
int regenerations(int model, int plate);
// How often gj7ustho made a plate's dependent objects follow it.
int dependents_followed(int model, int plate);

void reset_face_services();
// The end connectors ("F2CONNEC", related by "CONNECTR" in this order) the host gives each member
// gwwmem3 makes from now on, at these positions; none unless declared.
void set_member_connectors(std::initializer_list<std::array<double, 3>> positions);

}  // namespace host::ship
