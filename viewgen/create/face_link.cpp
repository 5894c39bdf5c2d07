// The link drawn between a face picked for a detail view and the centre of the profile being
// defined, its elements kept on the profile stack for the profile's clean-up.
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/element_dressing.h"
#include "host/drafting/face_reader.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kLineNotMade = 5101;

// The profile stack of "PROF_PIL", made and written there when it holds none.
int link_stack(int* stack, int* ier) {
    *stack = 0;
    if (viewgen::has_value("PROF_PIL", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer > 0) {
        if (viewgen::read_integer("PROF_PIL", ier)) return host::kFailed;
        *stack = viewgen::a1sapi().integer;
        return host::kOk;
    }
    const int size = 4;
    if (gusini(&size, stack, ier)) return host::kFailed;
    if (viewgen::write_integer("PROF_PIL", *stack, ier) == host::kOk) return host::kOk;
    int quiet = 0;
    gusend(stack, &quiet);
    *stack = 0;
    return host::kFailed;
}

// The centre of the profile's points: the midpoint of two, else their average; false when the
// profile has none.
int profile_centre(double* r, bool* found, int* ier) {
    *found = false;
    r[0] = r[1] = 0;
    if (viewgen::look_up("PROF_LST", ier)) return host::kFailed;
    const int list = viewgen::a1sapi().id;
    int position = 0, count = 0;
    if (gmiptr(&list, &position, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int elem = 0, second = 0;
        double p[2];
        if (gmoptr(&list, &i, ier) || gmisel(&list, &elem, &second, ier) || viewgen::read_reals(&kModel, &elem, 2, p, ier))
            return host::kFailed;
        r[0] += p[0];
        r[1] += p[1];
    }
    // The list's position is put back where the profile steps left it.
    if (gmoptr(&list, &position, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    const double factor = count == 2 ? 0.5 : 1.0 / count;
    r[0] *= factor;
    r[1] *= factor;
    *found = true;
    return host::kOk;
}

// An element made for the link, pushed on the stack at once so that the profile's clean-up takes
// it whatever follows; one the stack refuses goes at once.
int keep(int stack, int elem, int* ier) {
    int at = 0;
    if (host::push_handle(stack, elem, ier, &at) == host::kOk) return host::kOk;
    viewgen::delete_quietly(elem);
    return host::kFailed;
}

// The face's reference point dropped into the current view.
int projected_reference(const double* geometry, int kind, int* point, int* ier) {
    *point = 0;
    double q[3] = {geometry[0], geometry[1], geometry[2]};
    if (kind == 30)
        for (int k = 0; k < 3; ++k) q[k] = (geometry[k] + geometry[3 + k]) * 0.5;
    int space = 0;
    if (gictem(&kModel, ier) || giwpt(&kModel, q, &space, ier)) return host::kFailed;
    const int failed = gdo2pt(&kModel, &space, point, ier);
    int quiet = 0;
    if (gieras(&kModel, &space, failed ? &quiet : ier) && !failed) {
        // Not on the stack yet: it would be left to no one.
        viewgen::delete_quietly(*point);
        *point = 0;
        return host::kFailed;
    }
    return failed ? host::kFailed : host::kOk;
}

int draw_link(int stack, int kind, const double* geometry, const double* r, double t2, int* ier) {
    int p = 0, rp = 0;
    double pxy[2];
    if (projected_reference(geometry, kind, &p, ier) || keep(stack, p, ier) ||
        viewgen::read_reals(&kModel, &p, 2, pxy, ier))
        return host::kFailed;
    const int on = 1;
    if (kind == 20 || kind == 30) {
        if (gicbli(&kModel, &p, &on, ier) || gidpt(&kModel, r, &rp, ier) || keep(stack, rp, ier) ||
            gicbli(&kModel, &rp, &on, ier))
            return host::kFailed;
        if (std::fabs(r[0] - pxy[0]) < t2 && std::fabs(r[1] - pxy[1]) < t2) return host::kOk;
        const double d[2] = {r[0] - pxy[0], r[1] - pxy[1]};
        const int link = 2, head = 24;
        int vector = 0;
        return gcdtve(&kModel, &link, &head, &p, d, &vector, ier) || keep(stack, vector, ier) ||
               gicbli(&kModel, &vector, &on, ier);
    }
    const int dashed = 2;
    if (gictxt(&kModel, &p, &dashed, ier) || gidpt(&kModel, r, &rp, ier) || keep(stack, rp, ier)) return host::kFailed;
    // A line from a point onto itself cannot be made: then the two points alone show the link.
    const int quiet = 0, bounded = 1;
    int previous = 0, line = 0, e = 0;
    gueact(&quiet, &previous);
    const int failed = gcdln(&kModel, pxy, &bounded, r, &bounded, &line, &e);
    gueact(&previous, &previous);
    if (failed) {
        guerjo();
        if (e == kLineNotMade) return host::kOk;
        return host::fail(ier, e);
    }
    return keep(stack, line, ier);
}

}  // namespace

extern "C" {

int a1tslk() {
    static int ier;
    ier = 0;
    [] {
        double tol[5] = {};
        if (girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier)) return;
        int face = 0, second = 0, surface = 0, kind = 0;
        double geometry[12];
        if (viewgen::look_up("FSUR_DR1", &ier) || gmisel(&viewgen::a1sapi().id, &face, &second, &ier) ||
            a1iicl(&kModel, &face, &surface, geometry, &kind, &ier))
            return;
        viewgen::a1sapi().work[6] = face;
        int stack = 0;
        double r[2];
        bool centred = false;
        if (link_stack(&stack, &ier) || profile_centre(r, &centred, &ier)) return;
        // A profile with no point yet has no centre to link the face to.
        if (centred && (kind == 10 || kind == 20 || kind == 30) && draw_link(stack, kind, geometry, r, tol[1], &ier))
            return;
        const int on = 1;
        giihlt(&kModel, &face, &on, &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
