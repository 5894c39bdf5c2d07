#pragma once
// The host services of a section cut: feet of points on planes and lines, planes and their
// intersection, a line limited by a box, drafting points lifted into space, the selection of
// the model's bodies and their boxes, and a view's cut record and update values. Every routine
// takes the model first and goes through the call journal.
#include <cstddef>

#include "host/model/model.h"

extern "C" {

// The foot of a space point element on a plane element (4:1) or a space line: a new space point,
// and two values: the foot's coordinates along the plane's two axes, or its parameter on the
// line and 0. kWrongKind for a target of another kind.
int gsopop(const int* n, const int* point, const int* target, int* foot, double* values, int* ier);
// The foot of a space point element on a space line: a new space point.
int gsopol(const int* n, const int* point, const int* line, int* foot, int* ier);
// A plane element (4:1) through origin with the axes u and v (kBadValue when they span no plane
// or a value is not finite).
int gcwpln(const int* n, const double* origin, const double* u, const double* v, int* plane, int* ier);
// The line where two plane elements meet: a space line that runs on both ways, through the point
// of it nearest the model's origin. kBadValue for parallel planes.
int gslxpp(const int* n, const int* first, const int* second, int* line, int* ier);
// The parameters at which the line through point along direction enters and leaves the box
// lower-upper. kBadValue when the line misses the box or its direction is zero.
int a1elim(const int* n, const double* lower, const double* upper, const double* point, const double* direction,
           double* enter, double* leave, int* ier);
// The foot of a drafting point on a drafting line: a new drafting point.
int gdopol(const int* n, const int* point, const int* line, int* foot, int* ier);
// A drafting point lifted into space: the space point of the current view's background plane
// (without a current view, the current plane) at its coordinates, read as the view's own
// coordinates, those gixprd's lines are given in.
int gso3pt(const int* n, const int* point, int* space_point, int* ier);

// The elements of the model's current workspace of the classes of the filter (len characters:
// "*SOL", "*POL", "*PIP", "*STR", "*DIT", "*GPR", "*SUR", "*FAC", "*SKI" joined by "+"; the four
// values are not read): a new host list of element numbers, the caller's to free. 188 and no
// list when none is found; kBadValue for a class this host does not know.
int gumsel(const int* n, const int* len, const char* filter, const int* a, const int* b, const int* c, const int* d,
           int* list, int* ier, std::size_t filter_len);
// The box of a space ditto (its detail's points and lines placed); the type list is not read.
int a1eens(const int* n, const int* elem, const int* count, const int* types, double* lower, double* upper, int* ier);

// The cut record of a view: copies of the elements of the first list (space points, lines and
// plane elements; kWrongKind for others), the integers of the second list, the case and the
// cut's normal (three doubles), in place of any it had. a10rcu gives new copies of those
// elements, the integers and the case.
int a10ccu(const int* n, const int* view, const int* first, const int* second, const int* kase, const double* normal,
           int* ier);

// The update values of a view: its definition's update flag, its update mark, 0, its update
// indicator and its date. A10MVS writes the mark and the date, and the indicator 1 when due is
// 1 (the next computation draws the view), the given indicator otherwise.
int a10mem(const int* n, const int* view, int* flag, int* mark, int* third, int* indicator, int* date, int* ier);
int a10mvs(const int* n, const int* view, const int* mark, const int* due, const int* indicator, const int* date,
           int* ier);

}  // extern "C"

namespace host::drafting {
// What a view's cut record holds beside its lists; false when it has none.
struct CutRecord {
    int kase = 0;
    double normal[3] = {};
};
bool cut_record(const host::model::Model& m, int view, CutRecord* out);
}  // namespace host::drafting
