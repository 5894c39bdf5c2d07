// The auxiliary view: the defining view seen at right angles to a fold line picked in it, placed
// on the side of the line the user indicated, with its callout beside the defining view's frame
// when the standard asks for one.
#include <algorithm>
#include <cmath>
#include <utility>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/unit_vectors.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Held in single precision by the drafting standard's tables.
constexpr double kLastUprightAngle = 179.99899291992188;
constexpr int kAuxiliaryKind = 2;
constexpr int kAuxiliaryCallout = 1;

int auxiliary_setting(const char* key, int* value, int* ier) { return a10rst(&kModel, key, value, ier, 8, sizeof *value); }

// What the step made that a failure takes away again.
struct AuxiliaryRun {
    int ier = 0, defining = 0, created = 0, bplane = 0, identifier = 0, plane_before = 0;
    int indicated = 0, arrows[2] = {}, callout_points[2] = {};
    bool hidden = false, marker_removed = false, reported = false;
};

// The two arrow points beside the defining view's frame, on the side of the fold line that the
// convention gives, and the arrow direction; the points are made as draft point elements.
int draw_auxiliary_callout(AuxiliaryRun& r, const viewgen::ViewDefinition& def, int convention, const double* foot,
                           const double* q, double* arrow) {
    int& ier = r.ier;
    double e[4];
    if (girvif(&kModel, &r.defining, &e[0], &e[1], &e[2], &e[3], &ier)) return host::kFailed;
    double corners[4][2] = {{e[0], e[2]}, {e[0], e[3]}, {e[1], e[2]}, {e[1], e[3]}};
    const int to_view = 2, two = 2;
    for (auto& c : corners)
        if (a1scor(&kModel, &to_view, &r.defining, c, c, &ier)) return host::kFailed;
    double t[4];
    for (int i = 0; i < 4; ++i) ynjool(&two, corners[i], foot, q, &t[i]);
    const bool third = convention == 1;
    const double extreme = third ? *std::max_element(t, t + 4) : *std::min_element(t, t + 4);
    double x[2] = {0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        if (third ? t[i] >= extreme : t[i] <= extreme) {
            x[0] = corners[i][0];
            x[1] = corners[i][1];
            break;
        }
    }
    const double away[2] = {q[0] - foot[0], q[1] - foot[1]};
    ynvuvv(&two, away, arrow);
    if (third) {
        arrow[0] = -arrow[0];
        arrow[1] = -arrow[1];
    }
    if (gicvie(&kModel, &r.defining, &ier)) return host::kFailed;
    const double along[2] = {x[0] + arrow[1], x[1] - arrow[0]};
    double u[4];
    for (int i = 0; i < 4; ++i) ynjool(&two, corners[i], x, along, &u[i]);
    int offset = 0;
    if (auxiliary_setting("IACCRO  ", &offset, &ier)) return host::kFailed;
    double d = 0.0;
    if (offset == 1) {
        double length = 0.0, height = 0.0;
        const int size = 8, one = 1;
        int read = 0;
        if (a10rst(&kModel, "RLENGTH ", &length, &ier, 8, sizeof length) ||
            gyrcpn(&kModel, "IAFHAU  ", &size, &one, &height, &read, &ier, 8))
            return host::kFailed;
        d = (length + 4.0 * height) / def.scale;
    }
    const double ends[2] = {*std::min_element(u, u + 4), *std::max_element(u, u + 4)};
    double points[2][2];
    for (int i = 0; i < 2; ++i) {
        points[i][0] = (1 - ends[i]) * x[0] + ends[i] * along[0] - d * arrow[0];
        points[i][1] = (1 - ends[i]) * x[1] + ends[i] * along[1] - d * arrow[1];
    }
    const int symbol = 1;
    for (int i = 0; i < 2; ++i)
        if (gcdtpt(&kModel, &symbol, &points[i][0], &points[i][1], &r.arrows[i], &ier)) return host::kFailed;
    int single = 0;
    if (auxiliary_setting("ITPSNDP ", &single, &ier)) return host::kFailed;
    if (single == 3) {
        viewgen::delete_quietly(r.arrows[0]);
        r.arrows[0] = 0;
        guerjo();
        const double middle[2] = {(points[0][0] + points[1][0]) / 2, (points[0][1] + points[1][1]) / 2};
        if (gcdtpt(&kModel, &symbol, &middle[0], &middle[1], &r.arrows[0], &ier)) return host::kFailed;
    }
    return host::kOk;
}

int create_auxiliary_view(AuxiliaryRun& r, const int* fold_id, const int* point_id) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::read_integer("VAR_VIEW", &ier)) return host::kFailed;
    r.defining = a.integer;
    const int absolute = 0;
    if (gicaxm(&kModel, &absolute, &ier)) return host::kFailed;
    viewgen::ViewDefinition def;
    double pv[2];
    if (viewgen::read_view(r.defining, def, &ier) || viewgen::reference_point(def, pv, &ier)) return host::kFailed;

    int fold = 0, second = 0;
    double line[3];
    if (gmisel(fold_id, &fold, &second, &ier) || viewgen::read_reals(&kModel, &fold, 3, line, &ier))
        return host::kFailed;
    const double n[2] = {line[0], line[1]};
    double q[2] = {};
    if (gmiind(point_id, &r.indicated, q, &ier)) return host::kFailed;
    // An indication the host gave as a point element is read from it; a bare position is taken
    // as it came.
    if (r.indicated != 0 && viewgen::read_reals(&kModel, &r.indicated, 2, q, &ier)) return host::kFailed;

    int convention = 0;
    double o[3], u[3], v[3];
    if (auxiliary_setting("ISOANSI ", &convention, &ier) || gcrbpl(&kModel, &def.bplane, o, u, v, &ier))
        return host::kFailed;
    const int three = 3, two = 2;
    double pair[6] = {u[0], u[1], u[2], v[0], v[1], v[2]}, normal[3];
    ynvvvv(&three, pair, normal);
    double fold_dir[3];
    for (int i = 0; i < 3; ++i) pair[i] = n[0] * u[i] + n[1] * v[i];
    for (int i = 0; i < 3; ++i) pair[3 + i] = normal[i];
    ynvvvv(&three, pair, fold_dir);

    const double pa[2] = {line[2] * n[0], line[2] * n[1]}, pb[2] = {pa[0] + n[1], pa[1] - n[0]};
    double t = 0;
    ynjool(&two, q, pa, pb, &t);
    const double foot[2] = {(1 - t) * pa[0] + t * pb[0], (1 - t) * pa[1] + t * pb[1]};
    const double away[2] = {q[0] - foot[0], q[1] - foot[1]};
    double m[2];
    ynvuvv(&two, away, m);
    const int hide = 0;
    if (r.indicated != 0) {
        if (gicsho(&kModel, &r.indicated, &hide, &ier)) return host::kFailed;
        r.hidden = true;
    }
    double k[3];
    for (int i = 0; i < 3; ++i) {
        pair[i] = fold_dir[i];
        pair[3 + i] = m[0] * u[i] + m[1] * v[i];
    }
    ynvvvv(&three, pair, k);

    double a_deg = std::atan2(n[1], n[0]) * 90.0 / std::asin(1.0);
    if (a_deg < 0) a_deg += 360.0;
    const double sign = convention == 1 ? -1.0 : 1.0;
    double nu[3], nv[3], angle = 0.0;
    if (a_deg > 0 && a_deg < kLastUprightAngle) {
        for (int i = 0; i < 3; ++i) {
            nu[i] = fold_dir[i];
            nv[i] = sign * k[i];
        }
        angle = a_deg - 90.0;
    } else {
        for (int i = 0; i < 3; ++i) {
            nv[i] = fold_dir[i];
            nu[i] = -sign * k[i];
        }
    }

    const double beyond[2] = {pv[0] + n[0], pv[1] + n[1]};
    double s = 0;
    ynjool(&two, q, pv, beyond, &s);
    const double on_normal[2] = {(1 - s) * pv[0] + s * beyond[0], (1 - s) * pv[1] + s * beyond[1]};
    const int to_draft = 1;
    double target[2];
    if (a1scor(&kModel, &to_draft, &r.defining, on_normal, target, &ier)) return host::kFailed;

    const double xaxis[3] = {1, 0, 0}, yaxis[3] = {0, 1, 0};
    int axis = 0, quiet = 0;
    girbpl(&kModel, &r.plane_before, &quiet);
    if (gcdbpl(&kModel, o, xaxis, yaxis, &def.flag, &r.bplane, &r.created, &axis, &ier)) return host::kFailed;
    r.identifier = viewgen::pending_identifier();
    viewgen::ViewDefinition made;
    // A1STRA takes the reference point off the position it is given: a copy, T stays as it is.
    double shifted[2] = {target[0], target[1]};
    if (gicbpe(&kModel, &r.bplane, o, nu, nv, &ier) || viewgen::read_view(r.created, made, &ier) ||
        a1stra(&kModel, &made.axis, pv, shifted, &ier))
        return host::kFailed;
    angle += def.angle;
    int code = 0, flag = 0;
    if (a1scvp(&r.created, &kAuxiliaryKind, &angle, &code, &flag, &ier)) return host::kFailed;
    double frame[4] = {made.frame[0] + target[0] - made.origin[0], made.frame[1] + target[0] - made.origin[0],
                       made.frame[2] + target[1] - made.origin[1], made.frame[3] + target[1] - made.origin[1]};
    if (gicdvi(&kModel, &r.created, &def.scale, &made.mirror, &angle, target, frame, &flag, &ier))
        return host::kFailed;

    int callout = 0;
    if (auxiliary_setting("ICALLOP ", &callout, &ier)) return host::kFailed;
    if (callout == 1) {
        double arrow[2];
        if (draw_auxiliary_callout(r, def, convention, foot, q, arrow)) return host::kFailed;
        // This host's callout record keeps the direction and its two arrow points, which stay
        // as the callout's own; the first is its element, so that the callout has a list where
        // the other steps look for one.
        const double direction[3] = {arrow[0], arrow[1], 0.0}, reals[4] = {arrow[0], arrow[1], 0.0, 0.0};
        const int word = 0;
        if (a10cca(&kModel, &r.created, &r.defining, &kAuxiliaryCallout, &r.arrows[0], direction, &ier) ||
            a10mcp(&kModel, &r.created, reals, r.arrows, &word, &ier))
            return host::kFailed;
        for (int i = 0; i < 2; ++i) std::swap(r.callout_points[i], r.arrows[i]);
    }
    if (r.hidden) {
        const int show = 1;
        int shown = 0;
        host::SilentErrors silent;
        gicsho(&kModel, &r.indicated, &show, &shown);
        guerjo();
        r.hidden = false;
    }
    if (a10smc(&kModel, &r.defining, &r.created, &ier)) return host::kFailed;
    if (code == 2 && viewgen::compute_new_view(r.created, &r.marker_removed, &ier)) return host::kFailed;
    r.reported = a1sga0(&r.created, &code, &ier) != 0;
    int own = 0;
    gicvie(&kModel, &r.created, &own);
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tcva(const int* fold_id, const int* point_id) {
    AuxiliaryRun r;
    // A failure after the view was begun takes it away with all it was given, so that no
    // half-made view stays behind.
    if (create_auxiliary_view(r, fold_id, point_id) && (r.created != 0 || r.bplane != 0)) {
        for (int point : r.arrows) viewgen::delete_quietly(point);
        for (int point : r.callout_points) viewgen::delete_quietly(point);
        viewgen::remove_half_made_view(r.created, r.bplane, nullptr, r.identifier, r.plane_before);
        int own = 0;
        if (r.defining != 0) gicvie(&kModel, &r.defining, &own);
    }
    // The user's indicated point is not left hidden by a failure.
    if (r.hidden) {
        const int show = 1;
        int shown = 0;
        host::SilentErrors silent;
        gicsho(&kModel, &r.indicated, &show, &shown);
    }
    if (!r.reported) viewgen::report_creation_end(r.ier);
    // Only a marker this step took away comes back: renewing one it never removed would add a point.
    if (r.marker_removed) viewgen::put_marker_back();
    return 0;
}

}  // extern "C"
