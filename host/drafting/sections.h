#pragma once
// The host services of a section cut: feet of points on planes and lines, planes and their
// intersection, a line limited by a box, drafting points lifted into space, the selection of
// the model's bodies and their boxes, and a view's cut record and update values. Every routine
// takes the model first and goes through the call journal.
#include <cstddef>

#include "host/endian.h"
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

// A drafting line between two drafting point elements, a flag per end as gcdln takes it; 5347
// when the points coincide.
int gdlcoo(const int* n, const int* first, const int* second, const int* f1, const int* f2, int* line, int* ier);
// Where two drafting lines meet: a new drafting point and a status, 0 when it lies within both
// lines' extents (to the model's point tolerance), 1 when outside one of them; 5348 and no point
// when the lines are parallel.
int gdoxll(const int* n, const int* first, const int* second, int* point, int* status, int* ier);
// The element whose data an element stands on: in this store every element keeps its own.
int giriti(const int* n, const int* elem, int* item, int* ier);
// The typed data readers of an element reference (giucnz): answer 1 when the element is of the
// reader's kind, with the number of its doubles and the position of the first in the model's data
// area (counted from 1, as adres1 gives it); 0 when it is not; the curve readers answer 2 for a
// curve, whose data are no run of doubles here. Space point, line, curve; drafting point, line,
// circle, curve.
int adrpnt(const int* ref, int* answer, int* count, int* position);
int adrlne(const int* ref, int* answer, int* count, int* position);
int adrcrv(const int* ref, int* answer, int* count, int* position);
int a2rpnt(const int* ref, int* answer, int* count, int* position);
int a2rlne(const int* ref, int* answer, int* count, int* position);
int a2rcir(const int* ref, int* answer, int* count, int* position);
int a2rcrv(const int* ref, int* answer, int* count, int* position);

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

// The path of a straight cut from a section table (records of host::drafting::SectionRecord, the
// cut line's ends first and last): a new table of the path's two ends, role 1, each with a new
// drafting point, the caller's to end and erase. kWrongKind for a face record, kBadValue (the
// record's position) for a picked point off the line of the ends along reference: stepped cuts
// and faces are not cut by this host.
int a1iuc1(const int* table, const double* reference, int* path, int* ier);
// The section elements of such a path: a new stack of drafting points, one per record, a parallel
// stack of space elements (0: none), a stack of flags (0: no step), and the arrow's unit
// direction (c, s) across reference. kBadValue for an arrow along the cut or of no length.
int a1iuc2(const int* path, const double* reference, const double* arrow, int* points, int* spatial, int* flags,
           double* c, double* s, int* ier);

// The update values of a view: its definition's update flag, its update mark, 0, its update
// indicator and its date. A10MVS writes the mark and the date, and the indicator 1 when due is
// 1 (the next computation draws the view), the given indicator otherwise.
int a10mem(const int* n, const int* view, int* flag, int* mark, int* third, int* indicator, int* date, int* ier);
int a10mvs(const int* n, const int* view, const int* mark, const int* due, const int* indicator, const int* date,
           int* ier);

}  // extern "C"

namespace host::drafting {
// One record of a section table, big-endian as the host keeps it.
struct SectionRecord {
    host::be_i32 element, kind, side, role, face, spare;
    host::be_f64 point[2], direction[2], extent[2];
};
static_assert(sizeof(SectionRecord) == 72);

// What a view's cut record holds beside its lists; false when it has none or cannot be read,
// damaged telling the second.
struct CutRecord {
    int kase = 0;
    double normal[3] = {};
    bool damaged = false;
};
bool cut_record(const host::model::Model& m, int view, CutRecord* out);
}  // namespace host::drafting
