// Projections onto planar surfaces and crossings of points and lines with them.
#include "host/kernel/surface_crossings.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace {

using host::kernel::Vec;
using host::model::Model;

struct SurfaceFrame {
    // Only the normal is normalised here. The two axes stay as the definition gives them, so
    // parameters count in axis lengths and the axes may be oblique.
    Vec origin, first, second, normal;  // normal: unit, first x second
};

Vec surface_cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The direction is not normalised, so t counts in lengths of d: from the origin with d = (0,0,2),
// t = 1.5 gives (0,0,3).
Vec surface_along(const Vec& p, const Vec& d, double t) {
    return {p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]};
}

// The frame of a definition (a plane record); false when a real is not finite or the axes are
// parallel.
bool surface_frame(const double* def, SurfaceFrame& f) {
    for (std::size_t i = 0; i < host::kernel::kSurfaceDefinitionReals; ++i)
        if (!std::isfinite(def[i])) return false;
    const auto a = host::model::plane_axes(std::span<const double, 9>(def, 9));
    f.origin = a.origin;
    f.first = a.u;
    f.second = a.v;
    const Vec n = surface_cross(f.first, f.second);
    const double len = std::sqrt(host::kernel::dot(n, n));
    // Written as a negated comparison so that a NaN length is refused too. The finite test catches
    // axes that are finite themselves but whose cross product overflows. Passing both makes the
    // division below sound.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    f.normal = {n[0] / len, n[1] / len, n[2] / len};
    return true;
}

// The nine reals of a surface the store keeps; the host error posted otherwise.
bool surface_definition(Model& m, int surface, double* def, int* ier) {
    // Two refusals are kept apart: an element that is no surface gets kWrongKind, while a surface
    // of another form, or with too short a block, gets kSurfaceNotKept. The nine reals are written
    // only after every check, so gsdisf can pass the caller's own array.
    const host::model::Word* r = host::model::element_arg(m, surface, ier);
    if (!r) return false;
    const host::model::Header h = host::model::header(r);
    if (h.type != host::model::kind::kSurface) {
        host::model::refuse(ier, host::model::err::kWrongKind, {}, {surface, h.type});
        return false;
    }
    const auto b = host::model::block(r);
    if (h.form != host::model::kind::kPlanarForm ||
        b.size() < host::kernel::kSurfaceDefinitionReals) {
        host::model::refuse(ier, host::kernel::kSurfaceNotKept, {}, {surface, h.type, h.form});
        return false;
    }
    for (std::size_t i = 0; i < host::kernel::kSurfaceDefinitionReals; ++i)
        def[i] = host::model::get_real(b[i]);
    return true;
}

// A point or line of the store as a segment; kWrongKind posted for another element.
bool surface_segment(Model& m, int elem, host::kernel::Segment& s, int* ier) {
    const host::model::Word* r = host::model::element_arg(m, elem, ier);
    if (!r) return false;
    // Points and lines share this path so that callers handle one shape; gsctis tells them apart
    // afterwards by the length between the two ends.
    const auto seg = host::kernel::segment_of(m, elem);
    if (!seg) {
        host::model::refuse(ier, host::model::err::kWrongKind, {},
                            {elem, host::model::header(r).type});
        return false;
    }
    s = *seg;
    return true;
}

// A new point element at p; the store's code posted when it cannot be made.
bool surface_point(Model& m, const Vec& p, int* elem, int* ier) {
    if (const int code = host::model::make_point(m, p.data(), elem)) {
        *elem = 0;
        host::model::refuse(ier, code);
        return false;
    }
    return true;
}

Vec surface_foot(const SurfaceFrame& f, const Vec& p) {
    // Subtracts the signed height above the plane along the normal, which must be unit for this to
    // land on it. With the origin at (0,0,0) and normal (0,0,1), the point (3,4,5) has height 5
    // and its foot is (3,4,0).
    return surface_along(p, f.normal, -host::kernel::dot(host::kernel::sub(p, f.origin), f.normal));
}

// The position held by the last projection: the model it was made in and the two parameters.
struct HeldSurfacePosition {
    // Compared with the current model's serial in gucsur, so that a position made in one model is
    // not reported for another.
    std::uint64_t serial = 0;
    bool held = false;
    double u = 0, v = 0;
};
HeldSurfacePosition& held_surface_position() {
    // One instance serves gsopos, hold_surface_position and gucsur; each new projection therefore
    // overwrites the one before.
    static HeldSurfacePosition h;
    return h;
}

}  // namespace

namespace host::kernel {

// Lets a projection made outside this unit answer the next gucsur, provided the serial is that of
// the model current at that time.
void hold_surface_position(std::uint64_t serial, double u, double v) {
    held_surface_position() = {serial, true, u, v};
}

}  // namespace host::kernel

namespace {

bool surface_end_number(int value) {
    // The callers read 1 as the segment's end a and anything else as b, so this test has to come
    // before the choice.
    return value == 1 || value == 2;
}

}  // namespace

extern "C" {

int gsdisf(const int* n, const int* surface, double* definition, int* ier) {
    if (int e = host::journal::enter("GSDISF", host::kernel::key_of({*surface})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !surface_definition(*m, *surface, definition, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gsopos(const int* n, const int* element, const int* surface, const int* side, int* foot,
           int* ier) {
    *foot = 0;
    // Cleared before anything can fail: after a refused projection gucsur then reports that there
    // is no position, not the one from an earlier call.
    held_surface_position().held = false;
    if (int e = host::journal::enter("GSOPOS", host::kernel::key_of({*element, *surface, *side})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!surface_end_number(*side))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*side});
    host::kernel::Segment s;
    double def[host::kernel::kSurfaceDefinitionReals];
    SurfaceFrame f;
    if (!surface_segment(*m, *element, s, ier) || !surface_definition(*m, *surface, def, ier))
        return host::kFailed;
    if (!surface_frame(def, f))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
    const Vec p = surface_foot(f, *side == 1 ? s.a : s.b), d = host::kernel::sub(p, f.origin);
    // The parameters of the foot along the two axes, which need not be orthogonal: each read
    // across the other axis, which stays sound when the axes are close (their Gram determinant
    // would round to zero).
    const Vec across_second = surface_cross(f.second, f.normal),
              across_first = surface_cross(f.normal, f.first);
    const double u = host::kernel::dot(d, across_second) / host::kernel::dot(f.first, across_second),
                 v = host::kernel::dot(d, across_first) / host::kernel::dot(f.second, across_first);
    // A vanishing or overflowing divisor shows up here as a value that is not finite. Refusing
    // before the point is made leaves no stray element in the store.
    if (!std::isfinite(u) || !std::isfinite(v))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
    if (!surface_point(*m, p, foot, ier)) return host::kFailed;
    // Held only once the point exists, so a held position always goes with a successful
    // projection.
    held_surface_position() = {m->serial, true, u, v};
    return host::succeed(ier);
}

int gucsur(const int* result, int* index_u, double* u, int* index_v, double* v, int* ier) {
    *index_u = *index_v = 0;
    *u = *v = 0.0;
    if (int e = host::journal::enter("GUCSUR", host::kernel::key_of({*result})))
        return host::fail(ier, e);
    if (*result != 1) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*result});
    // The position is matched against the current model, as this call has no model argument.
    // Without a current model it is refused below like a missing position.
    const Model* m = host::model::slot(host::model::current());
    const HeldSurfacePosition& h = held_surface_position();
    if (!m || !h.held || h.serial != m->serial)
        return host::model::refuse(ier, host::kernel::kNoSurfacePosition, {}, {*result});
    *index_u = *index_v = 1;
    *u = h.u;
    *v = h.v;
    return host::succeed(ier);
}

int gspisf(const int* n, const int* face, const int* index_u, const double* u, const int* index_v,
           const double* v, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GSPISF", host::kernel::key_of({*face, *index_u, *index_v})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const host::model::Word* r = host::model::element_arg(*m, *face, ier);
    if (!r) return host::kFailed;
    const auto b = host::model::block(r);
    double def[host::kernel::kSurfaceDefinitionReals];
    SurfaceFrame f;
    // A block that is too short leaves def unset; the size is tested again first in the next
    // condition so that surface_frame never reads it then.
    if (b.size() >= host::kernel::kSurfaceDefinitionReals)
        for (std::size_t i = 0; i < host::kernel::kSurfaceDefinitionReals; ++i) def[i] = host::model::get_real(b[i]);
    if (b.size() < host::kernel::kSurfaceDefinitionReals || !surface_frame(def, f))
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*face, host::model::header(r).type});
    if (*index_u < 1 || *index_v < 1 || !std::isfinite(*u) || !std::isfinite(*v))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*face});
    // Walks u along the first axis and then v along the second: from (0,0,0) with axes (2,0,0) and
    // (0,3,0), u = 0.5 and v = 1 give (1,3,0). The patch indices are only range-checked and do not
    // shift the point. The new plane takes over both axes unchanged.
    const Vec at = surface_along(surface_along(f.origin, f.first, *u), f.second, *v);
    if (int e = host::model::make_plane(*m, host::model::PlaneAxes{at, f.first, f.second}, plane))
        return host::fail(ier, e);
    return host::succeed(ier);
}

int gsctis(const int* n, const int* curve, const double* definition, const int* position,
           const int* index_u, const double* u, const int* index_v, const double* v, int* crossing,
           int* ier) {
    *crossing = 0;
    if (int e = host::journal::enter("GSCTIS", host::kernel::key_of({*curve, *position})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    SurfaceFrame f;
    // The surface position is validated but does not enter the crossing, which follows from the
    // definition, the curve and the chosen end alone.
    if (!surface_end_number(*position) || *index_u < 1 || *index_v < 1 || !std::isfinite(*u) ||
        !std::isfinite(*v))
        return host::model::refuse(ier, host::model::err::kBadValue, {},
                                   {*position, *index_u, *index_v});
    if (!surface_frame(definition, f)) return host::model::refuse(ier, host::model::err::kBadValue);
    host::kernel::Segment s;
    if (!surface_segment(*m, *curve, s, ier)) return host::kFailed;
    double curve_tol = 0, point_tol = 0, infinity = 0, sag = 0, distance = 0;
    // Of the five settings read, only the point tolerance is used below.
    if (girtol(n, &curve_tol, &point_tol, &infinity, &sag, &distance, ier)) return host::kFailed;
    const Vec start = *position == 1 ? s.a : s.b, d = host::kernel::sub(s.b, s.a);
    const double height = host::kernel::dot(host::kernel::sub(start, f.origin), f.normal);
    const double length = std::sqrt(host::kernel::dot(d, d)), rise = host::kernel::dot(d, f.normal);
    Vec at;
    // The ratio of rise to length is the sine of the angle between line and plane, so the
    // threshold does not depend on how long the line is. The length test sends a point element to
    // the branches below.
    if (length > 0.0 && std::fabs(rise) > 1e-12 * length) {
        // Along the carrier from the start to the plane.
        at = surface_along(start, d, -height / rise);
    } else if (std::fabs(height) <= point_tol) {
        // A point on the plane, or a line lying in it.
        at = surface_foot(f, start);
    } else {
        return host::model::refuse(ier, host::kernel::kNoCrossing, {}, {*curve});
    }
    if (!surface_point(*m, at, crossing, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gsopoc(const int* n, const int* point, const int* curve, int* foot, int* ier) {
    *foot = 0;
    if (int e = host::journal::enter("GSOPOC", host::kernel::key_of({*point, *curve})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::kind_arg(*m, *point, host::model::kind::kPoint, 0, ier))
        return host::kFailed;
    host::kernel::Segment p, c;
    if (!surface_segment(*m, *point, p, ier)) return host::kFailed;
    // Lines and points go to the segment code at the end; everything else needs a curve form.
    if (!host::model::is_kind(*m, *curve, host::model::kind::kLine) &&
        !host::model::is_kind(*m, *curve, host::model::kind::kPoint)) {
        // A curve of spans: the nearest of its points, which lies between its ends.
        const auto form = host::kernel::curve_form(*m, *curve);
        if (!form) {
            // Looking the element up again separates the two causes: for an invalid reference
            // element_arg reports through ier itself, while an existing element of an unsuitable
            // type is refused as kWrongKind.
            const host::model::Word* r = host::model::element_arg(*m, *curve, ier);
            if (r) host::model::refuse(ier, host::model::err::kWrongKind, {}, {*curve, host::model::header(r).type});
            return host::kFailed;
        }
        if (!surface_point(*m, host::kernel::nearest_on_curve(*form, p.a).at, foot, ier)) return host::kFailed;
        return host::succeed(ier);
    }
    if (!surface_segment(*m, *curve, c, ier)) return host::kFailed;
    // The order of the arguments matters: the first of the two closest points belongs to the first
    // segment, which must be the curve, as the second would be the given point's side.
    if (!surface_point(*m, host::kernel::closest_points(c, p)[0], foot, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
