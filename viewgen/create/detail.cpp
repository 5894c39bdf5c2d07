// The detail view: an enlarged copy of a region of its defining view, bounded by a circle given
// by two points of a diameter or by a polygon of points, with its identification, texts and a
// callout in the defining view.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/clipping.h"
#include "host/drafting/profiles.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/create/half_made.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kDetailRecord = 4001;
constexpr int kKeptOnPlane = 83;
constexpr int kDetailProfileKind = 3;
constexpr int kCircleSteps = 20;
constexpr int kRemovedAgain = 21163;
constexpr int kDetailCallout = 3;

struct DetailDefinition {
    int draft = 0, ws = 0, filter = 0, bplane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};

int read_detail_view(int view, DetailDefinition* d, int* ier) {
    return girvie(&kModel, &view, &d->draft, &d->ws, &d->filter, &d->bplane, &d->axis, &d->scale, &d->mirror,
                  &d->angle, d->origin, d->frame, &d->flag, ier);
}

int define_detail_view(int view, const DetailDefinition& d, int* ier) {
    return gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, ier);
}

int standard_value(const char* key, int* value, int* ier) { return a10rst(&kModel, key, value, ier, 8, sizeof *value); }

// The copy's own identification: a record carried over from the defining view becomes a
// detail's, and its clipping, callout and texts go; else one is made from the standard, and what
// the copy's plane holds goes with the host's error reporting suspended.
int dress_detail_copy(int created, const char* text, int length, int* ier) {
    int options[4] = {};
    if (a10rop(&kModel, &created, options, ier)) return host::kFailed;
    if (options[0] != 0) {
        const int code = kDetailRecord;
        int flag = 0, list = 0;
        if (a10mit(&kModel, &created, &code, ier) || a10acl(&kModel, &created, &flag, ier)) return host::kFailed;
        if (flag == 1 && a10dcl(&kModel, &created, ier)) return host::kFailed;
        if (a10rca(&kModel, &created, &list, ier)) return host::kFailed;
        if (list != 0) {
            const int failed = a10dca(&kModel, &created, ier);
            int quiet = 0;
            gusend(&list, failed ? &quiet : ier);
            if (failed || *ier) return host::kFailed;
        }
        int values[3] = {}, shown = 0, text_elem = 0;
        if (a10rtx(&kModel, &created, &shown, values, ier)) return host::kFailed;
        if (shown == 1 && (a10stx(&kModel, &created, &text_elem, ier) || a10dtx(&kModel, &created, ier)))
            return host::kFailed;
        return host::kOk;
    }
    int choo = 0, wfr = 0, txt = 0, thk = 0, exact = 0, attr = 0, word = 0;
    if (standard_value("ICHOO   ", &choo, ier) || standard_value("IWFR    ", &wfr, ier) ||
        standard_value("ITXT    ", &txt, ier) || standard_value("ITHK    ", &thk, ier) ||
        standard_value("IEXACTP ", &exact, ier) || standard_value("IGRATT  ", &attr, ier) ||
        gbucoh(&choo, &wfr, &thk, &txt, &word, ier))
        return host::kFailed;
    const int code = kDetailRecord, text_size = 80;
    if (a10cop(&kModel, &created, &code, text, &length, &word, "IEXACTP ", "IGRATT  ", &text_size, ier, 80, 8, 8))
        return host::kFailed;
    DetailDefinition d;
    if (read_detail_view(created, &d, ier)) return host::kFailed;
    int previous = 0, quiet = 0;
    const int off = 0;
    gueact(&off, &previous);
    std::vector<int> drop;
    for (int elem = 0, end = 0;;) {
        if (giselb(&kModel, &d.bplane, &elem, &end, &quiet) || end == 1) break;
        int type = 0, form = 0;
        if (girtps(&kModel, &elem, &type, &form, &quiet) == 0 && type != kKeptOnPlane) drop.push_back(elem);
    }
    for (int elem : drop) gieras(&kModel, &elem, &quiet);
    gueact(&previous, &previous);
    guerjo();
    return host::kOk;
}

// What the step holds while it runs; the end gives back what it made for the profile.
struct DetailRun {
    int ier = 0, second = 0;
    int defining = 0, defining_plane = 0, created = 0, created_plane = 0;
    int stack = 0, surface = 0, list = 0, identifier = 0;
    bool shown = false;  // a computation error was shown
};

// The profile: the picked points lifted into space from the defining view and dropped into the
// detail view, then the points of the clipping polygon (twenty on the circle of a diameter) made
// in the detail view's own coordinates and pushed on the stack. Gives the centre and radius.
int build_detail_profile(DetailRun& r, double* centre, double* radius, int* ier) {
    int position = 0, count = 0;
    if (gmiptr(&r.list, &position, &count, ier)) return host::kFailed;
    const int size = 4;
    if (gusini(&size, &r.stack, ier)) return host::kFailed;
    std::vector<std::array<double, 2>> picked;
    for (int i = 1; i <= count; ++i) {
        int picked_elem = 0, second = 0, space = 0, dropped = 0;
        // The host lifts a point from the current view's plane: the defining view is made current
        // with its plane.
        if (gmoptr(&r.list, &i, ier) || gmisel(&r.list, &picked_elem, &second, ier) ||
            gicbpl(&kModel, &r.defining_plane, ier) || gicvie(&kModel, &r.defining, ier) ||
            gso3pt(&kModel, &picked_elem, &space, ier))
            return host::kFailed;
        // A point the pick itself made is the host's to take back.
        int type = 0, form = 0, made_by_pick = 0;
        if (girtp3(&kModel, &picked_elem, &type, &form, &made_by_pick, ier)) {
            viewgen::delete_quietly(space);
            return host::kFailed;
        }
        if (made_by_pick == 1) viewgen::delete_quietly(picked_elem);
        std::array<double, 2> q{};
        const int to_view = 2;
        // This host projects into the current view: the detail view is made current with its plane.
        const bool failed = gicbpl(&kModel, &r.created_plane, ier) || gicvie(&kModel, &r.created, ier) ||
                            gdo2pt(&kModel, &space, &dropped, ier) ||
                            viewgen::read_reals(&kModel, &dropped, 2, q.data(), ier);
        viewgen::delete_quietly(space);
        if (dropped) viewgen::delete_quietly(dropped);
        // This host's drafting points of a view stand where the view puts them on the draft; the
        // profile is kept in the view's own coordinates, which its origin does not move.
        if (failed || a1scor(&kModel, &to_view, &r.created, q.data(), q.data(), ier)) return host::kFailed;
        picked.push_back(q);
    }
    std::vector<std::array<double, 2>> corners;
    if (picked.size() == 2) {
        centre[0] = (picked[0][0] + picked[1][0]) * 0.5;
        centre[1] = (picked[0][1] + picked[1][1]) * 0.5;
        *radius = 0.5 * std::hypot(picked[1][0] - picked[0][0], picked[1][1] - picked[0][1]);
        for (int i = 1; i <= kCircleSteps; ++i) {
            const double turn = double(float(i - 1) / float(kCircleSteps)) * 2.0 * M_PI;
            corners.push_back({centre[0] + *radius * std::cos(turn), centre[1] + *radius * std::sin(turn)});
        }
    } else {
        double box[4] = {1e20, -1e20, 1e20, -1e20};
        for (const auto& q : picked) {
            box[0] = std::min(box[0], q[0]);
            box[1] = std::max(box[1], q[0]);
            box[2] = std::min(box[2], q[1]);
            box[3] = std::max(box[3], q[1]);
        }
        centre[0] = (box[0] + box[1]) * 0.5;
        centre[1] = (box[2] + box[3]) * 0.5;
        *radius = 0.5 * std::hypot(box[1] - box[0], box[3] - box[2]);
        corners = picked;
    }
    for (const auto& q : corners) {
        int elem = 0, at = 0;
        if (gidpt(&kModel, q.data(), &elem, ier)) return host::kFailed;
        if (host::push_handle(r.stack, elem, ier, &at)) {
            viewgen::delete_quietly(elem);
            return host::kFailed;
        }
    }
    return host::kOk;
}

int create_detail_view(DetailRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int absolute = 0, to_draft = 1;
    if (viewgen::read_integer("VAR_VIEW", &ier)) return host::kFailed;
    r.defining = a.integer;
    int temporary = 0, marked = 0;
    double p[2] = {};
    if (viewgen::look_up("ALL_POSI", &ier)) return host::kFailed;
    const int position_id = a.id;
    if (a1sptd(&kModel, &position_id, &temporary, &marked, &ier)) return host::kFailed;
    const bool read = gicaxm(&kModel, &absolute, &ier) == 0 && viewgen::read_reals(&kModel, &marked, 2, p, &ier) == 0;
    if (temporary == 1) {
        int failed = 0;
        if (gieras(&kModel, &marked, read ? &ier : &failed) && read) return host::kFailed;
    }
    if (!read) return host::kFailed;

    const int one = 1, chain = 2;
    if (viewgen::look_up("IDENT_ST", &ier) || gmikch(&a.id, &one, &a.text_len, a.text, &ier, sizeof a.text))
        return host::kFailed;
    char text[80];
    std::memcpy(text, a.text, sizeof text);
    int length = std::clamp(a.text_len, 0, int(sizeof text));
    if (gumkhn(&chain, text, &length, &ier, sizeof text)) return host::kFailed;
    r.identifier = viewgen::pending_identifier();
    if (a10cvd(&kModel, &r.defining, text, &length, &r.created, &ier, sizeof text)) return host::kFailed;
    DetailDefinition made;
    if (read_detail_view(r.created, &made, &ier)) return host::kFailed;
    r.created_plane = made.bplane;
    if (a10smc(&kModel, &r.defining, &r.created, &ier) || dress_detail_copy(r.created, text, length, &ier) ||
        a1side(&r.created, &ier))
        return host::kFailed;

    DetailDefinition def;
    if (read_detail_view(r.defining, &def, &ier)) return host::kFailed;
    r.defining_plane = def.bplane;
    double pd[2];
    if (a1scor(&kModel, &to_draft, &r.defining, p, pd, &ier)) return host::kFailed;
    DetailDefinition placed = def;
    placed.mirror = made.mirror;
    // This host's frames lie on the draft and clip the drawing: the frame goes to the position,
    // about which the detail is drawn, and stays there when the origin moves the profile's
    // centre to it.
    for (int i = 0; i < 4; ++i) placed.frame[i] += pd[i / 2] - def.origin[i / 2];
    placed.origin[0] = pd[0];
    placed.origin[1] = pd[1];
    if (define_detail_view(r.created, placed, &ier)) return host::kFailed;

    if (viewgen::look_up("PROF_LST", &ier)) return host::kFailed;
    r.list = a.id;
    double c[2] = {}, radius = 0;
    if (build_detail_profile(r, c, &radius, &ier)) return host::kFailed;

    DetailDefinition now;
    if (read_detail_view(r.created, &now, &ier) || viewgen::has_value("ECH_VALU", &ier)) return host::kFailed;
    if (a.integer > 0) {
        if (viewgen::look_up("ECH_VALU", &ier)) return host::kFailed;
        a.position = 1;
        if (gmikey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return host::kFailed;
        now.scale = a.real > 0.0 ? a.real : 1.0;
        if (define_detail_view(r.created, now, &ier)) return host::kFailed;
    }

    const double zero[2] = {0.0, 0.0};
    double squared = 0, offset[2] = {0.0, 0.0}, text_point[2] = {0.0, 0.0};
    const int two = 2;
    cadis(&two, zero, c, &squared);
    if (squared > radius * radius) {
        offset[0] = -c[0];
        offset[1] = -c[1];
        text_point[0] = c[0];
        text_point[1] = c[1] - 1.5 * radius;
        // This host's views may have no axis element: nothing to hide then.
        const int axis = viewgen::axis_element(&kModel, now.axis), hide = 0;
        if (axis != 0 && gicsho(&kModel, &axis, &hide, &ier)) return host::kFailed;
    }
    double origin[2];
    if (a1scor(&kModel, &to_draft, &r.created, offset, origin, &ier)) return host::kFailed;
    now.origin[0] = origin[0];
    now.origin[1] = origin[1];
    if (define_detail_view(r.created, now, &ier)) return host::kFailed;

    for (const char* key : {"FSUR_DR1", "FSUR_DR0"}) {
        if (viewgen::has_value(key, &ier)) return host::kFailed;
        if (a.integer < 1) continue;
        int second = 0, at = 0;
        const int off = 0;
        if (gmisel(&a.id, &r.surface, &second, &ier) || host::push_handle(r.stack, r.surface, &ier, &at) ||
            giihlt(&kModel, &r.surface, &off, &ier))
            return host::kFailed;
        break;
    }
    const int with_surface = r.surface != 0 ? 1 : 0, remove = 1, profile_kind = kDetailProfileKind;
    if (a10ccl(&kModel, &r.created, &r.stack, &with_surface, &ier) || gicbpl(&kModel, &r.defining_plane, &ier))
        return host::kFailed;
    int shown_error = 0;
    a1sclp(&remove, &profile_kind, &r.list, &shown_error);

    int ident = 0, scale = 0, rotation = 0;
    if (standard_value("IIDENTD ", &ident, &ier) || standard_value("ISCALED ", &scale, &ier) ||
        standard_value("IROTATD ", &rotation, &ier))
        return host::kFailed;
    if (ident == 1 || scale == 1 || rotation == 1) {
        int point = 0, text_elem = 0;
        double at[2] = {};
        if (gicvie(&kModel, &r.created, &ier) || gicaxm(&kModel, &one, &ier) || gidpt(&kModel, text_point, &point, &ier))
            return host::kFailed;
        // In this host the point becomes the text; it goes only when no text was made of it.
        if (a10ctx(&kModel, &r.created, &ident, &scale, &rotation, &point, &text_elem, at, &ier))
            viewgen::delete_quietly(point);
        guerjo();
        ier = 0;
    }
    int callout = 0;
    if (standard_value("ICALLOD ", &callout, &ier)) return host::kFailed;
    if (callout == 1) {
        const int kind = kDetailCallout, none = 0;
        const double direction[3] = {0.0, 0.0, 0.0};
        a10cca(&kModel, &r.created, &r.defining, &kind, &none, direction, &ier);
        guerjo();
        ier = 0;
        if (gicvie(&kModel, &r.created, &ier)) return host::kFailed;
    }

    if (viewgen::read_integer("VAR_UPDA", &ier)) return host::kFailed;
    if (a.integer == 2) {
        const int take = 0, put = 1;
        if (a1sg07(&take, &ier)) return host::kFailed;
        if (viewgen::read_integer("IND_NEC", &ier)) return host::kFailed;
        const int indicator = a.integer;
        if (viewgen::read_integer("DAT_NEC", &ier)) return host::kFailed;
        const int date = a.integer;
        a10mvi(&kModel, &r.created, &indicator, &date, &ier);
        int status = 0, ignored = 0;
        a10msg(&status);
        a10com(&kModel, &two, &status, ier ? &ignored : &ier);
        if (ier == 0) {
            int again = 0;
            a1sg07(&put, &again);
        } else if (ier >= 20100 && ier <= 20115) {
            const int eight = 8;
            guedis(&ier, &eight);
            r.shown = true;
        }
        return ier == 0 ? host::kOk : host::kFailed;
    }
    now.flag = 1;
    if (gicvie(&kModel, &r.created, &ier) || define_detail_view(r.created, now, &ier)) return host::kFailed;
    return host::kOk;
}

// The end of every path: the profile's construction goes, the list is emptied and its display
// removed; a view that could not be finished goes too.
void end_detail_view(DetailRun& r) {
    int quiet = 0;
    if (r.stack != 0) {
        int size = 0, count = 0;
        gusinf(&r.stack, &size, &count, &quiet);
        // The clipping surface is the user's element: only the profile's points go.
        for (int i = 1; i <= count; ++i) {
            int elem = 0;
            if (host::read_handle(r.stack, i, &elem, &quiet) == 0 && elem != r.surface) viewgen::delete_quietly(elem);
        }
        gusend(&r.stack, &quiet);
    }
    if (r.list != 0 || viewgen::look_up("PROF_LST", &quiet) == 0) {
        if (r.list == 0) r.list = viewgen::a1sapi().id;
        int position = 0, count = 0;
        gmiptr(&r.list, &position, &count, &quiet);
        for (int i = count; i >= 1; --i)
            if (gmoptr(&r.list, &i, &quiet) == 0) gmoraz(&r.list, &quiet);
        const int start = 0;
        gmoptr(&r.list, &start, &quiet);
        gmomdr(&r.list, &quiet);
        if (r.defining_plane != 0) gicbpl(&kModel, &r.defining_plane, &quiet);
        const int remove = 1, profile_kind = kDetailProfileKind;
        int shown = 0;
        a1sclp(&remove, &profile_kind, &r.list, &shown);
    }
    guerjo();
    if (r.created == 0) return;
    if (r.created_plane == 0) {
        DetailDefinition made;
        if (read_detail_view(r.created, &made, &quiet) == 0) r.created_plane = made.bplane;
        guerjo();
    }
    if (r.ier == kRemovedAgain) {
        int status = 0;
        const int two = 2;
        viewgen::remove_half_made_view(r.created, r.created_plane, nullptr, r.identifier, r.defining_plane);
        a10msg(&status);
        a10com(&kModel, &two, &status, &quiet);
        guerjo();
        r.ier = 0;
        return;
    }
    if (r.ier != 0 && !r.shown) {
        // Nothing of a view that could not be finished stays behind.
        viewgen::remove_half_made_view(r.created, r.created_plane, nullptr, r.identifier, r.defining_plane);
        if (r.defining != 0) gicvie(&kModel, &r.defining, &quiet);
        return;
    }
    // A view whose drawing could not be computed is whole: it stays, current, and the failure
    // shown stands in for the creation message.
    if (gicvie(&kModel, &r.created, &r.second) || r.shown) return;
    if (viewgen::read_integer("VAR_UPDA", &r.second)) return;
    const int kind = viewgen::a1sapi().integer;
    a1sga0(&r.created, &kind, &r.second);
}

}  // namespace

extern "C" {

int a1tcvd() {
    DetailRun r;
    create_detail_view(r);
    end_detail_view(r);
    if (r.ier > 0 && !r.shown) gueror(&r.ier);
    else if (r.second > 0 && r.ier <= 0) gueror(&r.second);
    return 0;
}

}  // extern "C"
