// Moving a view in its draft, with the callouts drawn on its plane.
#include "viewgen/create/modification.h"

#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The views whose callout is drawn on the moved view's plane, and the moved view itself.
int dependent_views(int moved, int plane, std::vector<int>& out, int* ier) {
    int view = 0;
    for (;;) {
        // next_view returns false both at the end of the views and on a failure; ier, still 0 at
        // the end, tells the two apart.
        if (!viewgen::next_view(&view, ier)) return *ier ? host::kFailed : host::kOk;
        int word = 0, list = 0;
        if (a10rjo(&kModel, &view, &word, ier)) return host::kFailed;
        // A view without a callout has nothing to rebuild. This holds for the moved view too: it
        // is added only once it has passed this test and the one on the list.
        if (word == 0) continue;
        if (a10rca(&kModel, &view, &list, ier)) return host::kFailed;
        if (list == 0) continue;
        const int first = 1;
        int elem = 0, kind = 0, on = 0;
        // The first element stands for the whole callout. The list is released before r is tested,
        // and with an error word of its own, so that a failed read neither keeps the list nor
        // loses its error in ier.
        const int r = host::read_handle(list, first, &elem, ier) || girsbw(&kModel, &elem, &kind, &on, ier);
        int ignored = 0;
        gusend(&list, &ignored);
        if (r) return host::kFailed;
        if (on == plane || view == moved) out.push_back(view);
    }
}

// Writes a callout's record back as it was read, so that the host rebuilds it; the old point
// elements go once the record no longer names them.
void rebuild_callout(int view) {
    // A failure in here is neither shown nor returned: the view has already moved, and a1smv2
    // still succeeds.
    host::SilentErrors quiet;
    int type = 0, ier = 0;
    if (a10rct(&kModel, &view, &type, &ier)) return;
    double reals[4];
    int points[2], word = 0;
    using Read = int (*)(const int*, const int*, double*, int*, int*, int*);
    using Write = int (*)(const int*, const int*, const double*, const int*, const int*, int*);
    // The read and write routines of each type share one signature, so only the pair differs;
    // reals, points and word go from one to the other unchanged. Types 2 and 4 keep their point
    // elements.
    Read read = nullptr;
    Write write = nullptr;
    bool erase = true;
    switch (type) {
        case 1: read = a10rcp, write = a10mcp; break;
        case 2:
        case 4: read = a10rcs, write = a10mcs, erase = false; break;
        case 3: read = a10rcd, write = a10mcd; break;
        default: return;
    }
    if (read(&kModel, &view, reals, points, &word, &ier) || write(&kModel, &view, reals, points, &word, &ier)) return;
    if (!erase) return;
    double now_reals[4];
    int now[2] = {0, 0}, now_word = 0;
    // Read again to learn which points the record names now. With old points 7 and 8 and new ones
    // 8 and 9, only 7 is erased: a point still named in either place must stay.
    read(&kModel, &view, now_reals, now, &now_word, &ier);
    // Type 3 has only the first of its two values checked as an old point, type 1 both.
    const int old = type == 3 ? 1 : 2;
    for (int i = 0; i < old; ++i)
        if (points[i] != now[0] && points[i] != now[1]) viewgen::erase_quietly(points[i]);
}

// The angle, in degrees within [-90, 90], of a 2D direction; 90 for one that is vertical within
// 1.0E-8.
double callout_direction_angle(double vx, double vy) {
    // Without this, a direction straight down would give -90 and one straight up 90, for the same
    // line.
    if (std::fabs(vx) <= 1.0e-8) return 90.0;
    // 2 atan2(1, 0) is pi. The angle is then folded by half turns, as the sense of the line does
    // not count: (-1, 1) gives 135, then -45; (-1, -1) gives -135, then 45.
    double c = std::atan2(vy, vx) * 180.0 / (2.0 * std::atan2(1.0, 0.0));
    if (c > 90.0) c -= 180.0;
    else if (c < -90.0) c += 180.0;
    return c;
}

// The angle of the view in which the callout of `list` is drawn: that of the first view of its
// first element's plane.
int callout_view_angle(int list, int* count, int* callout_view, double* angle, int* ier) {
    int size = 0;
    if (gusinf(&list, &size, count, ier)) return host::kFailed;
    // An empty list is no failure: the view and the angle keep the values the caller gave them, 0
    // in a1smrc.
    if (*count <= 0) return host::kOk;
    const int first = 1, any = 0;
    int elem = 0, kind = 0, plane = 0, end = 0;
    if (host::read_handle(list, first, &elem, ier) || girsbw(&kModel, &elem, &kind, &plane, ier) ||
        gisvi1(&kModel, &plane, &any, &any, callout_view, &end, ier))
        return host::kFailed;
    viewgen::ViewDefinition d;
    if (viewgen::read_view(*callout_view, d, ier)) return host::kFailed;
    *angle = d.angle;
    return host::kOk;
}

// The callout vector's 2D direction in the current view.
int vector_in_view(const double* vector, double* vx, double* vy, int* ier) {
    // No view is passed: the matrix is that of the view current at the call, so a1smrc switches to
    // the callout's view first.
    double matrix[12];
    if (matpro(&kModel, matrix, ier)) return host::kFailed;
    const double origin[3] = {0.0, 0.0, 0.0}, along[3] = {0.0, 1.0, 0.0};
    double image[6];
    prln(matrix, vector, origin, along, image);
    *vx = image[0];
    *vy = image[1];
    return host::kOk;
}

}  // namespace

namespace viewgen {

int read_view(int view, ViewDefinition& d, int* ier) {
    return girvie(&kModel, &view, &d.draft, &d.ws, &d.filter, &d.bplane, &d.axis, &d.scale, &d.mirror, &d.angle,
                  d.origin, d.frame, &d.flag, ier);
}

// *view is both cursor and result: start with 0 and pass the same variable back unchanged to go
// on. The copy in previous keeps the input apart from the output of gisvi1.
bool next_view(int* view, int* ier) {
    const int any = 0, previous = *view;
    int end = 0;
    if (gisvi1(&kModel, &any, &any, &previous, view, &end, ier)) return false;
    return end != 1 && *view != 0;
}

void erase_quietly(int elem) {
    if (elem == 0) return;
    host::SilentErrors quiet;
    int ier = 0;
    gieras(&kModel, &elem, &ier);
}

// The frame holds two x values, then two y values: a move by (10, 5) turns {0, 100, 0, 50} into
// {10, 110, 5, 55}. The other fields go back as they are in d, so d must have been read from this
// same view. d is changed even when the host refuses the move.
int move_view(int view, ViewDefinition& d, double dx, double dy, int* ier) {
    d.origin[0] += dx;
    d.origin[1] += dy;
    d.frame[0] += dx;
    d.frame[1] += dx;
    d.frame[2] += dy;
    d.frame[3] += dy;
    return gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, ier);
}

}  // namespace viewgen

extern "C" {

int a1smv2(const int* mode, const int* element, const double* dx_in, const double* dy_in, int* ier) {
    *ier = 0;
    // The error is reported here, so a caller must not report the same error word again.
    auto failed = [&]() {
        gueror(ier);
        return host::kFailed;
    };
    if (viewgen::read_integer("VAR_VIEW", ier)) return failed();
    const int view = viewgen::a1sapi().integer;
    const int local = 1;
    viewgen::ViewDefinition d;
    if (gicaxm(&kModel, &local, ier) || viewgen::read_view(view, d, ier)) return failed();
    double dx = 0, dy = 0;
    if (*mode == 1) {
        double p[2];
        if (viewgen::read_reals(&kModel, element, 2, p, ier)) return failed();
        // asin(1) / 90 turns degrees into radians. The point is rotated by the view's angle and
        // scaled: (10, 0) at 90 degrees and scale 2 moves the view by (0, 20).
        const double a = d.angle * std::asin(1.0) / 90.0, s = d.scale, c = std::cos(a), n = std::sin(a);
        if (d.mirror == 0) {
            dx = (p[0] * c - p[1] * n) * s;
            dy = (p[0] * n + p[1] * c) * s;
        } else if (d.mirror == 1) {
            // In a mirrored view y changes sign before the rotation: (0, 10) at angle 0 and scale
            // 1 gives (0, -10).
            dx = (p[0] * c + p[1] * n) * s;
            dy = (p[0] * n - p[1] * c) * s;
        }
    } else {
        dx = *dx_in;
        dy = *dy_in;
    }
    // From here on the view has moved; a later failure is reported but does not move it back.
    if (viewgen::move_view(view, d, dx, dy, ier)) return failed();

    // The callouts are rebuilt only where the host offers the routine that does it.
    char pair[16];
    const int what = 1, how = 0;
    if (a1zutb(&what, &how, pair, ier, sizeof pair)) return failed();
    int answer = 0, unused = 0;
    // pair holds two names of 8 characters each. An answer other than 0 ends the step
    // successfully, with the callouts as they are.
    bndload(pair, pair + 8, &unused, &unused, &answer, 8, 8);
    if (answer != 0) return host::kOk;

    // The views are collected first, so that the walk through them is over before any record is
    // rewritten.
    std::vector<int> kept;
    if (dependent_views(view, d.bplane, kept, ier)) return failed();
    for (int v : kept) rebuild_callout(v);
    return host::kOk;
}

int a1smrc(const int* model, const int* view, const int* axis, int* count, double* angle, double* callout_angle,
           int* ier) {
    *count = 0;
    *angle = *callout_angle = 0.0;
    *ier = 0;
    int callouts = 0, temporary = 0, second = 0, callout_view = 0;
    bool switched = false;
    // Each return goes through here, so the flags and handles above must be 0 until there is
    // something to undo or release.
    const auto clean_up = [&]() {
        int quiet = 0;
        if (switched && *ier) {
            // The failure came between the two view changes: the given view stays current.
            host::SilentErrors silent;
            gicvie(&kModel, view, &quiet);
        }
        if (callouts) gusend(&callouts, &quiet);
        if (temporary) {
            // Elements of type 1 in the temporary list are erased before the list goes, as their
            // handles are lost with it. The length of this list replaces the count set earlier.
            int size = 0, n = 0;
            gusinf(&temporary, &size, &n, &quiet);
            for (int i = 1; i <= n; ++i) {
                int elem = 0, type = 0, form = 0;
                if (host::read_handle(temporary, i, &elem, &quiet) == 0 &&
                    girtps(&kModel, &elem, &type, &form, &quiet) == 0 && type == 1)
                    viewgen::erase_quietly(elem);
            }
            gusend(&temporary, &quiet);
            *count = n;
        }
        if (second) gusend(&second, &quiet);
        return *ier > 0 ? host::kFailed : host::kOk;
    };
    const int absolute = 0;
    double m[2];
    if (gicaxm(&kModel, &absolute, ier) || viewgen::read_reals(model, axis, 2, m, ier)) return clean_up();
    *angle = std::fabs(m[0]) > 1.0e-8 ? std::atan2(m[1], m[0]) * 180.0 / (2.0 * std::atan2(1.0, 0.0)) : 90.0;

    int type = 0;
    // A view without a callout, or with one of another type, is no failure: the axis angle is
    // already set, and count and callout_angle stay 0.
    if (a10rca(&kModel, view, &callouts, ier) || callouts == 0) return clean_up();
    if (a10rct(&kModel, view, &type, ier) || (type != 2 && type != 4)) return clean_up();
    int listed = 0;
    double drawn_in = 0.0;
    if (callout_view_angle(callouts, &listed, &callout_view, &drawn_in, ier)) return clean_up();
    *count = listed;
    int word = 0;
    double vector[3];
    if (a10rcv(&kModel, view, &temporary, &second, &word, vector, ier)) return clean_up();
    if (listed > 0) {
        if (gicvie(&kModel, &callout_view, ier)) return clean_up();
        switched = true;
    }
    double vx = 0, vy = 0;
    // switched is cleared only after the given view is current again; if either call fails,
    // clean_up makes another attempt.
    if (vector_in_view(vector, &vx, &vy, ier) || gicvie(&kModel, view, ier)) return clean_up();
    // A direction of 45 degrees in a callout view turned by 30 gives -45 - 30 = -75.
    switched = false;
    *callout_angle = -callout_direction_angle(vx, vy) - drawn_in;
    return clean_up();
}

int a1smt0(const int* element, int* ier) {
    *ier = 0;
    auto failed = [&]() {
        gueror(ier);
        return host::kFailed;
    };
    if (viewgen::read_integer("VAR_VIEW", ier)) return failed();
    const int view = viewgen::a1sapi().integer;
    int text = 0;
    double position[2];
    if (a10stx(&kModel, &view, &text, ier) || viewgen::read_reals(&kModel, element, 2, position, ier))
        return failed();
    const int to_position = 1;
    if (gymtpo(&kModel, &text, &to_position, position, ier)) return failed();
    return host::kOk;
}

}  // extern "C"
