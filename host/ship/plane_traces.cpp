// The trace of ship geometry in a plane: the pieces where the elements cross it, trace_chained end to
// end; and the box_frames of box objects as the site declared them.
#include "host/lists/handle_lists.h"
#include "host/ship/plane_traces.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/planar_intersections.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/objects/objects.h"

namespace hk = host::kernel;
namespace hm = host::model;

namespace {

using TracePiece = std::pair<hk::Vec, hk::Vec>;

bool traced_kind(int type) {
    return type == hm::kind::kPlane || type == 5 || type == 6 || type == 13;
}

// The bounded pieces where an element crosses the plane; false when the kernel refused it.
bool trace_crossings(hm::Model& m, const int* model, int elem, const int* plane, std::vector<TracePiece>& out,
                     int* ier) {
    int stack = 0, x = 0;
    const int option = 0;
    // The crossings arrive as a list of new elements in the model. Both are temporary here: each
    // element is erased once its ends are read, and the list is released at the end.
    if (gsmxk2(model, &elem, plane, &option, &stack, &x, ier)) return false;
    int size = 0, count = 0, own = 0;
    // A stack of 0 means no crossing and counts as success, as count stays 0 and the loop does not
    // run.
    bool ok = stack == 0 || !gusinf(&stack, &size, &count, ier);
    for (int i = 1; ok && i <= count; ++i) {
        int line = 0;
        if (host::read_handle(stack, i, &line, ier)) {
            ok = false;
            break;
        }
        if (auto c = hk::curve_form(m, line); c && c->start_given && c->end_given) {
            // Only the start of the first segment and the end of the last are kept, so a crossing
            // of several segments is reduced to the straight piece between its two ends.
            const TracePiece p{c->point(1, 0.0), c->point(c->segments(), 1.0)};
            bool finite = true;
            for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(p.first[k]) && std::isfinite(p.second[k]);
            if (finite) out.push_back(p);
        }
        // Erased even when the line gave no piece, being unbounded or not finite, so that it does
        // not stay behind in the model.
        hm::erase_element(m, line);
    }
    // After a failure the release reports into own, so that ier still holds the first error.
    if (stack != 0) gusend(&stack, ok ? ier : &own);
    return ok;
}

// The pieces in chains: each chain grows at either end by a piece that meets it there. The ends
// are found through a grid of cells as wide as the tolerance, so that the chaining stays linear.
std::vector<TracePiece> trace_chained(const std::vector<TracePiece>& pieces, double tolerance) {
    using Cell = std::array<long long, 3>;
    // A cell needs a width above zero because coordinates are divided by it. With a tolerance of 0
    // the tiny width only sorts the ends into cells; take still accepts nothing but equal points.
    const double width = tolerance > 0 ? tolerance : 1e-9;
    auto cell_of = [&](const hk::Vec& p) {
        return Cell{static_cast<long long>(std::floor(p[0] / width)), static_cast<long long>(std::floor(p[1] / width)),
                    static_cast<long long>(std::floor(p[2] / width))};
    };
    std::map<Cell, std::vector<std::size_t>> ends;  // cell -> 2 * piece + end
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // End numbers pack piece and side: piece 3 has ends 6 (its first point) and 7 (its
        // second), so e / 2 gives the piece and e % 2 the side.
        ends[cell_of(pieces[i].first)].push_back(2 * i);
        ends[cell_of(pieces[i].second)].push_back(2 * i + 1);
    }
    std::vector<bool> used(pieces.size(), false);
    auto end_point = [&](std::size_t e) { return e % 2 == 0 ? pieces[e / 2].first : pieces[e / 2].second; };
    // An unused piece with an end within tolerance of p, as its end number; none: SIZE_MAX.
    auto take = [&](const hk::Vec& p) {
        const Cell c = cell_of(p);
        // Two points within the tolerance lie at most one cell apart on each axis, so 27 cells are
        // enough. With a tolerance of 0.5, a point at 1.2 is in cell 2 and its partners lie from
        // 0.7 to 1.7, in cells 1 to 3.
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = ends.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == ends.end()) continue;
                    for (std::size_t e : it->second)
                        if (!used[e / 2] && hk::norm(hk::sub(end_point(e), p)) <= tolerance) {
                            // Marking the piece here keeps it from being taken again from either
                            // end, which is what ends the loops below, also on a closed contour.
                            // Where several pieces meet, the first one found is taken, not the
                            // nearest.
                            used[e / 2] = true;
                            return e;
                        }
                }
        return SIZE_MAX;
    };
    std::vector<TracePiece> out;
    // Take pieces 0 to 1, 2 to 1 and 0 to -1 on a line. The first seeds the chain, the second is
    // turned to 1 to 2 behind it, the third to -1 to 0 before it, and the chain runs from -1 to 2.
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        std::vector<TracePiece> back{pieces[first]}, front;
        for (std::size_t e; (e = take(back.back().second)) != SIZE_MAX;) {
            const TracePiece& p = pieces[e / 2];
            // A piece met at its second point is turned round, so that it leads away from the
            // chain's end.
            back.push_back(e % 2 == 0 ? p : TracePiece{p.second, p.first});
        }
        const hk::Vec start = back.front().first;
        for (hk::Vec at = start;;) {
            const std::size_t e = take(at);
            if (e == SIZE_MAX) break;
            const TracePiece& p = pieces[e / 2];
            // The test is the reverse of the one above: a piece growing the front must finish at
            // the current start, so one met at its first point is turned.
            front.push_back(e % 2 == 1 ? p : TracePiece{p.second, p.first});
            at = front.back().first;
        }
        // The front pieces were gathered going outward from the start, so they are written in
        // reverse to read in running order.
        out.insert(out.end(), front.rbegin(), front.rend());
        out.insert(out.end(), back.begin(), back.end());
    }
    return out;
}

std::map<std::pair<int, int>, std::array<double, 12>>& box_frames() {
    static std::map<std::pair<int, int>, std::array<double, 12>> f;
    return f;
}

}  // namespace

extern "C" {

int sh2uais5(const int* model, const int* elements, const int* plane, int* trace, int* count, int* ier) {
    *trace = *count = 0;
    if (int e = host::journal::enter("SH2UAIS5")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m || !hm::kind_arg(*m, *plane, hm::kind::kPlane, 0, ier)) return host::kFailed;
    if (*elements == 0) return host::succeed(ier);
    int size = 0, n = 0;
    if (gusinf(elements, &size, &n, ier)) return host::kFailed;
    if (size != 4) return hm::refuse(ier, hm::err::kBadValue, {}, {size});
    std::vector<TracePiece> pieces;
    for (int i = 1; i <= n; ++i) {
        host::be_i32 w;
        if (gusrea(elements, &i, &w, ier)) return host::kFailed;
        // The number is looked up as an object first, and is taken as an element only when no such
        // object exists.
        int elem = w;
        // A structure object stands for the element it is attached to.
        if (const auto* o = host::objects::find({*model, elem})) elem = o->element;
        const hm::Word* r = hm::record(*m, elem);
        if (!r || !traced_kind(hm::header(r).type)) continue;
        if (!trace_crossings(*m, model, elem, plane, pieces, ier)) return host::kFailed;
    }
    // With no pieces the call ends before a curve is made, leaving trace and count at 0.
    if (pieces.empty()) return host::succeed(ier);
    hk::CurveForm c;
    // Separate chains follow one another in the same curve, so consecutive spans need not meet
    // where one chain ends and the next begins.
    for (const TracePiece& p : trace_chained(pieces, m->gr(hm::ges::kTolerances + 1))) {
        hk::Span s;
        s.a = p.first;
        s.b = p.second;
        c.spans.push_back(s);
    }
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, hk::polynomial_curve_block(c), trace))
        return hm::refuse(ier, e);
    *count = c.segments();
    return host::succeed(ier);
}

int girbox(const int* model, const int* object, double* origin, double* a1, double* a2, double* a3, int* ier) {
    for (double* v : {origin, a1, a2, a3})
        for (int k = 0; k < 3; ++k) v[k] = 0;
    if (int e = host::journal::enter("GIRBOX")) return host::fail(ier, e);
    const auto f = box_frames().find({*model, *object});
    if (f == box_frames().end()) return hm::refuse(ier, host::objects::err::kNoSuchObject, {}, {*object});
    double* out[4] = {origin, a1, a2, a3};
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k) out[v][k] = f->second[std::size_t(3 * v + k)];
    return host::succeed(ier);
}

}  // extern "C"

namespace host::ship {

// Declaring a frame again for the same model and object replaces the earlier one.
void set_box_frame(int model, int object, const std::array<double, 12>& frame) { box_frames()[{model, object}] = frame; }
void reset_box_frames() noexcept { box_frames().clear(); }

}  // namespace host::ship
