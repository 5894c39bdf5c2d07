// The view of a plane that the plane definition left in "PLN_NEW1", placed where the user
// indicated in the current view, at angle 0 and the scale of the view of "VAR_VIEW".
#include <cmath>
#include <cstring>
#include <utility>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/line_meeting.h"
#include "host/drafting/listing_switch.h"
#include "host/drafting/vector_distance.h"
#include "host/errors/errors.h"
#include "host/kernel/matrix_determinant.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/create/plane_axes.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Held in single precision by the plane definition.
constexpr double kLeastTurn = 0.0010000000474974513;
constexpr double kDegree = 0.017453292519943295;

using viewgen::PlaneViewRun;

// U and V turned by the plane definition's turn angle, U reversed by its flip.
int turn_as_defined(double* u, double* v, int* ier) {
    // Both areas must be readable even when there is nothing to turn or flip. The axes are changed
    // in place, so a failed read leaves them untouched.
    viewgen::PlaneWords words{};
    viewgen::PlaneVector vector{};
    const int words_len = sizeof words, vector_len = sizeof vector, start = 0;
    if (giarea(viewgen::kPlaneWordsArea, &words_len, &start, &words, ier, 8) ||
        giarea(viewgen::kPlaneVectorArea, &vector_len, &start, &vector, ier, 8))
        return host::kFailed;
    const double turn = vector.turn;
    // A turn of less than about 0.001 degree is ignored, so axes meant to be exact are not
    // disturbed by rounding.
    if (std::fabs(turn) >= kLeastTurn) {
        const double c = std::cos(turn * kDegree), s = std::sin(turn * kDegree);
        for (int i = 0; i < 3; ++i) {
            // The old components are copied because both results need both of them. A turn of 90
            // takes U = (1, 0, 0), V = (0, 1, 0) to U = (0, 1, 0), V = (-1, 0, 0).
            const double ui = u[i], vi = v[i];
            u[i] = ui * c + vi * s;
            v[i] = vi * c - ui * s;
        }
    }
    // Done after the turn and on U alone, which reverses the normal while V stays.
    if (int(words.flip) != 0)
        for (int i = 0; i < 3; ++i) u[i] = -u[i];
    return host::kOk;
}

// Gathers the plane, the indicated position and the current view, settles the axes, and leaves the
// creation itself to make_view_on_plane. Nothing has been created before that last call, so a
// failure up to there has nothing to remove.
int create_plane_view(PlaneViewRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    int plane = 0, second = 0;
    if (viewgen::look_up("PLN_NEW1", &ier) || gmisel(&a.id, &plane, &second, &ier)) return host::kFailed;
    int placed = 0;
    if (ravaro("VLK_AUXVIEW2_FR6", &placed, &ier, 16)) return host::kFailed;
    const char* position_key = "ALL_POSI";
    // The position comes from POS_SPCV only when the setting is 1 and SELSPACE holds a value; in
    // all other cases it is the one in ALL_POSI.
    if (placed == 1) {
        if (viewgen::has_value("SELSPACE", &ier)) return host::kFailed;
        if (a.integer > 0) position_key = "POS_SPCV";
    }
    const bool in_space = std::strcmp(position_key, "POS_SPCV") == 0;

    const int absolute = 0, current_axes = 1;
    double p[2] = {};
    if (viewgen::look_up(position_key, &ier) || viewgen::read_selected_position(a.id, p, &ier)) return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier)) return host::kFailed;
    const int current = cur[4];

    double d[9];
    // The plane is read in the current axis system, and the absolute one is set again straight
    // after.
    if (gicaxm(&kModel, &current_axes, &ier) || viewgen::read_reals(&kModel, &plane, 9, d, &ier) ||
        gicaxm(&kModel, &absolute, &ier))
        return host::kFailed;
    double u[3] = {d[1], d[4], d[7]}, v[3] = {d[2], d[5], d[8]}, w[3];
    int special = 0;
    // A plane defined in space keeps the axes just read. Any other gets those of a1plan, left
    // absolute by keep 1, and then the turn and flip of its definition. a1plan returns 0 in every
    // case, so its result is not tested.
    if (!in_space) {
        const int keep = 1;
        a1plan(&kModel, &plane, &keep, u, v, w, &special);
        if (turn_as_defined(u, v, &ier)) return host::kFailed;
    }
    const double o[3] = {d[0], d[3], d[6]};

    // The same axes serve for the creation and for the later rewriting of the plane, which takes
    // place only when placed is 1. The kind is 4 when a1plan reports the plane as special,
    // otherwise 3.
    const viewgen::PlaneViewSpec spec{{o[0], o[1], o[2]}, {u[0], u[1], u[2]}, {v[0], v[1], v[2]},
                                      {u[0], u[1], u[2]}, {v[0], v[1], v[2]}, placed == 1,
                                      {p[0], p[1]}, current, special == 1 ? 4 : 3, {}};
    return viewgen::make_view_on_plane(spec, r);
}

// The space elements and settings the view parameters panel collected.
struct SpaceChoice {
    // An element of 0 means that nothing was picked in that variable.
    int plane = 0, point = 0, lines[2] = {};
    bool screen_given = false, selection_given = false;
    double screen[3] = {}, selection[3] = {};
    // Both lines picked on one axis-system element, whose data this is.
    bool on_axes = false;
    double axes[12] = {};
};

constexpr int kAxisSystemType = 8;
constexpr double kParallel = 1e-05;

// The element picked in a variable, when the variable holds one.
int picked(const char* key, int* element, int* ier) {
    *element = 0;
    // The integer is the number of values held. An empty variable is no error: the element simply
    // stays 0.
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer < 1) return host::kOk;
    int second = 0;
    return gmisel(&viewgen::a1sapi().id, element, &second, ier);
}

// The element a line was picked on, when its pick has one; 0 else.
int line_bearer(const char* key, int* bearer, int* ier) {
    *bearer = 0;
    if (viewgen::look_up(key, ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    int element = 0, count = 0;
    if (gmisel(&id, &element, &count, ier)) return host::kFailed;
    if (count <= 0) return host::kOk;
    return gmisee(&id, bearer, ier);
}

// Collects the panel's picks without judging them; create_space_view decides whether they are
// enough for a plane.
int read_space_choice(SpaceChoice& c, int* ier) {
    int found = 0;
    if (picked("PRM_PLN", &c.plane, ier) || viewgen::read_reals("PRM_SCR", 3, c.screen, &found, ier))
        return host::kFailed;
    c.screen_given = found != 0;
    // The selection is looked for only beside a screen direction, so selection_given implies
    // screen_given.
    if (c.screen_given) {
        if (viewgen::read_reals("PRM_SEL", 3, c.selection, &found, ier)) return host::kFailed;
        c.selection_given = found != 0;
    }
    int types[2] = {}, bearers[2] = {};
    for (int i = 0; i < 2; ++i) {
        const char* key = i == 0 ? "PRM_LN1" : "PRM_LN2";
        if (picked(key, &c.lines[i], ier)) return host::kFailed;
        if (c.lines[i] == 0) continue;
        if (line_bearer(key, &bearers[i], ier)) return host::kFailed;
        if (bearers[i] == 0) continue;
        int form = 0;
        // The switch is turned off before the result is tested, so a failed read does not leave it
        // on.
        lprton();
        const int read = girtps(&kModel, &bearers[i], &types[i], &form, ier);
        lprtoff();
        if (read) return host::kFailed;
    }
    // A line without a bearer keeps type 0, so this test also makes sure that the shared bearer is
    // a real element.
    if (types[0] == kAxisSystemType && bearers[1] == bearers[0]) {
        const int current_axes = 1, absolute = 0;
        if (gicaxm(&kModel, &current_axes, ier) || viewgen::read_reals(&kModel, &bearers[0], 12, c.axes, ier) ||
            gicaxm(&kModel, &absolute, ier))
            return host::kFailed;
        c.on_axes = true;
    }
    return picked("PRM_PTS", &c.point, ier);
}

double space_length(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// r is filled while a and b are still in use, so it must be a separate array.
void space_cross(const double* a, const double* b, double* r) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// A unit vector along v, refused for a zero one.
int space_unit(const double* v, double* u, int* ier) {
    const double l = space_length(v);
    // Written as a negation so that a length that is not a number is refused along with zero.
    if (!(l > 0.0)) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {0}));
    for (int i = 0; i < 3; ++i) u[i] = v[i] / l;
    return host::kOk;
}

// The sign that the current axis system's turn gives: the determinant of its axes, 1 for the
// absolute ones.
int axes_turn(double* value, int* ier) {
    // The determinant is positive for right-handed axes and negative for left-handed ones; only
    // its sign matters to plane_of_lines.
    int axis = 0;
    if (gircsa(&kModel, &axis, ier)) return host::kFailed;
    if (axis == 0) {
        *value = 1.0;
        return host::kOk;
    }
    double data[12];
    const int dim = 3;
    if (viewgen::read_reals(&kModel, &axis, 12, data, ier)) return host::kFailed;
    return ynmxmr(&dim, data, value);
}

// O, U and V of the plane through the two lines (and, for the second construction, the point).
int plane_of_lines(const SpaceChoice& c, bool at_point, double* o, double* u, double* v, int* ier) {
    const int current_axes = 1, absolute = 0;
    double l1[8], l2[8], p[3] = {};
    // Lines and point are read under one axis system so that their coordinates can be combined. Of
    // a line's reals, 2 to 4 are the direction and 5 to 7 a point on it.
    if (gicaxm(&kModel, &current_axes, ier) || viewgen::read_reals(&kModel, &c.lines[0], 8, l1, ier) ||
        viewgen::read_reals(&kModel, &c.lines[1], 8, l2, ier) ||
        (at_point && viewgen::read_reals(&kModel, &c.point, 3, p, ier)) || gicaxm(&kModel, &absolute, ier))
        return host::kFailed;
    double d1[3] = {l1[2], l1[3], l1[4]}, d2[3] = {l2[2], l2[3], l2[4]};
    const double* p1 = &l1[5];
    // A picked point is the origin as it stands, and the lines then give directions only. Without
    // one the origin is where the lines meet, at parameter t of the first.
    if (at_point) {
        std::copy(p, p + 3, o);
    } else {
        const int dim = 3;
        double t = 0.0;
        if (ynoali(&dim, p1, d1, &l2[5], d2, &t, ier)) return host::kFailed;
        for (int i = 0; i < 3; ++i) o[i] = p1[i] + t * d1[i];
        if (c.selection_given) {
            // s is the selection's parameter along the first line. With t = 5 and s = 2 the
            // direction is reversed, with s = 8 it stays, so U runs from the meeting point towards
            // the side selected.
            double s = 0.0;
            ynoaot(&dim, c.selection, p1, d1, &s);
            if (s < t)
                for (double& x : d1) x = -x;
        }
    }
    if (c.on_axes) {
        // Lines on the axes of one element are taken along those axes exactly.
        const int dim = 3;
        for (double* d : {d1, d2})
            for (int k = 0; k < 3; ++k) {
                const double* axis = &c.axes[3 * k];
                // Parallel includes opposite, so the sense is taken from the scalar product and
                // the line keeps its direction while gaining the axis's exact components. The
                // search ends at the first axis that fits.
                if (ynvovv(&dim, d, axis, &kParallel) != 1) continue;
                const double sense = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2] < 0 ? -1.0 : 1.0;
                for (int i = 0; i < 3; ++i) d[i] = sense * axis[i];
                break;
            }
    }
    double n[3], w[3];
    // The double product is the part of d2 at right angles to d1, scaled: d1 = (1, 0, 0) and d2 =
    // (1, 1, 0) give n = (0, 0, 1) and w = (0, 1, 0). Parallel lines give zero vectors, which
    // space_unit refuses.
    space_cross(d1, d2, n);
    space_cross(n, d1, w);
    if (!c.on_axes && c.screen_given) {
        double nu[3], su[3], s = 0.0, turn = 0.0;
        const int dim = 3;
        if (space_unit(n, nu, ier) || space_unit(c.screen, su, ier)) return host::kFailed;
        // The distance of two unit vectors gives the cosine of their angle.
        ynvrvv(&dim, nu, su, &s);
        // For unit vectors the squared distance is 2 - 2 cos, so s = 0 gives 1, s = 2 gives -1,
        // and s = 1.414 gives about 0.
        const double cosine = 1.0 - s * s / 2.0;
        if (axes_turn(&turn, ier)) return host::kFailed;
        // V is reversed, and with it the normal, when the normal's side of the screen direction
        // disagrees with the turn of the axes. A cosine of exactly 0 leaves V as it is.
        if ((cosine < 0.0 && turn >= 0.0) || (cosine > 0.0 && turn <= 0.0))
            for (double& x : w) x = -x;
    }
    return space_unit(d1, u, ier) || space_unit(w, v, ier);
}

int create_space_view(PlaneViewRun& r) {
    int& ier = r.ier;
    SpaceChoice c;
    if (read_space_choice(c, &ier)) return host::kFailed;
    double p[2] = {};
    if (viewgen::look_up("ALL_POSI", &ier) || viewgen::read_selected_position(viewgen::a1sapi().id, p, &ier))
        return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier)) return host::kFailed;
    // Two lines take precedence over a picked plane; a point picked with them becomes the origin.
    const bool both_lines = c.lines[0] != 0 && c.lines[1] != 0;
    double o[3] = {}, u[3] = {}, v[3] = {};
    int special = 0;
    if (both_lines) {
        if (plane_of_lines(c, c.point != 0, o, u, v, &ier)) return host::kFailed;
    } else if (c.point != 0 && c.plane != 0) {
        const int current_axes = 1, absolute = 0;
        double point[3], w[3];
        double tol[5];
        // The point has to be read before a1plan runs, because that routine sets axis system 0
        // itself.
        if (gicaxm(&kModel, &current_axes, &ier) || viewgen::read_reals(&kModel, &c.point, 3, point, &ier) ||
            girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier))
            return host::kFailed;
        const int keep = 1;
        a1plan(&kModel, &c.plane, &keep, u, v, w, &special);
        if (gicaxm(&kModel, &absolute, &ier) || turn_as_defined(u, v, &ier)) return host::kFailed;
        std::copy(point, point + 3, o);
    } else {
        // Without two lines, or a point and a plane, there is no plane to view.
        return host::fail(&ier, host::post_error(host::model::err::kBadValue, {}, {0}));
    }
    const viewgen::PlaneViewSpec spec{{o[0], o[1], o[2]}, {u[0], u[1], u[2]}, {v[0], v[1], v[2]},
                                      {u[0], u[1], u[2]}, {v[0], v[1], v[2]}, true,
                                      {p[0], p[1]}, cur[4], special == 1 ? 4 : 3, {}};
    return viewgen::make_view_on_plane(spec, r);
}

// Runs a creation; a failure after the view was begun takes it away with all it was given.
int end_plane_view_step(int (*create)(PlaneViewRun&)) {
    // The order matters: what was half made goes first, then the end is reported from r.ier unless
    // a1sga0 has already done so, and the marker comes last.
    PlaneViewRun r;
    if (create(r) && (r.created != 0 || r.bplane != 0))
        viewgen::remove_half_made_view(r.created, r.bplane, nullptr, r.identifier, r.plane_before);
    if (!r.reported) viewgen::report_creation_end(r.ier);
    // Only a marker this step took away comes back: renewing one it never removed would add a point.
    if (r.marker_removed) viewgen::put_marker_back();
    return 0;
}

}  // namespace

// Creates the view and its plane, moves it to the indicated position, gives it the scale of
// VAR_VIEW's view and, if needed, computes it. Each thing made is noted in r at once, so that
// end_plane_view_step can remove it after a failure at any later step.
int viewgen::make_view_on_plane(const PlaneViewSpec& s, PlaneViewRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int absolute = 0, current_axes = 1;
    const double* o = s.origin;
    const double* p = s.position;
    const int current = s.current;
    if (viewgen::read_integer("VAR_VIEW", &ier)) return host::kFailed;
    const int named = a.integer;
    viewgen::ViewDefinition def;
    if (viewgen::read_view(named, def, &ier)) return host::kFailed;
    int update = 0, axis = 0, quiet = 0;
    // Read before the creation and kept for the removal of a half-made view. It has its own error
    // variable, so a failure here does not stop the creation.
    girbpl(&kModel, &r.plane_before, &quiet);
    if (gicaxm(&kModel, &current_axes, &ier) ||
        gcdbpl(&kModel, o, s.u, s.v, &update, &r.bplane, &r.created, &axis, &ier))
        return host::kFailed;
    r.identifier = viewgen::pending_identifier();
    if (s.place_plane && gicbpe(&kModel, &r.bplane, o, s.place_u, s.place_v, &ier)) return host::kFailed;
    if (gicaxm(&kModel, &absolute, &ier)) return host::kFailed;
    viewgen::ViewDefinition made;
    if (viewgen::read_view(r.created, made, &ier)) return host::kFailed;
    // This host's views may have no axis element: then their coordinates are their plane's.
    if (int old = viewgen::axis_element(&kModel, made.axis); old != 0) {
        // The old axis element is replaced by one at the view's zero with plain unit axes. The new
        // one is made before the old is erased, and the definition is read again because it has
        // changed.
        const double zero[2] = {0, 0}, first[2] = {1, 0}, second_axis[2] = {0, 1};
        const int option = 1;
        int axes = 0;
        if (gcdaxi(&kModel, zero, first, second_axis, &option, &axes, &ier) || gieras(&kModel, &old, &ier))
            return host::kFailed;
        if (viewgen::read_view(r.created, made, &ier)) return host::kFailed;
    }
    double angle = 0.0, target[2];
    const int to_draft = 1;
    // The position was indicated in the current view; a1scor turns it into draft coordinates, in
    // which the view's origin and frame are expressed.
    if (a1scor(&kModel, &to_draft, &current, p, target, &ier)) return host::kFailed;
    double frame[4];
    // The frame moves with the origin: entries 0 and 1 by the first coordinate, 2 and 3 by the
    // second. An origin of 100 moved to 250 takes a frame entry of 60 to 210.
    for (int i = 0; i < 4; ++i) frame[i] = made.frame[i] + target[i / 2] - made.origin[i / 2];
    if (gicdvi(&kModel, &r.created, &made.scale, &made.mirror, &angle, target, frame, &update, &ier))
        return host::kFailed;
    const int one = 1, none = 0;
    int word = 0, code = 0, flag = 0;
    const int kind = s.kind;
    // The view is written a second time after a1scvp, now with the scale of the view named in
    // VAR_VIEW in place of the one it was created with.
    if (gbucoh(&one, &none, &none, &one, &word, &ier) || a1scvp(&r.created, &kind, &angle, &code, &flag, &ier) ||
        gicdvi(&kModel, &r.created, &def.scale, &made.mirror, &angle, target, frame, &flag, &ier))
        return host::kFailed;
    // The link is optional. It runs before the computation, and its failure counts as a failure of
    // the whole creation.
    if (s.link && s.link(r.created, &ier)) return host::kFailed;
    if (code == 2 && viewgen::compute_new_view(r.created, &r.marker_removed, &ier)) return host::kFailed;
    // A result other than 0 only suppresses the later report; the function still succeeds, so the
    // view is kept.
    r.reported = a1sga0(&r.created, &code, &ier) != 0;
    return host::kOk;
}

extern "C" {

int a1tcv3() { return end_plane_view_step(create_plane_view); }

int a1tcv6() { return end_plane_view_step(create_space_view); }

}  // extern "C"

