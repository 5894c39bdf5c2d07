#pragma once
// The view-operation interface of the host that the drafting-view module asks about planes and
// declarations.
#include <cstddef>
#include <string_view>
#include <vector>

extern "C" {

// The value of a declaration of the root, by key and type ("LOGICAL": a 32-bit 0 or 1,
// "INTEGER": 32-bit, "STRING": text of value_len), count values (1). kNoSuchDeclaration when the
// key is not declared or its value is not of the type.
int a1decl(const char* root, const char* key, const char* type, const int* count, void* value, int* ier,
           std::size_t root_len, std::size_t key_len, std::size_t type_len, std::size_t value_len);
// Whether the special plane service is on (flag 1), and three vectors it passes on (zeros).
int a1gfdt(int* flag, double* a, double* b, double* c);
// Whether the service takes the plane element (flag 1), with the point and two axes it gives it;
// flag 0 and the values untouched otherwise.
int gt3xop(const int* n, const int* plane, int* flag, double* point, double* u, double* v, int* ier);

// The module and routine (8 characters each, in pair) that rebuild the callouts of moved views.
int a1zutb(const int* what, const int* mode, char* pair, int* ier, std::size_t pair_len);
// Whether the routine of the module can be bound: answer 0 when it can, else the binder's error
// (nothing is posted). The third and fourth words are not used.
int bndload(const char* module, const char* routine, const int* third, const int* fourth, int* answer,
            std::size_t module_len, std::size_t routine_len);
// The drawing-extraction framework's update of a view seen from the current view.
int g6avue(const int* view, const int* current, int* ier);

// The plane element to work on for a picked element (the element itself here) and whether it is
// a plane already in use (flag 0 here).
int a1splk(const int* n, int* element, int* flag, int* ier);
// The unit normal of a plane element (first axis x second axis) and a word not used (0).
int gseipl(const int* n, const int* plane, double* normal, int* word, int* ier);

// The options of a view's record (four words; the first 1 when the view was made from element
// lists), and those two lists (new host stacks of elements, the caller's to free).
int a1irop(const int* n, const int* view, int* options, int* ier);
int a1ircv(const int* n, const int* view, int* first, int* second, int* ier);

}  // extern "C"

namespace host::drafting {
// A view made from element lists: its first option becomes 1 and a1ircv gives these lists.
void set_view_lists(int view, std::vector<int> first, std::vector<int> second);
// The pair a1zutb gives (at start the module's own move routine, which binds).
void set_callout_rebuilder(std::string_view module, std::string_view routine);
// The special plane service of the stand-in: off, and taking no plane, until a test says.
void special_plane_service(bool on);
void take_plane(int plane, const double* point, const double* u, const double* v);
void reset_special_planes();
}  // namespace host::drafting
