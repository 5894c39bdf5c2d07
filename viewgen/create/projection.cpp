// The projection view: a view of the model seen from the right, the left, above or below,
// placed beside its defining view on the side the user indicated.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/half_made.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
constexpr int kNoProjection = 21008;
constexpr double kNeighbourStep = 5.0;

struct Definition {
    int draft = 0, ws = 0, filter = 0, bplane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};

int read_view(const int* view, Definition* d, int* ier) {
    return girvie(&kModel, view, &d->draft, &d->ws, &d->filter, &d->bplane, &d->axis, &d->scale, &d->mirror,
                  &d->angle, d->origin, d->frame, &d->flag, ier);
}

// The origin of a view's axis element in view coordinates; (0, 0) for a view this host gives
// without one.
int reference_point(const Definition& d, double* p, int* ier) {
    p[0] = p[1] = 0.0;
    const int axis = viewgen::axis_element(&kModel, d.axis);
    if (axis == 0) return host::kOk;
    double data[6] = {};
    if (viewgen::read_reals(&kModel, &axis, 6, data, ier)) return host::kFailed;
    p[0] = data[4];
    p[1] = data[5];
    return host::kOk;
}

// The new view's axes from the quadrant and the standard's convention; false for no row.
bool axes_of(int quadrant, int convention, const double* u, const double* v, const double* n, double* nu, double* nv) {
    const bool third = convention == 1, first = convention <= 0;
    if (!third && !first) return false;
    auto set = [](double* to, const double* from, double sign) {
        for (int i = 0; i < 3; ++i) to[i] = sign * from[i];
    };
    if ((quadrant == 1 && first) || (quadrant == 3 && third)) {
        set(nu, n, 1.0);
        set(nv, v, 1.0);
    } else if ((quadrant == 3 && first) || (quadrant == 1 && third)) {
        set(nu, n, -1.0);
        set(nv, v, 1.0);
    } else if ((quadrant == 2 && first) || (quadrant == 4 && third)) {
        set(nu, u, 1.0);
        set(nv, n, 1.0);
    } else if ((quadrant == 4 && first) || (quadrant == 2 && third)) {
        set(nu, u, 1.0);
        set(nv, n, -1.0);
    } else {
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

int a1tcvp(const int* point_id, const int* quadrant_id, const int* created_id) {
    int ier = 0, defining = 0, code = 0, created = 0, bplane = 0, identifier = 0, plane_before = 0;
    bool marker_removed = false, handed_on = false, reported = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    // The body runs to its first failure; the end below makes the defining view current again
    // and reports what stands.
    [&] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        defining = a.integer;
        const int absolute = 0;
        if (gicaxm(&kModel, &absolute, &ier)) return;
        Definition def;
        double pv[2];
        if (read_view(&defining, &def, &ier) || reference_point(def, pv, &ier)) return;
        int point = 0;
        double q[2] = {};
        if (gmiind(point_id, &point, q, &ier)) return;
        // An indication the host gave as a point element is read from it; a bare position is
        // taken as it came.
        if (point != 0 && viewgen::read_reals(&kModel, &point, 2, q, &ier)) return;
        a.position = 1;
        if (gmikey(quadrant_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        const int quadrant = a.integer;
        int convention = 0;
        if (a10rst(&kModel, "ISOANSI ", &convention, &ier, 8, sizeof convention)) return;
        double o[3], u[3], v[3];
        if (gcrbpl(&kModel, &def.bplane, o, u, v, &ier)) return;
        double turned[2][3] = {{u[0], u[1], u[2]}, {v[0], v[1], v[2]}};
        if (def.angle != 0.0) {
            const int to_view = 2;
            double images[3][2] = {{1.0, 0.0}, {0.0, 0.0}, {0.0, 1.0}};
            for (auto& p : images)
                if (a1scor(&kModel, &to_view, &defining, p, p, &ier)) return;
            const double d1[2] = {images[0][0] - images[1][0], images[0][1] - images[1][1]};
            const double d2[2] = {images[2][0] - images[1][0], images[2][1] - images[1][1]};
            for (int i = 0; i < 3; ++i) {
                turned[0][i] = d1[0] * u[i] + d1[1] * v[i];
                turned[1][i] = d2[0] * u[i] + d2[1] * v[i];
            }
        }
        const int three = 3;
        double n[3];
        ynvvvv(&three, &turned[0][0], n);
        double nu[3], nv[3];
        if (!axes_of(quadrant, convention, turned[0], turned[1], n, nu, nv)) {
            ier = kNoProjection;
            return;
        }
        const int to_draft = 1;
        double p1[2], qd[2];
        if (a1scor(&kModel, &to_draft, &defining, pv, p1, &ier)) return;
        const bool horizontal = quadrant == 1 || quadrant == 3;
        const double p2[2] = {p1[0] + (horizontal ? kNeighbourStep : 0.0), p1[1] + (horizontal ? 0.0 : kNeighbourStep)};
        if (a1scor(&kModel, &to_draft, &defining, q, qd, &ier)) return;
        const int two = 2;
        double t = 0;
        ynjool(&two, qd, p1, p2, &t);
        double target[2] = {(1 - t) * p1[0] + t * p2[0], (1 - t) * p1[1] + t * p2[1]};

        const double frame_origin[3] = {0, 0, 0}, xaxis[3] = {1, 0, 0}, yaxis[3] = {0, 1, 0};
        int axis = 0, quiet = 0;
        girbpl(&kModel, &plane_before, &quiet);
        if (gcdbpl(&kModel, frame_origin, xaxis, yaxis, &def.flag, &bplane, &created, &axis, &ier)) return;
        identifier = viewgen::pending_identifier();
        Definition made;
        double position[2] = {target[0], target[1]};
        int automatic = 0, flag_out = 0;
        if (a10smc(&kModel, &defining, &created, &ier) || gicbpe(&kModel, &bplane, o, nu, nv, &ier) ||
            read_view(&created, &made, &ier) || a1stra(&kModel, &made.axis, target, position, &ier) ||
            a1scvp(&created, &to_draft, &made.angle, &automatic, &flag_out, &ier))
            return;
        code = automatic;
        made.flag = flag_out;
        double frame[4] = {made.frame[0] + target[0] - made.origin[0], made.frame[1] + target[0] - made.origin[0],
                           made.frame[2] + target[1] - made.origin[1], made.frame[3] + target[1] - made.origin[1]};
        if (gicdvi(&kModel, &created, &def.scale, &made.mirror, &made.angle, target, frame, &made.flag, &ier)) return;
        a.position = 1;
        a.kind = host::dialogue::kInteger;
        a.integer = created;
        if (gmokey(created_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        handed_on = true;
        if (code == 2) {
            const int remove = 0;
            // Put back at the end even when the removal fails after it deleted the point.
            marker_removed = true;
            if (a1sg07(&remove, &ier)) return;
            if (viewgen::read_integer("IND_NEC", &ier)) return;
            const int indicator = a.integer;
            if (viewgen::read_integer("DAT_NEC", &ier)) return;
            const int date = a.integer;
            a10mvi(&kModel, &created, &indicator, &date, &ier);
            int status = 0, ignored = 0;
            a10msg(&status);
            a10com(&kModel, &two, &status, ier ? &ignored : &ier);
            if (ier != 0) return;
        }
        // A failure of the message is reported there.
        reported = a1sga0(&created, &code, &ier) != 0;
    }();
    // A failure after the view was begun takes it away with all it was given, so that no
    // half-made view stays behind.
    if (ier != 0 && ier != 21022 && ier != 21023 && (created != 0 || bplane != 0))
        viewgen::remove_half_made_view(created, bplane, handed_on ? created_id : nullptr, identifier, plane_before);
    int own = 0;
    if (defining != 0) gicvie(&kModel, &defining, &own);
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
    return 0;
}

}  // extern "C"
