// The detail view's clipping circle around what a picked face gives in the view.
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/face_reader.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
constexpr int kNoElementOfTheFace = 21164;

// Appends a picked element as a new row of a list of picks, its pointer on it.
int append_profile_point(int list, int elem, int* ier) {
    int position = 0, count = 0;
    if (gmiptr(&list, &position, &count, ier)) return host::kFailed;
    const int next = count + 1, one = 1, kind = host::dialogue::kInteger, len = 0;
    const double real = 0.0;
    const char text[1] = {' '};
    return gmoptr(&list, &next, ier) || gmokey(&list, &one, &kind, &elem, &real, &len, text, ier, sizeof text);
}

// The rows past the first `rows` of a list of picks taken out again and the points made for them
// deleted, the list's position put back.
void drop_profile_points(int list, int rows, int position, const int (&made)[2]) {
    const host::SilentErrors quiet;
    int ier = 0, at = 0, count = 0;
    if (gmiptr(&list, &at, &count, &ier) == host::kOk)
        for (int row = count; row > rows; --row)
            if (gmoptr(&list, &row, &ier) || gmoraz(&list, &ier)) break;
    gmoptr(&list, &position, &ier);
    for (int p : made)
        if (p != 0) viewgen::delete_quietly(p);
}

// The circle's two points, 1.25 times the half diagonal of the face's extent from its centre,
// added to the profile and the profile drawn.
int clip_around_face(int view, int profile, int face, int list, int* ier) {
    int found = 0;
    double lower[2] = {}, upper[2] = {};
    if (a1senc(&kModel, &list, &face, &found, lower, upper, ier)) return host::kFailed;
    if (!found) return host::fail(ier, kNoElementOfTheFace);
    const double c[2] = {(lower[0] + upper[0]) * 0.5, (lower[1] + upper[1]) * 0.5};
    const double r = 1.25 * std::hypot(c[0] - lower[0], c[1] - lower[1]);
    viewgen::ViewDefinition d;
    if (viewgen::read_view(view, d, ier) || gicbpl(&kModel, &d.bplane, ier)) return host::kFailed;
    // A failure takes this pick's points out again: the face is asked for anew, and its points
    // would be added to these.
    int position = 0, rows = 0, made[2] = {};
    if (gmiptr(&profile, &position, &rows, ier)) return host::kFailed;
    const int on = 1;
    for (int i = 0; i < 2; ++i) {
        const double p[2] = {i == 0 ? c[0] + r : c[0] + r - 2.0 * r, c[1]};
        if (gidpt(&kModel, p, &made[i], ier) || giihlt(&kModel, &made[i], &on, ier) ||
            append_profile_point(profile, made[i], ier)) {
            drop_profile_points(profile, rows, position, made);
            return host::kFailed;
        }
    }
    const int redraw = 2, detail = 3;
    // The profile service answers 0 and leaves a failure in the error word.
    a1sclp(&redraw, &detail, &profile, ier);
    if (*ier == 0) return host::kOk;
    drop_profile_points(profile, rows, position, made);
    return host::kFailed;
}

}  // namespace

extern "C" {

int a1tlk0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        if (viewgen::look_up("PROF_LST", &ier)) return;
        const int profile = viewgen::a1sapi().id;
        if (viewgen::look_up("FSUR_DR0", &ier)) return;
        int face = 0, second = 0, surface = 0, face_class = 0;
        double geometry[12];
        if (gmisel(&viewgen::a1sapi().id, &face, &second, &ier) ||
            a1iicl(&kModel, &face, &surface, geometry, &face_class, &ier))
            return;
        int list = 0;
        if (a10lsd(&kModel, &view, &face, &list, &ier)) return;
        if (list == 0) {
            ier = kNoElementOfTheFace;
            return;
        }
        const int failed = clip_around_face(view, profile, face, list, &ier);
        int freed = 0;
        if (gusend(&list, &freed) && !failed) ier = freed;
    }();
    if (ier != 0) {
        gueror(&ier);
        // The face is asked for again.
        int e = 0;
        if (viewgen::has_value("FSUR_DR0", &e) == host::kOk && viewgen::a1sapi().integer == 1) {
            const int id = viewgen::a1sapi().id;
            if (gmoraz(&id, &e) == host::kOk) gmomdr(&id, &e);
        }
    }
    return 0;
}

}  // extern "C"
