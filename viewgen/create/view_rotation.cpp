// The steps that turn the view in work, by a typed angle or onto a second line, and the plane
// being defined by a typed angle, showing its turned axes.
#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/face_records.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/create/plane_axes.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/dialogue/scale_messages.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kNoIndicatedPosition = 21159;
const int kNoIntersection = 21160;
const int kRotationMessage = 21161;
// gdoxll's answer for parallel lines: they have no intersection to turn about.
const int kParallelLines = 5348;
const int kFaceRecordKind = 102;
// 1.0e-5 as the rotation's single-precision threshold holds it.
const double kTurnZero = double(1.0e-5f);
// One degree in radians: multiplying converts a typed angle for cos and sin, dividing converts an
// atan2 result to degrees.
const double kDegree = 0.017453292519943295;

// The host lists of a face-record refresh, freed once the step ends.
struct RotationLists {
    int elements = 0, other = 0;
    // A handle of 0 means the list was not made and is skipped. Errors in freeing go to a local,
    // so they cannot replace the step's message.
    ~RotationLists() {
        int quiet = 0;
        if (elements) gusend(&elements, &quiet);
        if (other) gusend(&other, &quiet);
    }
};

// The face records of a turned view made again: their points erased, their faces marked for a
// new computation.
int refresh_face_records(int view, RotationLists& lists, int* ier) {
    const host::Name8 application("A10");
    if (gmappl(application.data(), ier, application.size())) return host::kFailed;
    int record = 0;
    if (a10rjo(&kModel, &view, &record, ier)) return host::kFailed;
    // A view without a record, or whose record has a state other than 1 below, has nothing to
    // refresh, and that counts as success.
    if (record == 0) return host::kOk;
    int state = 0, mark = 0;
    if (a1marj(&kModel, &record, &kFaceRecordKind, &state, &mark, ier)) return host::kFailed;
    if (state != 1) return host::kOk;
    if (a1macu(&kModel, &mark, "READ", "FSUR", &lists.elements, &lists.other, ier, 4, 4)) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(&lists.elements, &size, &count, ier)) return host::kFailed;
    // Host lists are read from position 1 up to and including count.
    for (int i = 1; i <= count; ++i) {
        int elem = 0, type = 0, form = 0;
        if (host::read_handle(lists.elements, i, &elem, ier) || girtps(&kModel, &elem, &type, &form, ier))
            return host::kFailed;
        if (type == 1) {
            int previous = 0;
            const int off = 0;
            gueact(&off, &previous);
            const int r = gieras(&kModel, &elem, ier);
            // The previous setting of gueact is put back before the result of the erase is tested,
            // so the failure path restores it too.
            gueact(&previous, &previous);
            if (r) return host::kFailed;
        } else if (type == 4) {
            const int zero = 0, item_len = 8, four = 4, one = 1;
            const host::Name8 blank(""), item("IBID1");
            if (a1murx(&kModel, &mark, &kFaceRecordKind, "WRIT", &zero, blank.data(), &zero, item.data(), &item_len,
                       &four, &one, ier, 4, blank.size(), item.size()))
                return host::kFailed;
        }
    }
    return host::kOk;
}

// The new angle of the view written, read again, its face records refreshed after a real turn,
// and its rotation message left in ier.
int turn_view(int view, viewgen::ViewDefinition& d, double turn, double zero, RotationLists& lists, int* ier) {
    // The turn is relative and the sum is passed on without wrapping: 350 turned by 20 goes to
    // gicdvi as 370. A sum closer to 0 than the caller's threshold becomes exactly 0, so rounding
    // leaves no tiny angle. The view is then read again, so the report below works from what the
    // model holds.
    d.angle += turn;
    if (std::fabs(d.angle) < zero) d.angle = 0.0;
    if (gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, ier) ||
        viewgen::read_view(view, d, ier))
        return host::kFailed;
    // The test is on the turn, not on the resulting angle: a typed 0 rewrites the view but leaves
    // its face records alone.
    if (std::fabs(turn) > 0 && refresh_face_records(view, lists, ier)) return host::kFailed;
    int message = 0;
    std::vector<std::string> texts;
    if (viewgen::rotation_report(view, d, &message, &texts, ier)) return host::kFailed;
    return viewgen::message_texts(message, texts, ier);
}

// look_up leaves the variable's id in the shared dialogue access, and gmisel reads it from there.
// turn_onto_line uses that id again later, so another look_up in between would redirect it.
int selection_of(const char* key, int* elem, int* second, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    return gmisel(&viewgen::a1sapi().id, elem, second, ier);
}

// Deletes a temporary point with the host's error reporting suspended and its error cleared.
void delete_temporary_point(int point) {
    host::SilentErrors quiet;
    int ier = 0;
    gidelt(&kModel, &point, &ier);
}

// The foot of a point on a line, erased once read.
int foot_on_line(int point, int line, double* q, int* ier) {
    int foot = 0;
    if (gdopol(&kModel, &point, &line, &foot, ier)) return host::kFailed;
    const int r = viewgen::read_reals(&kModel, &foot, 2, q, ier);
    // The point is used up here, whether or not the foot could be read, so callers must not use
    // its handle afterwards.
    delete_temporary_point(point);
    if (r) {
        viewgen::erase_quietly(foot);
        return host::kFailed;
    }
    return gieras(&kModel, &foot, ier);
}

// Line 2 brought from the first view of its plane into the view in work: a new line through its
// two points there, which the caller erases.
int line_in_view(int view, int plane, int line, double* q2, int* made, int* ier) {
    viewgen::ViewDefinition d;
    if (viewgen::read_view(view, d, ier)) return host::kFailed;
    int v2 = 0, end = 0;
    const int first = 0;
    if (gisvi1(&kModel, &plane, &d.draft, &first, &v2, &end, ier)) return host::kFailed;
    double abc[3];
    if (viewgen::read_reals(&kModel, &line, 3, abc, ier)) return host::kFailed;
    // The line's three reals are taken as a unit normal (a, b) and a distance c. The first point
    // is c times the normal, the second one unit further along (b, -a): for 0, 1, 5 they are (0,
    // 5) and (1, 5). The foot q2 travels as a third point, so that it gets the same conversion as
    // the line.
    double pts[3][2] = {{abc[2] * abc[0], abc[2] * abc[1]}, {0, 0}, {q2[0], q2[1]}};
    pts[1][0] = pts[0][0] + abc[1];
    pts[1][1] = pts[0][1] - abc[0];
    const int to_draft = 1, to_view = 2;
    // Coordinates go through the draft: out of the first view of the line's plane, then into the
    // view in work, which is made current between the two passes.
    for (auto& p : pts)
        if (a1scor(&kModel, &to_draft, &v2, p, p, ier)) return host::kFailed;
    if (gicvie(&kModel, &view, ier)) return host::kFailed;
    for (auto& p : pts)
        if (a1scor(&kModel, &to_view, &view, p, p, ier)) return host::kFailed;
    // q2 now holds the foot in the coordinates of the view in work, comparable with q1 and the
    // crossing.
    q2[0] = pts[2][0];
    q2[1] = pts[2][1];
    const int ends = 1;
    return gcdln(&kModel, pts[0], &ends, pts[1], &ends, made, ier);
}

int turn_onto_line(int view, RotationLists& lists, int* made, int* ier) {
    // Each line gives one foot, the projection of the position indicated on it. The lines'
    // crossing is the centre, and the angle between the directions from it to the two feet is the
    // turn. The feet pick which of the angles between the lines is meant.
    int line1 = 0, line2 = 0, second = 0, kind = 0, plane1 = 0, plane2 = 0, point = 0;
    if (selection_of("ROT_LND1", &line1, &second, ier) || girsbw(&kModel, &line1, &kind, &plane1, ier) ||
        gicbpl(&kModel, &plane1, ier))
        return host::kFailed;
    double q1[2], q2[2];
    // PTD_TEMP holds the point that a1tmri stored when the first line was picked, so that step
    // must have run before this one.
    if (selection_of("PTD_TEMP", &point, &second, ier) || foot_on_line(point, line1, q1, ier)) return host::kFailed;
    if (selection_of("ROT_LND2", &line2, &second, ier) || girsbw(&kModel, &line2, &kind, &plane2, ier))
        return host::kFailed;
    if (plane2 != plane1 && gicbpl(&kModel, &plane2, ier)) return host::kFailed;
    if (second == 0) {
        *ier = kNoIndicatedPosition;
        return host::kFailed;
    }
    const int length = 80, mode = 1;
    // The id in the dialogue access is still that of ROT_LND2, set by selection_of above; gmiseg
    // makes the point of its indicated position.
    if (gictem(&kModel, ier) || gmiseg(&viewgen::a1sapi().id, &length, &mode, &point, ier) ||
        foot_on_line(point, line2, q2, ier))
        return host::kFailed;
    if (plane2 != plane1) {
        if (line_in_view(view, plane2, line2, q2, made, ier)) return host::kFailed;
        line2 = *made;
    }
    int crossing = 0, status = 0;
    if (gdoxll(&kModel, &line1, &line2, &crossing, &status, ier)) {
        if (*ier == kParallelLines) *ier = kNoIntersection;
        return host::kFailed;
    }
    viewgen::ViewDefinition d;
    // A status other than 0 or 1 counts as no intersection. The assignment inside the condition
    // sets ier and is itself true; when read_view fails it is not reached, so that error stays.
    if (viewgen::read_view(view, d, ier) || ((status != 0 && status != 1) && (*ier = kNoIntersection))) {
        viewgen::erase_quietly(crossing);
        return host::kFailed;
    }
    double c[2];
    if (viewgen::read_reals(&kModel, &crossing, 2, c, ier)) {
        viewgen::erase_quietly(crossing);
        return host::kFailed;
    }
    if (gieras(&kModel, &crossing, ier)) return host::kFailed;
    // With the crossing at (0, 0), q1 at (10, 0) and q2 at (0, 10) the turn is 90 - 0 = 90
    // degrees. The difference is not wrapped: feet at 170 and -170 degrees give -340, the same
    // position as 20.
    const double turn =
        (std::atan2(q2[1] - c[1], q2[0] - c[0]) - std::atan2(q1[1] - c[1], q1[0] - c[0])) / kDegree;
    return turn_view(view, d, turn, 1.0e-10, lists, ier);
}

// The plane being defined turned by the typed angle: sense 1 against it, sense 0 with it (the
// flip flag reverses both).
int turn_plane(int mode) {
    int ier = 0, previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    double shown = 0;
    bool flipped = false, deleted = false, written = false;
    viewgen::PlaneWords w{};
    viewgen::PlaneVector pv{};
    const host::Name8 words_area(viewgen::kPlaneWordsArea), vector_area(viewgen::kPlaneVectorArea);
    const int words_len = int(sizeof w), vector_len = int(sizeof pv), offset = 0;
    [&] {
        if (giarea(words_area.data(), &words_len, &offset, &w, &ier, words_area.size()) ||
            giarea(vector_area.data(), &vector_len, &offset, &pv, &ier, vector_area.size()))
            return;
        if (viewgen::look_up("ROT_VALU", &ier) || viewgen::read_value(&viewgen::a1sapi().id, 1, &ier)) return;
        double v = viewgen::a1sapi().real;
        // Flip and mode 1 each reverse the sign, so together they cancel: a typed 30 counts as -30
        // with one of them and as 30 with both or neither.
        flipped = w.flip != 0;
        if (flipped) v = -v;
        if (mode == 1) v = -v;
        // The area keeps the total turn, to which the typed angle is added. The result is brought
        // into the range above -180 up to 180: 170 plus 30 is 200, which becomes -160, and -180
        // becomes 180.
        double t = pv.turn + v;
        if (std::fabs(t) < kTurnZero) t = 0.0;
        t = std::fmod(t, 360.0);
        if (t > 180.0) t -= 360.0;
        if (t <= -180.0) t += 360.0;
        // Mode 1 clears the two words and leaves the arrows in the model; mode 0 deletes each
        // arrow named and then clears its word, a word of 0 naming none.
        if (mode == 1) {
            w.first_arrow = w.second_arrow = 0;
        } else {
            for (host::be_i32* arrow : {&w.first_arrow, &w.second_arrow}) {
                const int a = *arrow;
                if (a != 0 && gidelt(&kModel, &a, &ier)) return;
                if (a != 0) deleted = true;
                *arrow = 0;
            }
        }
        double u[3], vv[3], n[3];
        const int plane = w.plane, keep = 0;
        int special = 0;
        a1plan(&kModel, &plane, &keep, u, vv, n, &special);
        // The total turn is applied to the axes from a1plan, not the typed step to the axes last
        // shown. At 90 degrees x becomes 20 times v and y becomes -20 times u; a flipped plane has
        // its x arrow reversed as well.
        const double r = t * kDegree, cr = std::cos(r), sr = std::sin(r);
        double x[3], y[3];
        for (int i = 0; i < 3; ++i) {
            x[i] = 20.0 * (u[i] * cr + vv[i] * sr);
            y[i] = 20.0 * (vv[i] * cr - u[i] * sr);
            if (flipped) x[i] = -x[i];
        }
        const int point = w.origin_point, style = 0, on = 1;
        // Each row ties an axis to its colour and to the word of the area that keeps the arrow's
        // handle for the next turn.
        const struct {
            const double* axis;
            int colour;
            host::be_i32* word;
        } arrows[] = {{x, 14, &w.first_arrow}, {y, 28, &w.second_arrow}};
        for (const auto& a : arrows) {
            int arrow = 0;
            if (gcwtve(&kModel, &point, a.axis, &style, &a.colour, &arrow, &ier)) return;
            *a.word = arrow;
            if (giitnp(&kModel, &arrow, &on, &ier)) return;
        }
        // The new total is stored once both arrows are drawn, so a failure before this point
        // leaves the former turn in the area.
        pv.turn = t;
        if (giamod(words_area.data(), &words_len, &offset, &w, &ier, words_area.size()) ||
            giamod(vector_area.data(), &vector_len, &offset, &pv, &ier, vector_area.size()))
            return;
        written = true;
        // The sign is turned back for a flipped plane: 30 typed in mode 0 from no turn is stored
        // as -30 and shown as 30.
        shown = flipped ? -t : t;
        viewgen::message_texts(kRotationMessage, {viewgen::rotation_text(shown)}, &ier);
    }();
    // Arrows deleted by a turn that then failed must not stay named in the area: the next turn
    // would fail deleting them again.
    if (deleted && !written) {
        // By now w has 0 for a deleted arrow, or the handle of a new one drawn before the failure.
        // The vector area is not written here, and quiet keeps the first error in ier.
        int quiet = 0;
        giamod(words_area.data(), &words_len, &offset, &w, &quiet, words_area.size());
    }
    // The setting saved at the start returns on every path, before gueror gets the error or the
    // rotation message.
    gueact(&previous, &previous);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tmr1() {
    static int ier;
    ier = 0;
    RotationLists lists;
    [&] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        if (viewgen::look_up("ROT_VALU", &ier) || viewgen::read_value(&viewgen::a1sapi().id, 1, &ier)) return;
        const double turn = viewgen::a1sapi().real;
        viewgen::ViewDefinition d;
        if (viewgen::read_view(view, d, &ier)) return;
        turn_view(view, d, turn, kTurnZero, lists, &ier);
    }();
    // Called without a test, since a successful turn leaves its rotation message in ier.
    gueror(&ier);
    return 0;
}

// Keeps the position indicated on the first line as a point in PTD_TEMP, for a1tmr0 to project
// once the second line is picked.
int a1tmri() {
    static int ier;
    ier = 0;
    [] {
        int line = 0, second = 0;
        if (selection_of("ROT_LND1", &line, &second, &ier)) return;
        if (second == 0) {
            ier = kNoIndicatedPosition;
            return;
        }
        const int id = viewgen::a1sapi().id, length = 80, mode = 1;
        int point = 0;
        if (gictem(&kModel, &ier) || gmiseg(&id, &length, &mode, &point, &ier)) return;
        // A point that could not be stored in PTD_TEMP is deleted at once, as no variable would
        // name it for a later step.
        if (viewgen::look_up("PTD_TEMP", &ier) || gmosel(&viewgen::a1sapi().id, &point, &ier))
            delete_temporary_point(point);
    }();
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tmr0() {
    static int ier;
    ier = 0;
    RotationLists lists;
    int view = 0, made = 0;
    if (!viewgen::read_integer("VAR_VIEW", &ier)) {
        view = viewgen::a1sapi().integer;
        const bool turned = turn_onto_line(view, lists, &made, &ier) == host::kOk;
        // The view in work is made current again on every path, the line made for it erased; a
        // failure of either after the turn is what the step reports.
        int e = 0;
        // A separate error variable keeps the reason of a failed turn in ier; e replaces ier just
        // where the turn itself succeeded.
        const bool back = gicvie(&kModel, &view, &e) == host::kOk;
        if (!back && turned) ier = e;
        if (made) {
            if (turned && back) {
                if (gieras(&kModel, &made, &e)) ier = e;
            } else {
                viewgen::erase_quietly(made);
            }
        }
    }
    gueror(&ier);
    return 0;
}

int a1tmr3() { return turn_plane(1); }

int a1tmr2() { return turn_plane(0); }

}  // extern "C"
