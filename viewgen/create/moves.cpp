// The steps that move a view in its draft.
#include "viewgen/create/moves.h"

#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/drafting/view_operations.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using P2 = std::array<double, 2>;
using viewgen::kModel;
// The element type that girtps gives for a line. It decides how many reals are read: three for a
// line (a, b, c), two for a point.
const int kDrawLine = 81;
const int kLinesNotParallel = 21033;

// The step's error word, reported at the end.
int report(int ier) {
    // Called on success too, with 0 in ier. The result is 0 either way, so the steps ending here
    // do not tell their caller of a failure.
    gueror(&ier);
    return 0;
}

// The value is copied out at once, because the next dialogue read overwrites the shared a1sapi()
// fields.
int view_of_dialogue(int* view, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    return host::kOk;
}

// Callers may pass one point as both in and out, as a1tmv7 does with p, q and r.
int to_draft(int view, const P2& in, P2* out, int* ier) {
    const int mode = 1;
    return a1scor(&kModel, &mode, &view, in.data(), out->data(), ier);
}

// The two points of a drafting line a x + b y = c: c (a, b) and one step along it.
void line_points(const double* abc, P2* p, P2* q) {
    *p = {abc[2] * abc[0], abc[2] * abc[1]};
    *q = {(*p)[0] + abc[1], (*p)[1] - abc[0]};
}

}  // namespace

int viewgen::view_of_element(int elem, int draft, int* plane, int* view, int* ier, bool other_drafts) {
    int kind = 0, end = 0;
    const int first = 0, any = 0;
    // The element's plane stays current afterwards; callers that go on to move a view make that
    // view current themselves.
    if (girsbw(&kModel, &elem, &kind, plane, ier) || gicbpl(&kModel, plane, ier) ||
        gisvi1(&kModel, plane, &draft, &first, view, &end, ier))
        return host::kFailed;
    // A nonzero end means that the plane has no view in the given draft; draft 0 then searches
    // them all.
    if (end != 0 && other_drafts && gisvi1(&kModel, plane, &any, &first, view, &end, ier)) return host::kFailed;
    return host::kOk;
}

namespace {

using viewgen::view_of_element;

// The point of "PTD_INDI" style indications: the element the indication made and its data.
int indicated_point(int id, P2* p, int* ier) {
    int word = 0;
    double at[2];
    // The coordinates are taken from the element that was made, not from at.
    if (gmiind(&id, &word, at, ier)) return host::kFailed;
    return viewgen::read_reals(&kModel, &word, 2, p->data(), ier);
}

// The foot T of b on the line through a0 and a1.
P2 foot(const P2& b, const P2& a0, const P2& a1) {
    // t is the place along the line, 0 at a0 and 1 at a1, and may lie outside that range. For b
    // (3, 4) and a line from (0, 0) to (10, 0), t is 0.3 and the foot (3, 0).
    const int two = 2;
    double t = 0;
    ynjool(&two, b.data(), a0.data(), a1.data(), &t);
    return {(1.0 - t) * a0[0] + t * a1[0], (1.0 - t) * a0[1] + t * a1[1]};
}

// The move is the difference between target and present origin, so the origin lands on the target
// and the frame follows by the same amount.
int slide_to(int view, const P2& target, int* ier) {
    viewgen::ViewDefinition d;
    if (viewgen::read_view(view, d, ier)) return host::kFailed;
    return viewgen::move_view(view, d, target[0] - d.origin[0], target[1] - d.origin[1], ier);
}

}  // namespace

extern "C" {

int a1tmv2() {
    int ier = 0;
    if (viewgen::look_up("ALL_POSI", &ier)) return report(ier);
    int selector = viewgen::a1sapi().id, temporary = 0, point = 0;
    if (a1spt2(&kModel, &selector, &temporary, &point, &ier)) return report(ier);
    // The move reports its own failure.
    const int mode = 1;
    const double zero = 0.0;
    // a1smv2 gets an error word of its own: with ier, its failure would be reported a second time
    // below.
    int moved = 0;
    a1smv2(&mode, &point, &zero, &zero, &moved);
    return report(ier);
}

int a1tmv9() {
    int ier = 0;
    if (viewgen::look_up("POSI_DXY", &ier)) return report(ier);
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    double d[2];
    // Positions 1 and 2 of the field hold dx and dy. Each pass overwrites a.real, hence the copy
    // into d.
    for (int i = 0; i < 2; ++i) {
        a.position = i + 1;
        if (gmikey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return report(ier);
        d[i] = a.real;
    }
    // Both values are multiplied by the factor from lecetd: with a factor of 10, entries 2 and 3
    // move the view by (20, 30).
    double factor = 1.0;
    lecetd(&factor);
    const double dx = d[0] * factor, dy = d[1] * factor;
    const int mode = 2, none = 0;
    int moved = 0;
    a1smv2(&mode, &none, &dx, &dy, &moved);
    return report(ier);
}

// Shifts the view at right angles to the first picked line until that line, carried along, passes
// through the second pick, a point or a line. Both picks are compared in draft coordinates, as
// they may lie in different views.
int a1tmv7() {
    int ier = 0, view = 0;
    viewgen::ViewDefinition d;
    if (view_of_dialogue(&view, &ier) || viewgen::read_view(view, d, &ier)) return report(ier);

    int sel1 = 0, sel2 = 0, second = 0, plane1 = 0, plane2 = 0, v1 = 0, v2 = 0;
    if (viewgen::look_up("MOVE_VU1", &ier) || gmisel(&viewgen::a1sapi().id, &sel1, &second, &ier)) return report(ier);
    double l1[3];
    viewgen::ViewDefinition d1, d2;
    if (view_of_element(sel1, d.draft, &plane1, &v1, &ier) || viewgen::read_reals(&kModel, &sel1, 3, l1, &ier) ||
        viewgen::read_view(v1, d1, &ier))
        return report(ier);
    if (viewgen::look_up("MOVE_VU2", &ier) || gmisel(&viewgen::a1sapi().id, &sel2, &second, &ier)) return report(ier);
    double l2[3] = {};
    int type = 0, form = 0;
    if (view_of_element(sel2, d.draft, &plane2, &v2, &ier) || girtps(&kModel, &sel2, &type, &form, &ier) ||
        viewgen::read_reals(&kModel, &sel2, type == kDrawLine ? 3 : 2, l2, &ier) || viewgen::read_view(v2, d2, &ier))
        return report(ier);

    const double rad = 0.017453292519943295, pi = 3.141592653589793, tol = 1.0e-4;
    // A line a x + b y = c runs along (b, -a); adding the angle of its own view gives its
    // direction in the draft, where the two can be compared.
    const double a1 = d1.angle * rad + std::atan2(-l1[0], l1[1]);
    bool parallel = true;
    if (type == kDrawLine) {
        const double a2 = d2.angle * rad + std::atan2(-l2[0], l2[1]);
        // Opposite directions count as parallel, so the remainder by pi may be near 0 or near pi:
        // 3.14155 passes through the second test.
        const double diff = std::fabs(std::fmod(a2 - a1, pi));
        if (diff >= tol && std::fabs(diff - pi) >= tol) {
            // Reported at once, but the step goes on, with a point indicated on the second line as
            // the target.
            int message = kLinesNotParallel;
            gueror(&message);
            parallel = false;
        }
    }
    P2 p, q, r;
    // With (a, b) of unit length p lies on the line: (0, 1, 5) gives p (0, 5) and q (1, 5).
    line_points(l1, &p, &q);
    if (to_draft(v1, p, &p, &ier) || to_draft(v1, q, &q, &ier)) return report(ier);
    if (type != kDrawLine) {
        r = {l2[0], l2[1]};
    } else if (parallel) {
        r = {l2[2] * l2[0], l2[2] * l2[1]};
    } else {
        // Not parallel: the move goes through the point indicated on the second line.
        int point = 0;
        // The point made here only carries the coordinates: it is read first, then erased.
        const int latest = 0, length = 80, mode = 1;
        if (gmiseg(&latest, &length, &mode, &point, &ier) || viewgen::read_reals(&kModel, &point, 2, r.data(), &ier) ||
            gieras(&kModel, &point, &ier))
            return report(ier);
    }
    if (to_draft(v2, r, &r, &ier)) return report(ier);
    // n is at right angles to the line and k the distance to r in units of n. For p (0, 5), q (1,
    // 5) and r (3, 8), n is (0, 1), k is 3 and the view moves by (0, 3).
    const P2 n{p[1] - q[1], q[0] - p[0]};
    const double k = ((r[0] - p[0]) * n[0] + (r[1] - p[1]) * n[1]) / (n[0] * n[0] + n[1] * n[1]);
    // view_of_element changed the current plane, so the view is made current and its definition
    // read again before the move.
    if (gicvie(&kModel, &view, &ier) || viewgen::read_view(view, d, &ier) ||
        viewgen::move_view(view, d, k * n[0], k * n[1], &ier))
        return report(ier);
    return report(ier);
}

// Slides the newly created view along the line from the defining view's axis origin to its own
// origin, as far as the indicated point reaches, so the two stay in line.
int a1tmvp(const int* indicated, const int* created) {
    int ier = 0, from = 0;
    const int absolute = 0;
    viewgen::ViewDefinition d;
    if (view_of_dialogue(&from, &ier) || gicaxm(&kModel, &absolute, &ier) || viewgen::read_view(from, d, &ier))
        return report(ier);
    // The origin of the defining view's axis system; a view without an axis element has its
    // plane's own.
    P2 axis_origin{0, 0}, p;
    if (d.axis != 0) {
        double data[6];
        if (viewgen::read_reals(&kModel, &d.axis, 6, data, &ier)) return report(ier);
        axis_origin = {data[4], data[5]};
    }
    if (indicated_point(*indicated, &p, &ier)) return report(ier);
    int id = *created;
    viewgen::DialogueAccess& acc = viewgen::a1sapi();
    acc.position = 1;
    if (gmikey(&id, &acc.position, &acc.kind, &acc.integer, &acc.real, &acc.text_len, acc.text, &ier, sizeof acc.text))
        return report(ier);
    // The new view's number, taken from the shared fields before they are used again.
    const int made = acc.integer;
    viewgen::ViewDefinition n;
    P2 a, b;
    if (viewgen::read_view(made, n, &ier) || to_draft(from, axis_origin, &a, &ier) || to_draft(from, p, &b, &ier))
        return report(ier);
    // With the axis origin at (0, 0), the new view at (100, 0) and the point at (150, 40), t is
    // (150, 0): the view moves by (50, 0).
    const P2 t = foot(b, a, {n.origin[0], n.origin[1]});
    if (gicvie(&kModel, &made, &ier) || viewgen::move_view(made, n, t[0] - n.origin[0], t[1] - n.origin[1], &ier))
        return report(ier);
    // The defining view becomes current again after the move; a failure here is reported by the
    // next line.
    gicvie(&kModel, &from, &ier);
    return report(ier);
}

int a1tmva(const int* indicated) {
    int ier = 0, view = 0, line = 0;
    auto done = [&]() {
        // Made current again once, whatever happened; nothing is reported.
        int ignored = 0;
        gicvie(&kModel, &view, &ignored);
        return 0;
    };
    if (view_of_dialogue(&view, &ier) || viewgen::read_integer("DROITEMP", &ier)) return done();
    line = viewgen::a1sapi().integer;
    int kind = 0, plane = 0, cur[6] = {};
    const int absolute = 0;
    // The line is measured in the view current once its plane is: cur[4] gives that view, which
    // must be noted before the switch to the view being moved.
    if (girsbw(&kModel, &line, &kind, &plane, &ier) || gicbpl(&kModel, &plane, &ier) ||
        gicaxm(&kModel, &absolute, &ier) ||
        gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier))
        return done();
    const int current = cur[4];
    double abc[3];
    P2 p, q, a, a2, b;
    if (viewgen::read_reals(&kModel, &line, 3, abc, &ier)) return done();
    line_points(abc, &p, &q);
    if (to_draft(current, p, &a, &ier) || to_draft(current, q, &a2, &ier)) return done();
    // The switch comes before the indicated point is read, since that point is converted as one of
    // this view.
    if (gicvie(&kModel, &view, &ier) || gicaxm(&kModel, &absolute, &ier)) return done();
    P2 at;
    if (indicated_point(*indicated, &at, &ier) || to_draft(view, at, &b, &ier)) return done();
    slide_to(view, foot(b, a, a2), &ier);
    return done();
}

int a1tmv8(const int* choice) {
    int ier = 0, count = 0;
    if (gmiqva(choice, &count, &ier)) return report(ier);
    // No choice, or more than one, ends the step quietly with ier 0; so does any value but 2
    // below.
    if (count != 1) return report(ier);
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (gmikey(choice, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
        return report(ier);
    if (a.integer != 2) return report(ier);
    int view = 0, cur[6] = {};
    if (view_of_dialogue(&view, &ier) || gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier))
        return report(ier);
    g6avue(&view, &cur[4], &ier);
    return report(ier);
}

// Moves the view by the draft vector from the first pick to the second, in both directions, unlike
// a1tmv7. With other_drafts set, a pick may also lie on a plane that has no view in this draft.
int a1tm10() {
    int ier = 0, view = 0;
    viewgen::ViewDefinition d;
    if (view_of_dialogue(&view, &ier) || viewgen::read_view(view, d, &ier)) return report(ier);
    int moved = 0, target = 0, second = 0, plane1 = 0, plane2 = 0, v1 = 0, v2 = 0;
    P2 p{}, q{};
    viewgen::ViewDefinition d1, d2;
    if (viewgen::look_up("ALL_POSI", &ier) || gmisel(&viewgen::a1sapi().id, &moved, &second, &ier) ||
        view_of_element(moved, d.draft, &plane1, &v1, &ier, true) || viewgen::read_reals(&kModel, &moved, 2, p.data(), &ier) ||
        viewgen::read_view(v1, d1, &ier))
        return report(ier);
    double values[3] = {};
    int type = 0, form = 0;
    if (viewgen::look_up("MOVE_VU2", &ier) || gmisel(&viewgen::a1sapi().id, &target, &second, &ier) ||
        view_of_element(target, d.draft, &plane2, &v2, &ier, true) || girtps(&kModel, &target, &type, &form, &ier) ||
        viewgen::read_reals(&kModel, &target, type == kDrawLine ? 3 : 2, values, &ier) ||
        viewgen::read_view(v2, d2, &ier))
        return report(ier);
    // The picked point is placed by the view it lies in, the target by its own.
    q = type == kDrawLine ? P2{values[2] * values[0], values[2] * values[1]} : P2{values[0], values[1]};
    // From (20, 30) to (50, 10) in the draft, the move is (30, -20). For a line, the target is its
    // point nearest the origin of its coordinates.
    if (to_draft(v1, p, &p, &ier) || to_draft(v2, q, &q, &ier)) return report(ier);
    if (gicvie(&kModel, &view, &ier) || viewgen::read_view(view, d, &ier) ||
        viewgen::move_view(view, d, q[0] - p[0], q[1] - p[1], &ier))
        return report(ier);
    return report(ier);
}

int a1tmt0() {
    int ier = 0, element = 0, second = 0;
    if (viewgen::look_up("TXT_POSI", &ier) || gmisel(&viewgen::a1sapi().id, &element, &second, &ier))
        return report(ier);
    // The text move reports its own failure.
    int moved = 0;
    // Only the picked element is passed: a1smt0 finds the view through VAR_VIEW itself and reads
    // the element's first two reals as the new position.
    a1smt0(&element, &moved);
    return report(ier);
}

}  // extern "C"
