// The section view from a reference line: a view whose plane stands perpendicular to its defining
// view through the reference line, seen from the side of the arrow, placed where the user pointed.
#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
using ReferenceVec = std::array<double, 3>;

ReferenceVec reference_cross(const ReferenceVec& a, const ReferenceVec& b) {
    const int three = 3;
    const double pair[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    ReferenceVec r{};
    ynvvvv(&three, pair, r.data());
    return r;
}

// A direction exactly along an axis loses any part across it.
void snap_reference_pair(double* d) {
    if (std::fabs(d[0]) == 1.0) d[1] = 0.0;
    else if (std::fabs(d[1]) == 1.0) d[0] = 0.0;
}

// The two reals of a direction variable; a variable without them is refused, as a direction of
// zero would give the view a plane without axes.
int reference_pair(const char* key, double* d, int* ier) {
    int found = 0;
    if (viewgen::read_reals(key, 2, d, &found, ier)) return host::kFailed;
    if (!found) return host::fail(ier, host::post_error(host::model::err::kBadValue, {key}));
    return host::kOk;
}

// The new view's axes and angle from the reference and arrow directions (each snapped to an axis)
// in the defining plane (u, v); arrow gets the arrow in space. The arrow in directions is turned
// to the side the view is seen from.
void section_view_axes(const double* u, const double* v, double* directions, double* arrow, double* new_u,
                       double* new_v, double* angle) {
    snap_reference_pair(directions);
    snap_reference_pair(directions + 2);
    double& a1 = directions[2];
    double& a2 = directions[3];
    const ReferenceVec U{u[0], u[1], u[2]}, V{v[0], v[1], v[2]};
    const ReferenceVec n = reference_cross(U, V);
    const ReferenceVec a{a1 * U[0] + a2 * V[0], a1 * U[1] + a2 * V[1], a1 * U[2] + a2 * V[2]};
    for (std::size_t i = 0; i < 3; ++i) arrow[i] = a[i];
    ReferenceVec d = a;
    if (a2 < 0.0) {
        d = {-a[0], -a[1], -a[2]};
        a1 = -a1;
        a2 = -a2;
    } else if (a1 == 1.0) {
        d = {-U[0], -U[1], -U[2]};
        a1 = -a1;
    }
    const ReferenceVec b = reference_cross(d, n);
    const ReferenceVec c = reference_cross(b, a);
    double deg = std::atan2(a2, a1) * 90.0 / std::asin(1.0);
    if (deg < 0.0) deg += 360.0;
    if (std::fabs(deg) < 1.0e-10) deg = 0.0;
    const bool turned = deg > 0.0 && deg < double(179.999f);
    for (std::size_t i = 0; i < 3; ++i) {
        new_u[i] = turned ? b[i] : -c[i];
        new_v[i] = turned ? c[i] : b[i];
    }
    *angle = turned ? deg - 90.0 : 0.0;
}

}  // namespace

extern "C" {

int a1tcvc(const int* case_id) {
    int ier = 0, defining = 0, created = 0, bplane = 0, identifier = 0, plane_before = 0, code = 0;
    bool marker_removed = false, reported = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    [&] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        defining = a.integer;
        const int absolute = 0;
        viewgen::ViewDefinition def;
        double pv[2];
        ReferenceVec o{}, u{}, v{};
        if (gicaxm(&kModel, &absolute, &ier) || viewgen::read_view(defining, def, &ier) ||
            viewgen::reference_point(def, pv, &ier) || gcrbpl(&kModel, &def.bplane, o.data(), u.data(), v.data(), &ier))
            return;

        double directions[4] = {};
        if (reference_pair("REFERNCE", directions, &ier) || reference_pair("AROW_DIR", directions + 2, &ier)) return;
        double arrow[3], new_u[3], new_v[3], angle = 0;
        section_view_axes(u.data(), v.data(), directions, arrow, new_u, new_v, &angle);

        int temporary = 0, point = 0;
        const int one = 1, two = 2;
        if (viewgen::look_up("ALL_POSI", &ier)) return;
        const int position_id = a.id;
        // The position's own failure is reported where it happens.
        if (a1sptd(&one, &position_id, &temporary, &point, &ier)) {
            reported = true;
            return;
        }
        double p[2] = {};
        int between = 0;
        const bool read = viewgen::read_reals(&kModel, &point, 2, p, &ier) == 0 && a1spro(p, &between, &ier) == 0;
        if (temporary == 1) viewgen::delete_quietly(point);
        if (!read) return;
        if (between) {
            // Between the end arrows of the profile the view stays on the line of its cut.
            const double origin[2] = {0.0, 0.0}, along[2] = {-directions[3], directions[2]};
            double t = 0;
            ynjool(&two, p, origin, along, &t);
            p[0] = t * along[0];
            p[1] = t * along[1];
        }
        int marked = 0;
        if (gidpt(&kModel, p, &marked, &ier)) return;
        const bool back =
            gicaxm(&kModel, &absolute, &ier) == 0 && viewgen::read_reals(&kModel, &marked, 2, p, &ier) == 0;
        if (!back) {
            viewgen::delete_quietly(marked);
            return;
        }
        if (gieras(&kModel, &marked, &ier)) {
            // The step's own point goes all the same; the failure stands.
            viewgen::delete_quietly(marked);
            return;
        }
        const int to_draft = 1, off = 0;
        double target[2];
        // The conversion reports its own failure.
        if (a1scor(&kModel, &to_draft, &defining, p, target, &ier)) {
            reported = true;
            return;
        }
        if (gictmm(&off, &ier)) return;

        const double xaxis[3] = {1, 0, 0}, yaxis[3] = {0, 1, 0};
        int axis = 0, quiet = 0;
        girbpl(&kModel, &plane_before, &quiet);
        if (gcdbpl(&kModel, o.data(), xaxis, yaxis, &def.flag, &bplane, &created, &axis, &ier)) return;
        identifier = viewgen::pending_identifier();
        viewgen::ViewDefinition made;
        double moved[2] = {target[0], target[1]};
        if (gicbpe(&kModel, &bplane, o.data(), new_u, new_v, &ier) || viewgen::read_view(created, made, &ier) ||
            a1stra(&kModel, &made.axis, pv, moved, &ier))
            return;

        angle += def.angle;
        a.position = 1;
        if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        const int kase = a.integer;
        int update = made.flag;
        // The section reports its own failure.
        if (a1scvc(&created, &def.bplane, &kase, &angle, directions, arrow, &defining, &code, &update, &def.scale,
                   &def.mirror, target, made.frame, &ier)) {
            reported = true;
            return;
        }
        if (a10smc(&kModel, &defining, &created, &ier)) return;
        // Emptying the cut's definition fails nothing: the view stands.
        int emptied = 0;
        a1sbvs(&two, &emptied);
        if (code == 2 && viewgen::compute_new_view(created, &marker_removed, &ier)) return;
        reported = a1sga0(&created, &code, &ier) != 0;
    }();
    // A failure after the view was begun takes it away, so that no half-made view stays behind.
    if (ier != 0 && ier != 21022 && ier != 21023 && (created != 0 || bplane != 0))
        viewgen::remove_half_made_view(created, bplane, nullptr, identifier, plane_before);
    int own = 0;
    if (defining != 0) gicvie(&kModel, &defining, &own);
    if (marker_removed) viewgen::put_marker_back();
    if (!reported) viewgen::report_creation_end(ier);
    return 0;
}

}  // extern "C"
