#pragma once
// What the drawing of a profile's cutouts and the hull-form search ask of the host: the model's
// standard values, a profile's cutouts, axis, skin and member kind (as the site declared them),
// the elements that represent an object, the chord polygon of a contour, graphic lines, moving an
// element by a transformation, and the view effect of a drawn element.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
// The model's five standard values, read and written back.
int girsgd(const int* model, int* values, int* ier);
int gicsgd(const int* model, const int* values, int* ier);
// The cutouts of a profile: the objects it has under "HAS_HOLE", a new list of 4-byte handles (0
// when it has none).
int gj7gcpa(const int* model, const int* profile, int* cutouts, int* ier);
// The axis of a profile (the option is not read), and the value w of its drawing shift.
int gj7rsaxe(const int* model, const int* profile, const int* option, double* axis, int* ier);
int gj7rtw(const int* model, const int* profile, double* w, int* ier);
// A new skin of a profile (a plane) at a parameter that is not read; 0 when it has none.
int gj7xpski(const int* model, const int* profile, const double* parameter, int* skin, int* ier);
// Whether a physical member is bent (flag 1), and its member type name (8); sh2twist, with the
// member services, whether it is twisted.
int f2bend(const int* model, const int* member, int* flag, int* ier);
int f8vtyp(const int* model, const int* member, const char* cls, char* type, int* ier, std::size_t cls_len,
           std::size_t type_len);
// The elements that represent an object, a new list of 4-byte handles (0 when none).
// The corners of the chord polygon of a contour (a list of curves end to end) whose chords stay
// within tolerance of it: a new list of new point elements, the closing corner not repeated.
// kBadValue for a tolerance that is not a positive number.
int gj2dcc(const int* model, const int* contour, const double* tolerance, int* points, int* ier);
// The same under the name the cutouts call it by.
int gj0dcc(const int* model, const int* contour, const double* tolerance, int* points, int* ier);
// A graphic line of a space line: the new element and status 1 (0 and 0 for another element).
int gj2wtp(const int* model, const int* line, int* graphic, int* status, int* ier);
// Moves an element in place by a transformation element.
int gtsrp1(const int* model, const int* element, const int* transformation, int* ier);
// The drawing effect of an element made for the current view (mode 2: a replacement graphic).
int a1effp(const int* model, const int* mode, const int* element, int* ier);
// The level object model of the ship structure (the model itself unless the site declared one).
int f8rlevm(const int* model, int* level, int* ier);
// The objects of the current object model (0: of model) whose class is or derives from one of
// count classes (fields of cls_len) and whose type is the scope (blank: any): new lists of their
// 4-byte handles and of their 8-character classes, and a third list kept empty (0 for none
// found). The option is not read.
int gj0efx(const int* model, const int* count, const char* classes, const int* option, const char* scope,
           int* objects, int* classes_out, int* third, int* ier, std::size_t cls_len, std::size_t scope_len);
}

namespace host::ship {

// The chord corners of a contour, the call journalled under the routine's name.
int chord_corners(const char* routine, const int* model, const int* contour, const double* tolerance, int* points,
                  int* ier);

}  // namespace host::ship

namespace host::ship {

struct ProfileDeclaration {
    std::array<double, 3> axis{1, 0, 0};
    double w = 0;
    bool has_skin = false;
    std::array<double, 9> skin{};  // origin, first and second axis of the skin's plane
    bool bent = false, twisted = false;
    std::string member_type = "LINEAR";
};
void declare_profile(int model, int profile, const ProfileDeclaration& d);
// The elements gj2erp gives for an object in place of those the object layer holds.
void set_represented(int model, int object, std::initializer_list<int> elements);
const std::vector<int>* declared_representation(int model, int object);
void set_level_model(int model, int level);
// The elements a1effp was given, in order.
const std::vector<int>& effected_elements() noexcept;
// Forgets every declaration and the standard values (they come back as 1, 1, 1, 0, 1).
void reset_profile_services() noexcept;

}  // namespace host::ship
