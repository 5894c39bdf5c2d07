// Measures of curves over their straight pieces.
#include "host/kernel/curve_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::kernel {

namespace {

// A composite curve may hold composite curves; one met again on the way would never end.
bool append_path(const model::Model& m, int elem, std::set<int>& open, std::vector<Segment>& out) {
    const model::Word* r = model::record(m, elem);
    if (!r) return false;
    if (model::header(r).type != model::kind::kCompositeCurve) {
        auto s = curve_segments(m, elem);
        if (!s) return false;
        out.insert(out.end(), s->begin(), s->end());
        return true;
    }
    const auto b = model::block(r);
    if (!model::member_list_fits(b, 0) || !open.insert(elem).second) return false;
    const std::int32_t count = model::get32(b[0], 0);
    for (std::int32_t k = 1; k <= count; ++k)
        if (!append_path(m, model::get32(b[static_cast<std::size_t>(k)], 0), open, out)) return false;
    open.erase(elem);
    return true;
}

double distance_to_path(const Vec& p, const std::vector<Segment>& path) {
    double best = INFINITY;
    for (const Segment& s : path) best = std::min(best, distance(Segment{p, p}, s));
    return best;
}

// The points of a piece that decide how far it strays from the other path: its ends, its middle
// and the feet on it of the other path's vertices.
bool piece_within(const Segment& s, const std::vector<Segment>& other, double tolerance) {
    std::vector<Vec> probes{s.a, s.b, {(s.a[0] + s.b[0]) / 2, (s.a[1] + s.b[1]) / 2, (s.a[2] + s.b[2]) / 2}};
    const Vec d = sub(s.b, s.a);
    const double len2 = dot(d, d);
    if (len2 > 0)
        for (const Segment& o : other)
            for (const Vec& v : {o.a, o.b}) {
                const double t = std::clamp(dot(sub(v, s.a), d) / len2, 0.0, 1.0);
                probes.push_back({s.a[0] + t * d[0], s.a[1] + t * d[1], s.a[2] + t * d[2]});
            }
    return std::all_of(probes.begin(), probes.end(),
                       [&](const Vec& p) { return distance_to_path(p, other) <= tolerance; });
}

double path_piece_length(const Segment& s) {
    const Vec d = sub(s.b, s.a);
    return std::sqrt(dot(d, d));
}

}  // namespace

std::optional<std::vector<Segment>> path_segments(const model::Model& m, int elem) {
    std::vector<Segment> out;
    std::set<int> open;
    if (!append_path(m, elem, open, out) || out.empty()) return std::nullopt;
    return out;
}

bool paths_coincide(const std::vector<Segment>& a, const std::vector<Segment>& b, double tolerance) {
    if (a.empty() || b.empty()) return false;
    auto within = [tolerance](const std::vector<Segment>& x, const std::vector<Segment>& y) {
        return std::all_of(x.begin(), x.end(), [&](const Segment& s) { return piece_within(s, y, tolerance); });
    };
    return within(a, b) && within(b, a);
}

}  // namespace host::kernel

namespace {

using host::kernel::Segment;

// The pieces of a curve of the current model, or false with the refusal posted.
bool measured_path(const char* routine, int curve, std::vector<Segment>& pieces, int* ier) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e), false;
    host::model::Model* m = host::model::current_model(ier);
    if (!m || !host::model::element_arg(*m, curve, ier)) return false;
    auto s = host::kernel::path_segments(*m, curve);
    if (!s) {
        host::model::refuse(ier, host::model::err::kWrongKind, {},
                            {curve, host::model::header(host::model::record(*m, curve)).type});
        return false;
    }
    pieces = std::move(*s);
    return true;
}

// The length from the start of the pieces to a position; false for a piece outside them or a
// parameter that is not finite.
bool length_along(const std::vector<Segment>& pieces, std::int64_t index, double parameter, double& length) {
    if (index < 1 || static_cast<std::size_t>(index) > pieces.size() || !std::isfinite(parameter)) return false;
    length = 0;
    for (std::int64_t k = 1; k < index; ++k) length += host::kernel::path_piece_length(pieces[static_cast<std::size_t>(k - 1)]);
    length += parameter * host::kernel::path_piece_length(pieces[static_cast<std::size_t>(index - 1)]);
    return true;
}

// A curve position as the callers lay it out: the index in an 8-byte slot, then the parameter.
struct SlotPosition {
    std::int32_t index;
    std::int32_t spare;
    double parameter;
};

}  // namespace

extern "C" {

int ysismp(const int* curve, double* length, int* ier) {
    *length = 0;
    std::vector<Segment> pieces;
    if (!measured_path("YSISMP", *curve, pieces, ier)) return host::kFailed;
    double total = 0;
    for (const Segment& s : pieces) total += host::kernel::path_piece_length(s);
    *length = total;
    return host::succeed(ier);
}

int yprlel(const int* curve, int* span1, double* parameter1, int* span2, double* parameter2, int* ier) {
    *span1 = *span2 = 0;
    *parameter1 = *parameter2 = 0;
    std::vector<Segment> pieces;
    if (!measured_path("YPRLEL", *curve, pieces, ier)) return host::kFailed;
    *span1 = 1;
    *span2 = static_cast<int>(pieces.size());
    *parameter2 = 1.0;
    return host::succeed(ier);
}

int ysism2(const int* curve, const void* position1, const void* position2, const int*, double*, const int*,
           double* length, double*, int* ier) {
    *length = 0;
    std::vector<Segment> pieces;
    if (!measured_path("YSISM2", *curve, pieces, ier)) return host::kFailed;
    SlotPosition from{}, to{};
    std::memcpy(&from, position1, sizeof from);
    std::memcpy(&to, position2, sizeof to);
    double a = 0, b = 0;
    if (!length_along(pieces, from.index, from.parameter, a))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {from.index});
    if (!length_along(pieces, to.index, to.parameter, b))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {to.index});
    *length = b - a;
    return host::succeed(ier);
}

int ysiimm(const int* a, const int* b, const int*, const double* tolerance, int* equal, int* ier) {
    *equal = 0;
    std::vector<Segment> pa, pb;
    if (!measured_path("YSIIMM", *a, pa, ier) || !measured_path("YSIIMM", *b, pb, ier)) return host::kFailed;
    if (!std::isfinite(*tolerance) || *tolerance < 0)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {});
    *equal = host::kernel::paths_coincide(pa, pb, *tolerance) ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
