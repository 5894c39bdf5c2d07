// The frame of the current view shown and hidden as its outline with grips, drawn anew from two
// points, and a grip pick recorded and applied to the frame.
#include <algorithm>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/manage/frame_outline.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kShownFrame = 1, kHiddenFrame = 0;
constexpr int kGripPickWord = 19, kLastFramePickWord = 22;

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

}  // extern "C"
