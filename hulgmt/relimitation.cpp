// Relimitation of a curve at a point, the neighbour of a curve's end in a stack, closed contours
// made of the curves of a stack, and the copy of a curve named by its identifier.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/kernel/error_records.h"
#include "host/model/curve_data.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/space_details.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kEndSelector = 1;  // the end point; any other value the start point
constexpr int kWorkspaceIsDetail = 2001, kWorkspaceLocked = 2002;
// The host's switch byte of the module's block that a curve copy clears first.
constexpr std::size_t kCurveSwitch = 35;

constexpr int kStoredCurveKind = 3, kNoCurveData = 6, kNoTable = 36, kCurveRefused = 7, kCurveNotMade = 1997;
constexpr int kDamagedCurveChain = 9708;  // a chain that holds no usable curve data

// A word of the data area by its index counted from 1; null outside the area.
const host::model::Word* stored_word(int index, int size) {
    const auto area = host::model::data_area();
    const long long at = static_cast<long long>(index) + host::model::decale(17);
    if (size < 0 || at < 1 || at + size - 1 > static_cast<long long>(area.size())) return nullptr;
    return &area[std::size_t(at) - 1];
}

// A new curve of the current model from the curve data chained to element ref.
bool rebuild_stored_curve(int model, int ref, int* copy, int* ier) {
    const int anchor = 122, zero = 0, b2 = 2, b3 = 3;
    int chain = 0;
    if (lecchn(&anchor, &ref, &zero, &chain, ier)) return true;
    int i2 = 0, n2 = 0, i3 = 0, n3 = 0;
    if (chain == 0 || !adres1(&chain, &b2, &i2, &n2) || !adres1(&chain, &b3, &i3, &n3))
        return *ier = host::post_error(kDamagedCurveChain, {}, {ref}), true;
    const host::model::Word* block2 = stored_word(i2, n2);
    const host::model::Word* block3 = stored_word(i3, n3);
    if (!block2 || !block3 || n3 < 1) return *ier = host::post_error(kDamagedCurveChain, {}, {ref}), true;
    const void* base = host::table_anchor();
    const int real8 = 3, capacity = n3 + 52;
    int first = 0, table = 0;
    struct Release {
        int* handle;
        ~Release() {
            int scratch = 0;
            if (*handle) detes(handle, &scratch);
        }
    } release{&table};
    if (altes(base, &real8, &capacity, &first, &table, ier)) return *ier = host::post_error(kNoTable), true;
    double* values = host::table_at<double>(base, first, 8);
    if (resat1(block2, &n2, block3, &n3, values, &capacity, ier)) return true;
    int length = 0;
    if (loncrb(values, &length)) return *ier = *ier ? *ier : host::post_error(kDamagedCurveChain, {}, {ref}), true;
    int made = 0;
    if (defcrv(&zero, &length, values + 1, values, &zero, &made, ier)) {
        const int pending = host::pending_error(), cause = pending ? pending : *ier;
        *ier = host::post_error(cause == 200 || cause == 201 ? kCurveRefused : kCurveNotMade);
        return true;
    }
    hulgmt::Temporary made_curve(model);
    *made_curve.out() = made;
    int handle = 0;
    if (giupla(&made, &handle, ier)) return true;
    made_curve.keep();
    *copy = handle;
    return false;
}

bool is_conic_or_composite(int type) { return type >= hulgmt::type::kCircle && type <= hulgmt::type::kComposite; }

// The curves of a stack with their ends, and the ends filed by position on a grid of the point
// tolerance, so that the curve touching an end is found among a few neighbours rather than by a
// pass over the whole stack.
class EndIndex {
  public:
    struct Curve {
        int handle;
        hulgmt::chains::Point start, end;
    };
    EndIndex(std::vector<Curve> curves, double tolerance) : curves_(std::move(curves)), tolerance_(tolerance) {
        if (tolerance_ <= 0) return;  // nothing lies closer than no distance
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            cells_[cell_of(curves_[i].start)].push_back(i);
            cells_[cell_of(curves_[i].end)].push_back(i);
        }
    }
    const Curve& operator[](std::size_t i) const { return curves_[i]; }
    std::size_t size() const { return curves_.size(); }

    // The first curve in stack order, other than `from` and those refused, with an end closer
    // than the tolerance to p; selector +1 when its start touches, -1 when only its end does.
    template <class Refused>
    std::optional<std::size_t> touching(const hulgmt::chains::Point& p, std::size_t from, Refused refused,
                                        int* selector) const {
        std::optional<std::size_t> best;
        each_touching(p, from, [&](std::size_t i) {
            if ((!best || i < *best) && !refused(i)) best = i;
        });
        if (best) *selector = near(curves_[*best].start, p) ? 1 : -1;
        return best;
    }
    // Calls f for every curve other than `from` with an end closer than the tolerance to p.
    template <class F>
    void each_touching(const hulgmt::chains::Point& p, std::size_t from, F f) const {
        if (tolerance_ <= 0) return;
        const Cell c = cell_of(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto at = cells_.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (at == cells_.end()) continue;
                    for (std::size_t i : at->second)
                        if (i != from && (near(curves_[i].start, p) || near(curves_[i].end, p))) f(i);
                }
    }
    bool near(const hulgmt::chains::Point& a, const hulgmt::chains::Point& b) const {
        return hulgmt::chains::point_distance(a, b) < tolerance_;
    }

  private:
    using Cell = std::array<long long, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const noexcept {
            std::size_t h = 0;
            for (long long v : c) h = h * 1000003u ^ std::hash<long long>{}(v);
            return h;
        }
    };
    Cell cell_of(const hulgmt::chains::Point& p) const {
        Cell c{};
        for (int k = 0; k < 3; ++k) {
            // Far or undefined coordinates share the outermost cells; the distance test still decides.
            const double v = std::floor(p[k] / tolerance_);
            c[k] = std::isnan(v) ? 0 : static_cast<long long>(std::clamp(v, -1e15, 1e15));
        }
        return c;
    }
    std::vector<Curve> curves_;
    double tolerance_;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
};

// Chains the curves into closed loops and makes a composite curve of each, in the order of the
// loops' first curves. A walk that reaches an end touching nothing gives that curve up and goes
// back one curve to try the next neighbour there, so curves that close no loop are left out
// whatever their order, and each curve is walked onto once. The conversions made to read ends
// and the composite curves whose components went into a loop are pushed for disposal; the
// composite curves made are listed in `made`.
bool find_contours(int model, const int* stack, int* contours, std::vector<int>& made, int conversions,
                   int consumed, int* ier) {
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(model, tol, ier)) return true;
    std::vector<int> handles;
    if (*stack != 0 && hulgmt::stack_entries(*stack, handles, ier)) return true;
    std::vector<EndIndex::Curve> curves;
    curves.reserve(handles.size());
    for (int h : handles) {
        EndIndex::Curve c{h, {}, {}};
        if (hulgmt::chains::curve_ends(&model, h, conversions, c.start, c.end, ier)) return true;
        curves.push_back(c);
    }
    const EndIndex index(std::move(curves), tol.point);
    enum State : unsigned char { kFree, kInChain, kDone };
    std::vector<State> state(index.size(), kFree);
    // A curve with an end that touches no other curve closes no loop: such curves are set aside
    // first, and those they alone touched after them, so that the walk never enters them.
    {
        const auto gone = [&](std::size_t i) { return state[i] == kDone; };
        const auto dangling = [&](std::size_t i) {
            const EndIndex::Curve& c = index[i];
            if (index.near(c.start, c.end)) return false;  // closes on itself
            int ignored = 0;
            return !index.touching(c.start, i, gone, &ignored) || !index.touching(c.end, i, gone, &ignored);
        };
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < index.size(); ++i)
            if (dangling(i)) pending.push_back(i), state[i] = kDone;
        while (!pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            for (const hulgmt::chains::Point* end : {&index[i].start, &index[i].end})
                index.each_touching(*end, i, [&](std::size_t j) {
                    if (state[j] != kDone && dangling(j)) pending.push_back(j), state[j] = kDone;
                });
        }
    }
    struct Step {
        std::size_t curve;
        int selector;  // the end it is left by
    };
    std::vector<Step> chain;
    std::size_t next_first = 0;
    for (;;) {
        if (chain.empty()) {
            while (next_first < index.size() && state[next_first] != kFree) ++next_first;
            if (next_first == index.size()) return false;
            chain.push_back({next_first, kEndSelector});
            state[next_first] = kInChain;
        }
        const std::size_t first = chain.front().curve;
        const Step& at = chain.back();
        const EndIndex::Curve& current = index[at.curve];
        const hulgmt::chains::Point& tip = at.selector == kEndSelector ? current.end : current.start;
        // The walk left the first curve by its end, so only its start closes the loop.
        const auto refused = [&](std::size_t i) {
            if (i == first) return !index.near(index[first].start, tip);
            return state[i] != kFree;
        };
        int selector = 0;
        auto neighbour = index.touching(tip, at.curve, refused, &selector);
        // A lone curve may close on itself; a later one that does closes no loop with the first.
        if (!neighbour && at.curve == first && index.near(current.start, current.end)) neighbour = first;
        if (!neighbour) {
            state[at.curve] = kDone;  // closes no loop from here
            chain.pop_back();
            continue;
        }
        if (*neighbour != first) {
            chain.push_back({*neighbour, selector});
            state[*neighbour] = kInChain;
            continue;
        }
        std::vector<int> loop;
        loop.reserve(chain.size());
        for (const Step& s : chain) {
            loop.push_back(index[s.curve].handle);
            state[s.curve] = kDone;
        }
        chain.clear();
        int made_curve = 0;
        if (hulgmt::chains::close_chain(&model, loop, 0, consumed, contours, ier, &made_curve)) return true;
        made.push_back(made_curve);
    }
}
}  // namespace

extern "C" {

int sh2rlmp(const int* model, const int* curve, const int* point, const int* option, const int* reference,
            const double* coordinates, const int* selector, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    hulgmt::Tolerances tol;
    hulgmt::Temporary start(*model), end(*model), given(*model), converted(*model);
    int type = 0, sub = 0;
    bool failed = hulgmt::read_tolerances(*model, tol, ier) || girtps(model, curve, &type, &sub, ier);
    int relimited = *curve;
    if (!failed && is_conic_or_composite(type)) {
        failed = gsctmp(model, curve, converted.out(), ier) != 0;
        relimited = converted.get();
    }
    int ref = *reference;
    if (!failed && *option == 2) {
        const int one = 1;
        int a = 0, b = 0;
        double s[3], e[3], w1[3], w2[3];
        failed = ysslmo(&relimited, &one, &a, s, w1, &b, e, w2, ier) || giwpt(model, s, start.out(), ier) ||
                 giwpt(model, e, end.out(), ier);
        ref = *selector == kEndSelector ? end.get() : start.get();
    } else if (!failed && *option == 1) {
        failed = giwpt(model, coordinates, given.out(), ier) != 0;
        ref = given.get();
    }
    hulgmt::chains::Point p{}, q{};
    if (!failed)
        failed = hulgmt::read_point(*model, *point, p.data(), ier) || hulgmt::read_point(*model, ref, q.data(), ier);
    if (!failed && hulgmt::chains::point_distance(p, q) > tol.point)
        failed = gsmlmp(model, &relimited, point, &ref, ier) != 0;
    if (failed) return 1;
    converted.keep();
    *result = relimited;
    return 0;
}

int sh2parc(const int* model, const int* stack, const int* curve, int* selector, int* neighbour, int* none,
            int* ier) {
    *ier = 0;
    *neighbour = 0;
    *none = 0;
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(*model, tol, ier)) return 1;
    return hulgmt::chains::neighbour_within(model, *stack, *curve, tol.point, selector, neighbour, none, ier) ? 1 : 0;
}

int sh2fct(const int* model, const int* stack, int* contours, int* ier) {
    *ier = 0;
    hulgmt::OwnedStack conversions, consumed;
    std::vector<int> made;
    const int four = 4;
    bool failed = gusini(&four, conversions.out(), ier) || gusini(&four, consumed.out(), ier) ||
                  find_contours(*model, stack, contours, made, conversions.handle(), consumed.handle(), ier);
    // The conversions go first: while they fail, the given composite curves are still whole.
    int scratch = 0;
    for (hulgmt::OwnedStack* s : {&conversions, &consumed}) {
        if (failed || s->handle() == 0) continue;
        const int handle = s->release();
        failed = sh2dpsw(model, &handle, ier) != 0;
    }
    if (failed) {
        // Nothing made stays behind: the loops go, the composite curves given stay.
        if (conversions.handle()) hulgmt::chains::erase_listed(model, conversions.handle(), &scratch);
        for (int c : made) hulgmt::erase_quietly(*model, c);
        if (*contours) gusend(contours, &scratch);
        *contours = 0;
    }
    return failed ? 1 : 0;
}

int sh2rlcv(const int* model, const int* element, int* copy, int* ier) {
    *copy = 0;
    host::Bracket bracket("SH2RLCV", ier);
    if (giuchg(model, ier)) return bracket.fail();
    if (host::switch_byte(kCurveSwitch)) host::set_switch_byte(kCurveSwitch, 0);
    int a = 0, b = 0;
    host::model::Model* m = host::model::slot(*model);
    const int ws = m ? static_cast<int>(m->g(host::model::ges::kWorkspace)) : 0;
    if (giutws(&ws, &a, &b, ier)) return bracket.fail();
    if (a == 2) return bracket.fail(host::post_error(kWorkspaceIsDetail, {}, {a}));
    if (b == 1) return bracket.fail(host::post_error(kWorkspaceLocked));
    int ref = 0, type = 0, form = 0, fourth = 0, kind = 0, subkind = 0;
    if (giucnv(element, &ref, &type, &form, &fourth, ier) || giuuty(&ref, &kind, &subkind, ier)) return bracket.fail();
    if (kind != kStoredCurveKind) {
        if (girtps(model, element, &type, &form, ier) || sh2gdup(model, element, copy, ier)) return bracket.fail();
        return bracket.ok();
    }
    if (fourth == 0) return bracket.fail(host::post_error(kNoCurveData, {}, {ref}));
    if (rebuild_stored_curve(*model, ref, copy, ier)) return bracket.fail();
    return bracket.ok();
}

}  // extern "C"
