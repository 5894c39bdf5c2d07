#pragma once
// The two views of a free part (1 design, 2 manufacturing) and what the view tools of the free
// part dialogue need of the ship services besides: copies of free parts, the edges of a part's
// geometry, a member's placement axis, the writing of an end treatment and the ship-structure
// error report. Every routine passes through the call journal under its name.
#include <cstddef>
#include <vector>

extern "C" {

// The view a free part shows: 1 or 2, 0 for a part no view was given (callers read it as 1).
int gj7fptv(const int* model, const int* part, int* view, int* ier);
// Switches a free part to view 1 or 2, accepted as a step of its own (as the object layer's
// checkpoint); a part switched to 2 has both views from then on. Another view, or no object, is
// refused.
int gj7mvw(const int* model, const int* part, const int* view, int* ier);
// Copies of the parts of a stack: new stacks of the copies and of the parts copied, in the same
// order. A copy is a new object of the part's class and its own geometry element, whose edges are
// copies of the edges of the part's geometry; it has the part's views, in a view list of its own.
int gj7cfp(const int* model, const int* parts, int* copies, int* copied, int* ier);
// The edges of a part's geometry element: a new stack of them (empty when it has none).
int gj7cedg(const int* model, const int* geometry, int* edges, int* ier);
// The placement axis element of a member (0 when it has none).
int sh2fwld(const int* model, const int* member, int* axis, int* ier);
// Writes the end treatment of a kind (1, 2) at an end (1, 2) of a member under an 8-character
// name, as gj7rend1 reads it back; the value and the three lists are not read.
int gj7wend1(const int* model, const int* member, const int* end, const int* kind, const int* value,
             const char* name, const int* list1, const int* list2, const int* list3, int* ier,
             std::size_t name_len);
// Reports the pending error ier in a ship-structure routine's name (8 characters): the name goes
// on the error's trace, then the host reports it. True when the error still stands.
int sh2err(int* ier, const char* routine, std::size_t routine_len);

}  // extern "C"

namespace host::ship {

// The views a part has (1: design only, 2: also manufacturing), the one it shows and the handle
// of its view list, which a part has exactly when it has both views.
struct PartViews {
    int views = 0, view = 0, list = 0;
};
void set_part_views(int model, int part, int views, int view);
PartViews part_views(int model, int part);
// The handle of a part's view list, 0 when it has none.
int view_list_of(int model, int part);
// Whether a handle is that of a part's view list in the model.
bool is_view_list(int model, int handle);
void set_edges(int model, int geometry, std::vector<int> edges);
void set_placement_axis(int model, int member, int axis);
// The parts gj7cfp copied, as (part, copy).
const std::vector<std::pair<int, int>>& parts_copied();
void reset_part_views();

}  // namespace host::ship
