// The surface of a part (stiffener, bracket, web) standing on its support along a trace curve
// and leaning from the support's normal by an angle.
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/sections.h"
#include "host/drafting/unit_vectors.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_sampling.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/surface_crossings.h"
#include "host/kernel/vectors.h"
#include "host/kernel/web_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace ht = hulgmt::type;
using V3 = std::array<double, 3>;

// Seven decimals, as the stored angles of parts were written with.
constexpr double kPi = 3.1415926;
// Used both for angles in radians and for cosines between unit normals, where it means different
// things: a cosine below 0.004 is within 0.23 degrees of square, while one above 0.996 still
// allows about 5 degrees from parallel.
constexpr double kAngular = 0.004;
constexpr double kLeastHeight = 0.5;
// Extension refusals that leave a side as it was.
constexpr int kExtensionKept[] = {27, 1997, 4573};
constexpr int kUnsupported = 27;

V3 unit(const double* v) {
    V3 u{};
    const int three = 3;
    ynvuvv(&three, v, u.data());
    return u;
}
double dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Row vector times matrix: each triple of m is the image of one axis. For a quarter turn about x,
// (0, 0, 1) picks m[6] to m[8], which is (0, -1, 0).
V3 rotated(const double* m, const V3& v) {
    return {v[0] * m[0] + v[1] * m[3] + v[2] * m[6], v[0] * m[1] + v[1] * m[4] + v[2] * m[7],
            v[0] * m[2] + v[1] * m[5] + v[2] * m[8]};
}

// The unit normal of a support at a point element, or at a point of its own (erased) for 0.
bool support_normal(int model, int support, int point, V3& n, int* ier) {
    double raw[3] = {};
    int at = point;
    // The helpers here return true on failure, in line with the non-zero return of the host
    // routines, and leave the code in *ier.
    if (sh2nbp(&model, &support, &at, raw, ier)) return true;
    if (point == 0) hulgmt::erase_quietly(model, at);
    n = unit(raw);
    return false;
}

// The unit normal of a plane element.
bool plane_normal(int model, int plane, V3& n, int* ier) {
    unsigned char words[72];
    const int nine = 9;
    if (girmat(&model, &plane, &nine, words, ier)) return true;
    // The plane record: the axes are values 2, 5, 8 and 3, 6, 9.
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = host::load_be_f64(words + 8 * (3 * k + 1));
        b[k] = host::load_be_f64(words + 8 * (3 * k + 2));
    }
    V3 c{};
    gumvec(a, b, c.data());
    n = unit(c.data());
    return false;
}

// The foot, the unit tangent and the unit support normal of one point of the trace, the normal
// turned by the angle about the tangent when tilted.
bool pole_normal(int model, int support, int trace, const double* p, double angle, bool tilt, V3& n,
                 int* ier) {
    hulgmt::Temporary point(model), foot(model);
    const int on = 1, off = 0;
    if (giwpt(&model, p, point.out(), ier) || gictmm(&on, ier)) return true;
    int hit = 0, segment = 0;
    double parameter = 0, distance = 0, at[3] = {}, tangent[3] = {};
    const int one = 1, derivative = 2;
    // The failure is kept instead of returned, because the temporary mode switched on above must
    // go off on either outcome. The code from switching off goes to scratch, so the first error
    // stays in *ier.
    const bool failed =
        gsopoc(&model, point.ptr(), &trace, foot.out(), ier) ||
        gsoiom(&model, foot.ptr(), &trace, &hit, &segment, &parameter, &distance, ier) ||
        hulgmt::read_point(model, foot.get(), at, ier) ||
        ypreva(&trace, &segment, &one, &parameter, &derivative, tangent, ier);
    int scratch = 0;
    gictmm(&off, &scratch);
    if (failed) return true;
    const V3 t = unit(tangent);
    // The normal is taken at the foot on the trace, since a B-spline pole may lie off the curve.
    // poles then applies it from the pole itself.
    if (support_normal(model, support, foot.get(), n, ier)) return true;
    if (tilt) {
        double rot[9], shift[3];
        if (ynawrt(at, t.data(), &angle, rot, shift, ier)) return true;
        n = rotated(rot, n);
    }
    return false;
}

// Writes two rows of n poles, four values each, so x needs 8 * n doubles: the row at plus h, then
// the one at minus h. With n = 3, point 1 goes to x[4] to x[7] and x[16] to x[19]. After a failure
// x may be partly filled.
bool poles(int model, int support, int trace, int n, const double* p, double* x, double h,
           double angle, int* ier) {
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(model, tol, ier)) return true;
    const bool tilt = std::fabs(angle) > tol.point;
    for (int i = 0; i < n; ++i) {
        V3 normal{};
        if (pole_normal(model, support, trace, p + 3 * i, angle, tilt, normal, ier)) return true;
        for (int k = 0; k < 3; ++k) {
            x[4 * i + k] = p[3 * i + k] + h * normal[static_cast<std::size_t>(k)];
            x[4 * (n + i) + k] = p[3 * i + k] - h * normal[static_cast<std::size_t>(k)];
        }
        x[4 * i + 3] = x[4 * (n + i) + 3] = 1.0;
    }
    return false;
}

// What sh2mas holds while it works: the temporaries erased on every path, the result on failure.
struct Run {
    explicit Run(int m)
        : model(m),
          single(m),
          rebuilt(m),
          projection(m),
          projected_single(m),
          line_or_plane(m),
          auxiliary(m),
          middle(m),
          result(m) {}
    int model;
    hulgmt::Temporary single, rebuilt, projection, projected_single, line_or_plane, auxiliary,
        middle, result;
    // The curve in work, a plain handle that owns nothing: it is the caller's trace or a copy of
    // the handle in single, rebuilt, projection or projected_single. The one it came from must not
    // be erased while it is in use.
    int curve = 0;
    hulgmt::Tolerances tol;
};

// Steps of the planar trace on a plane or surface: true in *done when L is the result.
bool planar_trace(Run& r, int support, int support_type, double angle, bool* done, int* ier) {
    *done = false;
    V3 ns{}, nl{};
    if (support_normal(r.model, support, 0, ns, ier) ||
        plane_normal(r.model, r.line_or_plane.get(), nl, ier))
        return true;
    const double d = dot(ns, nl);
    if (support_type == ht::kSurface) {
        // On a surface the plane must meet it alike at both ends of the trace.
        int s_status = 0, e_status = 0;
        double start[3], end[3], w1[3], w2[3];
        // The ends as coordinates; the point elements at them are made here and erased.
        const int mode = 1;
        if (ysslmo(&r.curve, &mode, &s_status, start, w1, &e_status, end, w2, ier)) return true;
        for (const double* p : {start, end}) {
            hulgmt::Temporary at(r.model);
            V3 n{};
            if (giwpt(&r.model, p, at.out(), ier) ||
                support_normal(r.model, support, at.get(), n, ier))
                return true;
            // With d = 1 an end at 0.99 differs by 0.01, more than 0.004: the surface bends away
            // from the plane, so *done stays false and the general surface is built.
            if (std::fabs(dot(n, nl) - d) > kAngular) return false;
        }
    }
    // Lying: the trace's plane is parallel to the support and the part leans a quarter turn.
    // Standing: the plane is square to the support and the part does not lean. Either way the
    // plane is already the answer.
    const bool lying =
        std::fabs(std::fabs(angle) - kPi / 2) < kAngular && std::fabs(d) > 1 - kAngular;
    const bool standing = std::fabs(angle) < kAngular && std::fabs(d) < kAngular;
    if (!lying && !standing) return false;
    if (lying && d < 0) {
        int m = r.model;
        if (sh2inor(&m, r.line_or_plane.ptr(), ier)) return true;
    }
    *r.result.out() = r.line_or_plane.keep();
    *done = true;
    return false;
}

// A straight trace on a support that is not a plane, untilted: the plane through the trace and
// the support normal at the middle of its chord.
bool straight_on_surface(Run& r, int support, int* ier) {
    double a[3], b[3];
    int start = 0, end = 1, none = 0;
    if (sh2pmil(&r.model, &r.curve, &start, a, &none, ier) ||
        sh2pmil(&r.model, &r.curve, &end, b, &none, ier))
        return true;
    const double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    if (giwpt(&r.model, m, r.middle.out(), ier)) return true;
    hulgmt::OwnedStack found;
    if (gsopob(&r.model, &support, r.middle.ptr(), found.out(), ier)) return true;
    std::vector<int> feet;
    if (found.entries(feet, ier)) return true;
    // The first projection is used, the others go (one gone already is no matter).
    hulgmt::Temporary first(r.model);
    if (!feet.empty()) *first.out() = feet.front();
    for (std::size_t i = 1; i < feet.size(); ++i) hulgmt::erase_quietly(r.model, feet[i]);
    if (feet.empty()) return *ier = host::post_error(kUnsupported, {}, {support}), true;
    V3 n{};
    if (support_normal(r.model, support, feet.front(), n, ier)) return true;
    unsigned char words[40];
    const int five = 5;
    if (girmat(&r.model, r.line_or_plane.ptr(), &five, words, ier)) return true;
    double dir[3];
    for (int k = 0; k < 3; ++k) dir[k] = host::load_be_f64(words + 8 * (2 + k));
    // With dir (1, 0, 0) and n (0, 0, 1), v lies along y. The auxiliary plane spanned by v and dir
    // is z = 0, and the plane through the line square to it is y = 0, which holds the support
    // normal as wanted.
    double v[3];
    if (gumvec(dir, n.data(), v)) return *ier = host::post_error(kUnsupported, {}, {support}), true;
    // Through the middle, spanned by V and the line's direction.
    return gcwpln(&r.model, m, v, dir, r.auxiliary.out(), ier) ||
           gspnel(&r.model, r.line_or_plane.ptr(), r.auxiliary.ptr(), r.result.out(), ier);
}

// One side of the surface extended; refusals of a side leave it as it was.
bool extend(Run& r, int side, double length, int* ier) {
    int extended = 0;
    if (gsexss(&r.model, r.result.ptr(), &side, &length, &extended, ier)) {
        for (int kept : kExtensionKept)
            if (*ier == kept) {
                gj0rjo();
                *ier = 0;
                return false;
            }
        return true;
    }
    // The old surface goes only when the new one exists, and before the slot is overwritten, or
    // its handle would be lost.
    r.result.erase();
    *r.result.out() = extended;
    return false;
}

// Sweeps the curve along one normal, or builds a ruled surface from two rows of poles with the
// lean worked into them. *extruded tells web_surface that the result is final.
bool general_surface(Run& r, int support, int support_type, double angle, double height,
                     double factor, bool* extruded, int* ier) {
    *extruded = false;
    double h = 0;
    if (gj0vum("LENGTH  ", "METER   ", &height, &h, ier, 8, 8)) return true;
    // The plane condition belongs to the first alternative only: an angle near half a turn gives a
    // sweep whatever the support's type.
    if ((support_type == ht::kPlane && std::fabs(angle) < kAngular) ||
        std::fabs(std::fabs(angle) - kPi) < kAngular) {
        V3 n{};
        const double low = -h;
        *extruded = true;
        return support_normal(r.model, support, 0, n, ier) ||
               gcwscl(&r.model, &r.curve, n.data(), &h, &low, r.result.out(), ier);
    }
    int form = 0, np = 0, degree = 0, nk = 0;
    const int option = 1;
    if (gscbcv(&r.model, &r.curve, &option, &form, ier) || gslncv(&form, &np, &degree, &nk, ier))
        return true;
    std::vector<double> knots(static_cast<std::size_t>(nk)), p(3 * static_cast<std::size_t>(np)),
        x(8 * static_cast<std::size_t>(np));
    if (gscncv(&form, p.data(), knots.data(), ier)) return true;
    const int one = 1, two = 2, kind = 2;
    // Degree 1 with two poles across needs 2 + 1 + 1 = 4 knots, hence 0, 0, 1, 1.
    const double across[4] = {0, 0, 1, 1}, range[2] = {0, 1};
    auto build = [&] {
        return poles(r.model, support, r.curve, np, p.data(), x.data(), h, angle, ier) ||
               gssbsp(&r.model, &degree, &one, &np, &two, x.data(), knots.data(), across, range,
                      r.result.out(), ier);
    };
    if (build()) return true;
    for (;;) {
        int answer = 0;
        if (verdir(&r.model, r.result.ptr(), &kind, &r.tol.curve, &answer, ier)) return true;
        // Ends on acceptance or once h is at most 0.5, so a surface still refused at the last
        // height is kept. 1.6 is tried, then 0.8, then 0.4.
        if (answer == 0 || !(h > kLeastHeight)) break;
        // Refused: half the height, and again.
        gj0rjo();
        // A failed erase is let pass. The slot is set to 0 before the rebuild, since an early
        // failure there would otherwise leave the erased handle to be erased again.
        int scratch = 0;
        if (gieras(&r.model, r.result.ptr(), &scratch)) gj0rjo();
        *r.result.out() = 0;
        h /= 2;
        if (build()) return true;
    }
    if (std::fabs(factor) > r.tol.point) {
        double a = 0, b = 0, c = 0, d = 0, total = 0, e = 0, f = 0, g = 0;
        if (gsdicv(&r.model, &r.curve, &a, &b, &c, &d, &total, &e, &f, &g, ier)) return true;
        // A total of 10 with factor 0.1 gives 1 for each side; side 4 is extended on whatever side
        // 2 left in r.result.
        const double length = total * factor;
        if (extend(r, 2, length, ier) || extend(r, 4, length, ier)) return true;
    }
    return false;
}

// A plane result turned about the trace at its middle by the angle.
bool tilt(Run& r, double angle, int* ier) {
    double mid[3], tangent[3], distance = 0, parameters[2] = {};
    int mode = 21, indices[2] = {};
    const int one = 1, derivative = 2;
    if (sh2pmil(&r.model, &r.curve, &mode, mid, r.middle.out(), ier) ||
        wsddow(mid, &r.curve, &distance, indices, parameters, ier) ||
        ypreva(&r.curve, indices, &one, parameters, &derivative, tangent, ier))
        return true;
    const V3 t = unit(tangent);
    double values[12];
    if (ynawrt(mid, t.data(), &angle, values, values + 9, ier)) return true;
    // Read first: making the transformation makes it current.
    int state = 0, extra = 0;
    if (girctr(&r.model, &state, &extra, ier)) return true;
    hulgmt::Temporary transformation(r.model);
    const int zero = 0, three = 3;
    int moved = 0, scratch = 0;
    bool failed = giwtra(&r.model, hulgmt::kUnnamedTransformation.data(), &zero, values,
                         transformation.out(), ier, hulgmt::kUnnamedTransformation.size()) ||
                  gsegel(&r.model, &one, &three, transformation.ptr(), r.result.ptr(), &zero,
                         &extra, &moved, ier);
    // Once the transformation exists, the earlier state is put back even after a failure; the code
    // of that call then goes to scratch, so *ier keeps the first one.
    if (transformation.get() != 0 && gicctr(&r.model, &state, &extra, failed ? &scratch : ier))
        failed = true;
    return failed;
}

// Reduces the trace to one curve, r.curve, on the support, then asks gstimp whether it is
// straight, planar or neither. That and the support's type choose between the trace's own plane, a
// plane through the line and the general surface.
bool web_surface(Run& r, int support, int trace, double angle, double height, double factor,
                 int* ier) {
    int support_type = 0, sub = 0, trace_type = 0;
    if (hulgmt::read_tolerances(r.model, r.tol, ier) ||
        girtps(&r.model, &support, &support_type, &sub, ier))
        return true;
    if (support_type != ht::kPlane && support_type != ht::kSurface && support_type != ht::kFace &&
        support_type != ht::kSkin && support_type != ht::kSolidSurface)
        return *ier = host::post_error(kUnsupported, {}, {support, support_type, sub}), true;
    if (girtps(&r.model, &trace, &trace_type, &sub, ier)) return true;
    r.curve = trace;
    if (trace_type == ht::kComposite) {
        if (gsctmp(&r.model, &trace, r.single.out(), ier)) return true;
        r.curve = r.single.get();
    } else if (trace_type >= ht::kCircle && trace_type <= ht::kHyperbola) {
        if (gsctka(&r.model, &trace, r.single.out(), ier)) return true;
        r.curve = r.single.get();
    }
    if (sh2rlcv(&r.model, &r.curve, r.rebuilt.out(), ier)) return true;
    if (r.rebuilt.get() != 0) r.curve = r.rebuilt.get();
    int working = r.curve, projected = 0;
    if (gj7pmobi(&r.model, &working, &support, &projected, ier)) return true;
    // 0 or the same handle means there is no new element to own. Taking the same one under
    // projection would have it erased as a temporary, though it may be the caller's trace.
    if (projected != 0 && projected != r.curve) {
        *r.projection.out() = projected;
        int type = 0;
        if (girtps(&r.model, &projected, &type, &sub, ier)) return true;
        if (type != ht::kCurve) {
            if (gsctmp(&r.model, &projected, r.projected_single.out(), ier)) return true;
            // The merged curve replaces the projection, which can go. In the other branch r.curve
            // is the projection itself and it must stay.
            r.projection.erase();
            r.curve = r.projected_single.get();
        } else {
            r.curve = projected;
        }
    }
    int kind = 0;
    const int one = 1;
    if (gstimp(&r.model, &r.curve, &one, &kind, r.line_or_plane.out(), ier)) return true;
    if (kind == 2 && (support_type == ht::kPlane || support_type == ht::kSurface)) {
        bool done = false;
        if (planar_trace(r, support, support_type, angle, &done, ier)) return true;
        if (done) return false;
    }
    // kind 1 is a straight trace, 2 a planar one. Anything not straight is general by now; a
    // straight one becomes so only on a support other than a plane and with an angle, as the
    // normal may change along it.
    bool general = kind != 1;
    if (kind == 1 && support_type != ht::kPlane) {
        if (std::fabs(angle) > r.tol.point) {
            r.line_or_plane.erase();
            general = true;
        } else if (straight_on_surface(r, support, ier)) {
            return true;
        }
    } else if (kind == 1) {
        if (gspnel(&r.model, r.line_or_plane.ptr(), &support, r.result.out(), ier)) return true;
    }
    if (general) {
        bool extruded = false;
        if (general_surface(r, support, support_type, angle, height, factor, &extruded, ier))
            return true;
        if (extruded) return false;
    }
    int type = 0;
    if (girtps(&r.model, r.result.ptr(), &type, &sub, ier)) return true;
    // Only a plane is still upright here and gets its lean from tilt; in a pole surface
    // pole_normal has already worked it in.
    return type == ht::kPlane && std::fabs(angle) > r.tol.point && tilt(r, angle, ier);
}

}  // namespace

extern "C" {

int sh2pole(const int* model, const int* support, const int* trace, const int* n,
            const double* points, double* poles_out, const double* height, const double* angle,
            int* ier) {
    host::Bracket bracket("SH2POLE", ier);
    *ier = 0;
    if (*n < 0) return bracket.fail(host::post_error(host::model::err::kBadValue, {}, {*n}));
    if (!poles(*model, *support, *trace, *n, points, poles_out, *height, *angle, ier))
        return bracket.ok();
    // giufin has the last word after a failure: on 0 the call still ends as ok.
    if (!giufin(ier)) return bracket.ok();
    return bracket.fail();
}

int sh2mas(const int* model, const int* support, const int* trace, const double* angle,
           const double* height, const double* factor, int* result, int* ier) {
    host::Bracket bracket("SH2MAS", ier);
    *ier = 0;
    *result = 0;
    // Owns what is made until keep() hands the result to the caller; on failure *result stays 0.
    Run run(*model);
    if (!web_surface(run, *support, *trace, *angle, *height, *factor, ier)) {
        *result = run.result.keep();
        return bracket.ok();
    }
    // Run's destructor erases the result made so far with the temporaries.
    run.result.erase();
    if (!giufin(ier)) return bracket.ok();
    return bracket.fail();
}

}  // extern "C"
