// The section cut: a new view on a cutting plane, with the cutting line drawn as its cut record
// and placed where the user pointed; and the box that holds the model's bodies.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/create/section_axes.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/create/half_made.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
using CutVec = std::array<double, 3>;

// a1aenc takes this answer from gumsel as a model without bodies and not as a failure.
constexpr int kNothingFound = 188;

// The length 8 is passed whatever the key, so each key has to be filled up with blanks to eight
// characters, as "ITHK    " is.
int cut_setting(const char* key, int* value, int* ier) { return a10rst(&kModel, key, value, ier, 8, sizeof(int)); }

// The model's tolerance as the host keeps it in `toler`.
int cut_tolerance(double* t, int* ier) {
    const std::span<const host::model::Word> toler = host::model::toler();
    const std::size_t at = std::size_t(host::model::decale(5)) + 4;
    // The index is checked before the word is fetched, so an area that is too short gives a posted
    // error instead of a read past its end.
    if (at >= toler.size()) return host::fail(ier, host::post_error(host::model::err::kBadValue, {"toler"}));
    *t = host::model::get_real(toler[at]);
    return host::kOk;
}

// The two axes of a plane element's data: values 2, 5, 8 and 3, 6, 9.
int plane_axes_of(int plane, CutVec* u, CutVec* v, int* ier) {
    double data[9] = {};
    if (viewgen::read_reals(&kModel, &plane, 9, data, ier)) return host::kFailed;
    // The values are counted from 1 in the comment above and from 0 here: for i = 1 the loop takes
    // data[4] and data[5], the fifth and sixth values, as the second coordinates of u and v.
    for (std::size_t i = 0; i < 3; ++i) {
        (*u)[i] = data[3 * i + 1];
        (*v)[i] = data[3 * i + 2];
    }
    return host::kOk;
}

int read_space_point(int elem, double* p, int* ier) { return viewgen::read_reals(&kModel, &elem, 3, p, ier); }

// Erases an element the step made for a while; its failure does not count.
void erase_made(int* elem) {
    // The handle is zeroed afterwards, so a step can erase its helper early and the closing part
    // of a1tcut can call this again on the same variable without naming an erased element.
    viewgen::erase_quietly(*elem);
    *elem = 0;
}

void end_cut_list(int* list) {
    // The error of ending the list goes into a variable of its own, so it cannot overwrite the
    // failure the caller is about to report. A handle of 0 is passed over, which covers lists that
    // were not made yet.
    int ignored = 0;
    if (*list != 0) gusend(list, &ignored);
    *list = 0;
}

// The foot of a point given by its coordinates on a plane or line element, as coordinates.
int foot_of(const double* p, int target, bool plane, double* foot, int* ier) {
    int point = 0, made = 0;
    double values[2] = {};
    // The projection works on elements, so the coordinates first become a point element and the
    // foot is read back from the projected one. Both helpers are erased after that reading, on
    // success and on failure alike; target is left as it is.
    int failed = giwpt(&kModel, p, &point, ier);
    if (!failed)
        failed = plane ? gsopop(&kModel, &point, &target, &made, values, ier) : gsopol(&kModel, &point, &target, &made, ier);
    if (!failed) failed = read_space_point(made, foot, ier);
    erase_made(&made);
    erase_made(&point);
    return failed;
}

}  // namespace

extern "C" {

// The selected bodies are boxed one by one and the result grows to hold each box. It starts with
// both corners at zero and only widens, so it contains the origin: a single body reaching from 5
// to 8 along x gives 0 to 8. With no bodies both corners stay zero and the answer is success.
int a1aenc(const int* model, double* lower, double* upper, int* ier) {
    *ier = 0;
    for (int i = 0; i < 3; ++i) lower[i] = upper[i] = 0.0;
    // (type, form) pairs of the bodies whose boxes count, form -1 for any; type 27 is skipped.
    static const int kPairs[13][2] = {{5, -1},  {6, -1},  {13, -1}, {16, -1}, {17, 1},  {17, 2}, {18, -1},
                                      {28, -1}, {35, -1}, {63, -1}, {64, -1}, {38, 1},  {27, -1}};
    // Twelve types remain once 27 is left out, with 17 in the list twice. They serve a1eens alone;
    // which elements are looked at is decided by the filter below.
    int types[13] = {}, count = 0;
    for (const auto& p : kPairs)
        if (p[0] != 27) types[count++] = p[0];
    char filter[70];
    // The filter is a field of 70 characters filled up with blanks and carries no terminator,
    // which is why its length is passed beside it.
    std::memset(filter, ' ', sizeof filter);
    const std::string classes = "*SOL+*POL+*PIP+*STR+*DIT+*GPR+*SUR+*FAC+*SKI";
    std::memcpy(filter, classes.data(), classes.size());
    const int len = 70, five = 5, one = 1;
    int list = 0, previous = 0;
    const int off = 0;
    // The former setting is caught in previous and put back straight after the call, before the
    // result is judged, so that no path leaves with the setting switched off.
    gueact(&off, &previous);
    int failed = gumsel(model, &len, filter, &five, &one, &one, &one, &list, ier, sizeof filter);
    gueact(&previous, &previous);
    if (failed && *ier == kNothingFound) {
        guerjo();
        *ier = 0;
        failed = 0;
    }
    int size = 0, n = 0;
    if (!failed && list != 0) failed = gusinf(&list, &size, &n, ier);
    for (int k = 1; !failed && k <= n; ++k) {
        int elem = 0, type = 0, form = 0;
        if ((failed = host::read_handle(list, k, &elem, ier)) != 0 || (failed = girtps(model, &elem, &type, &form, ier)) != 0)
            break;
        double lo[3], hi[3];
        int quiet = 0, none = 0;
        gueact(&off, &previous);
        // Type 28 is boxed through a1eens with the list of types, everything else through gcwbox.
        // Their error goes into quiet: an element that cannot be boxed is skipped and leaves the
        // box and the caller's ier untouched.
        const int boxed = type == 28 ? a1eens(model, &elem, &count, types, lo, hi, &quiet)
                                     : gcwbox(model, &elem, &none, lo, hi, &quiet);
        gueact(&previous, &previous);
        if (boxed) {
            guerjo();
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            lower[i] = std::min(lower[i], lo[i]);
            upper[i] = std::max(upper[i], hi[i]);
        }
    }
    // The loop leaves by break or by its condition and never by return, so the list is ended here
    // on every path before a failure is passed on.
    end_cut_list(&list);
    if (failed) {
        const int eight = 8;
        bftier(ier, "A1AENC  ", &eight, 8);
        return host::kFailed;
    }
    return host::kOk;
}

// The work is done inside a lambda, so a return at any step lands in the closing part below it.
// That part relies on the variables declared here: whatever ends, line, first, second, created and
// bplane hold by then is what it has to clear away. A new step that makes an element must either
// erase it itself or store it in one of these.
int a1tcut(const int* case_id) {
    int ier = 0, current = 0, created = 0, bplane = 0, first = 0, second = 0, line = 0, ends[2] = {};
    int identifier = 0, plane_before = 0;
    int code = 0;
    bool marker_removed = false, reported = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    [&] {
        double tol = 0;
        if (cut_tolerance(&tol, &ier)) return;
        enum { kPosition, kChoo, kWfr, kThk, kTxt, kExact, kAttr, kAuto };
        static const char* const kKeys[8] = {"IPOSTXT ", "ICHOO   ", "IWFR    ", "ITHK    ",
                                             "ITXT    ", "IEXACTP ", "IGRATT  ", "IAUTOUP "};
        int values[8] = {};
        for (int i = 0; i < 8; ++i)
            if (cut_setting(kKeys[i], &values[i], &ier)) return;
        int attributes = 0;
        if (gbucoh(&values[kChoo], &values[kWfr], &values[kThk], &values[kTxt], &attributes, &ier)) return;
        // The setting is moved up by one: IAUTOUP at 1 gives code 2, the value that starts the
        // update near the end, and at 0 gives code 1.
        code = values[kAuto] + 1;

        a.position = 1;
        if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        // The dialogue access is shared, and the has_value call that follows puts its own answer
        // into a.integer, so the case is copied out first.
        const int kase = a.integer;
        if (viewgen::has_value("PERPENDI", &ier)) return;
        bool perpendicular = a.integer > 0;
        int cur[6] = {};
        if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier)) return;
        current = cur[4];
        int record = 0;
        if (a10rjo(&kModel, &current, &record, &ier)) return;
        bool framed = record != 0;

        int plane = 0, word = 0;
        if (viewgen::look_up("PLANE1", &ier) || gmisel(&a.id, &plane, &word, &ier)) return;
        const host::Name8 area(viewgen::kPlaneWordsArea);
        viewgen::PlaneWords pl1{};
        const int area_len = int(sizeof pl1), from = 0;
        if (giarea(area.data(), &area_len, &from, &pl1, &ier, area.size())) return;
        // A plane recorded in the area takes precedence over the picked element, which stays in
        // force when in_use is 0. flip is taken from the area in both cases.
        if (int(pl1.in_use) != 0) plane = int(pl1.plane);
        const bool flip = int(pl1.flip) != 0;

        const int axis_one = 1, absolute = 0;
        if (gicaxm(&kModel, &axis_one, &ier)) return;
        int special = 0, took = 0;
        double sp[3][3] = {};
        a1gfdt(&special, sp[0], sp[1], sp[2]);
        CutVec o{}, u{}, v{};
        if (special == 1 && gt3xop(&kModel, &plane, &took, o.data(), u.data(), v.data(), &ier)) return;
        // The plane's own data supply the axes unless gt3xop was called and set took to 1. took is
        // looked at again at the end, where 1 keeps the axes given here instead of those from
        // a1aang.
        if (took != 1 && plane_axes_of(plane, &u, &v, &ier)) return;
        const double zero3[3] = {0, 0, 0};
        // The origin becomes the foot of the zero point on the plane, whichever way the axes were
        // found; it replaces an origin that gt3xop may have given. For a plane at z = 5 that is
        // (0, 0, 5).
        if (foot_of(zero3, plane, true, o.data(), &ier)) return;

        int axis = 0, quiet = 0;
        const int update = 1;
        // This has to be asked before gcdbpl makes the new plane, because remove_half_made_view is
        // given the former one if the step fails. Its own failure does not stop the step.
        girbpl(&kModel, &plane_before, &quiet);
        if (gcdbpl(&kModel, o.data(), u.data(), v.data(), &update, &bplane, &created, &axis, &ier)) return;
        identifier = viewgen::pending_identifier();
        if (gicbpe(&kModel, &bplane, o.data(), u.data(), v.data(), &ier) || gicaxm(&kModel, &absolute, &ier)) return;

        CutVec po{};
        // The axes are read back from the new background plane, so the normal below rests on what
        // the host holds and not on the values handed in. flip then reverses it.
        if (gcrbpl(&kModel, &bplane, po.data(), u.data(), v.data(), &ier)) return;
        const int three = 3;
        double pair[6] = {u[0], u[1], u[2], v[0], v[1], v[2]};
        CutVec n{};
        ynvvvv(&three, pair, n.data());
        if (flip)
            for (double& c : n) c = -c;

        // The pointed position belongs to the old view, so that view is made current before the
        // point is read, and a1scor then turns the coordinates into those of the draft. The new
        // view becomes current only after this.
        if (gicvie(&kModel, &current, &ier)) return;
        int temporary = 0, point = 0;
        if (viewgen::look_up("ALL_POSI", &ier) || a1sptd(&kModel, &a.id, &temporary, &point, &ier)) return;
        double pxy[2] = {};
        if (viewgen::read_reals(&kModel, &point, 2, pxy, &ier)) {
            if (temporary == 1) viewgen::delete_quietly(point);
            return;
        }
        if (temporary == 1) viewgen::delete_quietly(point);
        const int to_draft = 1, to_view = 2;
        double target[2];
        if (a1scor(&kModel, &to_draft, &current, pxy, target, &ier)) return;

        if (gicvie(&kModel, &created, &ier)) return;
        viewgen::ViewDefinition made;
        if (viewgen::read_view(created, made, &ier)) return;
        // This host gives views without an axis element; one that has one gets the plain system.
        if (const int old = viewgen::axis_element(&kModel, made.axis); old != 0) {
            // The plain system is made and put in place before the old axis element is erased.
            const double at[2] = {0, 0}, ex[2] = {1, 0}, ey[2] = {0, 1};
            const int option = 1;
            int fresh = 0, gone = old;
            if (gcdaxi(&kModel, at, ex, ey, &option, &fresh, &ier) || giccax(&kModel, &fresh, &ier) ||
                gieras(&kModel, &gone, &ier))
                return;
        }
        made.angle = 0.0;
        // The frame holds two x bounds and then two y bounds, and moves by the same step as the
        // origin. With the origin at (0, 0), bounds of -50 and 50 both ways and a target of (200,
        // 100), it becomes 150, 250, 50, 150.
        double frame[4] = {made.frame[0] + target[0] - made.origin[0], made.frame[1] + target[0] - made.origin[0],
                           made.frame[2] + target[1] - made.origin[1], made.frame[3] + target[1] - made.origin[1]};
        if (gicdvi(&kModel, &created, &made.scale, &made.mirror, &made.angle, target, frame, &made.flag, &ier)) return;

        enum { kIdent, kScale, kRotation, kCallout };
        static const char* const kCaseKeys[2][4] = {{"IIDENTS ", "ISCALES ", "IROTATS ", "ICALLOS "},
                                                    {"IIDENTSP", "ISCALESP", "IROTATSP", "ICALLOSP"}};
        int shown[4] = {};
        for (int i = 0; i < 4; ++i)
            if (cut_setting(kCaseKeys[kase == 1 ? 1 : 0][i], &shown[i], &ier)) return;
        // Moved up by one like code: a setting of 1 gives 2, which asks for the callout further
        // down.
        const int callout = shown[kCallout] + 1;

        const int one = 1, two = 2;
        if (viewgen::look_up("IDENT_ST", &ier) || gmikch(&a.id, &one, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        int length = std::clamp(a.text_len, 0, int(sizeof a.text));
        if (gumkhn(&two, a.text, &length, &ier, sizeof a.text)) return;
        int status = 0;
        if (a10com(&kModel, &one, &status, &ier)) return;
        const int record_code = kase == 1 ? 3001 : 3011;
        char text[80];
        std::memcpy(text, a.text, sizeof text);
        const int text_size = int(sizeof text);
        if (a10cop(&kModel, &created, &record_code, text, &length, &attributes, kKeys[kExact], kKeys[kAttr], &text_size,
                   &ier, sizeof text, 8, 8))
            return;
        a10msg(&status);
        if (a10com(&kModel, &two, &status, &ier) || a1side(&created, &ier)) return;

        const int four = 4;
        if (gusini(&four, &first, &ier) || gusini(&four, &second, &ier)) return;
        // The three zero entries match the three that first receives later, an end, the plane and
        // the other end; both lists go to a10ccu together.
        for (int i = 0; i < 3; ++i) {
            const int nil = 0;
            int at = 0;
            if (host::push_handle(second, nil, &ier, &at)) return;
        }

        viewgen::ViewDefinition cv;
        int through = 0;
        if (perpendicular) {
            CutVec co{}, cu{}, cvv{};
            if (viewgen::read_view(current, cv, &ier) ||
                gcrbpl(&kModel, &cv.bplane, co.data(), cu.data(), cvv.data(), &ier) ||
                gcwpln(&kModel, co.data(), cu.data(), cvv.data(), &through, &ier))
                return;
        } else {
            // Without a perpendicular view the helper plane passes through the zero point and is
            // spanned by n and u, so it meets the cutting plane in a line along u. In the other
            // case the old view's background plane is used, which gives the cut as that view shows
            // it.
            if (gcwpln(&kModel, zero3, n.data(), u.data(), &through, &ier)) return;
        }
        double corners[4][2] = {};
        if (perpendicular && framed) {
            double e[4] = {};
            if (girvif(&kModel, &current, &e[0], &e[1], &e[2], &e[3], &ier)) {
                erase_made(&through);
                return;
            }
            const double in[4][2] = {{e[0], e[2]}, {e[1], e[3]}, {e[0], e[3]}, {e[1], e[2]}};
            for (int c = 0; c < 4; ++c)
                if (a1scor(&kModel, &to_view, &current, in[c], corners[c], &ier)) {
                    erase_made(&through);
                    return;
                }
            // A frame no wider or no higher than the tolerance has no usable corners, so the line
            // is then limited by the bodies' box instead.
            framed = std::fabs(e[0] - e[1]) > tol && std::fabs(e[2] - e[3]) > tol;
        }
        if (!perpendicular) framed = false;
        const int failed = gslxpp(&kModel, &plane, &through, &line, &ier);
        erase_made(&through);
        if (failed) return;

        CutVec p1{}, p2{};
        if (!(perpendicular && framed)) {
            double lo[3], hi[3];
            if (a1aenc(&kModel, lo, hi, &ier)) return;
            double data[8];
            if (viewgen::read_reals(&kModel, &line, 8, data, &ier)) return;
            double t_in = 0, t_out = 0;
            if (a1elim(&kModel, lo, hi, data + 5, data + 2, &t_in, &t_out, &ier)) return;
            for (int i = 0; i < 3; ++i) {
                // data holds the line's direction from index 2 and a point on it from index 5.
                // With the point (0, 0, 5), the direction (1, 0, 0) and parameters -20 and 30, the
                // ends are (-20, 0, 5) and (30, 0, 5).
                p1[std::size_t(i)] = data[5 + i] + t_in * data[2 + i];
                p2[std::size_t(i)] = data[5 + i] + t_out * data[2 + i];
            }
        } else {
            if (gicvie(&kModel, &current, &ier)) return;
            int flat = 0;
            if (gixprd(&kModel, &line, &flat, &ier)) return;
            double nc[3];
            if (viewgen::read_reals(&kModel, &flat, 3, nc, &ier)) {
                erase_made(&flat);
                return;
            }
            // The projected line is read as a normal and a distance: the normal times the distance
            // is a point on it, and pb lies ten normal lengths further along. The values (0, 1, 5)
            // give pa (0, 5) and pb (10, 5).
            const double pa[2] = {nc[2] * nc[0], nc[2] * nc[1]};
            const double pb[2] = {pa[0] + 10 * nc[1], pa[1] - 10 * nc[0]};
            double t[4];
            for (int c = 0; c < 4; ++c) ynjool(&two, corners[c], pa, pb, &t[c]);
            int hi_c = 0, lo_c = 0;
            for (int c = 1; c < 4; ++c) {
                // The corners with the largest and smallest parameter bound the line's run across
                // the frame. The comparisons are strict, so of equal corners the first one stays.
                if (t[c] > t[hi_c]) hi_c = c;
                if (t[c] < t[lo_c]) lo_c = c;
            }
            CutVec* out[2] = {&p1, &p2};
            const int which[2] = {hi_c, lo_c};
            for (int k = 0; k < 2; ++k) {
                // Each chosen corner is made a point of the old view, dropped onto the flat line
                // and lifted back into space. That is why the old view was made current above and
                // the new one is restored after the loop.
                int dp = 0, foot = 0, lifted = 0;
                const int symbol = 1;
                int bad = gcdtpt(&kModel, &symbol, &corners[which[k]][0], &corners[which[k]][1], &dp, &ier);
                if (!bad) bad = gdopol(&kModel, &dp, &flat, &foot, &ier);
                if (!bad) bad = gso3pt(&kModel, &foot, &lifted, &ier);
                if (!bad) bad = read_space_point(lifted, out[k]->data(), &ier);
                erase_made(&lifted);
                erase_made(&foot);
                erase_made(&dp);
                if (bad) {
                    erase_made(&flat);
                    return;
                }
            }
            erase_made(&flat);
            if (gicvie(&kModel, &created, &ier)) return;
        }

        const CutVec d{p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
        CutVec q1{}, q2{};
        for (std::size_t i = 0; i < 3; ++i) {
            // Each end is pushed out by a fifth of the length, so the cutting line overshoots what
            // it crosses. With p1 at 10 and p2 at 0 along the line, the ends become 12 and -2.
            q1[i] = p2[i] + 1.2 * d[i];
            q2[i] = p1[i] - 1.2 * d[i];
        }
        if (giwpt(&kModel, q1.data(), &ends[0], &ier) || giwpt(&kModel, q2.data(), &ends[1], &ier)) return;
        int at = 0;
        if (host::push_handle(first, ends[0], &ier, &at) || host::push_handle(first, plane, &ier, &at) ||
            host::push_handle(first, ends[1], &ier, &at) || a10ccu(&kModel, &created, &first, &second, &kase, n.data(), &ier))
            return;

        if (shown[kIdent] > 0 || shown[kScale] > 0 || shown[kRotation] > 0) {
            double unit = 0;
            if (giruni(&kModel, &unit, &ier)) return;
            // A unit of 0 would place the texts at infinity: the model's own unit stands in.
            if (!(unit > 0.0)) unit = 1.0;
            // The distance is divided by the unit: with a unit of 2 the texts stand 20 above the
            // view's origin, or 20 below it when the position setting is 0.
            const double x = 0.0, y = (values[kPosition] != 0 ? 40.0 : -40.0) / unit;
            int tp = 0, text_elem = 0;
            double position[2] = {};
            if (gcdtpt(&kModel, &one, &x, &y, &tp, &ier)) return;
            // The point is the texts' own element once they stand; without them nothing names it.
            if (a10ctx(&kModel, &created, &shown[kIdent], &shown[kScale], &shown[kRotation], &tp, &text_elem, position,
                       &ier)) {
                viewgen::delete_quietly(tp);
                guerjo();
                ier = 0;
            }
        }

        if (callout == 2 && perpendicular) {
            const int kind = kase == 1 ? 4 : 2;
            if (gicvie(&kModel, &current, &ier)) return;
            // None of the cut's own elements outlives the step, so the callout is asked without
            // one; its refusal does not stop the creation.
            const int none = 0;
            if (a10cca(&kModel, &created, &current, &kind, &none, d.data(), &ier)) {
                guerjo();
                ier = 0;
            }
            if (values[kAuto] == 0 && shown[kIdent] <= 0 && shown[kScale] <= 0 && shown[kRotation] <= 0 &&
                a10mlu(&kModel, &created, &one, &ier))
                return;
            if (gicvie(&kModel, &created, &ier)) return;
        }

        viewgen::ViewDefinition now;
        CutVec bo{}, bu{}, bv{}, f{};
        if (viewgen::read_view(created, now, &ier) ||
            gcrbpl(&kModel, &now.bplane, bo.data(), bu.data(), bv.data(), &ier) ||
            foot_of(zero3, line, false, f.data(), &ier))
            return;
        if (perpendicular && took != 1) {
            double angle = 0;
            CutVec nu{}, nv{};
            const int flip_word = flip ? 1 : 0;
            a1aang(&kModel, &current, &plane, &flip_word, d.data(), &angle, nu.data(), nv.data(), &ier);
            // a1aang returns 0 even when the view cannot be read, so only ier tells of a failure.
            if (ier != 0) return;
            if (gicbpe(&kModel, &now.bplane, f.data(), nu.data(), nv.data(), &ier)) return;
            // The angle found is relative to the old view, so that view's own angle is added: 0 in
            // a view turned by 30 gives 30.
            angle += cv.angle;
            if (gicdvi(&kModel, &created, &cv.scale, &now.mirror, &angle, now.origin, now.frame, &now.flag, &ier))
                return;
        } else {
            viewgen::ViewDefinition seen;
            if (viewgen::read_view(current, seen, &ier) ||
                gicdvi(&kModel, &created, &seen.scale, &now.mirror, &now.angle, now.origin, now.frame, &now.flag, &ier))
                return;
        }
        erase_made(&ends[0]);
        erase_made(&ends[1]);
        erase_made(&line);

        if (code == 2) {
            a1tnp2();
            const int remove = 0;
            // Set before the call, so that the closing part asks for the marker again even when
            // a1sg07 fails.
            marker_removed = true;
            if (a1sg07(&remove, &ier)) return;
            int r[5] = {};
            if (a10mem(&kModel, &created, &r[0], &r[1], &r[2], &r[3], &r[4], &ier)) return;
            const int mark = 0, due = 1;
            if (a10mvs(&kModel, &created, &mark, &due, &r[3], &r[4], &ier)) return;
            a10msg(&status);
            if (a10com(&kModel, &two, &status, &ier)) return;
        }
        reported = a1sga0(&created, &code, &ier) != 0;
    }();
    erase_made(&ends[0]);
    erase_made(&ends[1]);
    erase_made(&line);
    end_cut_list(&first);
    end_cut_list(&second);
    // The codes 21022 and 21023 count as success: the new view stays and the answer is 0, although
    // the code may still be shown below.
    const bool made_it = ier == 0 || ier == 21022 || ier == 21023;
    // A failure after the view was begun takes it away, so that no half-made view stays behind.
    if (!made_it && (created != 0 || bplane != 0)) viewgen::remove_half_made_view(created, bplane, nullptr, identifier, plane_before);
    int own = 0;
    // The old view is made current again with an error variable of its own, so ier still holds the
    // result of the step.
    if (current != 0) gicvie(&kModel, &current, &own);
    if (marker_removed) {
        const int show = 1;
        int again = 0;
        a1sg07(&show, &again);
    }
    if (ier >= 20100 && ier <= 20115) {
        const int eight = 8;
        guedis(&ier, &eight);
    } else if (ier != 0 && !reported) {
        gueror(&ier);
    }
    // ier is tested again because the calls above received it by address; made_it was settled
    // before them. A step that failed but whose code is no longer positive answers 0.
    if (!made_it && ier > 0) {
        const int eight = 8;
        bftier(&ier, "A1TCUT  ", &eight, 8);
        return 1;
    }
    return 0;
}

}  // extern "C"
