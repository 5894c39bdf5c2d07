#pragma once
// The frame outline of the current view shown as temporary elements in the frame block.

namespace viewgen {

// Deletes what the outline holds, quietly, and clears its words.
void drop_frame_outline();

// The current view and its eleven values.
struct CurrentViewDefinition {
    int view = 0;
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};
int read_current_view_definition(CurrentViewDefinition* d, int* ier);

// Draws the outline through its corners and centre, in view coordinates and in the order
// (left, top), (right, bottom), (right, top), (left, bottom), centre: the grips first, then the
// sides top, left, right and bottom, into the frame block's words.
int make_frame_outline(const double (&p)[5][2], int* ier);
// As make_frame_outline, only the grips and sides whose bits are set (bit i: the i-th of each).
int make_frame_outline(const double (&p)[5][2], unsigned grips, unsigned sides, int* ier);

}  // namespace viewgen
