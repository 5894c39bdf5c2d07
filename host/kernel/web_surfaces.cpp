// Surfaces of parts standing on their supports.
#include "host/kernel/web_surfaces.h"

#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;
using hk::Vec;

// Builds lines, planes, curves and surfaces in a model from curves and plain numbers, and plays
// back declared answers through hk::play where it does not compute them. Straightness and
// planarity of a curve are judged on sampled points, not on its equation. The B-spline routines
// form a sequence: gscbcv stores the form of a curve and returns its handle, gslncv gives the
// sizes, and gscncv copies the numbers out. These forms are shared state, kept for one model at a
// time together with that model's serial.
struct BsplineForm {
    std::vector<Vec> poles;
    std::vector<double> knots;
};

// The forms by curve: the handle of a form is its curve's element.
std::map<std::pair<std::uint64_t, int>, BsplineForm>& forms() {
    // The key is the model serial and the curve element, so taking the form of the same curve
    // again replaces the earlier one.
    static std::map<std::pair<std::uint64_t, int>, BsplineForm> f;
    return f;
}
// The model of the last form taken: the readers take only the handle.
std::uint64_t& forms_model() {
    // gscbcv sets this with each stored form; gslncv and gscncv use it as the first half of their
    // key. It is 0 until a form is taken and after a reset.
    static std::uint64_t serial = 0;
    return serial;
}

// The points a curve passes through: its span ends and a few points inside each span.
std::vector<Vec> samples(const hk::CurveForm& c) {
    std::vector<Vec> out;
    // Spans count from 1 and the parameter runs from 0 to 1 in each. Both ends of every span are
    // taken, so two spans give 10 points; the repeated joint does not disturb the farthest-point
    // searches.
    for (int i = 1; i <= c.segments(); ++i)
        for (double s : {0.0, 0.25, 0.5, 0.75, 1.0}) out.push_back(c.point(i, s));
    return out;
}

// Reads three consecutive reals starting at word k; the block must reach at least word k + 2.
Vec at(std::span<const hm::Word> b, std::size_t k) {
    return {hm::get_real(b[k]), hm::get_real(b[k + 1]), hm::get_real(b[k + 2])};
}

}  // namespace

namespace host::kernel {

void reset_bspline_forms() noexcept {
    // Handles given out before this are refused by the readers afterwards, as their lookup finds
    // nothing.
    forms().clear();
    forms_model() = 0;
}

}  // namespace host::kernel

extern "C" {

int gj0vum(const char* quantity, const char* unit, const double* value, double* converted, int* ier,
           std::size_t quantity_len, std::size_t unit_len) {
    *converted = 0;
    if (int e = host::journal::enter("GJ0VUM")) return host::fail(ier, e);
    const host::CharArg q(quantity, quantity_len), u(unit, unit_len);
    if (q.text() != "LENGTH" || u.text() != "METER")
        return hm::refuse(ier, hm::err::kBadValue, {q.text(), u.text()});
    // The model supplies the length of its unit in millimetres. With 25.4, a value of 10 becomes
    // 10 * 25.4 / 1000 = 0.254 metres.
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    *converted = *value * m->gr(hm::ges::kUnit) / 1000.0;  // millimetres per model unit
    return host::succeed(ier);
}

// Two farthest-point searches decide the kind: the first gives a direction, the second the
// greatest offset from the line along it. A curve that is neither straight nor planar, or that has
// no extent, still succeeds, with kind and element 0. The kind is set only after the element was
// made.
int gstimp(const int* n, const int* curve, const int*, int* kind, int* element, int* ier) {
    *kind = *element = 0;
    if (int e = host::journal::enter("GSTIMP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = hk::curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    const std::vector<Vec> pts = samples(*c);
    const double tol = m->gr(hm::ges::kTolerances + 1);
    const Vec p0 = pts.front();
    // The farthest point from the start gives the direction; the farthest from that line the plane.
    Vec d{};
    // Measuring from the start instead of taking the last point also gives a direction for a
    // closed curve, whose ends coincide.
    for (const Vec& p : pts)
        if (hk::norm(hk::sub(p, p0)) > hk::norm(d)) d = hk::sub(p, p0);
    // All samples lie within the tolerance of the start, so there is no direction to normalise.
    if (!(hk::norm(d) > tol)) return host::succeed(ier);
    const Vec u = hk::unit(d);
    Vec off{};
    double far = 0;
    for (const Vec& p : pts) {
        // Taking away the part of r along u leaves its offset perpendicular to the line. With r =
        // (3, 4, 0) and u = (1, 0, 0), across is (0, 4, 0) and its length 4.
        const Vec r = hk::sub(p, p0);
        const Vec across =
            hk::sub(r, {u[0] * hk::dot(r, u), u[1] * hk::dot(r, u), u[2] * hk::dot(r, u)});
        if (hk::norm(across) > far) far = hk::norm(across), off = across;
    }
    if (far <= tol) {
        // p0 + d is the farthest sample itself, so the new line runs between two points of the
        // curve.
        const Vec p1{p0[0] + d[0], p0[1] + d[1], p0[2] + d[2]};
        if (int e = hm::make_line(*m, p0.data(), 1, p1.data(), 1, element))
            return hm::refuse(ier, e);
        *kind = 1;
        return host::succeed(ier);
    }
    // off has no part along u, so u and v are perpendicular and span the candidate plane. This
    // point is reached only with far above the tolerance, so off can be normalised.
    const Vec v = hk::unit(off), normal = hk::unit(hk::cross(u, v));
    // One sample farther than the tolerance from the plane is enough to answer 0; no element has
    // been made by then.
    for (const Vec& p : pts)
        if (std::fabs(hk::dot(hk::sub(p, p0), normal)) > tol) return host::succeed(ier);
    // The plane is given as a point followed by its two directions.
    const std::array<double, 9> def{p0[0], p0[1], p0[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    if (int e = hm::make_plane(*m, def, element)) return hm::refuse(ier, e);
    *kind = 2;
    return host::succeed(ier);
}

int gsctka(const int* n, const int* conic, int* curve, int* ier) {
    *curve = 0;
    if (int e = host::journal::enter("GSCTKA")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *conic, ier);
    if (!r) return host::kFailed;
    const int type = hm::header(r).type;
    // This accepts the whole range of kind codes from circle to hyperbola, so it relies on the
    // conic kinds being numbered together.
    if (type < hm::kind::kCircle || type > hm::kind::kHyperbola)
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*conic, type});
    // The same single curve as for any curve, made temporary.
    const int one = 1, zero = 0;
    int scratch = 0;
    if (gictmm(&one, ier)) return host::kFailed;
    const int failed = gsctmp(n, conic, curve, ier);
    // The mode is switched back whether or not gsctmp succeeded, or later elements would be made
    // temporary as well. The separate status variable keeps the code gsctmp left in ier.
    gictmm(&zero, &scratch);
    return failed;
}

int gcwscl(const int* n, const int* curve, const double* vector, const double* from,
           const double* to, int* surface, int* ier) {
    *surface = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // Only a line is computed here. For another curve the declared answer is looked up by the
    // curve alone; the vector and the distances take no part in the key.
    if (!hm::is_kind(*m, *curve, hm::kind::kLine)) {
        hk::Played p;
        if (int e = hk::play("GCWSCL", hk::key_of({*curve}), *m, p)) return host::fail(ier, e);
        *surface = p.made.empty() ? 0 : p.made.front();
        if (p.code) return host::fail(ier, p.code);
        return host::succeed(ier);
    }
    if (int e = host::journal::enter("GCWSCL")) return host::fail(ier, e);
    const auto b = hm::block(hm::record(*m, *curve));
    const Vec v{vector[0], vector[1], vector[2]};
    // A zero vector gives no direction and equal distances sweep nothing. The negated test refuses
    // a NaN vector too.
    if (!(hk::norm(v) > 0) || !std::isfinite(*from) || !std::isfinite(*to) || *from == *to)
        return hm::refuse(ier, hm::err::kBadValue, {}, {*curve});
    // In a line's block, words 2 to 4 hold the direction and words 5 to 7 a point on the line.
    const Vec d = hk::unit(at(b, 2)), o = at(b, 5), w = hk::unit(v);
    // Both vectors have length 1, so the cross product's length is the sine of the angle between
    // them. A line swept along itself would span no plane.
    if (!(hk::norm(hk::cross(d, w)) > 1e-12))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*curve});
    // Starts where the sweep starts and runs along the sweep.
    const double s = *from, sign = *to > *from ? 1.0 : -1.0;
    const std::array<double, 9> def{
        o[0] + s * w[0], o[1] + s * w[1], o[2] + s * w[2], d[0], d[1], d[2],
        sign * w[0],     sign * w[1],     sign * w[2]};
    if (int e = hm::make_planar_surface(*m, def, surface)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gscbcv(const int* n, const int* curve, const int*, int* form, int* ier) {
    *form = 0;
    if (int e = host::journal::enter("GSCBCV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = hk::curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    BsplineForm f;
    f.poles.push_back(c->point(1, 0.0));
    // Neighbouring spans share a pole, so n spans give n + 1 poles: the start of the first span
    // and the end of each.
    for (int i = 1; i <= c->segments(); ++i) f.poles.push_back(c->point(i, 1.0));
    // Clamped degree-1 knots, uniform over the spans.
    const double k = static_cast<double>(c->segments());
    // Two spans give the knots 0, 0, 0.5, 1, 1: five, which is the three poles plus the degree
    // plus 1.
    f.knots.push_back(0.0);
    for (int i = 0; i <= c->segments(); ++i) f.knots.push_back(i / k);
    f.knots.push_back(1.0);
    // Forms of another model are dropped before the serial changes, since the readers look up only
    // under the latest serial.
    if (forms_model() != m->serial) forms().clear();
    forms_model() = m->serial;
    forms()[{m->serial, *curve}] = std::move(f);
    *form = *curve;
    return host::succeed(ier);
}

int gslncv(const int* form, int* poles, int* degree, int* knots, int* ier) {
    *poles = *degree = *knots = 0;
    if (int e = host::journal::enter("GSLNCV")) return host::fail(ier, e);
    // find is used so that an unknown handle is refused and not entered as an empty form.
    auto it = forms().find({forms_model(), *form});
    if (it == forms().end()) return hm::refuse(ier, hm::err::kNoSuchElement, {}, {*form});
    *poles = static_cast<int>(it->second.poles.size());
    *degree = 1;
    *knots = static_cast<int>(it->second.knots.size());
    return host::succeed(ier);
}

// The caller must provide three reals per pole and one per knot, in the numbers gslncv reports:
// three poles and five knots need 9 and 5 reals.
int gscncv(const int* form, double* poles, double* knots, int* ier) {
    if (int e = host::journal::enter("GSCNCV")) return host::fail(ier, e);
    auto it = forms().find({forms_model(), *form});
    if (it == forms().end()) return hm::refuse(ier, hm::err::kNoSuchElement, {}, {*form});
    std::size_t i = 0;
    for (const Vec& p : it->second.poles)
        for (double x : p) poles[i++] = x;
    for (std::size_t k = 0; k < it->second.knots.size(); ++k) knots[k] = it->second.knots[k];
    return host::succeed(ier);
}

int gssbsp(const int* n, const int* degree_along, const int* degree_across, const int* poles_along,
           const int* poles_across, const double* poles, const double* knots_along,
           const double* knots_across, const double*, int* surface, int* ier) {
    *surface = 0;
    if (int e = host::journal::enter("GSSBSP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const int na = *poles_along, nc = *poles_across;
    // Each direction needs at least one pole more than its degree. This also bounds the degrees,
    // so the knot counts below stay at or under 200000 and fit an int.
    if (*degree_along < 1 || *degree_across < 1 || na <= *degree_along || nc <= *degree_across ||
        na > 100000 || nc > 100000)
        return hm::refuse(ier, hm::err::kBadValue, {}, {na, nc});
    const std::size_t count = static_cast<std::size_t>(na) * static_cast<std::size_t>(nc);
    const std::size_t ka = static_cast<std::size_t>(na + *degree_along + 1),
                      kc = static_cast<std::size_t>(nc + *degree_across + 1);
    // Two header words, three per pole, one per knot: degrees 3 by 3 with 4 by 4 poles take 2 + 48
    // + 8 + 8 = 66 words.
    std::vector<hm::Word> b(2 + 3 * count + ka + kc);
    hm::set32(b[0], 0, *degree_along);
    hm::set32(b[0], 4, *degree_across);
    hm::set32(b[1], 0, na);
    hm::set32(b[1], 4, nc);
    std::size_t w = 2;
    for (std::size_t i = 0; i < count; ++i) {
        // The input advances four values per pole while the block advances three. A refusal
        // reports the pole's number counted from 1.
        const double weight = poles[4 * i + 3];
        if (!(weight > 0) || !std::isfinite(weight))
            return hm::refuse(ier, hm::err::kBadValue, {}, {int(i + 1)});
        for (std::size_t k = 0; k < 3; ++k) {
            const double x = poles[4 * i + k];
            if (!std::isfinite(x)) return hm::refuse(ier, hm::err::kBadValue, {}, {int(i + 1)});
            hm::set_real(b[w++], x);
        }
    }
    // w carries on where the poles ended, which fixes the order of the block: poles, knots along,
    // knots across. The model is not touched until add_element, so the refusals above leave it
    // unchanged.
    for (std::size_t k = 0; k < ka; ++k) hm::set_real(b[w++], knots_along[k]);
    for (std::size_t k = 0; k < kc; ++k) hm::set_real(b[w++], knots_across[k]);
    if (int e = hm::add_element(*m, hm::kind::kSurface, hk::kBsplineSurfaceForm, b, surface))
        return hm::refuse(ier, e);
    return host::succeed(ier);
}

int verdir(const int* n, const int* surface, const int*, const double*, int* answer, int* ier) {
    *answer = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *surface, ier)) return host::kFailed;
    hk::Played p;
    // The key is empty: the surface must exist, but it does not select the answer.
    if (int e = hk::play("VERDIR", "", *m, p, 1)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    *answer = p.ints.empty() ? 0 : p.ints.front();
    return host::succeed(ier);
}

int gsexss(const int* n, const int* surface, const int* side, const double*, int* extended,
           int* ier) {
    *extended = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *surface, ier)) return host::kFailed;
    hk::Played p;
    // Only the side selects the declared answer; the surface is checked for existence and the
    // length is not read.
    if (int e = hk::play("GSEXSS", hk::key_of({*side}), *m, p)) return host::fail(ier, e);
    if (p.code) {
        // A played answer can carry both new elements and a failure code. The elements are erased
        // so that a failed call leaves none of them in the model.
        for (int e : p.made) hm::erase_element(*m, e);
        return host::fail(ier, p.code);
    }
    *extended = p.made.empty() ? 0 : p.made.front();
    return host::succeed(ier);
}

}  // extern "C"
