// The text of a view's callout, or the two points that place the callout, moved to picked
// positions; a pick in any view of the draft is carried through the draft into the view of the
// moved element.
#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/params/callout_highlight.h"
#include "viewgen/viewgen.h"

void viewgen::hide_quietly(int elem) {
    if (elem == 0) return;
    const host::SilentErrors quiet;
    int ier = 0;
    const int off = 0;
    gicsho(&kModel, &elem, &off, &ier);
}

namespace {

using viewgen::kModel;
using CalloutP2 = std::array<double, 2>;
constexpr int kTextType = 98, kCalloutLineType = 81, kCalloutType = 100;

// The selection of a variable when it holds one, 0 when not.
int callout_pick(const char* key, int* elem, int* ier) {
    *elem = 0;
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    int second = 0;
    return gmisel(&viewgen::a1sapi().id, elem, &second, ier);
}

// A picked point carried from the view it lies in, through the draft, into the view target.
int callout_point_in(const char* key, int draft, int target, int target_plane, CalloutP2* out, int* ier) {
    int elem = 0, plane = 0, view = 0;
    if (callout_pick(key, &elem, ier)) return host::kFailed;
    if (elem == 0) return host::fail(ier, host::model::err::kNoSuchElement);
    CalloutP2 p{}, d{};
    const int to_draft = 1, to_view = 2;
    if (viewgen::view_of_element(elem, draft, &plane, &view, ier, true) ||
        viewgen::read_reals(&kModel, &elem, 2, p.data(), ier) ||
        a1scor(&kModel, &to_draft, &view, p.data(), d.data(), ier) ||
        a1scor(&kModel, &to_view, &target, d.data(), out->data(), ier))
        return host::kFailed;
    return gicbpl(&kModel, &target_plane, ier);
}

// The callout's two points placed at q1 and along the callout's direction through q2 (q2 the
// second point as it stands when only q1 was picked).
int move_callout_points(int view, const CalloutP2& q1, const CalloutP2* q2, int* ier) {
    double reals[4] = {};
    int points[2] = {}, word = 0;
    if (a10rcp(&kModel, &view, reals, points, &word, ier)) return host::kFailed;
    CalloutP2 a{}, b{};
    if (viewgen::read_reals(&kModel, &points[0], 2, a.data(), ier) ||
        viewgen::read_reals(&kModel, &points[1], 2, b.data(), ier))
        return host::kFailed;
    for (int p : points) viewgen::hide_quietly(p);
    const CalloutP2 toward = q2 ? *q2 : b;
    const CalloutP2 along{q1[0] + b[0] - a[0], q1[1] + b[1] - a[1]};
    const int two = 2;
    double lambda = 0;
    ynjool(&two, toward.data(), q1.data(), along.data(), &lambda);
    if (std::fabs(lambda) < 1.0e-5) lambda = 1.0;
    const double second[2] = {q1[0] + lambda * (b[0] - a[0]), q1[1] + lambda * (b[1] - a[1])};
    const int place = 1;
    if (gymtpo(&kModel, &points[1], &place, second, ier) || gymtpo(&kModel, &points[0], &place, q1.data(), ier) ||
        a10mcp(&kModel, &view, reals, points, &word, ier)) {
        // The points go back where they were, so that a refused move leaves the callout as it was.
        const host::SilentErrors quiet;
        int e = 0;
        gymtpo(&kModel, &points[0], &place, a.data(), &e);
        gymtpo(&kModel, &points[1], &place, b.data(), &e);
        return host::kFailed;
    }
    for (int p : points) viewgen::hide_quietly(p);
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tmc0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        viewgen::ViewDefinition d;
        if (viewgen::read_view(view, d, &ier)) return;
        int elem = 0, type = 0, form = 0;
        if (callout_pick("MOVE_TXT", &elem, &ier)) return;
        if (elem != 0) {
            if (girtps(&kModel, &elem, &type, &form, &ier)) return;
        } else {
            int list = 0;
            if (a10rca(&kModel, &view, &list, &ier)) return;
            if (list == 0) return;
            const int first = 1;
            int freed = 0;
            const int read = host::read_handle(list, first, &elem, &ier);
            if (gusend(&list, &freed) && !read) ier = freed;
            if (read || ier) return;
            type = kCalloutLineType;
        }
        int plane = 0, owner = 0;
        [&] {
            if (viewgen::view_of_element(elem, d.draft, &plane, &owner, &ier, true)) return;
            if (type == kTextType) {
                CalloutP2 at{};
                const int place = 1;
                if (callout_point_in("MOVE_PTT", d.draft, owner, plane, &at, &ier)) return;
                gymtpo(&kModel, &elem, &place, at.data(), &ier);
            } else if (type == kCalloutLineType || type == kCalloutType) {
                int single = 0;
                if (callout_pick("MOVE_PT0", &single, &ier)) return;
                CalloutP2 q1{}, q2{};
                if (single != 0) {
                    if (callout_point_in("MOVE_PT0", d.draft, owner, plane, &q1, &ier)) return;
                    move_callout_points(view, q1, nullptr, &ier);
                } else if (callout_point_in("MOVE_PT1", d.draft, owner, plane, &q1, &ier) == host::kOk &&
                           callout_point_in("MOVE_PT2", d.draft, owner, plane, &q2, &ier) == host::kOk) {
                    move_callout_points(view, q1, &q2, &ier);
                }
            }
        }();
        int list = 0, e = 0;
        if (a10rca(&kModel, &view, &list, ier ? &e : &ier) == host::kOk && list != 0)
            viewgen::highlight_callout_list(list, ier ? &e : &ier);
        gicbpl(&kModel, &d.bplane, ier ? &e : &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
