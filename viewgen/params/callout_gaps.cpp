// Gaps in a callout: an element of the current view's callout interrupted between two limit
// points picked in any view, and all gaps of the callout removed again.
#include <array>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/callout_gaps.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/params/callout_highlight.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

// The element picked in a selection variable, the plane it lies on and the view of that plane.
struct Picked {
    int element = 0;
    int plane = 0;
    int view = 0;
};

// Gives the element picked under the key, its plane and the first view found on that plane. The
// given draft is searched first, so a plane with views in several drafts resolves to that draft's
// view.
int gaps_picked(const char* key, int draft, Picked* p, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    int second = 0, kind = 0;
    if (gmisel(&a1sapi().id, &p->element, &second, ier) || girsbw(&kModel, &p->element, &kind, &p->plane, ier))
        return host::kFailed;
    int end = 0;
    const int none = 0;
    if (gisvi1(&kModel, &p->plane, &draft, &none, &p->view, &end, ier)) return host::kFailed;
    // End 1 means the draft has no view on that plane; draft 0 then searches every draft, so a
    // limit picked in another draft still finds its view.
    if (end == 1 && gisvi1(&kModel, &p->plane, &none, &none, &p->view, &end, ier)) return host::kFailed;
    return host::kOk;
}

// Runs after a failure, so its own error code is dropped and the one to be reported stays
// untouched. An element of 0 was not made or is already erased.
void gaps_erase_quietly(int elem) {
    if (elem == 0) return;
    host::SilentErrors quiet;
    int ier = 0;
    gieras(&kModel, &elem, &ier);
}

struct GapPoints {
    std::array<int, 2> made = {};
};

// The plane stays 0 until the view has been read, which tells the caller whether there is one to
// make current again.
int gaps_record(GapPoints* points, int* plane_of_view, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    int view = a1sapi().integer;
    const int absolute = 0;
    if (gicaxm(&kModel, &absolute, ier)) return host::kFailed;
    int draft = 0, ws = 0, filter = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2], window[4];
    if (girvie(&kModel, &view, &draft, &ws, &filter, plane_of_view, &set, &scale, &mirror, &angle, origin, window,
               &flag, ier))
        return host::kFailed;
    Picked gapped;
    if (gaps_picked("GAPS_ELT", draft, &gapped, ier)) return host::kFailed;
    const char* limits[2] = {"GAPS_PT1", "GAPS_PT2"};
    for (int i = 0; i < 2; ++i) {
        Picked limit;
        if (gaps_picked(limits[i], draft, &limit, ier) || gicbpl(&kModel, &limit.plane, ier)) return host::kFailed;
        double at[2], sheet[2], in_view[2];
        if (viewgen::read_reals(&kModel, &limit.element, 2, at, ier)) return host::kFailed;
        const int to_sheet = 1, to_view = 2;
        // The limit may lie in a view with its own scale and angle, so its coordinates go to the
        // sheet first and from there into the gapped element's view. That element's plane is made
        // current before the point is created on it.
        if (a1scor(&kModel, &to_sheet, &limit.view, at, sheet, ier) ||
            a1scor(&kModel, &to_view, &gapped.view, sheet, in_view, ier) ||
            gicbpl(&kModel, &gapped.plane, ier) || gidpt(&kModel, in_view, &points->made[std::size_t(i)], ier))
            return host::kFailed;
    }
    if (a10ccg(&kModel, &gapped.element, &points->made[0], &points->made[1], ier)) return host::kFailed;
    int list = 0;
    if (a10rca(&kModel, &view, &list, ier)) return host::kFailed;
    if (list != 0 && viewgen::highlight_callout_list(list, ier)) return host::kFailed;
    if (gicbpl(&kModel, plane_of_view, ier)) return host::kFailed;
    // Each point is zeroed once erased: if erasing the second fails, the array holds 0 and that
    // point, and the caller retries only the second.
    for (int& p : points->made) {
        if (gieras(&kModel, &p, ier)) return host::kFailed;
        p = 0;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tgc0() {
    static int ier;
    ier = 0;
    GapPoints points;
    int plane = 0;
    if (gaps_record(&points, &plane, &ier)) {
        // The limit points made for the gap do not outlive it, and the view's plane is current again.
        for (int p : points.made) gaps_erase_quietly(p);
        if (plane != 0) {
            host::SilentErrors quiet;
            int quiet_ier = 0;
            gicbpl(&kModel, &plane, &quiet_ier);
        }
    }
    gueror(&ier);
    return 0;
}

int a1tgc1() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = a1sapi().integer;
        int list = 0;
        if (a10rca(&kModel, &view, &list, &ier) || list == 0) return;
        int first = 0;
        const int one = 1, none = 0;
        // One handle is enough to name the callout, so only entry 1 of the list is read.
        if (!host::read_handle(list, one, &first, &ier)) a10mcg(&kModel, &first, &none, &ier);
        int quiet = 0;
        // The list is freed even when reading or removal failed; a failing release is reported
        // only if ier was still 0.
        gusend(&list, ier != 0 ? &quiet : &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
