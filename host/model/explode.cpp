// Host routines that turn placed details into plain elements: a drafting ditto or a symbol
// occurrence exploded into copies of its detail's elements, and the elements of one view's plane
// copied onto another view's plane. Each either completes or leaves the model as it was.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <map>
#include <optional>

#include "host/lists/lists.h"
#include "host/model/annotation_data.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// A two-dimensional placement: (x, y) goes to (t0 x + t2 y + t4, t1 x + t3 y + t5).
struct Placement {
    double t[6] = {1, 0, 0, 1, 0, 0};

    void apply(double& x, double& y) const noexcept {
        const double u = t[0] * x + t[2] * y + t[4], v = t[1] * x + t[3] * y + t[5];
        x = u;
        y = v;
    }
    void apply_vector(double& x, double& y) const noexcept {
        const double u = t[0] * x + t[2] * y, v = t[1] * x + t[3] * y;
        x = u;
        y = v;
    }
    // This placement after another one: (this o inner).
    Placement after(const Placement& inner) const noexcept {
        Placement p;
        const double* a = t;
        const double* b = inner.t;
        p.t[0] = a[0] * b[0] + a[2] * b[1];
        p.t[1] = a[1] * b[0] + a[3] * b[1];
        p.t[2] = a[0] * b[2] + a[2] * b[3];
        p.t[3] = a[1] * b[2] + a[3] * b[3];
        p.t[4] = a[0] * b[4] + a[2] * b[5] + a[4];
        p.t[5] = a[1] * b[4] + a[3] * b[5] + a[5];
        return p;
    }
    bool identity() const noexcept {
        return t[0] == 1 && t[1] == 0 && t[2] == 0 && t[3] == 1 && t[4] == 0 && t[5] == 0;
    }
    bool finite() const noexcept {
        for (double v : t)
            if (!std::isfinite(v)) return false;
        return true;
    }
    // Scale, rotation (radians) and mirror of a placement that keeps shapes (a rotation and a
    // uniform scale, possibly mirrored); nothing for any other.
    struct Similarity {
        double scale, angle;
        bool mirror;
    };
    std::optional<Similarity> similarity() const noexcept {
        const double c1 = std::hypot(t[0], t[1]), c2 = std::hypot(t[2], t[3]);
        const double tol = 1e-9 * std::max(c1, c2);
        if (!(c1 > 0) || std::fabs(c1 - c2) > tol || std::fabs(t[0] * t[2] + t[1] * t[3]) > tol * c1)
            return std::nullopt;
        return Similarity{c1, std::atan2(t[1], t[0]), t[0] * t[3] - t[1] * t[2] < 0};
    }
};

Placement placement_at(std::span<const Word> b, std::size_t at) {
    Placement p;
    for (std::size_t i = 0; i < 6; ++i) p.t[i] = get_real(b[at + i]);
    return p;
}
void put_placement(std::span<Word> b, std::size_t at, const Placement& p) {
    for (std::size_t i = 0; i < 6; ++i) set_real(b[at + i], p.t[i]);
}

template <class Pair>
int place_words(const Model& m, const Header& h, std::span<const Word> in, const Placement& p,
                std::vector<Word>& out, Pair&& pair);

// The data block of an element placed by p, or the host error (kWrongKind for a kind whose
// geometry cannot be placed, kBadValue for a placement that would distort it, kOutsideDimension
// for a point placed beyond the model dimension).
int placed_block(const Model& m, const Header& h, std::span<const Word> in, const Placement& p,
                 std::vector<Word>& out) {
    out.assign(in.begin(), in.end());
    if (p.identity()) return 0;
    const double dim = m.gr(ges::kDimension);
    bool outside = false;
    const auto pair = [&](std::size_t at) {
        double x = get_real(out[at]), y = get_real(out[at + 1]);
        p.apply(x, y);
        outside = outside || !(std::fabs(x) <= dim && std::fabs(y) <= dim);
        set_real(out[at], x);
        set_real(out[at + 1], y);
    };
    const int code = place_words(m, h, in, p, out, pair);
    return code ? code : outside ? err::kOutsideDimension : 0;
}

template <class Pair>
int place_words(const Model& m, const Header& h, std::span<const Word> in, const Placement& p,
                std::vector<Word>& out, Pair&& pair) {
    switch (h.type) {
        case kind::kDrawPoint:
            if (out.size() < 2) break;
            pair(0);
            return 0;
        case kind::kDrawLine: {
            // Unit normal n, distance c along it, end parameters along d = (n1, -n0).
            if (out.size() < 5) break;
            const double n0 = get_real(out[0]), n1 = get_real(out[1]), c = get_real(out[2]);
            double dx = n1, dy = -n0, ox = c * n0, oy = c * n1;
            p.apply_vector(dx, dy);
            p.apply(ox, oy);
            const double len = std::hypot(dx, dy);
            if (!(len > 0)) return err::kBadValue;
            dx /= len;
            dy /= len;
            const double nx = -dy, ny = dx;
            set_real(out[0], nx);
            set_real(out[1], ny);
            set_real(out[2], ox * nx + oy * ny);
            const double inf = m.gr(ges::kTolerances + 2);
            for (std::size_t k : {std::size_t{3}, std::size_t{4}}) {
                const double u = get_real(in[k]);
                if (std::fabs(std::fabs(u) - inf) < 1e-13) continue;  // runs on: stays at the infinity length
                double x = c * n0 + u * n1, y = c * n1 - u * n0;
                p.apply(x, y);
                set_real(out[k], x * dx + y * dy);
            }
            return 0;
        }
        case kind::kDrawCircle:
        case kind::kDrawEllipse: {
            // Centre, then the radius (or the two axes and the major axis' angle), then the start and
            // end angles, in degrees from the (major) axis.
            const bool ellipse = h.type == kind::kDrawEllipse;
            if (out.size() < (ellipse ? 7u : 5u)) break;
            auto s = p.similarity();
            if (!s) return err::kBadValue;
            s->angle *= 180.0 / std::numbers::pi;
            pair(0);
            std::size_t w = 2;
            set_real(out[w], get_real(in[w]) * s->scale);
            ++w;
            if (ellipse) {
                set_real(out[w], get_real(in[w]) * s->scale);
                ++w;
                const double a = get_real(in[w]);
                set_real(out[w], s->mirror ? s->angle - a : s->angle + a);
                ++w;
            }
            double a0 = get_real(in[w]), a1 = get_real(in[w + 1]);
            if (!ellipse) {
                a0 = s->mirror ? s->angle - a0 : s->angle + a0;
                a1 = s->mirror ? s->angle - a1 : s->angle + a1;
            } else if (s->mirror) {
                a0 = -a0;
                a1 = -a1;
            }
            // A mirror runs the arc the other way round: its ends change places.
            set_real(out[w], s->mirror ? a1 : a0);
            set_real(out[w + 1], s->mirror ? a0 : a1);
            return 0;
        }
        case kind::kLineString: {
            if (out.empty()) break;
            const auto npts = static_cast<std::size_t>(std::max<int>(get16(out[0], 0), 0));
            if (1 + 2 * npts > out.size()) break;
            for (std::size_t i = 0; i < npts; ++i) pair(1 + 2 * i);
            return 0;
        }
        case kind::kShape: {
            // The text point, then each polygon's points; materials and domains stay.
            if (out.size() < 4) break;
            const auto npol = static_cast<std::size_t>(std::max<int>(get16(out[0], 0), 0));
            pair(1);
            std::size_t w = 4;
            for (std::size_t k = 0; k < npol; ++k) {
                if (w >= out.size()) return err::kWrongKind;
                const auto npts = static_cast<std::size_t>(std::max<int>(get16(out[w], 0), 0));
                ++w;
                if (w + 2 * npts > out.size()) return err::kWrongKind;
                for (std::size_t i = 0; i < npts; ++i) pair(w + 2 * i);
                w += 2 * npts;
            }
            return 0;
        }
        case kind::kDrawDitto:
            if (out.size() < kDrawDittoWords) break;
            put_placement(out, 3, p.after(placement_at(in, 3)));
            return 0;
        case kind::kSymbolOccurrence:
            if (out.size() < kOccurrenceWords) break;
            put_placement(out, 1, p.after(placement_at(in, 1)));
            return 0;
        case kind::kAnnotation:
            // The geometry of texts and dimensions is in their component records, placed apart.
            return 0;
        default:
            break;
    }
    return err::kWrongKind;
}

// A copy of a record that belongs to one element (a shape's pattern record, a text's parameter),
// owned by `owner` (0 for a pattern record).
int copy_record(Model& m, int from, int owner, int* copy) {
    const Header h = header(record(m, from));
    const auto fb = block(record(m, from));
    const std::vector<Word> w(fb.begin(), fb.end());
    return add_element_in(m, h.type, h.form, w, static_cast<int>(m.g(ges::kWorkspace)), owner, copy);
}

// Copies the drafting elements of a workspace (ws) or of one background plane (plane, when not 0)
// onto the background plane `to` of workspace `to_ws`, placed by p, with their attributes. A
// dimension set's members and a shape's pattern record are copied with them. Gives the new
// elements in order, or the host error with the model as it was.
int copy_elements(Model& m, int ws, int plane, int to_ws, int to, const Placement& p, std::vector<int>& made,
                  int* failed_elem) {
    const Snapshot before(m);
    const auto undo = [&](int code) {
        before.restore(m);
        made.clear();
        return code;
    };
    std::map<int, int> copy_of;
    std::vector<int> sets;
    std::vector<std::pair<int, AnnotationData>> components;
    std::vector<Word> b;
    // Taken before the copies are made, which are not copied again.
    for (const int e : workspace_elements(m, ws)) {
        const Header h = header(record(m, e));
        // Symbols defined in the workspace are not part of its drawing.
        if (!is_drafting(h.type) || is_structure(h.type, h.form) || h.workspace != ws ||
            (plane && h.owner != plane))
            continue;
        if (const int code = placed_block(m, h, block(record(m, e)), p, b)) {
            *failed_elem = e;
            return undo(code);
        }
        int c = 0;
        if (const int code = add_element_in(m, h.type, h.form, b, to_ws, to, &c)) return undo(code);
        Header nh = h;
        nh.workspace = to_ws;
        nh.owner = to;
        nh.state = (h.state & ~kTemporary) | (header(record(m, c)).state & kTemporary);  // made now
        set_attributes(record(m, c), nh);
        if (h.type == kind::kShape && header(record(m, c)).length > 3) {
            // A pattern record belongs to one shape: the copy gets its own.
            const int pr = get32(block(record(m, c))[3], 0);
            if (pr && is_kind(m, pr, kind::kShapePattern)) {
                int cp = 0;
                if (const int code = copy_record(m, pr, 0, &cp)) return undo(code);
                set32(block(record(m, c))[3], 0, cp);
            }
        }
        // The parameters of a text or dimension go with its copy, and its components placed.
        for (const int pr : owned_parameters(m, e)) {
            int cp = 0;
            if (const int code = copy_record(m, pr, c, &cp)) return undo(code);
        }
        if (annotation_record(m, e)) {
            AnnotationData a = load_annotation(m, e);
            const bool annotation = h.type == kind::kAnnotation;
            if (const int code = annotation ? place_annotation(a, p.t) : place_associated_texts(a, p.t)) {
                *failed_elem = e;
                return undo(code);
            }
            components.emplace_back(c, std::move(a));
        }
        if (h.type == kind::kAnnotation && h.form == kind::kDimensionSetForm) sets.push_back(c);
        copy_of[e] = c;
        made.push_back(c);
    }
    // A copied set lists the copies of its members.
    const ReferenceMap to_copy = [&](std::int32_t& e) {
        const auto it = copy_of.find(e);
        if (it != copy_of.end()) e = it->second;
        return true;
    };
    for (int s : sets) renumber_references(record(m, s), to_copy);
    // A copied dimension measures the copies of its parents.
    for (auto& [c, a] : components) {
        for (Parent& parent : a.parents) {
            const auto it = copy_of.find(parent.elem);
            if (it != copy_of.end()) parent.elem = it->second;
        }
        if (const int code = store_annotation(m, c, a)) return undo(code);
    }
    return 0;
}

// Explodes a placed detail: copies the elements of workspace ws placed by p onto the instance's
// own plane (the instance is erased by the caller once all is done).
int explode(Model& m, int instance, int ws, const Placement& p, std::vector<int>& made, int* ier) {
    const Header h = header(record(m, instance));
    if (!p.finite()) return refuse(ier, err::kBadValue, {}, {instance});
    int failed = 0;
    if (ws == 0) return host::succeed(ier);  // an empty symbol: nothing to place
    if (const int code = copy_elements(m, ws, 0, h.workspace, h.owner, p, made, &failed))
        return refuse(ier, code, {}, {failed ? failed : instance, failed ? header(record(m, failed)).type : h.type});
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gidxdi(const int* n, const int* ditto, int* stack, int* ier) {
    const auto [m, r] = element_of_kind(n, *ditto, kind::kDrawDitto, 0, ier);
    if (!r) return host::kFailed;
    const int detail = get32(block(r)[0], 0);
    if (!is_kind(*m, detail, kind::kWorkspace)) return refuse(ier, err::kNoSuchElement, {}, {detail});
    const Snapshot before(*m);
    std::vector<int> made;
    if (explode(*m, *ditto, detail, placement_at(block(r), 3), made, ier)) return host::kFailed;
    // The copies of a set's members are reached through the set's copy, as on a plane.
    std::erase_if(made, [model = m](int e) { return containing_set(*model, e) != 0; });
    if (element_list(made, stack, ier)) {
        before.restore(*m);
        return host::kFailed;
    }
    erase_element(*m, *ditto);
    return host::kOk;
}

int gidxsy(const int* n, const int* occurrence, int* ier) {
    const auto [m, r] = element_of_kind(n, *occurrence, kind::kSymbolOccurrence, 0, ier);
    if (!r) return host::kFailed;
    const int symbol = get32(block(r)[0], 0);
    const Word* s = kind_arg(*m, symbol, kind::kSymbol, 0, ier);
    if (!s) return host::kFailed;
    const int detail = symbol_detail(block(s));
    if (detail && !is_kind(*m, detail, kind::kWorkspace)) return refuse(ier, err::kNoSuchElement, {}, {detail});
    std::vector<int> made;
    if (explode(*m, *occurrence, detail, placement_at(block(r), 1), made, ier))
        return host::kFailed;
    erase_element(*m, *occurrence);
    return host::kOk;
}

// A new drafting detail named `name` (its first `length` characters, 16 at most) holding copies of
// the drafting elements of a symbol's detail on a plane of its own, with a set that they are
// members of; an empty symbol gives an empty detail.
int gidcsd(const int* n, const int* symbol, const int* length, const char* name, int* detail, int* ier,
           std::size_t name_len) {
    const auto [m, s] = element_of_kind(n, *symbol, kind::kSymbol, 0, ier);
    if (!s) return host::kFailed;
    const int from = symbol_detail(block(s));
    if (from && !is_kind(*m, from, kind::kWorkspace)) return refuse(ier, err::kNoSuchElement, {}, {from});
    const std::size_t len = std::min<std::size_t>({static_cast<std::size_t>(std::max(*length, 0)), name_len, 16});
    const Snapshot before(*m);
    auto& model = *m;  // a structured binding cannot be captured by every compiler
    const auto undo = [&](int code, int elem, int type) {
        before.restore(model);
        return refuse(ier, code, {}, {elem, type});
    };
    std::vector<Word> wb(kNameWords + 1);
    set_text(std::span(wb).first(kNameWords), std::string_view(name, len));
    int ws = 0, set = 0, plane = 0;
    if (const int code = add_element_in(*m, kind::kWorkspace, 2, wb, 0, 0, &ws)) return undo(code, *symbol, 0);
    std::vector<Word> sb(kNameWords);
    set_text(sb, std::string_view(name, len));
    if (const int code = add_element_in(*m, kind::kSet, 1, sb, ws, 0, &set)) return undo(code, *symbol, 0);
    std::vector<Word> pb(kBplaneWords);
    for (const std::size_t i : {3u, 7u}) set_real(pb[i], 1.0);
    set32(pb[9], 0, 1);
    set32(pb[9], 4, set);
    if (const int code = add_element_in(*m, kind::kPlane, kind::kBplaneForm, pb, ws, 0, &plane))
        return undo(code, *symbol, 0);
    std::vector<int> made;
    int failed = 0;
    if (from)
        if (const int code = copy_elements(*m, from, 0, ws, plane, Placement{}, made, &failed))
            return undo(code, failed ? failed : *symbol, failed ? header(record(*m, failed)).type : 0);
    *detail = ws;
    return host::succeed(ier);
}

int gidvvw(const int* n, const int* from, const int* to, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* a = kind_arg(*m, *from, kind::kView, 0, ier);
    if (!a) return host::kFailed;
    const Word* b = kind_arg(*m, *to, kind::kView, 0, ier);
    if (!b) return host::kFailed;
    const int pa = get32(block(a)[0], 0), pb = get32(block(b)[0], 0);
    const Word* planes[] = {record(*m, pa), record(*m, pb)};
    for (const int p : {pa, pb})
        if (!is_kind(*m, p, kind::kPlane, kind::kBplaneForm)) return refuse(ier, err::kNoSuchElement, {}, {p});
    if (pa == pb) return host::succeed(ier);  // the view shows them already
    std::vector<int> made;
    int failed = 0;
    if (const int code = copy_elements(*m, header(planes[0]).workspace, pa, header(planes[1]).workspace, pb,
                                       Placement{}, made, &failed))
        return refuse(ier, code, {}, {failed});
    return host::succeed(ier);
}

}  // extern "C"
