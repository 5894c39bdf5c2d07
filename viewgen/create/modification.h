#pragma once
// Modification subroutines: moving a view with the callouts that depend on it.

extern "C" {

// Moves the view of "VAR_VIEW": mode 1 by the position of the point element (view coordinates),
// any other mode by (dx, dy) in the draft.
int a1smv2(const int* mode, const int* element, const double* dx, const double* dy, int* ier);
// The angle of a view's axis system (axis, its o5) and, for a section callout (types 2 and 4), the
// angle that aligns the view with it; count the callout's elements.
int a1smrc(const int* model, const int* view, const int* axis, int* count, double* angle, double* callout_angle,
           int* ier);
// Moves the identification text of the view of "VAR_VIEW" to the position of a point element.
int a1smt0(const int* element, int* ier);

}  // extern "C"

namespace viewgen {

// A view's definition as the host gives and takes it.
struct ViewDefinition {
    int draft = 0, ws = 0, filter = 0, bplane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};
int read_view(int view, ViewDefinition& d, int* ier);
// The next view of every draft after *view (0: from the first); false at the end, with ier 0.
bool next_view(int* view, int* ier);
// Erases a display element with the host's error reporting suspended; its failure fails nothing.
void erase_quietly(int elem);
// Moves the view of definition d by (dx, dy) in the draft: its origin and frame, rewritten at once.
int move_view(int view, ViewDefinition& d, double dx, double dy, int* ier);
// The first view of the plane an element lies on (in the draft), made current with that plane;
// with other_drafts, the first in any draft when the draft has none.
int view_of_element(int elem, int draft, int* plane, int* view, int* ier, bool other_drafts = false);

}  // namespace viewgen
