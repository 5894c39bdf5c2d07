// The frame of the current view shown as temporary geometry, shown again once it was changed,
// and the frame function's picks handed over at its entry.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/manage/frame_outline.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The words of the frame block that hold the outline: the lines top, left, right, bottom, the
// corner grips and the centre grip.
constexpr int kFrameLineWords[4] = {0, 1, 2, 3};
constexpr int kFrameGripWords[5] = {8, 9, 10, 11, 16};
constexpr int kFrameGripSymbol = 10;

// Moves the value of one variable into another when the first has one.
int hand_frame_pick_over(const char* from, const char* to, int* ier) {
    if (viewgen::has_value(from, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    const int from_id = viewgen::a1sapi().id;
    if (viewgen::look_up(to, ier)) return host::kFailed;
    const int to_id = viewgen::a1sapi().id;
    return gmomve(&from_id, &to_id, ier);
}

using viewgen::CurrentViewDefinition;
using viewgen::read_current_view_definition;

// cleared: the outline words were cleared, so that they hold only what this call made.
int draw_frame_outline(int* ier, bool* cleared) {
    viewgen::FrameBlock& w = viewgen::a1snlv();
    w.words[19] = w.words[20] = 0;
    CurrentViewDefinition d;
    double tol[5] = {};
    if (read_current_view_definition(&d, ier) || girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier))
        return host::kFailed;
    const int view = d.view;
    const double* frame = d.frame;
    const double big = tol[2];
    const double left = frame[0], right = frame[1], top = frame[2], bottom = frame[3];
    // The infinite frame is never drawn.
    if (!(left > -big || right < big || top > big || bottom < -big)) return host::kOk;
    for (int k : kFrameLineWords) w.words[k] = 0;
    for (int k : kFrameGripWords) w.words[k] = 0;
    *cleared = true;
    double p[5][2] = {{left, top}, {right, bottom}, {right, top}, {left, bottom},
                      {(left + right) * 0.5, (top + bottom) * 0.5}};
    const int to_view = 2;
    for (auto& q : p)
        if (a1scor(&kModel, &to_view, &view, q, q, ier)) return host::kFailed;
    for (const auto& q : p)
        for (double c : q)
            if (!(c > -big && c < big)) return host::kOk;
    return viewgen::make_frame_outline(p, ier);
}

}  // namespace

int viewgen::read_current_view_definition(CurrentViewDefinition* d, int* ier) {
    int ws = 0, master = 0, draft = 0, vref = 0, layer = 0;
    if (gircur(&kModel, &ws, &master, &draft, &vref, &d->view, &layer, ier)) return host::kFailed;
    return girvie(&kModel, &d->view, &d->draft, &d->ws, &d->filter, &d->bplane, &d->set, &d->scale, &d->mirror,
                  &d->angle, d->origin, d->frame, &d->flag, ier);
}

int viewgen::make_frame_outline(const double (&p)[5][2], int* ier) {
    return make_frame_outline(p, 0x1f, 0xf, ier);
}

int viewgen::make_frame_outline(const double (&p)[5][2], unsigned grips, unsigned sides, int* ier) {
    viewgen::FrameBlock& w = viewgen::a1snlv();
    for (int i = 0; i < 5; ++i)
        if ((grips >> i & 1u) && gcdtpt(&kModel, &kFrameGripSymbol, &p[i][0], &p[i][1], &w.words[kFrameGripWords[i]], ier))
            return host::kFailed;
    const int ends[4][2] = {{0, 2}, {0, 3}, {1, 2}, {3, 1}};
    const int bounded = 1;
    for (int i = 0; i < 4; ++i)
        if ((sides >> i & 1u) && (gictem(&kModel, ier) ||
            gcdln(&kModel, p[ends[i][0]], &bounded, p[ends[i][1]], &bounded, &w.words[kFrameLineWords[i]], ier)))
            return host::kFailed;
    return host::kOk;
}

// Deletes what the outline holds so far and clears its words: a frame shown in part is no grip.
// An empty word is passed over, since deleting element 0 ends the host's temporary mode.
void viewgen::drop_frame_outline() {
    viewgen::FrameBlock& w = viewgen::a1snlv();
    auto drop = [&](int k) {
        if (w.words[k] > 0) viewgen::delete_quietly(w.words[k]);
        w.words[k] = 0;
    };
    for (int k : kFrameLineWords) drop(k);
    for (int k : kFrameGripWords) drop(k);
}

extern "C" {

int a1tg30() {
    static int ier;
    ier = 0;
    hand_frame_pick_over("C0M_PTD1", "PTD_POS1", &ier);
    gueror(&ier);
    return 0;
}

int a1tg31() {
    static int ier;
    ier = 0;
    hand_frame_pick_over("C0M_LND1", "CADRE", &ier);
    gueror(&ier);
    return 0;
}

int a1tg32() {
    static int ier;
    ier = 0;
    // Only what this call made goes: before the words are cleared they hold the outline shown
    // earlier, or numbers left from another drawing.
    bool cleared = false;
    if (draw_frame_outline(&ier, &cleared) && cleared) viewgen::drop_frame_outline();
    gueror(&ier);
    return 0;
}

int a1tnf0() {
    int ier = 0;
    CurrentViewDefinition d;
    // Defined again only with the values just read: a failed read would give it zeros.
    if (read_current_view_definition(&d, &ier) == host::kOk)
        gicdvi(&kModel, &d.view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, &ier);
    if (ier) guerjo();
    // The outline drawn for the old frame goes with its words: cleared alone, its grips would
    // stay in the drawing.
    viewgen::drop_frame_outline();
    a1tg32();
    return 0;
}

}  // extern "C"
