// Creation of drafting shapes through an outline and of curves from their polynomial pieces.
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/model/blocks.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

bool finite_all(const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::isfinite(v[k])) return false;
    }
    return true;
}

std::int16_t short_at(const void* slot, std::size_t byte) {
    std::int16_t v = 0;
    std::memcpy(&v, static_cast<const char*>(slot) + byte, sizeof v);
    return v;
}

double real_at(const void* slot) {
    double v = 0;
    std::memcpy(&v, slot, sizeof v);
    return v;
}

// The curve of a record: 8-byte slots, 16-bit integers in the machine's order. Slot 0 holds 1 and
// the piece count, slots 1 and 2 the parameter range, slot 3 the piece count again; each piece a
// header slot (its length in slots L and its order n), the n coefficients of x, of y (and of z),
// then two (three) free slots. The store keeps it as the curve's data block.
int make_curve(Model& m, const void* record, bool space, int* elem) {
    const auto* slots = static_cast<const unsigned char*>(record);
    const int pieces = short_at(slots, 2);
    if (short_at(slots, 0) != 1 || pieces < 1 || short_at(slots + 24, 0) != pieces) {
        return err::kBadValue;
    }
    Curve c;
    c.iarc1 = 1;
    c.iarc2 = pieces;
    c.w1 = real_at(slots + 8);
    c.w2 = real_at(slots + 16);
    if (!std::isfinite(c.w1) || !std::isfinite(c.w2)) return err::kBadValue;
    const int dims = space ? 3 : 2;
    const unsigned char* at = slots + 32;
    for (int j = 0; j < pieces; ++j) {
        const int length = short_at(at, 0), order = short_at(at, 2);
        if (order < 1 || order > 32 || length != dims * order + dims + 1) return err::kBadValue;
        CurveArc& a = c.arcs.emplace_back();
        a.ntab = length;
        const auto n = static_cast<std::size_t>(order);
        // The coefficients of x, then of y (then of z), read straight into the piece.
        const auto part = [&](std::vector<double>& v, int k) {
            v.resize(n);
            std::memcpy(v.data(), at + 8 + static_cast<std::size_t>(k) * n * sizeof(double),
                        n * sizeof(double));
        };
        part(a.x, 0);
        part(a.y, 1);
        if (space) part(a.z, 2);
        if (!finite_all(a.x.data(), n) || !finite_all(a.y.data(), n) ||
            !finite_all(a.z.data(), a.z.size())) {
            return err::kBadValue;
        }
        // A piece starts at its constant terms: they must lie within the model.
        const double d = m.gr(ges::kDimension);
        if (std::fabs(a.x[0]) > d || std::fabs(a.y[0]) > d || (space && std::fabs(a.z[0]) > d)) {
            return err::kOutsideDimension;
        }
        at += static_cast<std::size_t>(length) * 8;
    }
    return add_element(m, space ? kind::kCurve : kind::kDrawCurve, 1, curve_block(c, space), elem);
}

int make_draw_shape(Model& m, int open, int count, const double* points, int* elem) {
    if (count < 2 || (open != 0 && open != 1)) return err::kBadValue;
    const double d = m.gr(ges::kDimension);
    Shape s;
    ShapePolygon p;
    for (int k = 0; k < count; ++k) {
        const double x = points[2 * k], y = points[2 * k + 1];
        if (!std::isfinite(x) || !std::isfinite(y)) return err::kBadValue;
        if (std::fabs(x) > d || std::fabs(y) > d) return err::kOutsideDimension;
        p.points.push_back({x, y});
    }
    s.polygons.push_back(std::move(p));
    // Form 1 a closed outline, form 3 an open one.
    return add_element(m, kind::kShape, open ? 3 : 1, shape_block(s), elem);
}

}  // namespace

extern "C" {

int gidsha(const int* n, const int* open, const int* flag, const int* count, const double* points,
           int* elem, int* ier) {
    (void)flag;
    return on_model(n, ier,
                    [&](Model& m) { return make_draw_shape(m, *open, *count, points, elem); });
}

int gidcrv(const int* n, const void* record, int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) { return make_curve(m, record, false, elem); });
}

int giwcrv(const int* n, const void* record, int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) { return make_curve(m, record, true, elem); });
}

}  // extern "C"
