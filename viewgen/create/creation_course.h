#pragma once
// Pieces of the course every creation step follows: the defining view's reference point, the
// computation of a new view at once, and the report of what stands at the end.
#include <functional>

#include "viewgen/create/modification.h"

namespace viewgen {

// The origin of a view's axis element in view coordinates; (0, 0) for a view this host gives
// without one.
int reference_point(const ViewDefinition& d, double* p, int* ier);

// Computes a new view at once: the marker point removed (*marker_removed set before the removal,
// so that the caller puts it back even when the removal failed half-way), the view's update
// indicator and date from "IND_NEC" and "DAT_NEC", then the drafting module's computation.
int compute_new_view(int view, bool* marker_removed, int* ier);

// The position of a point element in the absolute axis system, the element erased when it is
// temporary (always: the caller's indication, which only stands for its position).
int read_position_point(int point, bool temporary, double* p, int* ier);
// The position the user gave in a selection variable (A1SPTD), read as read_position_point does.
int read_selected_position(int selector, double* p, int* ier);

// Shows the error word that ends a creation: 20100 to 20115 with GUEDIS and 8, any other non-zero
// one with GUEROR.
void report_creation_end(int ier);

// The view's identifier into the message work block, the one text of the view messages; the
// message of the module's member with that text as its parameter into ier.
int identifier_for_message(int view, int* ier);
int named_message(int message, int* ier);

// Puts the marker point back, a failure reported nowhere.
void put_marker_back();

// A view's identification text record on a new point 40 model units (by the unit factor) above or
// below the view's origin, when any of its three parts is shown; a refusal of the record is not
// a failure, its point then goes again.
int place_identification_text(int view, int ident, int scale, int rotation, int above, int* ier);

// What a creation of a view on a plane made so far, for its clean-up and its end.
struct PlaneViewRun {
    int ier = 0, created = 0, bplane = 0, identifier = 0, plane_before = 0;
    bool marker_removed = false, reported = false;
};
// A view made on a plane: its origin and axes, the axes its plane is then placed with (when
// place_plane), the position indicated in the current view, and the dressing kind.
struct PlaneViewSpec {
    double origin[3], u[3], v[3], place_u[3], place_v[3];
    bool place_plane;
    double position[2];
    int current;
    int kind;
    // Called with the new view once it is dressed, before it is computed; none when empty.
    std::function<int(int view, int* ier)> link;
};
// Makes the view on the plane at the position, at angle 0 and the scale of the view of
// "VAR_VIEW", dressed, computed at once when the dressing asks for it, and its creation reported.
int make_view_on_plane(const PlaneViewSpec& s, PlaneViewRun& r);

}  // namespace viewgen
