// The callout of the view in work drawn in another view: the check that the other view may show
// it, and the callout itself, placed outside that view's frame on the side the plane faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/params/messages.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kUnknownCase = 21008;
constexpr int kNotCompatible = 21017;
constexpr int kCalloutDrawn = 21018;
constexpr double kCalloutTolerance = 1.0e-5;
constexpr double kCalloutOffset = 5.0;

using Vec3 = std::array<double, 3>;

Vec3 cross_of(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot_of(const Vec3& a, const Vec3& b) {
    const int three = 3;
    double s = 0;
    ynvpvv(&three, a.data(), b.data(), &s);
    return s;
}

struct ViewPlane {
    int bplane = 0;
    Vec3 o{}, u{}, v{};
    Vec3 normal() const { return cross_of(u, v); }
};

int read_plane(int bplane, ViewPlane* p, int* ier) {
    p->bplane = bplane;
    return gcrbpl(&kModel, &bplane, p->o.data(), p->u.data(), p->v.data(), ier);
}

struct OtherView {
    int view = 0, draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};

int read_other_view(int view, OtherView* v, int* ier) {
    v->view = view;
    return girvie(&kModel, &view, &v->draft, &v->ws, &v->filter, &v->bplane, &v->set, &v->scale, &v->mirror,
                  &v->angle, v->origin, v->frame, &v->flag, ier);
}

// The callout kind of a case, 0 with ier set for an unknown case.
int callout_kind(int callout_case, int section_kind, int* ier) {
    if (callout_case == 2) return 1;
    if (callout_case == 6) return section_kind;
    if (callout_case == 8) return 2;
    *ier = kUnknownCase;
    return 0;
}

// The view in work and the view picked in the selector; and the message naming the defining view.
int callout_views(const int* selector, int* view, int* other, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    int second = 0;
    return gmisel(selector, other, &second, ier);
}

void callout_message(int error, int named, int* ier) {
    const host::Name8 member("VGNERRS");
    char ident[80];
    int len = 0;
    if (giride(&kModel, &named, &len, ident, ier, sizeof ident) || gueuse(member.data(), ier, member.size())) return;
    *ier = error;
    viewgen::attach_parameters(ier, {}, {std::string_view(ident, std::size_t(std::clamp(len, 0, 80)))});
}

// Erases the copies of the cut line a10rcu handed out, quietly, and frees both lists.
void drop_cut_copies(int first, int second) {
    int size = 0, count = 0, own = 0;
    gusinf(&first, &size, &count, &own);
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        if (!host::read_handle(first, i, &e, &own)) gieras(&kModel, &e, &own);
    }
    gusend(&first, &own);
    gusend(&second, &own);
}

// The cut of a section callout: its cutting normal from the first two elements of its cut line
// and its direction; the cut's copies erased and both lists freed.
int section_normal(int view, Vec3* normal, bool* found, int* ier) {
    int first = 0, second = 0, values[2] = {};
    if (a10rcu(&kModel, &view, &first, &second, values, ier)) return host::kFailed;
    int size = 0, count = 0;
    int failed = gusinf(&first, &size, &count, ier);
    if (!failed && count >= 2) {
        int e[2] = {};
        Vec3 p[2]{};
        for (int i = 0; i < 2 && !failed; ++i) {
            const int at = i + 1;
            failed = host::read_handle(first, at, &e[i], ier) || viewgen::read_reals(&kModel, &e[i], 3, p[i].data(), ier);
        }
        if (!failed) {
            const Vec3 d{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            ViewPlane plane;
            // The direction the cut is seen along is the normal of the view's own plane.
            int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
            double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
            failed = girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin,
                            frame, &flag, ier) ||
                     read_plane(bplane, &plane, ier);
            if (!failed) {
                *normal = cross_of(d, plane.normal());
                *found = true;
            }
        }
    }
    drop_cut_copies(first, second);
    return failed;
}

// Whether the defining view may show the callout: it sees the plane edge-on for a plane callout,
// face-on for a detail, and across the cut for a section.
int check_callout(const int* case_id, const int* selector, int* ier) {
    int view = 0, other = 0;
    if (callout_views(selector, &view, &other, ier)) return host::kFailed;
    if (view == other) {
        callout_message(kNotCompatible, other, ier);
        return host::kFailed;
    }
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    const int kind = callout_kind(a.integer, 4, ier);
    if (kind == 0) return host::kFailed;
    if (viewgen::read_integer("VAR_PLAN", ier)) return host::kFailed;
    ViewPlane plane, seen;
    OtherView o;
    if (read_plane(viewgen::a1sapi().integer, &plane, ier) || read_other_view(other, &o, ier) ||
        read_plane(o.bplane, &seen, ier))
        return host::kFailed;
    const Vec3 p = plane.normal(), q = seen.normal();
    const int three = 3;
    bool passes = false;
    if (kind == 1) {
        const double pp = std::sqrt(dot_of(p, p)), qq = std::sqrt(dot_of(q, q));
        passes = pp > 0 && qq > 0 && std::abs(dot_of(p, q)) <= kCalloutTolerance * pp * qq;
    } else if (kind == 4) {
        passes = ynvovv(&three, p.data(), q.data(), &kCalloutTolerance) != 0 && dot_of(p, q) > 0;
    } else {
        Vec3 c{};
        bool found = false;
        if (section_normal(view, &c, &found, ier)) return host::kFailed;
        passes = found && ynvovv(&three, c.data(), q.data(), &kCalloutTolerance) != 0;
    }
    if (passes) return host::kOk;
    callout_message(kNotCompatible, other, ier);
    return host::kFailed;
}

// The point outside the frame of the other view on the side the plane's normal faces, and the
// direction the callout points along in that view.
int plane_callout_place(const OtherView& b, double* place, double* direction, int* ier) {
    if (viewgen::read_integer("VAR_PLAN", ier)) return host::kFailed;
    ViewPlane plane, seen;
    if (read_plane(viewgen::a1sapi().integer, &plane, ier) || read_plane(b.bplane, &seen, ier)) return host::kFailed;
    const Vec3 n = plane.normal();
    double d[2] = {dot_of(plane.u, seen.u), dot_of(plane.u, seen.v)};
    if (d[0] == 0.0 && d[1] == 0.0) d[0] = dot_of(plane.v, seen.u), d[1] = dot_of(plane.v, seen.v);
    const double length = std::hypot(d[0], d[1]);
    if (!(length > 0.0)) {
        *ier = host::model::err::kBadValue;
        return host::kFailed;
    }
    direction[0] = d[0] / length;
    direction[1] = d[1] / length;
    direction[2] = 0.0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (girvif(&kModel, &b.view, &x1, &x2, &y1, &y2, ier)) return host::kFailed;
    const double s = -dot_of(n, seen.u), t = -dot_of(n, seen.v), e = kCalloutOffset * b.scale;
    const double mx = (x1 + x2) * 0.5, my = (y1 + y2) * 0.5;
    if (s > 0 && t > 0) place[0] = x1 - e, place[1] = y1 - e;
    else if (s < 0 && t > 0) place[0] = x2 + e, place[1] = y1 - e;
    else if (s < 0 && t < 0) place[0] = x2 + e, place[1] = y2 + e;
    else if (s > 0 && t < 0) place[0] = x1 - e, place[1] = y2 + e;
    else if (t == 0 && s == 1) place[0] = x1 - e, place[1] = my;
    else if (t == 0 && s != 0) place[0] = x2 + e, place[1] = my;
    else if (s == 0 && t == 1) place[0] = mx, place[1] = y1 - e;
    else place[0] = mx, place[1] = y2 + e;
    return host::kOk;
}

// The two display points of a plane callout, in the other view: the place ahead and behind by the
// arrow. The first failure deletes what was made.
int plane_callout_points(const OtherView& b, int* points, double* direction, int* ier) {
    double place[2] = {};
    if (plane_callout_place(b, place, direction, ier)) return host::kFailed;
    const int to_view = 2;
    double at[2] = {};
    if (a1scor(&kModel, &to_view, &b.view, place, at, ier)) return host::kFailed;
    const double ahead[2] = {at[0] + kCalloutOffset * direction[0], at[1] + kCalloutOffset * direction[1]};
    const double behind[2] = {ahead[0] - 2.0 * kCalloutOffset * direction[0],
                              ahead[1] - 2.0 * kCalloutOffset * direction[1]};
    if (gidpt(&kModel, ahead, &points[0], ier)) return host::kFailed;
    if (gidpt(&kModel, behind, &points[1], ier)) {
        viewgen::delete_quietly(points[0]);
        points[0] = 0;
        return host::kFailed;
    }
    return host::kOk;
}

int draw_callout(const int* case_id, const int* selector, int* view, int* ier) {
    int other = 0;
    if (callout_views(selector, view, &other, ier)) return host::kFailed;
    if (*view == other) {
        callout_message(kNotCompatible, *view, ier);
        return host::kOk;
    }
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    const int callout_case = a.integer;
    int section_kind = 2;
    if (callout_case == 8) {
        int first = 0, second = 0, values[2] = {};
        if (a10rcu(&kModel, view, &first, &second, values, ier)) return host::kFailed;
        drop_cut_copies(first, second);
        if (values[0] == 1) section_kind = 4;
    }
    int made_kind = callout_kind(callout_case, 3, ier);
    if (made_kind == 0) return host::kFailed;
    if (callout_case == 8) made_kind = section_kind;
    OtherView b;
    if (read_other_view(other, &b, ier)) return host::kFailed;
    int points[2] = {0, 0};
    double direction[3] = {0.0, 0.0, 0.0};
    if (made_kind == 1 && plane_callout_points(b, points, direction, ier)) return host::kFailed;
    // The callout keeps its two display points: deleted, its record would name elements gone, so
    // a callout whose points cannot be written goes with them.
    const double reals[4] = {direction[0], direction[1], 0.0, 0.0};
    const int word = 0;
    const bool made = a10cca(&kModel, view, &other, &made_kind, &points[0], direction, ier) == 0;
    if (!made || (made_kind == 1 && a10mcp(&kModel, view, reals, points, &word, ier))) {
        int quiet = 0;
        if (made) a10dca(&kModel, view, &quiet);
        for (int p : points)
            if (p) viewgen::delete_quietly(p);
        return host::kFailed;
    }
    callout_message(kCalloutDrawn, *view, ier);
    return host::kOk;
}

}  // namespace

extern "C" {

// Answers 1 when the callout may not be drawn, so that the program skips its drawing.
int a1ttc0(const int* case_id, const int* selector) {
    static int ier;
    ier = 0;
    const int refused = check_callout(case_id, selector, &ier);
    if (ier != 0) gueror(&ier);
    return refused ? 1 : 0;
}

int a1tcc0(const int* case_id, const int* selector) {
    static int ier;
    ier = 0;
    int view = 0;
    draw_callout(case_id, selector, &view, &ier);
    // The view called out is current again whatever happened.
    int quiet = 0;
    if (view) gicvie(&kModel, &view, ier != 0 ? &quiet : &ier);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
