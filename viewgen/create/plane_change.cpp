// Changing the plane of a view: mirrored, or given the origin and axes of a picked plane, with the
// callouts that show it kept consistent; and the temporary plane and normal arrow of the plane
// definition.
#include <algorithm>
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kNoConfirmation = 20119;
const int kPlaneChangedToUpdate = 21006;
const int kPlaneChangedAndUpdated = 21007;
// The error number that a1tepl hands to guerjo; any other number it meets goes to gueror.
const int kNoPlaneArea = 594;

// Origin and both axes in the form gcrbpl reads and gicbpe writes, so a plane can be read, kept
// and written back unchanged.
struct PlaneDefinition {
    double o[3], u[3], v[3];
};

// The product is written while a and b are still being read, so out must not be one of the inputs.
void cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The answer arrives in the shared block of a1sapi, which the next dialogue read reuses; hence the
// copy into plane at once.
int plane_of_dialogue(int* plane, int* ier) {
    if (viewgen::read_integer("VAR_PLAN", ier)) return host::kFailed;
    *plane = viewgen::a1sapi().integer;
    return host::kOk;
}

// The mirror of the view's plane about its own turned axis: the first axis reversed and both
// turned by twice the view's angle.
int mirror_plane(int plane, int* ier) {
    // The definition mirrored is that of VAR_PLAN's plane, but the result is written to the plane
    // girvie gives for VAR_VIEW. That is why plane_change keeps the view's own plane before a
    // mirror.
    const int own = 0;
    PlaneDefinition p;
    if (gicaxm(&kModel, &own, ier) || gcrbpl(&kModel, &plane, p.o, p.u, p.v, ier)) return host::kFailed;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = a.integer;
    int draft, ws, filter, bplane = 0, axis, mirror, flag;
    double scale, angle, origin[2], frame[4];
    if (girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &axis, &scale, &mirror, &angle, origin, frame, &flag,
               ier))
        return host::kFailed;
    // asin(1) / 90 is pi / 180, so t is twice the view's angle in radians: an angle of 30 gives t
    // = 1.047, c = 0.5 and s = 0.866.
    const double t = 2.0 * angle * std::asin(1.0) / 90.0, c = std::cos(t), s = std::sin(t);
    double u[3], v[3];
    for (int i = 0; i < 3; ++i) {
        // At angle 0 this gives -U and V; at 45, where c = 0 and s = 1, it exchanges U and V.
        // Either way the normal U x V is reversed, and perpendicular unit axes stay so.
        u[i] = -c * p.u[i] + s * p.v[i];
        v[i] = s * p.u[i] + c * p.v[i];
    }
    return gicbpe(&kModel, &bplane, p.o, u, v, ier);
}

// The plane of VAR_PLAN given the origin and axes of the plane picked in PLND_CMD, or in PLN_NEW1
// when the plane was defined in space: the fixed isometric axes for the isometric plane through
// the origin, the principal axes for a plane parallel to a principal plane.
int redefine_plane(int plane, double t2, int* ier) {
    // SELSPACE is asked only when this setting is not 0; with 0 the plane comes from PLND_CMD and
    // in_space stays false.
    int associated = 0;
    if (ravaro("VLK_AUXVIEW2_FR6", &associated, ier, 16)) return host::kFailed;
    bool in_space = false;
    if (associated != 0) {
        // SELSPACE is the event the pick of a window raises: raised, it holds one value.
        if (viewgen::has_value("SELSPACE", ier)) return host::kFailed;
        in_space = viewgen::a1sapi().integer == 1;
    }
    int elem = 0, second = 0;
    if (viewgen::look_up(in_space ? "PLN_NEW1" : "PLND_CMD", ier) ||
        gmisel(&viewgen::a1sapi().id, &elem, &second, ier))
        return host::kFailed;
    double d[9];
    if (viewgen::read_reals(&kModel, &elem, 9, d, ier)) return host::kFailed;
    // The nine reals run by component: the origin is at 0, 3 and 6, the first axis at 1, 4 and 7,
    // the second at 2, 5 and 8.
    const double o[3] = {d[0], d[3], d[6]}, pu[3] = {d[1], d[4], d[7]}, pv[3] = {d[2], d[5], d[8]};
    double u[3], v[3];
    const auto set = [&](std::initializer_list<double> a, std::initializer_list<double> b) {
        std::copy(a.begin(), a.end(), u);
        std::copy(b.begin(), b.end(), v);
    };
    bool isometric = false;
    // The isometric case needs all three: a plane not defined in space, an origin within t2 of
    // zero, and a normal pu x pv of about (-0.577, -0.577, -0.577). The axes then set have the
    // product (2, 2, 2), which points the opposite way; they are not unit vectors.
    if (!in_space && std::fabs(o[0]) < t2 && std::fabs(o[1]) < t2 && std::fabs(o[2]) < t2) {
        double w[3];
        cross(pu, pv, w);
        const double k = -std::sqrt(3.0) / 3.0;
        isometric = std::fabs(w[0] - k) <= t2 && std::fabs(w[1] - k) <= t2 && std::fabs(w[2] - k) <= t2;
    }
    const double tiny = viewgen::ordis().values[0];
    // The first case that fits wins. A principal plane is known by one component missing from both
    // axes, so pu = (1, 0, 0) with pv = (0, 0, 1) becomes U = (0, 0, 1), V = (1, 0, 0), whatever
    // the sense of the picked axes. An oblique plane keeps its axes when defined in space and has
    // them exchanged otherwise, which reverses its normal.
    if (isometric) set({-1.0, 1.0, 0.0}, {-1.0, -1.0, 2.0});
    else if (std::fabs(pu[0]) < tiny && std::fabs(pv[0]) < tiny) set({0, 1, 0}, {0, 0, 1});
    else if (std::fabs(pu[1]) < tiny && std::fabs(pv[1]) < tiny) set({0, 0, 1}, {1, 0, 0});
    else if (std::fabs(pu[2]) < tiny && std::fabs(pv[2]) < tiny) set({1, 0, 0}, {0, 1, 0});
    else if (in_space) set({pu[0], pu[1], pu[2]}, {pv[0], pv[1], pv[2]});
    else set({pv[0], pv[1], pv[2]}, {pu[0], pu[1], pu[2]});
    return gicbpe(&kModel, &plane, o, u, v, ier);
}

// The message of the module's member with the view's identifier, kept in the message block.
int plane_message(int message, int* ier) {
    // On success ier holds the message number, not 0, so the change that has just succeeded still
    // passes through gueror in plane_change. The identifier must already stand in the message
    // block.
    if (gueuse("VGNERRS ", ier, 8)) return host::kFailed;
    viewgen::MessageBlock& m = viewgen::a1snls();
    *ier = message;
    const int none = 0, one = 1;
    return guepar(ier, &none, nullptr, &none, nullptr, &one, m.text_lens, m.texts[0], sizeof m.texts[0]);
}

// Holds the list handles a1sgp0 gives and ends them on every way out. A handle of 0 means no list,
// and the private error variable keeps the caller's ier as it was.
struct CalloutLists {
    int count = 0, views = 0, kinds = 0;
    ~CalloutLists() {
        int quiet = 0;
        if (views) gusend(&views, &quiet);
        if (kinds) gusend(&kinds, &quiet);
    }
};

// The plane a change may write, kept so that a later failure puts it back.
struct KeptPlane {
    int plane = 0;
    PlaneDefinition p{};
    bool kept = false;
    int keep(int bplane, int* ier) {
        plane = bplane;
        // kept becomes true only after a successful read, so restore cannot write the zeros the
        // definition starts with.
        kept = gcrbpl(&kModel, &plane, p.o, p.u, p.v, ier) == host::kOk;
        return kept ? host::kOk : host::kFailed;
    }
    // Works silently and with its own ier, so the number of the failure that led here survives for
    // the report.
    void restore() const {
        if (!kept) return;
        host::SilentErrors quiet;
        int ier = 0;
        gicbpe(&kModel, &plane, p.o, p.u, p.v, &ier);
    }
};

// Runs a change from dialogue to message: mode 1 mirrors, mode 2 takes the picked plane. Each step
// leaves the inner function on failure with its number in ier, and the one report comes at the
// end. ier is static and so has to be cleared on each call.
int plane_change(const int mode) {
    static int ier;
    ier = 0;
    bool marker_removed = false;
    {
        // This block closes before the report, so the callout lists are already ended when gueror
        // runs.
        CalloutLists lists;
        KeptPlane kept;
        [&] {
            viewgen::DialogueAccess& a = viewgen::a1sapi();
            if (viewgen::read_integer("VAR_VIEW", &ier)) return;
            const int view = a.integer;
            viewgen::MessageBlock& m = viewgen::a1snls();
            // The identifier is stored now because plane_message sends it later from this same
            // block; its length is held between 0 and the size of the text.
            host::pad(m.texts[0], sizeof m.texts[0]);
            int length = 0;
            if (giride(&kModel, &view, &length, m.texts[0], &ier, sizeof m.texts[0])) return;
            m.text_count = 1;
            m.text_lens[0] = std::clamp(length, 0, int(sizeof m.texts[0]));
            if (viewgen::read_integer("VAR_UPDA", &ier)) return;
            const int update = a.integer;
            if (viewgen::read_integer("VAR_DRXE", &ier)) return;
            const int drxe = a.integer;
            if (mode == 1) {
                // After has_value the integer is the number of values, and it must be copied
                // before another read replaces it. An unconfirmed mirror writes nothing: it ends
                // with a message when made[1] is 1, and silently otherwise.
                if (viewgen::has_value("CONF_INV", &ier)) return;
                const bool confirmed = a.integer > 0;
                int made[4] = {};
                if (a10rop(&kModel, &view, made, &ier)) return;
                if (!confirmed) {
                    if (made[1] == 1) ier = kNoConfirmation;
                    return;
                }
            }
            // The plane the change writes: the view's own for a mirror, VAR_PLAN's otherwise.
            int target = 0;
            if (mode == 1) {
                viewgen::ViewDefinition d;
                if (viewgen::read_view(view, d, &ier)) return;
                target = d.bplane;
            } else if (plane_of_dialogue(&target, &ier)) {
                return;
            }
            // Has to come before a1smp0, which overwrites this plane.
            if (kept.keep(target, &ier)) return;
            // The subroutine reports its own failure, having written nothing.
            int failed = 0;
            // ier stays 0 here, which stops the final block from reporting the same failure a
            // second time.
            if (a1smp0(&mode, &failed) != 0) return;
            // The plane has now been written, so a failure in any of the three callout steps puts
            // the old definition back before leaving.
            if (a1sgp0(&view, &lists.count, &lists.views, &lists.kinds, &ier)) return kept.restore();
            if (lists.count > 0 && a1sgp1(&mode, &view, &lists.count, &lists.views, &lists.kinds, &ier))
                return kept.restore();
            if (drxe == 2 && a1sgp2(&mode, &view, &ier)) return kept.restore();
            // Here the view is left as it was computed, and the message differs from the one given
            // after a recomputation.
            if (update == 1 || drxe == 1) {
                plane_message(kPlaneChangedToUpdate, &ier);
                return;
            }
            // A failure from here on leaves the new plane in place. The marker flag is cleared
            // only once a1sg07 has succeeded, so otherwise the final block puts a removed marker
            // back.
            if (viewgen::compute_new_view(view, &marker_removed, &ier)) return;
            const int one = 1;
            if (a1sg07(&one, &ier)) return;
            marker_removed = false;
            plane_message(kPlaneChangedAndUpdated, &ier);
        }();
    }
    if (ier != 0) {
        gueror(&ier);
        if (marker_removed) viewgen::put_marker_back();
    }
    return 0;
}

// The normal arrow of the plane being defined turned round; in mode 1 the second arrow as well.
int flip_normal(int mode) {
    // The value gueact hands back is set again after the inner function, so every early return
    // passes through that step, and an error is reported only afterwards.
    int ier = 0, previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    [&] {
        viewgen::PlaneWords w{};
        viewgen::PlaneVector pv{};
        const host::Name8 words_area(viewgen::kPlaneWordsArea), vector_area(viewgen::kPlaneVectorArea);
        const int words_len = int(sizeof w), vector_len = int(sizeof pv), offset = 0;
        if (giarea(words_area.data(), &words_len, &offset, &w, &ier, words_area.size()) ||
            giarea(vector_area.data(), &vector_len, &offset, &pv, &ier, vector_area.size()))
            return;
        const int point = w.origin_point, style = 0;
        // Kept both to undo the first area if the second cannot be written and to name the arrows
        // that have to go.
        const viewgen::PlaneWords old = w;
        double n[3];
        for (int i = 0; i < 3; ++i) n[i] = -double(pv.normal[i]);
        // The new arrows first and the areas written before the old arrows go: a failure on the
        // way leaves the areas naming arrows that stand.
        int arrow = 0, again = 0;
        const auto drop_new = [&] {
            for (int made : {arrow, again})
                if (made != 0) viewgen::delete_quietly(made);
        };
        const int normal_colour = 4;
        if (gcwtve(&kModel, &point, n, &style, &normal_colour, &arrow, &ier)) return;
        // The direction is at 2 to 4 of the line's reals; it is reversed and made 20 long, so (0,
        // 0, 1) gives (0, 0, -20). With no second arrow the step is skipped.
        if (mode == 1 && int(old.second_arrow) > 0) {
            int second = old.second_arrow;
            double line[5];
            const int colour = 14, on = 1;
            if (viewgen::read_reals(&kModel, &second, 5, line, &ier)) return drop_new();
            const double d[3] = {-20.0 * line[2], -20.0 * line[3], -20.0 * line[4]};
            if (gcwtve(&kModel, &point, d, &style, &colour, &again, &ier) || giitnp(&kModel, &again, &on, &ier))
                return drop_new();
            w.second_arrow = again;
        }
        w.normal_arrow = arrow;
        for (int i = 0; i < 3; ++i) pv.normal[i] = n[i];
        // turn_as_defined in the plane views reads this word and reverses U when it is not 0, so
        // it has to change together with the arrow.
        w.flip = w.flip == 0 ? 1 : 0;
        if (giamod(words_area.data(), &words_len, &offset, &w, &ier, words_area.size())) return drop_new();
        // The two areas must agree; when this write fails the first one gets its old words back,
        // under a separate error variable.
        if (giamod(vector_area.data(), &vector_len, &offset, &pv, &ier, vector_area.size())) {
            int quiet = 0;
            giamod(words_area.data(), &words_len, &offset, &old, &quiet, words_area.size());
            return drop_new();
        }
        // In mode 0 no second arrow was made, so again is 0 and the old second arrow stays.
        for (int gone : {again != 0 ? int(old.second_arrow) : 0, int(old.normal_arrow)})
            if (gone != 0 && gidelt(&kModel, &gone, &ier)) return;
        const int on = 1;
        giihlt(&kModel, &arrow, &on, &ier);
    }();
    gueact(&previous, &previous);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tfls() { return flip_normal(0); }

int a1tfl1() { return flip_normal(1); }

// Erases the plane chosen in PLN_NEW1. Each call runs only if the one before succeeded; the result
// is 0 even after a reported error.
int a1tdpl() {
    int ier = 0, elem = 0, second = 0;
    if (!viewgen::look_up("PLN_NEW1", &ier) && !gmisel(&viewgen::a1sapi().id, &elem, &second, &ier))
        gieras(&kModel, &elem, &ier);
    if (ier != 0) gueror(&ier);
    return 0;
}

// Reports its own failure and returns 1, so a caller must not report ier again. Mode 1 mirrors;
// any other mode redefines.
int a1smp0(const int* mode, int* ier) {
    *ier = 0;
    const int r = [&] {
        double curve = 0, t2 = 0, infinity = 0, sag = 0, distance = 0;
        int plane = 0;
        if (girtol(&kModel, &curve, &t2, &infinity, &sag, &distance, ier) || plane_of_dialogue(&plane, ier))
            return host::kFailed;
        return *mode == 1 ? mirror_plane(plane, ier) : redefine_plane(plane, t2, ier);
    }();
    if (r == host::kOk) return 0;
    gueror(ier);
    return 1;
}

int a1tmp0() { return plane_change(1); }

int a1tmp1() { return plane_change(2); }

int a1tmp2() {
    int ier = 0;
    if (!viewgen::look_up("PLN_NEUF", &ier)) {
        // The identifier is copied because the next look_up replaces it in the shared block.
        const int from = viewgen::a1sapi().id;
        if (!viewgen::look_up("PLNRENDU", &ier)) gmomve(&from, &viewgen::a1sapi().id, &ier);
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

// Returns 0 only when the plane area can be read and PLANE1 holds a value. An empty PLANE1 gives 1
// with no error to report.
int a1tepl() {
    int ier = 0, previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    viewgen::PlaneWords w{};
    const host::Name8 area(viewgen::kPlaneWordsArea);
    const int length = int(sizeof w), offset = 0;
    int count = 0;
    const bool defined = giarea(area.data(), &length, &offset, &w, &ier, area.size()) == host::kOk &&
                         viewgen::has_value("PLANE1", &ier) == host::kOk;
    if (defined) count = viewgen::a1sapi().integer;
    gueact(&previous, &previous);
    if (defined && count > 0) return 0;
    if (ier == kNoPlaneArea) {
        guerjo();
    } else if (ier != 0) {
        gueror(&ier);
    }
    return 1;
}

}  // extern "C"
