// The trace of ship geometry in a plane: the pieces where the elements cross it, trace_chained end to
// end; and the box_frames of box objects as the site declared them.
#include "host/ship/plane_traces.h"

#include <cmath>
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
    if (gsmxk2(model, &elem, plane, &option, &stack, &x, ier)) return false;
    int size = 0, count = 0, own = 0;
    bool ok = stack == 0 || !gusinf(&stack, &size, &count, ier);
    for (int i = 1; ok && i <= count; ++i) {
        // The kernel's element lists hold native integers.
        int line = 0;
        if (gusrea(&stack, &i, &line, ier)) {
            ok = false;
            break;
        }
        if (auto c = hk::curve_form(m, line); c && c->start_given && c->end_given)
            out.push_back({c->point(1, 0.0), c->point(c->segments(), 1.0)});
        hm::erase_element(m, line);
    }
    if (stack != 0) gusend(&stack, ok ? ier : &own);
    return ok;
}

// The pieces in chains: each chain grows at either end by a piece that meets it there.
std::vector<TracePiece> trace_chained(std::vector<TracePiece> rest, double tolerance) {
    std::vector<TracePiece> out;
    auto meets = [&](const hk::Vec& a, const hk::Vec& b) { return hk::norm(hk::sub(a, b)) <= tolerance; };
    while (!rest.empty()) {
        std::vector<TracePiece> chain{rest.front()};
        rest.erase(rest.begin());
        for (bool grown = true; grown;) {
            grown = false;
            for (std::size_t i = 0; i < rest.size() && !grown; ++i) {
                const TracePiece p = rest[i];
                if (meets(chain.back().second, p.first)) chain.push_back(p);
                else if (meets(chain.back().second, p.second)) chain.push_back({p.second, p.first});
                else if (meets(chain.front().first, p.second)) chain.insert(chain.begin(), p);
                else if (meets(chain.front().first, p.first)) chain.insert(chain.begin(), {p.second, p.first});
                else continue;
                rest.erase(rest.begin() + std::ptrdiff_t(i));
                grown = true;
            }
        }
        out.insert(out.end(), chain.begin(), chain.end());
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
        int elem = w;
        // A structure object stands for the element it is attached to.
        if (const auto* o = host::objects::find({*model, elem})) elem = o->element;
        const hm::Word* r = hm::record(*m, elem);
        if (!r || !traced_kind(hm::header(r).type)) continue;
        if (!trace_crossings(*m, model, elem, plane, pieces, ier)) return host::kFailed;
    }
    if (pieces.empty()) return host::succeed(ier);
    hk::CurveForm c;
    for (const TracePiece& p : trace_chained(std::move(pieces), m->gr(hm::ges::kTolerances + 1))) {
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

void set_box_frame(int model, int object, const std::array<double, 12>& frame) { box_frames()[{model, object}] = frame; }
void reset_box_frames() noexcept { box_frames().clear(); }

}  // namespace host::ship
