// Host routines on elements: kind, data block, attributes, erasing, and the creation of points
// and lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/model/blocks.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// Whether every coordinate lies within the model dimension.
bool inside(const Model& m, std::initializer_list<double> coords) {
    const double d = m.gr(ges::kDimension);
    return std::all_of(coords.begin(), coords.end(),
                       [d](double c) { return std::isfinite(c) && std::fabs(c) <= d; });
}


// Sets one attribute of an element after checking it against [lo, hi].
template <class F>
int set_attribute(const int* n, const int* elem, int value, int lo, int hi, int* ier, F&& apply) {
    return on_element(n, elem, ier, [&](Model&, Word* r) {
        if (value < lo || value > hi) return err::kBadValue;
        apply(r, value);
        return 0;
    });
}

}  // namespace

namespace host::model {

int make_draw_point(Model& m, const double* p, int* elem) {
    if (!inside(m, {p[0], p[1]})) return err::kOutsideDimension;
    const std::array<Word, 2> b{real_word(p[0]), real_word(p[1])};
    return add_element(m, kind::kDrawPoint, 1, b, elem);
}

int make_point(Model& m, const double* p, int* elem) {
    if (!inside(m, {p[0], p[1], p[2]})) return err::kOutsideDimension;
    const std::array<Word, 3> b{real_word(p[0]), real_word(p[1]), real_word(p[2])};
    return add_element(m, kind::kPoint, 1, b, elem);
}

// A drafting line: the unit normal (vector), its distance from the origin along the normal and
// the parameters of its ends along d = (vector[1], -vector[0]); an end that runs on (flag 0) gets
// the model's infinity length.
int make_draw_line(Model& m, const double* p1, int f1, const double* p2, int f2, int* elem) {
    if (!inside(m, {p1[0], p1[1], p2[0], p2[1]})) return err::kOutsideDimension;
    const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], len = std::hypot(dx, dy);
    if (!(len > 0.0)) return err::kBadValue;
    const double d[2] = {dx / len, dy / len};
    const double nv[2] = {-d[1], d[0]};
    const double inf = m.gr(ges::kTolerances + 2);
    const double u0 = f1 ? p1[0] * d[0] + p1[1] * d[1] : -inf;
    const double u1 = f2 ? p2[0] * d[0] + p2[1] * d[1] : inf;
    const std::array<Word, 5> b{real_word(nv[0]), real_word(nv[1]),
                                real_word(p1[0] * nv[0] + p1[1] * nv[1]), real_word(u0), real_word(u1)};
    return add_element(m, kind::kDrawLine, 1, b, elem);
}

// A space line: o + t v with o the first point and v the unit direction; the parameters of its
// ends as for the drafting line.
int make_line(Model& m, const double* p1, int f1, const double* p2, int f2, int* elem) {
    if (!inside(m, {p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]})) return err::kOutsideDimension;
    const double v[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(len > 0.0)) return err::kBadValue;
    const double inf = m.gr(ges::kTolerances + 2);
    const std::array<Word, 8> b{real_word(f1 ? 0.0 : -inf), real_word(f2 ? len : inf),
                                real_word(v[0] / len),      real_word(v[1] / len),
                                real_word(v[2] / len),      real_word(p1[0]),
                                real_word(p1[1]),           real_word(p1[2])};
    return add_element(m, kind::kLine, 1, b, elem);
}

// Circles and ellipses keep their data words in the order their readers take them: a drafting
// circle its centre (x, y), radius, start and end angle; a space circle first its plane (origin,
// first axis and second axis as the three columns of three rows), then its centre (x, y, z). An
// ellipse has the two semi-axes and the major axis' angle in place of the radius. Angles are in
// degrees, those of a space element measured from the plane's first axis.
namespace {

int circle_or_ellipse(Model& m, int type, const double* plane, const double* centre, int dims,
                      std::initializer_list<double> sizes, double start, double end, int* elem) {
    // At most a plane, a centre, three sizes and two angles: built in place, as every circle of
    // an import comes through here.
    std::array<Word, 9 + 3 + 3 + 2> b;
    std::size_t used = 0;
    if (sizes.size() > 3 || dims > 3) return err::kBadValue;
    if (plane != nullptr) {
        for (int k = 0; k < 9; ++k) {
            if (!std::isfinite(plane[k])) return err::kBadValue;
            b[used++] = real_word(plane[k]);
        }
    }
    for (int k = 0; k < dims; ++k) {
        if (!inside(m, {centre[k]})) return err::kOutsideDimension;
        b[used++] = real_word(centre[k]);
    }
    for (double v : sizes) {
        if (!std::isfinite(v)) return err::kBadValue;
        b[used++] = real_word(v);
    }
    // A radius or semi-axis must be a length; angles must be numbers.
    const double first = *sizes.begin();
    const double second = sizes.size() > 1 ? *(sizes.begin() + 1) : first;
    if (!(first > 0.0) || !(second > 0.0) || !std::isfinite(start) || !std::isfinite(end)) {
        return err::kBadValue;
    }
    b[used++] = real_word(start);
    b[used++] = real_word(end);
    return add_element(m, type, 1, std::span<const Word>(b.data(), used), elem);
}

}  // namespace

int make_draw_circle(Model& m, const double* centre, double radius, double start, double end,
                     int* elem) {
    return circle_or_ellipse(m, kind::kDrawCircle, nullptr, centre, 2, {radius}, start, end, elem);
}
int make_circle(Model& m, const double* plane, const double* centre, double radius, double start,
                double end, int* elem) {
    return circle_or_ellipse(m, kind::kCircle, plane, centre, 3, {radius}, start, end, elem);
}
int make_draw_ellipse(Model& m, const double* centre, double major, double minor, double angle,
                      double start, double end, int* elem) {
    if (!std::isfinite(angle)) return err::kBadValue;
    return circle_or_ellipse(m, kind::kDrawEllipse, nullptr, centre, 2, {major, minor, angle}, start,
                             end, elem);
}
int make_ellipse(Model& m, const double* plane, const double* centre, double major, double minor,
                 double angle, double start, double end, int* elem) {
    if (!std::isfinite(angle)) return err::kBadValue;
    return circle_or_ellipse(m, kind::kEllipse, plane, centre, 3, {major, minor, angle}, start, end,
                             elem);
}

}  // namespace host::model

extern "C" {

int girtps(const int* n, const int* elem, int* type, int* form, int* ier) {
    int code = 0;
    return girtps(n, elem, type, form, &code, ier);
}

int girsiz(const int* n, const int* elem, int* words, int* ier) {
    return on_element(n, elem, ier, [&](Model&, const Word* r) {
        *words = static_cast<int>(header(r).length);
        return 0;
    });
}

int girmat(const int* n, const int* elem, const int* len, void* buf, int* ier) {
    if (int e = host::journal::enter("GIRMAT")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    if (*len < 0) return refuse(ier, err::kBadValue, {}, {*len});
    const auto b = block(r);
    // Words past the element's data would be left as the caller's buffer had them.
    if (static_cast<std::size_t>(*len) > b.size())
        return refuse(ier, err::kShortData, {}, {*elem, static_cast<int>(b.size()), *len});
    if (*len) std::memcpy(buf, b.data(), static_cast<std::size_t>(*len) * sizeof(Word));
    return host::succeed(ier);
}

int girvis(const int* n, const int* elem, int* show, int* pick, int* colour, int* reserved,
           int* width, int* line_type, int* ier) {
    if (int e = host::journal::enter("GIRVIS")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model&, const Word* r) {
        const Header h = header(r);
        *show = (h.state & kShow) ? 1 : 0;
        *pick = (h.state & kPick) ? 1 : 0;
        *colour = h.colour;
        *reserved = 0;
        *width = h.thickness;
        *line_type = h.line_type;
        return 0;
    });
}

int girlay(const int* n, const int* elem, int* layer, int* ier) {
    return on_element(n, elem, ier, [&](Model&, const Word* r) {
        *layer = header(r).layer;
        return 0;
    });
}

int giclay(const int* n, const int* elem, const int* layer, int* ier) {
    if (int e = host::journal::enter("GICLAY")) return host::fail(ier, e);
    return set_attribute(n, elem, *layer, 0, 255, ier, set_layer);
}
int giccol(const int* n, const int* elem, const int* colour, int* ier) {
    if (int e = host::journal::enter("GICCOL")) return host::fail(ier, e);
    return set_attribute(n, elem, *colour, 0, 32767, ier, set_colour);
}
int giucol(const int* n, const int* elem, const int* colour, int* ier) {
    if (int e = host::journal::enter("GIUCOL")) return host::fail(ier, e);
    return set_attribute(n, elem, *colour, 0, 32767, ier, set_colour);
}
int gictxt(const int* n, const int* elem, const int* line_type, int* ier) {
    if (int e = host::journal::enter("GICTXT")) return host::fail(ier, e);
    return set_attribute(n, elem, *line_type, 0, 32767, ier, set_line_type);
}
int gicthk(const int* n, const int* elem, const int* thickness, int* ier) {
    if (int e = host::journal::enter("GICTHK")) return host::fail(ier, e);
    return set_attribute(n, elem, *thickness, 0, 255, ier, set_thickness);
}
int gicsho(const int* n, const int* elem, const int* show, int* ier) {
    if (int e = host::journal::enter("GICSHO")) return host::fail(ier, e);
    return set_attribute(n, elem, *show, 0, 1, ier, [](Word* r, int v) {
        const unsigned state = header(r).state;
        set_state(r, v ? (state | kShow) : (state & ~kShow));
    });
}
int gicpck(const int* n, const int* elem, const int* pick, int* ier) {
    return set_attribute(n, elem, *pick, 0, 1, ier, [](Word* r, int v) {
        const unsigned state = header(r).state;
        set_state(r, v ? (state | kPick) : (state & ~kPick));
    });
}
int gicpic(const int* n, const int* elem, const int* pick, int* ier) {
    if (int e = host::journal::enter("GICPIC")) return host::fail(ier, e);
    return gicpck(n, elem, pick, ier);
}

int gieras(const int* n, const int* elem, int* ier) {
    if (int e = host::journal::enter("GIERAS")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model& m, Word*) { return erase_element(m, *elem); });
}

int gidpt(const int* n, const double* p, int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) { return make_draw_point(m, p, elem); });
}

int giwpt(const int* n, const double* p, int* elem, int* ier) {
    if (int e = host::journal::enter("GIWPT")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) { return make_point(m, p, elem); });
}

int gcdln(const int* n, const double* p1, const int* f1, const double* p2, const int* f2, int* elem,
          int* ier) {
    // Two points that coincide give no direction: the line cannot be made, an error callers
    // that may meet it look for.
    constexpr int kLineNotMade = 5101;
    return on_model(n, ier, [&](Model& m) {
        if (p1[0] == p2[0] && p1[1] == p2[1]) return kLineNotMade;
        return make_draw_line(m, p1, *f1, p2, *f2, elem);
    });
}

int gcwln(const int* n, const double* p1, const int* f1, const double* p2, const int* f2, int* elem,
          int* ier) {
    if (int e = host::journal::enter("GCWLN")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) { return make_line(m, p1, *f1, p2, *f2, elem); });
}

int gidcir(const int* n, const double* centre, const double* radius, const double* start,
           const double* end, int* elem, int* ier) {
    return on_model(n, ier,
                    [&](Model& m) { return make_draw_circle(m, centre, *radius, *start, *end, elem); });
}

int giwcir(const int* n, const double* plane, const double* centre, const double* radius,
           const double* start, const double* end, int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        return make_circle(m, plane, centre, *radius, *start, *end, elem);
    });
}

int gidell(const int* n, const double* centre, const double* major, const double* minor,
           const double* angle, const double* start, const double* end, int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        return make_draw_ellipse(m, centre, *major, *minor, *angle, *start, *end, elem);
    });
}

int giwell(const int* n, const double* plane, const double* centre, const double* major,
           const double* minor, const double* angle, const double* start, const double* end,
           int* elem, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        return make_ellipse(m, plane, centre, *major, *minor, *angle, *start, *end, elem);
    });
}

int girnaw(const int* n, const int* elem, double* tail, double* head, double* scale, int* head_type,
           int* link, int* position, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *elem, kind::kArrow, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    if (b.size() < kArrowWords) return refuse(ier, err::kWrongKind, {}, {*elem, kind::kArrow});
    tail[0] = get_real(b[4]);
    tail[1] = get_real(b[5]);
    head[0] = get_real(b[6]);
    head[1] = get_real(b[7]);
    *scale = get_real(b[8]);
    *head_type = get32(b[9], 0);
    *link = get32(b[9], 4);
    *position = get32(b[10], 0);
    return host::succeed(ier);
}

int ginrgc(const int* n, const int*, int* display, double* angle, double* length, int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *display = static_cast<int>(m->g(ges::kArrowDisplay));
    *angle = m->gr(ges::kArrowDisplay + 1);
    *length = m->gr(ges::kArrowDisplay + 2);
    return host::succeed(ier);
}

// Temporary mode of the current model: elements made while it is on (1) are marked temporary.
int gictmm(const int* mode, int* ier) {
    const int n = current();
    Model* m = model_arg(&n, ier);
    if (!m) return host::kFailed;
    if (*mode != 0 && *mode != 1) return refuse(ier, err::kBadValue, {}, {*mode});
    m->set_g(ges::kTempMode, *mode);
    return host::succeed(ier);
}

}  // extern "C"

int girtps(const int* n, const int* elem, int* type, int* form, int* code, int* ier) {
    *code = 0;
    if (int e = host::journal::enter("GIRTPS")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model&, const Word* r) {
        const Header h = header(r);
        *type = h.type;
        *form = h.form;
        *code = (h.state & host::model::kTemporary) ? 1 : 0;
        return 0;
    });
}
