// The host's view computation stand-in: a view marked for update is drawn anew from the model's
// space elements (points, lines, circles and ellipses, arcs by chords), projected onto the
// view's background plane in the view's own coordinates (mirrored when the view is) and clipped
// to its frame, which the view's scale, angle and origin place on the draft. A view with a
// clipping profile shows only what lies within the profile, and the profile itself. A view with a
// cut shows what lies beyond its plane, seen along the cut's direction, and a point where each
// element crosses the plane. No hidden lines are removed.
// A view computed keeps the date and time of this update.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/drafting/records.h"
#include "host/drafting/internal.h"
#include "host/drafting/sections.h"
#include "host/drafting/view_drop.h"
#include "host/drafting/update_dates.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/model/internal.h"
#include "host/strings/strings.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::stored;

namespace {

constexpr const char* kUpdate = "A10UPDIN";  // owned by a view: indicator, date
constexpr const char* kMade = host::drafting::kMadeBy;

using P2 = std::array<double, 2>;
using P3 = std::array<double, 3>;

struct Placement {
    P3 o, u, v;        // the plane, its axes made unit vectors
    double scale, angle, ox, oy;
    bool mirror;
    double xmin, xmax, ymin, ymax;

    // A space vector in the view's own coordinates, those that the view's scale, angle and
    // origin carry to the draft: the plane's, mirrored when the view is.
    P2 along(const P3& d) const {
        const double x = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
        const double y = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
        return {mirror ? -x : x, y};
    }
    P2 view(const P3& p) const { return along({p[0] - o[0], p[1] - o[1], p[2] - o[2]}); }
    P2 draft(const P3& p) const { return placed(view(p)); }
    // A point of the view's own coordinates placed on the draft.
    P2 placed(const P2& q) const {
        const auto [x, y] = q;
        const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
        return {ox + scale * (c * x - s * y), oy + scale * (s * x + c * y)};
    }
    // A draft point brought back into the view's own coordinates.
    P2 unplaced(const P2& d) const {
        const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
        const double x = (d[0] - ox) / scale, y = (d[1] - oy) / scale;
        return {c * x + s * y, c * y - s * x};
    }
    bool inside(const P2& p) const { return p[0] >= xmin && p[0] <= xmax && p[1] >= ymin && p[1] <= ymax; }
    // The part of a segment within the frame (Liang-Barsky); false when none is.
    bool clip(P2& a, P2& b) const {
        double t0 = 0, t1 = 1;
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a[0] - xmin, xmax - a[0], a[1] - ymin, ymax - a[1]};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            if (t0 > t1) return false;
        }
        b = {a[0] + t1 * dx, a[1] + t1 * dy};
        a = {a[0] + t0 * dx, a[1] + t0 * dy};
        return true;
    }
};

bool placement(const Model& m, int view, Placement* out) {
    const auto vb = block(record(m, view));
    const int plane = get32(vb[0], 0);
    if (!is_kind(m, plane, kind::kPlane, kind::kBplaneForm)) return false;
    const auto pb = block(record(m, plane));
    Placement& p = *out;
    for (std::size_t k = 0; k < 3; ++k) {
        p.o[k] = get_real(pb[k]);
        p.u[k] = get_real(pb[3 + k]);
        p.v[k] = get_real(pb[6 + k]);
    }
    // Only the directions of the axes count: the view's scale alone sizes its drawing. (A view
    // made beside a scaled view gets axes of the length one over that scale.)
    const double lu = std::sqrt(p.u[0] * p.u[0] + p.u[1] * p.u[1] + p.u[2] * p.u[2]);
    const double lv = std::sqrt(p.v[0] * p.v[0] + p.v[1] * p.v[1] + p.v[2] * p.v[2]);
    if (!(lu > 0) || !(lv > 0) || !std::isfinite(lu) || !std::isfinite(lv)) return false;
    for (std::size_t k = 0; k < 3; ++k) {
        p.u[k] /= lu;
        p.v[k] /= lv;
    }
    p.angle = get_real(vb[1]);
    p.scale = get_real(vb[2]);
    p.ox = get_real(vb[3]);
    p.oy = get_real(vb[4]);
    p.mirror = get32(vb[5], 0) != 0;
    p.xmin = get_real(vb[6]);
    p.xmax = get_real(vb[7]);
    p.ymax = get_real(vb[8]);
    p.ymin = get_real(vb[9]);
    return true;
}

// Even-odd: whether a point of the view lies within the profile.
bool within_profile(const std::vector<P2>& poly, const P2& q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P2 &a = poly[i], &b = poly[j];
        if ((a[1] > q[1]) != (b[1] > q[1]) && q[0] < (b[0] - a[0]) * (q[1] - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

// The pieces of the segment a-b that lie within the profile.
std::vector<std::pair<P2, P2>> profile_pieces(const std::vector<P2>& poly, const P2& a, const P2& b) {
    std::vector<double> ts{0.0, 1.0};
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P2 &c = poly[j], &d = poly[i];
        const double ex = d[0] - c[0], ey = d[1] - c[1];
        const double det = dx * (-ey) - dy * (-ex);
        if (det == 0.0) continue;
        const double rx = c[0] - a[0], ry = c[1] - a[1];
        const double t = (rx * (-ey) - ry * (-ex)) / det, u = (dx * ry - dy * rx) / det;
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    std::vector<std::pair<P2, P2>> out;
    for (std::size_t k = 1; k < ts.size(); ++k) {
        const double t0 = ts[k - 1], t1 = ts[k];
        if (t1 <= t0) continue;
        const double tm = 0.5 * (t0 + t1);
        if (!within_profile(poly, {a[0] + tm * dx, a[1] + tm * dy})) continue;
        const P2 p0{a[0] + t0 * dx, a[1] + t0 * dy}, p1{a[0] + t1 * dx, a[1] + t1 * dy};
        // Pieces that meet go on as one.
        if (!out.empty() && out.back().second == p0) out.back().second = p1;
        else out.emplace_back(p0, p1);
    }
    return out;
}

}  // namespace

// A record of another form, or naming anything but drafting points and lines, is damaged:
// erasing by it would take elements the view never made, or leave those it made.
bool host::drafting::drawing_of(const Model& m, int view, std::vector<int>* out) {
    out->clear();
    std::span<const Word> b;
    if (!stored(m, kMade, false, &b, view, 0)) return false;
    if (b.empty()) return true;
    out->resize(std::size_t(get32(b[1], 4)));
    read_parameter_values(b, kIntegers, int(out->size()), out->data());
    for (int e : *out)
        if (record(m, e) && !is_kind(m, e, kind::kDrawPoint, 0) && !is_kind(m, e, kind::kDrawLine, 0)) return false;
    return true;
}

namespace {

// A dropped view's elements are plain drafting elements, and a locked view keeps the drawing it
// has: neither is drawn again.
bool kept_as_drawn(const Model& m, int view) {
    return host::drafting::dropped(m, view) || host::drafting::locked(m, view);
}

// Draws one view anew; gives 0 or the host error, the view's earlier drawing kept on an error.
int compute(Model& m, int view) {
    if (kept_as_drawn(m, view)) return 0;
    Placement p{};
    // A scale of 0 would put the whole view on one point, with no way back into its coordinates.
    if (!placement(m, view, &p) || p.scale == 0 || !std::isfinite(p.scale)) return err::kBadValue;
    std::vector<std::pair<P2, P2>> segments;
    std::vector<P2> points;
    std::vector<int> point_from, segment_from;
    std::vector<int> old;
    if (!host::drafting::drawing_of(m, view, &old)) return err::kBadValue;
    std::vector<P2> profile;
    if (!host::drafting::clipping_of(m, view, &profile)) return err::kBadValue;
    host::drafting::CutRecord cut{};
    const bool section = host::drafting::cut_record(m, view, &cut) &&
                         std::hypot(cut.normal[0], cut.normal[1], cut.normal[2]) > 0.0;
    // Drawn without its cut, a section would show what the cut takes away.
    if (cut.damaged) return err::kBadValue;
    // How far a point lies beyond the cut, along its direction; everything counts without a cut.
    const auto beyond = [&](const P3& q) {
        if (!section) return 0.0;
        return (q[0] - p.o[0]) * cut.normal[0] + (q[1] - p.o[1]) * cut.normal[1] + (q[2] - p.o[2]) * cut.normal[2];
    };
    // The drawing is kept in the view's own coordinates, as every drafting element of a view is:
    // whoever shows or exports it places it by the view. The frame is the draft's.
    const auto add_point = [&](const P3& q, int e) {
        const P2 v = p.view(q), d = p.placed(v);
        if (p.inside(d) && (profile.empty() || within_profile(profile, v))) {
            points.push_back(v);
            point_from.push_back(e);
        }
    };
    // A piece in the view's own coordinates, placed and clipped to the frame; source 0 for the
    // profile itself.
    auto add_segment = [&](const P2& va, const P2& vb, int source) {
        P2 a = p.placed(va), b = p.placed(vb);
        if (p.clip(a, b) && std::hypot(b[0] - a[0], b[1] - a[1]) > 0) {
            // Ends the frame did not move keep their exact values.
            segments.emplace_back(a == p.placed(va) ? va : p.unplaced(a), b == p.placed(vb) ? vb : p.unplaced(b));
            segment_from.push_back(source);
        }
    };
    for (int e = next_element(m, 0, 0); e; e = next_element(m, e, 0)) {
        const Header h = header(record(m, e));
        if (h.type != kind::kPoint && h.type != kind::kLine && h.type != kind::kCircle && h.type != kind::kEllipse)
            continue;
        const auto line = element_polyline(m, e);
        if (line.size() == 1 && beyond(line[0]) >= 0.0) add_point(line[0], e);
        for (std::size_t i = 1; i < line.size(); ++i) {
            P3 qa = line[i - 1], qb = line[i];
            const double da = beyond(qa), db = beyond(qb);
            if (da < 0.0 && db < 0.0) continue;
            if ((da < 0.0) != (db < 0.0)) {
                // The element crosses the cut: the crossing is part of the section, the rest
                // before the cut is not drawn.
                const double t = da / (da - db);
                const P3 x{qa[0] + t * (qb[0] - qa[0]), qa[1] + t * (qb[1] - qa[1]), qa[2] + t * (qb[2] - qa[2])};
                add_point(x, e);
                (da < 0.0 ? qa : qb) = x;
            }
            const P2 a = p.view(qa), b = p.view(qb);
            if (profile.empty()) {
                add_segment(a, b, e);
                continue;
            }
            for (const auto& [c, d] : profile_pieces(profile, a, b)) add_segment(c, d, e);
        }
    }
    for (std::size_t i = 0, j = profile.size() - 1; i < profile.size(); j = i++) add_segment(profile[j], profile[i], 0);
    if (points.size() + segments.size() > std::size_t(kMaxParameterValues)) return err::kModelFull;
    // The new drawing goes on the view's plane; the current plane comes back after.
    const auto saved = m.g(ges::kBplane);
    m.set_g(ges::kBplane, get32(block(record(m, view))[0], 0));
    std::vector<int> made;
    int code = 0;
    for (const P2& d : points) {
        int e = 0;
        if ((code = make_draw_point(m, d.data(), &e))) break;
        made.push_back(e);
    }
    for (auto& [a, b] : segments) {
        if (code) break;
        int e = 0;
        if ((code = make_draw_line(m, a.data(), 1, b.data(), 1, &e))) break;
        made.push_back(e);
    }
    m.set_g(ges::kBplane, saved);
    // The 3D element each drafting element was made from, in the same order.
    std::vector<int> from = point_from;
    from.insert(from.end(), segment_from.begin(), segment_from.end());
    // The old links are put back with the old drawing, or dropped when they cannot be: links that
    // do not pair up with the drawing would make every later read of them refuse.
    std::vector<int> old_from;
    std::span<const Word> was;
    const bool had_from = stored(m, host::drafting::kMadeFrom, false, &was, view, 0) && !was.empty();
    if (had_from) {
        old_from.resize(std::size_t(get32(was[1], 4)));
        read_parameter_values(was, kIntegers, int(old_from.size()), old_from.data());
    }
    if (!code) code = set_parameter(m, host::drafting::kMadeFrom, kIntegers, int(from.size()), from.data(), view);
    if (!code && (code = set_parameter(m, kMade, kIntegers, int(made.size()), made.data(), view))) {
        if (!had_from || set_parameter(m, host::drafting::kMadeFrom, kIntegers, int(old_from.size()), old_from.data(), view))
            if (const int e = find_parameter(m, host::drafting::kMadeFrom, view)) erase_element(m, e);
    }
    // A drawing left half made is taken away again; the old one stays.
    for (int e : code ? made : old) erase_element(m, e);
    return code;
}

int& last_status() {
    static int s = 0;
    return s;
}

}  // namespace

extern "C" {

int a10mvi(const int* n, const int* view, const int* indicator, const int* date, int* ier) {
    if (int e = host::journal::enter("A10MVI", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const int values[2] = {*indicator, *date};
    // View 0: every view of the model.
    if (*view == 0) {
        for (int v = next_element(*m, 0, kind::kView); v; v = next_element(*m, v, kind::kView))
            if (const int e = set_parameter(*m, kUpdate, kIntegers, 2, values, v)) return refuse(ier, e);
        return host::succeed(ier);
    }
    if (!kind_arg(*m, *view, kind::kView, 0, ier)) return host::kFailed;
    if (const int e = set_parameter(*m, kUpdate, kIntegers, 2, values, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10rvi(const int* n, const int* view, int* indicator, int* date, int* ier) {
    *indicator = *date = 0;
    if (int e = host::journal::enter("A10RVI", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *view, kind::kView, 0, ier)) return host::kFailed;
    std::span<const Word> b;
    if (!stored(*m, kUpdate, false, &b, *view, 2)) return refuse(ier, err::kBadValue, {kUpdate}, {*view});
    if (!b.empty()) {
        int values[2] = {};
        read_parameter_values(b, kIntegers, 2, values);
        *indicator = values[0];
        *date = values[1];
    }
    return host::succeed(ier);
}

int a10msg(int* status) {
    last_status() = *status;
    return host::journal::enter("A10MSG") ? host::kFailed : host::kOk;
}

int a10com(const int* n, const int* mode, const int* status, int* ier) {
    (void)status;
    if (int e = host::journal::enter("A10COM", std::to_string(*mode))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*mode != 2) return host::succeed(ier);
    std::vector<int> marked;
    for (int v = next_element(*m, 0, kind::kView); v; v = next_element(*m, v, kind::kView)) {
        std::span<const Word> b;
        if (!stored(*m, kUpdate, false, &b, v, 2)) return refuse(ier, err::kBadValue, {kUpdate}, {v});
        if (b.empty()) continue;
        int values[2] = {};
        read_parameter_values(b, kIntegers, 2, values);
        if (values[0] != 0) marked.push_back(v);
    }
    for (int v : marked) {
        const bool drawn = !kept_as_drawn(*m, v);
        if (const int code = compute(*m, v)) return refuse(ier, code, {}, {v});
        // The view's last update, which its parameters panel shows: a view left as it was keeps
        // the time of its last drawing.
        if (drawn) {
            char day[22], clock[8];
            dater0(day, clock, sizeof day, sizeof clock);
            if (const int code = host::drafting::set_update_time(*m, v, std::string_view(day, sizeof day),
                                                                 std::string_view(clock, sizeof clock)))
                return refuse(ier, code, {}, {v});
        }
        int date = 0, indicator = 0;
        a10rvi(n, &v, &indicator, &date, ier);
        const int values[2] = {0, date};
        if (const int code = set_parameter(*m, kUpdate, kIntegers, 2, values, v)) return refuse(ier, code, {}, {v});
    }
    return host::succeed(ier);
}

// The views of this store are all of the ordinary kind.
int girvio(const int* n, const int* view, int* kind_out, int* ier) {
    *kind_out = 0;
    if (int e = host::journal::enter("GIRVIO", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !kind_arg(*m, *view, kind::kView, 0, ier)) return host::kFailed;
    return host::succeed(ier);
}

// The current view's matrix: rows x, y and z of 3 coefficients and a constant, carrying a space
// point into the view's own coordinates (x, y) and its height above the plane (z).
int matpro(const int* n, double* matrix, int* ier) {
    std::fill_n(matrix, 12, 0.0);
    if (int e = host::journal::enter("MATPRO")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const int view = static_cast<int>(m->g(ges::kView));
    if (!kind_arg(*m, view, kind::kView, 0, ier)) return host::kFailed;
    Placement p{};
    if (!placement(*m, view, &p)) return refuse(ier, err::kBadValue, {}, {view});
    const P3 w{p.u[1] * p.v[2] - p.u[2] * p.v[1], p.u[2] * p.v[0] - p.u[0] * p.v[2],
               p.u[0] * p.v[1] - p.u[1] * p.v[0]};
    const double ww = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(ww > 0.0)) return refuse(ier, err::kBadValue, {}, {view});
    const double sx = p.mirror ? -1.0 : 1.0;
    const P3 rows[3] = {{p.u[0] * sx, p.u[1] * sx, p.u[2] * sx},
                        {p.v[0], p.v[1], p.v[2]},
                        {w[0] / ww, w[1] / ww, w[2] / ww}};
    for (int r = 0; r < 3; ++r) {
        double c = 0;
        for (int k = 0; k < 3; ++k) {
            matrix[4 * r + k] = rows[r][k];
            c -= rows[r][k] * p.o[k];
        }
        matrix[4 * r + 3] = c;
    }
    return host::succeed(ier);
}

// A line through two points with a direction, carried by a matrix of matpro: the vector from the
// second point's image to the first's, then the direction's image.
void prln(const double* matrix, const double* first, const double* second, const double* direction,
          double* out) {
    for (int r = 0; r < 3; ++r) {
        const double* row = matrix + 4 * r;
        out[r] = row[0] * (first[0] - second[0]) + row[1] * (first[1] - second[1]) + row[2] * (first[2] - second[2]);
        out[3 + r] = row[0] * direction[0] + row[1] * direction[1] + row[2] * direction[2];
    }
}

// A space point placed in the current view as its drawing would place it, frame or not, made a
// drafting point on the view's plane.
int gdo2pt(const int* n, const int* point, int* draft_point, int* ier) {
    *draft_point = 0;
    if (int e = host::journal::enter("GDO2PT", std::to_string(*point))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !kind_arg(*m, *point, kind::kPoint, 0, ier)) return host::kFailed;
    const int view = static_cast<int>(m->g(ges::kView));
    if (!kind_arg(*m, view, kind::kView, 0, ier)) return host::kFailed;
    Placement p{};
    const auto line = element_polyline(*m, *point);
    if (!placement(*m, view, &p) || line.size() != 1) return refuse(ier, err::kBadValue, {}, {view});
    const P2 d = p.draft(line[0]);
    const auto saved = m->g(ges::kBplane);
    m->set_g(ges::kBplane, get32(block(record(*m, view))[0], 0));
    const int code = make_draw_point(*m, d.data(), draft_point);
    m->set_g(ges::kBplane, saved);
    if (code) return refuse(ier, code);
    return host::succeed(ier);
}

// Another curve, bounded, becomes a drafting line string through its points in the view's own
// coordinates: the ends of its straight (or linear) pieces, sixteen chords for each other piece.
static int curve_line_string(Model& m, int view, const Placement& p, int curve, int* draft_line, int* ier) {
    namespace hk = host::kernel;
    const auto c = hk::curve_form(m, curve);
    if (!c || !c->start_given || !c->end_given) {
        const Header h = header(record(m, curve));
        return refuse(ier, err::kWrongKind, {}, {curve, h.type});
    }
    std::vector<P2> points{p.view(c->point(1, 0.0))};
    for (int i = 1; i <= c->segments(); ++i) {
        const hk::Span& s = c->spans[std::size_t(i - 1)];
        const bool straight = s.kind == hk::Span::kStraight || (s.kind == hk::Span::kPolynomial && s.coef.size() <= 2);
        const int chords = straight ? 1 : 16;
        for (int k = 1; k <= chords; ++k) points.push_back(p.view(c->point(i, double(k) / chords)));
    }
    if (points.size() > 32767) return refuse(ier, err::kBadValue, {}, {curve});
    std::vector<Word> b(1 + 2 * points.size());
    set16(b[0], 0, static_cast<std::int16_t>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        set_real(b[1 + 2 * i], points[i][0]);
        set_real(b[2 + 2 * i], points[i][1]);
    }
    const auto saved = m.g(ges::kBplane);
    m.set_g(ges::kBplane, get32(block(record(m, view))[0], 0));
    const int code = add_element(m, kind::kLineString, 1, b, draft_line);
    m.set_g(ges::kBplane, saved);
    if (code) return refuse(ier, code, {}, {curve});
    return host::succeed(ier);
}

// A space line placed in the current view's own coordinates, where the frame's corners brought
// back from the draft lie, made an unbounded drafting line on the view's plane. Its direction is
// carried as a vector, so that a line seen nearly end on keeps it.
int gixprd(const int* n, const int* line, int* draft_line, int* ier) {
    *draft_line = 0;
    if (int e = host::journal::enter("GIXPRD", std::to_string(*line))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *line, ier)) return host::kFailed;
    const int view = static_cast<int>(m->g(ges::kView));
    if (!kind_arg(*m, view, kind::kView, 0, ier)) return host::kFailed;
    Placement p{};
    if (!placement(*m, view, &p)) return refuse(ier, err::kBadValue, {}, {view});
    if (header(record(*m, *line)).type != kind::kLine) return curve_line_string(*m, view, p, *line, draft_line, ier);
    const auto b = block(record(*m, *line));
    if (b.size() < 8) return refuse(ier, err::kBadValue, {}, {*line});
    const P2 w0 = p.view({get_real(b[5]), get_real(b[6]), get_real(b[7])});
    const P2 d = p.along({get_real(b[2]), get_real(b[3]), get_real(b[4])});
    const double len = std::hypot(d[0], d[1]);
    // Seen end on, or damaged: no line to draw.
    if (!(len > 0.0) || !std::isfinite(len)) return refuse(ier, err::kBadValue, {}, {*line});
    // Drawn from the foot of the view's origin: the line's own origin may lie anywhere along it.
    const P2 e{d[0] / len, d[1] / len};
    const double t = w0[0] * e[0] + w0[1] * e[1];
    const P2 f{w0[0] - t * e[0], w0[1] - t * e[1]}, f1{f[0] + e[0], f[1] + e[1]};
    const auto saved = m->g(ges::kBplane);
    m->set_g(ges::kBplane, get32(block(record(*m, view))[0], 0));
    const int code = make_draw_line(*m, f.data(), 0, f1.data(), 0, draft_line);
    m->set_g(ges::kBplane, saved);
    if (code) return refuse(ier, code, {}, {*line});
    return host::succeed(ier);
}

}  // extern "C"
