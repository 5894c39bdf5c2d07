// The axes of a section view perpendicular to the view that shows its cut: the cut's normal is
// turned towards the view's second axis, and the angle from the view's first axis decides whether
// the section keeps the view's orientation or is turned by a quarter.
#include "viewgen/create/section_axes.h"

#include <array>
#include <cmath>

#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using V3 = std::array<double, 3>;

const int kThree = 3;

V3 cross(const V3& a, const V3& b) {
    V3 r{};
    parvis(&kThree, a.data(), b.data(), r.data());
    return r;
}
double dot(const V3& a, const V3& b) {
    double s = 0;
    ynvpvv(&kThree, a.data(), b.data(), &s);
    return s;
}
V3 neg(const V3& a) { return {-a[0], -a[1], -a[2]}; }
void put_axis(double* out, const V3& a) {
    for (std::size_t i = 0; i < 3; ++i) out[i] = a[i];
}

}  // namespace

extern "C" {

int a1aang(const int* model, const int* view, const int* plane, const int* flip, const double* direction,
           double* angle, double* u, double* v, int* ier) {
    (void)model;
    const int m = 1;
    *ier = 0;
    *angle = 0.0;
    put_axis(u, {});
    put_axis(v, {});

    V3 n{direction[0], direction[1], direction[2]};
    if (*plane != 0) {
        double d[9];
        if (viewgen::read_reals(&m, plane, 9, d, ier)) {
            guerjo();
            *ier = 0;
            return 0;
        }
        n = cross({d[1], d[4], d[7]}, {d[2], d[5], d[8]});
        if (*flip == 1) n = neg(n);
    }

    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, view_angle = 0, origin[2], window[4], plane_origin[3];
    V3 uv{}, vv{};
    if (girvie(&m, view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &view_angle, origin, window, &flag,
               ier) ||
        gcrbpl(&m, &bplane, plane_origin, uv.data(), vv.data(), ier))
        return 0;
    double a = dot(uv, n), b = dot(vv, n);
    const V3 nv = cross(uv, vv);
    if (std::fabs(b) < 1e-10) b = 0.0;

    V3 along;
    if (b < 0.0) {
        along = neg(n);
        a = -a;
        b = -b;
    } else if (a >= 0.999999) {
        along = neg(uv);
        a = -a;
    } else {
        along = n;
    }
    const V3 bb = cross(along, nv), cc = cross(bb, n);

    double deg = std::atan2(b, a) * 90.0 / std::asin(1.0);
    if (deg < 0.0) deg += 360.0;
    // The bound is the single-precision constant the angle was always compared with.
    if (deg > 0.0 && deg < double(179.999f)) {
        put_axis(u, bb);
        put_axis(v, cc);
        *angle = deg - 90.0;
    } else {
        put_axis(u, neg(cc));
        put_axis(v, bb);
        *angle = 0.0;
    }
    return 0;
}

}  // extern "C"
