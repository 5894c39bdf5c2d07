// Drafting construction services of the profiles (see profiles.h).
#include "host/drafting/profiles.h"

#include <array>
#include <cmath>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kCoincident;

namespace {

using Xy = std::array<double, 2>;

// The coordinates of a live drafting point; 0 or the host error.
int profile_point_at(const Model& m, int elem, Xy* p) {
    // The checks run from existence to kind to size, so each block value is read only once it is
    // known to be there. Coordinates that are not finite are refused last, after p has been
    // written.
    const Word* r = record(m, elem);
    if (!r) return err::kNoSuchElement;
    if (header(r).type != kind::kDrawPoint) return err::kWrongKind;
    const auto b = block(r);
    if (b.size() < 2) return err::kBadValue;
    *p = {get_real(b[0]), get_real(b[1])};
    return std::isfinite((*p)[0]) && std::isfinite((*p)[1]) ? 0 : err::kBadValue;
}

// A drafting line as its record holds it: a point, its unit direction and its end parameters.
struct ProfileLine {
    // `at` is the foot of the origin on the line, so an end lies at at + u d, with u0 and u1
    // counted from that foot.
    Xy at, d;
    double u0, u1;
};

int profile_line_of(const Model& m, int elem, ProfileLine* l) {
    const Word* r = record(m, elem);
    if (!r) return err::kNoSuchElement;
    if (header(r).type != kind::kDrawLine) return err::kWrongKind;
    const auto b = block(r);
    if (b.size() < 5) return err::kBadValue;
    const Xy nv{get_real(b[0]), get_real(b[1])};
    const double c = get_real(b[2]);
    // The record holds a unit normal and a distance; the direction is the normal turned a quarter
    // clockwise. Normal (0, 1) with distance 2 gives direction (1, 0) and foot (0, 2).
    l->d = {nv[1], -nv[0]};
    l->at = {c * nv[0], c * nv[1]};
    l->u0 = get_real(b[3]);
    l->u1 = get_real(b[4]);
    return 0;
}

// The direction of an angle in degrees, exact on the axes, so that a line at a right angle
// meets another where it should.
Xy profile_direction(double degrees) {
    const double turns = degrees / 90.0;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
        // The double remainder brings negative turns into 0 to 3: -90 degrees is -1, then 3,
        // giving (0, -1); 450 degrees is 5, then 1, giving (0, 1).
        const int q = int(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
        const Xy axes[4] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
        return axes[q];
    }
    const double t = degrees * M_PI / 180.0;
    return {std::cos(t), std::sin(t)};
}

// The comparison is exact, with no tolerance: points a hair apart count as different.
bool same_point(const Xy& a, const Xy& b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

extern "C" {

// `second` is both input and output: it names the second point on entry and the new midpoint on
// success. Points (0, 0) and (4, 2) give (2, 1).
int gdoooo(const int* n, const int* first, int* second, const double*, const int*, int* ier) {
    if (int e = host::journal::enter("GDOOOO", std::to_string(*first))) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        Xy a, b;
        if (int e = profile_point_at(m, *first, &a)) return e;
        if (int e = profile_point_at(m, *second, &b)) return e;
        if (same_point(a, b)) return kCoincident;
        const double mid[2] = {(a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5};
        return make_draw_point(m, mid, second);
    });
}

int gcdci2(const int* n, const int* centre, const int* through, int* circle, int* ier) {
    *circle = 0;
    if (int e = host::journal::enter("GCDCI2", std::to_string(*centre))) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        Xy c, p;
        if (int e = profile_point_at(m, *centre, &c)) return e;
        if (int e = profile_point_at(m, *through, &p)) return e;
        // Equal points would give a circle of radius 0.
        if (same_point(c, p)) return kCoincident;
        return make_draw_circle(m, c.data(), std::hypot(p[0] - c[0], p[1] - c[1]), 0.0, 360.0, circle);
    });
}

int gdlsan(const int* n, const int* point, const double* angle, int* line, int* ier) {
    *line = 0;
    if (int e = host::journal::enter("GDLSAN", std::to_string(*point))) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        Xy p;
        if (int e = profile_point_at(m, *point, &p)) return e;
        // A NaN or infinite angle would otherwise pass through the cosine and sine into the line's
        // coordinates.
        if (!std::isfinite(*angle)) return err::kBadValue;
        const Xy d = profile_direction(*angle);
        // The line is one unit long: from (3, 4) at 90 degrees it ends at (3, 5).
        const double q[2] = {p[0] + d[0], p[1] + d[1]};
        return make_draw_line(m, p.data(), 0, q, 0, line);
    });
}

int gsoxm2(const int* n, const int* a, const int* b, int* count, int* list, int* ier) {
    *count = 0;
    *list = 0;
    if (int e = host::journal::enter("GSOXM2", std::to_string(*a))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    ProfileLine l1{}, l2{};
    if (int e = profile_line_of(*m, *a, &l1)) return refuse(ier, e, {}, {*a});
    if (int e = profile_line_of(*m, *b, &l2)) return refuse(ier, e, {}, {*b});
    // at1 + s d1 = at2 + t d2 for s, by Cramer's rule.
    const double det = l1.d[0] * (-l2.d[1]) - l1.d[1] * (-l2.d[0]);
    // Parallel lines, overlapping ones included, give no point: the call succeeds with count 0.
    if (det == 0.0 || !std::isfinite(det)) return host::succeed(ier);
    const double rx = l2.at[0] - l1.at[0], ry = l2.at[1] - l1.at[1];
    // With direction (1, 0) from (0, 2) and direction (0, -1) from (5, 0), det is 1, s is 5 and
    // the lines cross at (5, 2). The parameters are then 5 on the first and -2 on the second.
    const double s = (rx * (-l2.d[1]) - ry * (-l2.d[0])) / det;
    const Xy x{l1.at[0] + s * l1.d[0], l1.at[1] + s * l1.d[1]};
    // The parameters of a line's ends are along its direction from the origin's foot.
    const double p1 = x[0] * l1.d[0] + x[1] * l1.d[1], p2 = x[0] * l2.d[0] + x[1] * l2.d[1];
    // An end reached within the point tolerance is reached.
    const double tol = m->gr(ges::kTolerances + 1);
    // The crossing must lie within both lines' ends, and each range is taken to run upward from u0
    // to u1.
    if (p1 < l1.u0 - tol || p1 > l1.u1 + tol || p2 < l2.u0 - tol || p2 > l2.u1 + tol) return host::succeed(ier);
    int point = 0;
    if (int e = make_draw_point(*m, x.data(), &point)) return refuse(ier, e);
    const int size = 4;
    int at = 0, h = 0;
    if (gusini(&size, &h, ier) || host::push_handle(h, point, ier, &at)) {
        // The new point is already in the model, so a failed list must take it away again. The
        // error from ending the list goes to `ignored`, so that ier keeps the first failure.
        int ignored = 0;
        if (h) gusend(&h, &ignored);
        erase_element(*m, point);
        return host::kFailed;
    }
    *count = 1;
    *list = h;
    return host::succeed(ier);
}

// The result is the distance squared, with no root taken: (1, 2) and (4, 6) give 25. A dimension
// other than 2 or 3 gives 0 and still succeeds.
int cadis(const int* dim, const double* a, const double* b, double* squared) {
    *squared = 0.0;
    if (*dim != 2 && *dim != 3) return host::kOk;
    for (int i = 0; i < *dim; ++i) *squared += (a[i] - b[i]) * (a[i] - b[i]);
    return host::kOk;
}

}  // extern "C"
