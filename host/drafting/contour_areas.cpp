// Areas bounded by a contour, seen in the current view, and points located in them.
#include "host/drafting/contour_areas.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace hk = host::kernel;
namespace hm = host::model;

namespace {

using P2 = std::array<double, 2>;

struct Area {
    std::vector<P2> corners;
    double tolerance = 0;
};

std::map<std::pair<std::uint64_t, int>, Area>& areas() {
    static std::map<std::pair<std::uint64_t, int>, Area> a;
    return a;
}

// A space point as the current view draws it.
int drawn(const int* n, hm::Model& m, const hk::Vec& p, P2& out, int* ier) {
    int point = 0, draft = 0;
    if (int e = hm::make_point(m, p.data(), &point)) return hm::refuse(ier, e);
    const int r = gdo2pt(n, &point, &draft, ier);
    if (!r) {
        const auto line = hm::element_polyline(m, draft);
        if (!line.empty()) out = {line[0][0], line[0][1]};
        hm::erase_element(m, draft);
    }
    hm::erase_element(m, point);
    return r;
}

double segment_distance(const P2& p, const P2& a, const P2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

}  // namespace

namespace host::drafting {
void reset_contour_areas() { areas().clear(); }
}  // namespace host::drafting

extern "C" {

int j70xsha(const int* n, const int* curves, const double* tolerance, int* area, int* ier) {
    *area = 0;
    if (int e = host::journal::enter("J70XSHA")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(curves, &size, &count, ier)) return host::kFailed;
    Area a;
    a.tolerance = *tolerance;
    for (int i = 1; i <= count; ++i) {
        unsigned char w[4];
        if (gusrea(curves, &i, w, ier)) return host::kFailed;
        const int curve = static_cast<int>(host::load_be32(w));
        const auto c = hk::curve_form(*m, curve);
        if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {curve});
        for (int s = 1; s <= c->segments(); ++s) {
            const hk::Span& span = c->spans[static_cast<std::size_t>(s - 1)];
            const bool straight = span.kind == hk::Span::kStraight;
            const int chords = straight ? 1 : 16;
            for (int k = 0; k < chords; ++k) {
                P2 d{};
                if (drawn(n, *m, c->point(s, double(k) / chords), d, ier)) return host::kFailed;
                if (a.corners.empty() || std::hypot(d[0] - a.corners.back()[0], d[1] - a.corners.back()[1]) > 0)
                    a.corners.push_back(d);
            }
        }
    }
    if (a.corners.size() < 3) return hm::refuse(ier, hm::err::kBadValue, {}, {static_cast<int>(a.corners.size())});
    const double at[2] = {a.corners[0][0], a.corners[0][1]};
    if (int e = hm::make_draw_point(*m, at, area)) return hm::refuse(ier, e);
    areas()[{m->serial, *area}] = std::move(a);
    return host::succeed(ier);
}

int gcdios(const int* n, const int* area, const int* point, int* position, int* ier) {
    *position = 0;
    if (int e = host::journal::enter("GCDIOS")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m || !hm::element_arg(*m, *point, ier)) return host::kFailed;
    const auto it = areas().find({m->serial, *area});
    if (it == areas().end() || !hm::record(*m, *area)) return hm::refuse(ier, hm::err::kNoSuchElement, {}, {*area});
    const auto line = hm::element_polyline(*m, *point);
    if (line.size() != 1) return hm::refuse(ier, hm::err::kWrongKind, {}, {*point});
    const P2 p{line[0][0], line[0][1]};
    const std::vector<P2>& c = it->second.corners;
    bool inside = false;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if (segment_distance(p, c[j], c[i]) <= it->second.tolerance) {
            *position = 2;
            return host::succeed(ier);
        }
        if ((c[i][1] > p[1]) != (c[j][1] > p[1]) &&
            p[0] < (c[j][0] - c[i][0]) * (p[1] - c[i][1]) / (c[j][1] - c[i][1]) + c[i][0])
            inside = !inside;
    }
    *position = inside ? 1 : 3;
    return host::succeed(ier);
}

}  // extern "C"
