// The frame of the current view shown and hidden as its outline with grips, drawn anew from two
// points, a grip pick recorded and applied to the frame, a side picked and moved, the frame made
// infinite, and picks made in another view handed on.
#include <algorithm>
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/drafting/services.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/manage/frame_outline.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kShownFrame = 1, kHiddenFrame = 0;
constexpr int kGripPickWord = 19, kLastFramePickWord = 22;
constexpr int kSidePointWord = 18, kFiniteWord = 20, kCollapsedWord = 23;
constexpr int kNotAFrameSide = 21113;
// The frame pick states: picked in the current view, in another one.
constexpr int kPickedHere = 1, kPickedElsewhere = 2;

// The model tolerances; the second is the frame's margin, the third its infinity.
int frame_tolerances(double (&tol)[5], int* ier) {
    return girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier);
}

bool finite_frame(const double* f, double big) {
    return f[0] > -big || f[1] < big || f[2] > big || f[3] < -big;
}

// The current view, alone.
int frame_view(int* view, int* ier) {
    int ws = 0, master = 0, draft = 0, vref = 0, layer = 0;
    return gircur(&kModel, &ws, &master, &draft, &vref, view, &layer, ier);
}

// The view the variable (an id) holds.
int view_of(const int* variable, int* view, int* ier) {
    *view = 0;
    if (viewgen::read_value(variable, 1, ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    return host::kOk;
}

// A point converted by the view's transform. The conversion answers 0 and reports its own
// failure (a view with no inverse), so the error word is what tells; it is cleared once seen so
// that the step does not report it a second time.
int frame_point(int mode, const viewgen::CurrentViewDefinition& d, const double* in, double* out, int* ier) {
    a1smf1(&mode, &d.angle, &d.scale, d.origin, in, out, ier);
    if (*ier == 0) return host::kOk;
    *ier = 0;
    return host::kFailed;
}

// The corners (left, top), (right, bottom), (right, top), (left, bottom) and the centre of a
// frame, from draft to the view's coordinates.
int frame_corners_in_view(const viewgen::CurrentViewDefinition& d, const double* frame, double (&p)[5][2],
                          int* ier) {
    const double left = frame[0], right = frame[1], top = frame[2], bottom = frame[3];
    const double draft[5][2] = {{left, top}, {right, bottom}, {right, top}, {left, bottom},
                                {(left + right) * 0.5, (top + bottom) * 0.5}};
    for (int i = 0; i < 5; ++i)
        if (frame_point(2, d, draft[i], p[i], ier)) return host::kFailed;
    return host::kOk;
}

// The outline drawn for the frame; one drawn in part goes again.
int draw_frame_display(const viewgen::CurrentViewDefinition& d, const double* frame, int* ier) {
    double p[5][2];
    if (frame_corners_in_view(d, frame, p, ier) == host::kOk && viewgen::make_frame_outline(p, ier) == host::kOk)
        return host::kOk;
    viewgen::drop_frame_outline();
    return host::kFailed;
}

// The display state written; the second detail word (1: the view has a frame to show) and the
// state it had before handed back.
int switch_frame_display(int view, int state, int* has_frame, int* previous, int* ier) {
    int words[3] = {};
    if (girdtl(&kModel, &view, words, ier)) return host::kFailed;
    *has_frame = words[1];
    *previous = state;
    return gicdts(&kModel, &view, previous, ier);
}

// The element and the view point of a selection, its second value into the frame block's word.
int frame_pick(const int* selection, int word, int* elem, double* xy, int* ier) {
    if (gmisel(selection, elem, &viewgen::a1snlv().words[word], ier)) return host::kFailed;
    return viewgen::read_reals(&kModel, elem, 2, xy, ier);
}

}  // namespace

extern "C" {

// Two points: a grip picked and where it goes, recorded for A1TMF4; or the corners of a new
// frame, drawn and written with its margin.
int a1tmf1(const int* ptd_pos1, const int* ptd_pos2) {
    static int ier;
    ier = 0;
    viewgen::FrameBlock& w = viewgen::a1snlv();
    w.words[kGripPickWord] = w.words[20] = 0;
    for (double& x : w.points) x = 0;
    [&] {
        viewgen::CurrentViewDefinition d;
        int first = 0, second = 0;
        double v1[2], v2[2], tol[5] = {};
        if (viewgen::read_current_view_definition(&d, &ier) || frame_pick(ptd_pos1, 12, &first, v1, &ier) ||
            frame_pick(ptd_pos2, 13, &second, v2, &ier) ||
            girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier))
            return;
        const double big = tol[2];
        w.words[20] = d.frame[0] > -big || d.frame[1] < big || d.frame[2] > big || d.frame[3] < -big ? 1 : 0;
        const int to_draft = 1, to_view = 2;
        double p1[2], p2[2];
        if (frame_point(to_draft, d, v1, p1, &ier) || frame_point(to_draft, d, v2, p2, &ier)) return;
        const int grips[5] = {8, 9, 10, 11, 16};
        for (int i = 0; i < 5; ++i)
            if (first != 0 && first == w.words[grips[i]]) {
                w.words[kGripPickWord] = i + 1;
                w.points[0] = p1[0], w.points[1] = p1[1], w.points[2] = p2[0], w.points[3] = p2[1];
                return;
            }
        const double others[3][2] = {{p2[0], p1[1]}, {p1[0], p2[1]}, {(p1[0] + p2[0]) * 0.5, (p1[1] + p2[1]) * 0.5}};
        double p[5][2] = {{v1[0], v1[1]}, {v2[0], v2[1]}};
        for (int i = 0; i < 3; ++i)
            if (frame_point(to_view, d, others[i], p[i + 2], &ier)) return;
        if (w.words[20] == 1) viewgen::drop_frame_outline();
        if (viewgen::make_frame_outline(p, &ier)) {
            viewgen::drop_frame_outline();
            return;
        }
        const double margin = tol[1];
        const double frame[4] = {std::min(p1[0], p2[0]) - margin, std::max(p1[0], p2[0]) + margin,
                                 std::max(p1[1], p2[1]) + margin, std::min(p1[1], p2[1]) - margin};
        if (gicdvi(&kModel, &d.view, &d.scale, &d.mirror, &d.angle, d.origin, frame, &d.flag, &ier) ||
            viewgen::read_current_view_definition(&d, &ier))
            return;
        w.words[21] = d.view;
    }();
    gueror(&ier);
    return 0;
}

int a1tmf8() {
    int ier = 0;
    viewgen::a1snlv().words[kLastFramePickWord] = 0;
    viewgen::CurrentViewDefinition d;
    int has_frame = 0, previous = 0;
    if (viewgen::read_current_view_definition(&d, &ier) ||
        switch_frame_display(d.view, kShownFrame, &has_frame, &previous, &ier))
        return 0;
    if (has_frame != 1 || previous != kHiddenFrame) return 0;
    // An outline still standing from the function's entry goes first: drawn over, its elements
    // would be lost to the block.
    viewgen::drop_frame_outline();
    draw_frame_display(d, d.frame, &ier);
    return 0;
}

int a1tmf9() {
    int ier = 0;
    viewgen::CurrentViewDefinition d;
    int has_frame = 0, previous = 0;
    if (viewgen::read_current_view_definition(&d, &ier) ||
        switch_frame_display(d.view, kHiddenFrame, &has_frame, &previous, &ier))
        return 0;
    if (has_frame == 1 && previous == kShownFrame) viewgen::drop_frame_outline();
    return 0;
}

// A grip dragged: a corner to the second point of the pick, or the frame moved by it from the
// centre; the frame written with its margin and its outline drawn again.
int a1tmf4() {
    static int ier;
    ier = 0;
    viewgen::FrameBlock& w = viewgen::a1snlv();
    const int grip = w.words[kGripPickWord];
    if (grip < 1 || grip > 5) return 0;
    [&] {
        viewgen::CurrentViewDefinition d;
        double tol[5] = {};
        if (viewgen::read_current_view_definition(&d, &ier) ||
            girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier))
            return;
        const double x1 = w.points[0], y1 = w.points[1], x2 = w.points[2], y2 = w.points[3];
        double f[4] = {d.frame[0], d.frame[1], d.frame[2], d.frame[3]};  // left, right, top, bottom
        switch (grip) {
            case 1: f[0] = x2, f[2] = y2; break;
            case 2: f[1] = x2, f[3] = y2; break;
            case 3: f[1] = x2, f[2] = y2; break;
            case 4: f[0] = x2, f[3] = y2; break;
            default:
                for (int k : {0, 1}) f[k] += x2 - x1;
                for (int k : {2, 3}) f[k] += y2 - y1;
        }
        const double margin = tol[1];
        const double written[4] = {f[0] - margin, f[1] + margin, f[2] + margin, f[3] - margin};
        if (gicdvi(&kModel, &d.view, &d.scale, &d.mirror, &d.angle, d.origin, written, &d.flag, &ier) ||
            viewgen::read_current_view_definition(&d, &ier))
            return;
        viewgen::drop_frame_outline();
        draw_frame_display(d, f, &ier);
    }();
    gueror(&ier);
    return 0;
}

// A yes to "INFINITE": the frame made infinite unless it is, its outline gone.
int a1tmf5(const int* infinite) {
    static int ier;
    ier = 0;
    [&] {
        int view = 0;
        if (frame_view(&view, &ier)) return;
        const int yes = gmiyes(infinite, &ier);
        if (ier != 0 || yes == 0) return;
        viewgen::CurrentViewDefinition d;
        double tol[5] = {};
        if (viewgen::read_current_view_definition(&d, &ier) || frame_tolerances(tol, &ier)) return;
        const double big = tol[2];
        const double* f = d.frame;
        if (f[0] <= -big && f[1] >= big && f[2] <= big && f[3] >= -big) return;
        const double frame[4] = {-big, big, big, -big};
        viewgen::drop_frame_outline();
        gicdvi(&kModel, &d.view, &d.scale, &d.mirror, &d.angle, d.origin, frame, &d.flag, &ier);
    }();
    gueror(&ier);
    return 0;
}

// A side of the outline picked: the place of the pick kept as a point for the move.
int a1tmf2(const int* cadre) {
    static int ier;
    ier = 0;
    viewgen::FrameBlock& w = viewgen::a1snlv();
    w.words[kGripPickWord] = w.words[kCollapsedWord] = 0;
    if (w.words[kLastFramePickWord] == kPickedElsewhere) return 0;
    [&] {
        int view = 0, side = 0, second = 0, point = 0;
        const int length = 80, mode = 1, on = 1;
        if (frame_view(&view, &ier) || gmisel(cadre, &side, &second, &ier) || gictem(&kModel, &ier) ||
            gmiseg(cadre, &length, &mode, &point, &ier))
            return;
        w.words[kSidePointWord] = point;
        if (giihlt(&kModel, &point, &on, &ier)) return;
        if (side == 0 || std::find(w.words, w.words + 4, side) == w.words + 4) ier = kNotAFrameSide;
    }();
    gueror(&ier);
    return 0;
}

// The picked side moved to a point; a side moved onto the opposite one leaves that line alone.
int a1tmf3(const int* cadre, const int* ptd_pos3) {
    static int ier;
    ier = 0;
    viewgen::FrameBlock& w = viewgen::a1snlv();
    w.words[kCollapsedWord] = 0;
    [&] {
        viewgen::CurrentViewDefinition d;
        double corners[5][2], a[2], b[2], moved[2], tol[5] = {};
        int side = 0, second = 0, target = 0;
        if (viewgen::read_current_view_definition(&d, &ier) || frame_corners_in_view(d, d.frame, corners, &ier) ||
            viewgen::read_reals(&kModel, &w.words[kSidePointWord], 2, a, &ier) ||
            gmisel(cadre, &side, &second, &ier) || gmisel(ptd_pos3, &target, &second, &ier) ||
            viewgen::read_reals(&kModel, &target, 2, b, &ier) || frame_point(1, d, b, moved, &ier) ||
            frame_tolerances(tol, &ier))
            return;
        const double t2 = tol[1];
        w.words[kFiniteWord] = finite_frame(d.frame, tol[2]) ? 1 : 0;
        double f[4] = {d.frame[0], d.frame[1], d.frame[2], d.frame[3]};
        if (side == w.words[1]) f[0] = moved[0];
        else if (side == w.words[2]) f[1] = moved[0];
        else if (side == w.words[0]) f[2] = moved[1];
        else if (side == w.words[3]) f[3] = moved[1];
        const auto near = [t2](double u, double v) { return std::fabs(u - v) < t2; };
        const double(&d1)[2] = corners[0], (&d2)[2] = corners[1];
        int& collapsed = w.words[kCollapsedWord];
        if (near(a[0], d1[0]) && near(b[0], d2[0])) collapsed = 2;
        else if (near(a[0], d2[0]) && near(b[0], d1[0])) collapsed = 1;
        else if (near(a[1], d1[1]) && near(b[1], d2[1])) collapsed = 4;
        else if (near(a[1], d2[1]) && near(b[1], d1[1])) collapsed = 3;
        const double written[4] = {f[0] - t2, f[1] + t2, f[2] + t2, f[3] - t2};
        if (gicdvi(&kModel, &d.view, &d.scale, &d.mirror, &d.angle, d.origin, written, &d.flag, &ier) ||
            viewgen::read_current_view_definition(&d, &ier))
            return;
        if (w.words[kFiniteWord] != 1) return;
        viewgen::drop_frame_outline();
        // The temporary point of the side pick goes with the outline it was picked on.
        if (w.words[kSidePointWord] > 0) viewgen::delete_quietly(w.words[kSidePointWord]);
        w.words[kSidePointWord] = 0;
        // The grips and sides left: bits of (left top, right bottom, right top, left bottom,
        // centre) and of (top, left, right, bottom).
        static constexpr unsigned kGrips[5] = {0x1f, 0x9, 0x6, 0x5, 0xa};
        static constexpr unsigned kSides[5] = {0xf, 0x2, 0x4, 0x1, 0x8};
        double p[5][2];
        if (frame_corners_in_view(d, f, p, &ier) ||
            viewgen::make_frame_outline(p, kGrips[collapsed], kSides[collapsed], &ier))
            viewgen::drop_frame_outline();
    }();
    gueror(&ier);
    return 0;
}

// A point picked in another view handed on to the frame function of that view.
int a1tmf6(const int* var_view, const int* ptd_pos1, const int* suite001, const int* c0m_ptd1) {
    int ier = 0, view = 0, other = 0, point = 0, second = 0;
    if (frame_view(&view, &ier) || view_of(var_view, &other, &ier) || view == other) return 0;
    if (gmisel(ptd_pos1, &point, &second, &ier) || gmoevt(suite001, &ier)) return 0;
    gmomve(ptd_pos1, c0m_ptd1, &ier);
    return 0;
}

// A side picked in another view: noted, and handed on as the first one is.
int a1tmf7(const int* var_view, const int* cadre, const int* suite001) {
    int ier = 0, view = 0, other = 0, side = 0, second = 0;
    viewgen::FrameBlock& w = viewgen::a1snlv();
    w.words[kLastFramePickWord] = 0;
    if (frame_view(&view, &ier) || view_of(var_view, &other, &ier)) return 0;
    if (view == other) {
        w.words[kLastFramePickWord] = kPickedHere;
        return 0;
    }
    viewgen::CurrentViewDefinition d;
    if (viewgen::read_current_view_definition(&d, &ier)) return 0;
    w.words[kLastFramePickWord] = kPickedElsewhere;
    if (gmisel(cadre, &side, &second, &ier) == host::kOk) gmoevt(suite001, &ier);
    return 0;
}

}  // extern "C"
