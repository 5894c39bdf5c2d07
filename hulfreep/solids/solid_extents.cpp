// How far the components of a free part's solid reach from their contour, and a free plate's new
// thickness.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_solids.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;
using Vec = std::array<double, 3>;

// kPrism and kComposite share the value 24 but belong to different codes: kPrism is compared with
// the kind girscf gives for a face, kComposite with the element type girtps gives for a contour.
constexpr int kPrism = 24, kExtrusion = 51, kComposite = 24;

// Only t1 is read in these routines: a distance or length below it counts as zero.
struct Tolerances {
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
};
int read_tolerances(const int* model, Tolerances* t, int* ier) {
    return girtol(model, &t->t1, &t->t2, &t->t3, &t->t4, &t->t5, ier);
}

int construction_kind(const int* model, const int* solid, const int* face, int* kind, int* ier) {
    int b = 0;
    double frame_a[12], frame_b[12];
    return girscf(model, solid, face, kind, &b, frame_a, frame_b, ier);
}

// The three coordinates of the origin lie three apart because plane data are stored by coordinate,
// not by vector.
Vec origin(const double* plane) { return {plane[0], plane[3], plane[6]}; }
Vec unit_from(const Vec& from, const Vec& to) {
    Vec u{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // Coincident points leave the zero vector instead of dividing by zero.
    if (l > 0)
        for (double& c : u) c /= l;
    return u;
}
// The plane through from + distance × u with normal u, as (a, b, c, d).
std::array<double, 4> plane_along(const Vec& from, const Vec& u, double distance) {
    // From (0, 0, 0) with u = (0, 0, 1) and distance 5, q is (0, 0, 5) and the result (0, 0, 1,
    // -5). A negative distance moves the plane to the other side without turning its normal.
    const Vec q{from[0] + distance * u[0], from[1] + distance * u[1], from[2] + distance * u[2]};
    return {u[0], u[1], u[2], -(u[0] * q[0] + u[1] * q[1] + u[2] * q[2])};
}

// The distances from the two limit planes to the prism's contour.
int contour_distances(const int* model, int contour, const double* limit1, const double* limit2, double* d1,
                      double* d2, int* ier) {
    // Scratch erases the two planes and the copy on every way out, failures included, with an
    // error word of its own, so *ier is left as the failing call set it.
    hulfreep::Scratch plane1(model), plane2(model), copy(model);
    if (giwpln(model, limit1, &plane1.element, ier) || giwpln(model, limit2, &plane2.element, ier))
        return host::kFailed;
    int type = 0, sub = 0;
    if (girtps(model, &contour, &type, &sub, ier)) return host::kFailed;
    int element = contour;
    if (type == kComposite) {
        if (gsctmp(model, &contour, &copy.element, ier)) return host::kFailed;
        element = copy.element;
    }
    double r2 = 0, r3 = 0, r4 = 0, r5 = 0;
    if (wsddww(&plane1.element, &element, d1, &r2, &r3, &r4, &r5, ier) ||
        wsddww(&plane2.element, &element, d2, &r2, &r3, &r4, &r5, ier))
        return host::kFailed;
    return host::kOk;
}

// The limit moves of a prism; any failing call ends them (the caller learns nothing of it).
int move_prism_limits(const int* model, const int* solid, const int* face, int* side, double distance, int mode,
                      int* ier) {
    int kind = 0;
    if (construction_kind(model, solid, face, &kind, ier)) return host::kFailed;
    if (kind != kPrism) return host::kOk;
    int size1 = 0, size2 = 0, word = 0;
    double contour_plane[9];
    // This call comes first because its two counts size the arrays that girspm fills next.
    if (girsct(model, solid, face, &size2, contour_plane, &word, &size1, ier)) return host::kFailed;
    hulfreep::IntArray counts, curves;
    if (counts.take(size1, ier) || curves.take(size2, ier)) return host::kFailed;
    double direction[3], limit1[9], limit2[9], tolerance = 0;
    if (girspm(model, solid, face, &size1, counts.items(), curves.items(), direction, limit1, limit2, &tolerance,
               &word, ier))
        return host::kFailed;
    Tolerances t;
    if (read_tolerances(model, &t, ier)) return host::kFailed;
    const double ta = t.t1;
    // Without a curve there is no first item to measure from, so the prism is left as it is and
    // this is no error.
    if (size2 < 1) return host::kOk;
    double d1 = 0, d2 = 0;
    if (contour_distances(model, curves.items()[0], limit1, limit2, &d1, &d2, ier)) return host::kFailed;

    const Vec o1 = origin(limit1), o2 = origin(limit2);
    // Each limit is placed from the other's origin, in the direction of its own: with limit 1 at z
    // = 0 and limit 2 at z = 10, a distance of 4 puts limit 2 at z = 4. Both origins are those
    // read before any move.
    const auto move = [&](int s) {
        const std::array<double, 4> p = s == 2 ? plane_along(o1, unit_from(o1, o2), distance)
                                               : plane_along(o2, unit_from(o2, o1), distance);
        return gbmppl(model, solid, face, &s, p.data(), ier);
    };
    // Signs are ignored here. Contours off both limits at uneven distances take this branch too.
    // Limit 2 moves first only when the contour is on limit 1: distances 0 and 10 give side 2,
    // while 10 and 0, or 3 and 7, give side 1.
    if (std::fabs(d1) < ta || std::fabs(d2) < ta || std::fabs(std::fabs(d1) - std::fabs(d2)) > ta) {
        // The contour lies on a limit: the other limit goes to the distance from it.
        *side = std::fabs(d1) < ta ? 2 : 1;
        if (move(*side)) return host::kFailed;
        if (mode == 1) {
            *side = *side == 1 ? 2 : 1;
            if (move(*side)) return host::kFailed;
        }
        return host::kOk;
    }
    // The contour lies midway: half the distance on either side of its plane.
    const Vec m0 = origin(contour_plane), u = unit_from(m0, o1);
    // The normal u points towards limit 1, so limit 1 takes the positive half and limit 2 the
    // negative one: a distance of 10 puts them at +5 and -5 from the contour's plane. The mode
    // plays no part here.
    const std::array<double, 4> p1 = plane_along(m0, u, 0.5 * distance), p2 = plane_along(m0, u, -0.5 * distance);
    int s = 1;
    if (gbmppl(model, solid, face, &s, p1.data(), ier)) return host::kFailed;
    s = 2;
    *side = 2;
    return gbmppl(model, solid, face, &s, p2.data(), ier);
}

void debug_line(const char* routine, int ier) {
    if (!hulfreep::debugging()) return;
    std::printf(" >>>   %s sort en erreur : %d\n", routine, ier);
    std::fflush(stdout);
}

}  // namespace

extern "C" {

int sh2ppl(const int* model, const int* solid, const int* face, int* side, const double* distance, const int* mode) {
    int own = 0;
    // The error goes into a local word and is dropped, so the result is kOk even when nothing
    // moved. A limit moved before the failure stays moved, and side may already have been set.
    if (move_prism_limits(model, solid, face, side, *distance, *mode, &own)) hulfreep::forget_error(&own);
    return host::kOk;
}

// Gives one face its new limits: prisms go through sh2ppl, other kinds are handled as extrusions
// with two lengths. The mode is read and written: 1 moves both limits, and a face of kind 1 forces
// it to 1 for the caller too.
int sh2mths(const int* model, const int* solid, const int* face, const double* factor, const int* orientation,
            int* mode, int* ier) {
    *ier = 0;
    int started = 0, feature = 0;
    auto failed = [&] {
        // A feature opened by ftaini must be closed on failure as well. The closing call reports
        // into e, so *ier keeps the error that stopped the routine.
        if (started == 1) {
            const host::KeptError kept;
            int e = 0;
            ftaext(model, &feature, &e);
        }
        debug_line("sh2mths", *ier);
        return host::kFailed;
    };
    Tolerances t;
    int kind = 0, face_kind = 0, work = 0;
    if (read_tolerances(model, &t, ier) || construction_kind(model, solid, face, &kind, ier) ||
        gj7tps(model, &work, face, &face_kind, ier))
        return failed();
    int a = 0, b = 0;
    if (gj7fprv(model, solid, &a, &feature, &b, ier)) return failed();
    if (feature != 0 && ftaini(model, &feature, &started, ier)) return failed();

    // The orientation supplies the sign: factor 5 with orientation -1 gives -5.
    double distance = *factor * *orientation;
    if (face_kind == 1) {
        *mode = 1;
        // A factor of 5 becomes a distance of 20. Extrusions reaching out on one side replace this
        // value below, starting again from the factor alone.
        distance *= 4.0;
    }
    if (kind == kPrism) {
        int side = 0;
        sh2ppl(model, solid, face, &side, &distance, mode);
    } else {
        int profile = 0, limit1 = 0, limit2 = 0;
        double length1 = 0, length2 = 0;
        if (girsof(model, solid, face, &profile, &length1, &length2, &limit1, &limit2, ier)) return failed();
        // An extrusion reaching out from its profile on one side: the far limit goes first. With
        // neither or both lengths at the profile, limit 2 does.
        int side = 2;
        // The reach takes its sign from the orientation alone, and the far length's sign then says
        // which way is outwards. With factor 5, orientation 1 and length2 = -20 the distance is
        // -5, the side the extrusion already lies on; orientation -1 turns it to +5.
        const double reach = *orientation == -1 ? -std::fabs(*factor) : std::fabs(*factor);
        if (std::fabs(length1) < t.t1 && std::fabs(length2) > t.t1) {
            side = 2;
            distance = std::copysign(1.0, length2) * reach;
        } else if (std::fabs(length2) < t.t1 && std::fabs(length1) > t.t1) {
            side = 1;
            distance = std::copysign(1.0, length1) * reach;
        }
        if (gbmplg(model, solid, face, &side, &distance, ier)) return failed();
        if (*mode == 1) {
            side = side == 1 ? 2 : 1;
            // The second limit gets the opposite distance, so limits set to 5 and -5 lie evenly
            // about the profile.
            distance = -distance;
            if (gbmplg(model, solid, face, &side, &distance, ier)) return failed();
        }
    }
    if (started == 1) {
        // Cleared before the closing call, so that a failure of ftaext does not make failed()
        // close the feature a second time.
        started = 0;
        if (ftaext(model, &feature, ier)) return failed();
    }
    if (gbuexe(model, solid, ier)) return failed();
    return host::kOk;
}

// Sets the faces of every component first, then rebuilds the solid and stores the thickness and
// the extrusion's orientation on the part. A solid without components skips the loop, but its
// attributes are still written.
int sh2usth(const int* model, const int* part, const double* thickness, const int* orientation, int* ier) {
    // The work word handed to the attribute calls and the flag update: the thickness group's
    // occurrence, the first.
    static int work = 0;
    *ier = 0;
    auto failed = [&] {
        debug_line("sh2usth", *ier);
        return host::kFailed;
    };
    Tolerances t;
    Name8 cls;
    int solid = 0;
    if (read_tolerances(model, &t, ier) || hulfreep::class_of(model, *part, &cls, ier) ||
        hulfreep::geometry_element(model, *part, &solid, ier))
        return failed();
    int n = 0;
    if (gircsl(model, &solid, &n, ier)) return failed();
    hulfreep::IntArray triples;
    if (n > 0) {
        if (triples.take(3 * n, ier) || gircsg(model, &solid, &n, triples.items(), ier)) return failed();
    }
    for (int i = 0; i < n; ++i)
        for (int f = 1; f <= 2; ++f) {
            // Each component takes three words, of which the second and third are read as faces:
            // component 1 uses items 4 and 5. A value of 0 or less means no face.
            const int face = triples.items()[3 * i + f];
            if (face <= 0) continue;
            int kind = 0;
            if (construction_kind(model, &solid, &face, &kind, ier)) return failed();
            if (kind != kPrism && kind != kExtrusion) continue;
            int face_kind = 0;
            if (gj7tps(model, part, &face, &face_kind, ier)) return failed();
            if (face_kind == 1 || face_kind == 16) {
                const double half = 0.5 * *thickness;
                // The mode is a fresh local for each face because sh2mths may overwrite it. Kinds
                // 1 and 16 pass half the thickness and move both limits; kind 15 passes it whole
                // with mode 0, and other kinds are left alone.
                int mode = 1;
                if (sh2mths(model, &solid, &face, &half, orientation, &mode, ier)) return failed();
            } else if (face_kind == 15) {
                int mode = 0;
                if (sh2mths(model, &solid, &face, thickness, orientation, &mode, ier)) return failed();
            }
        }
    // Releasing clears the handle, so the destructor does not free the array again; the earlier
    // failure returns leave it to the destructor.
    triples.release();
    if (gbuexe(model, &solid, ier)) return failed();

    int occurrence = work > 0 ? work : 1;
    // The trailing numbers are the lengths of the text arguments, which is why "REPLACE " is
    // padded to 8 characters.
    if (gj0ami(model, part, "F2THICKN", &occurrence, "F2THICKN", "REPLACE ", thickness, ier, 8, 8, 8))
        return failed();
    int value = 0, exists = 0;
    char type[8];
    if (gj0ari(model, part, cls.data(), "F2THICKN", &occurrence, "F2OREXTR", &value, &exists, type, ier, 8, 8, 8,
               sizeof type))
        return failed();
    // The orientation is relative to the stored value: a stored 1 becomes -1 for any orientation
    // but 1, and a second such call turns it back to 1.
    if (*orientation != 1) value = -value;
    if (gj0ami(model, part, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &value, ier, 8, 8, 8))
        return failed();
    if (sh2ufla(model, part, &work, ier)) return failed();
    return host::kOk;
}

}  // extern "C"
