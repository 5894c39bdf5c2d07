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

// The ends of the curves gathered into the points they meet at: an end closer than the point
// tolerance to the first end of a point belongs to that point. Ends are filed on a grid of the
// tolerance, whose cells hold a few points each however many ends share them, so that the
// gathering takes one look at a few cells per end.
class MeetingPoints {
  public:
    explicit MeetingPoints(double tolerance) : tolerance_(tolerance) {}

    // The point an end belongs to, a new one when it lies near none.
    std::size_t of(const hulgmt::chains::Point& p) {
        bool finite = tolerance_ > 0;  // nothing lies closer than no distance
        for (double v : p) finite = finite && std::isfinite(v);
        if (!finite) return add(p);
        Cell c{};
        for (std::size_t k = 0; k < 3; ++k) c[k] = std::floor(p[k] / tolerance_);
        std::optional<std::size_t> found;
        for (double dx : {-1.0, 0.0, 1.0})
            for (double dy : {-1.0, 0.0, 1.0})
                for (double dz : {-1.0, 0.0, 1.0}) {
                    const auto at = cells_.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (at == cells_.end()) continue;
                    for (std::size_t v : at->second)
                        if ((!found || v < *found) && hulgmt::chains::point_distance(first_[v], p) < tolerance_)
                            found = v;
                }
        if (found) return *found;
        const std::size_t v = add(p);
        cells_[c].push_back(v);
        return v;
    }
    std::size_t size() const { return first_.size(); }

  private:
    // Cells by the floor of each coordinate over the tolerance, kept as reals so that no
    // coordinate is clamped; beyond 2^53 cells a step may give the same cell, which only looks
    // at it twice.
    using Cell = std::array<double, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const noexcept {
            std::size_t h = 0;
            for (double v : c) h = h * 1000003u ^ std::hash<double>{}(v);
            return h;
        }
    };
    std::size_t add(const hulgmt::chains::Point& p) {
        first_.push_back(p);
        return first_.size() - 1;
    }
    double tolerance_;
    std::vector<hulgmt::chains::Point> first_;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
};

// Chains the curves into closed loops and makes a composite curve of each. The walk starts at the
// first curve not yet taken, left by its end, and goes on by the first curve in stack order not
// yet taken that touches the end reached. When the end reached is a point the chain has already
// passed, the curves from there on close a loop, which is made at once; the walk goes on from
// that point. A curve whose far end touches nothing not yet taken closes no loop with what is
// left and is given up for good. So every curve is walked onto once, loops are simple and a loop
// is found wherever its curves stand in the stack. The conversions made to read ends and the
// composite curves whose components went into a loop are pushed for disposal; the composite
// curves made are listed in `made`.
bool find_contours(int model, const int* stack, int* contours, std::vector<int>& made, int conversions,
                   int consumed, int* ier) {
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(model, tol, ier)) return true;
    std::vector<int> handles;
    if (*stack != 0 && hulgmt::stack_entries(*stack, handles, ier)) return true;
    const std::size_t n = handles.size();
    MeetingPoints points(tol.point);
    std::vector<std::size_t> from(n), to(n);  // the points of each curve's start and end
    for (std::size_t i = 0; i < n; ++i) {
        hulgmt::chains::Point start{}, end{};
        if (hulgmt::chains::curve_ends(&model, handles[i], conversions, start, end, ier)) return true;
        from[i] = points.of(start);
        to[i] = points.of(end);
    }
    // The curves at each point in stack order (a curve closed on itself twice), read from a cursor
    // that passes over those taken: each entry is passed once.
    const std::size_t np = points.size();
    std::vector<std::size_t> first(np + 1, 0), at_point(2 * n), cursor(np);
    for (std::size_t i = 0; i < n; ++i) ++first[from[i] + 1], ++first[to[i] + 1];
    for (std::size_t v = 0; v < np; ++v) first[v + 1] += first[v];
    std::copy(first.begin(), first.end() - 1, cursor.begin());
    for (std::size_t i = 0; i < n; ++i) at_point[cursor[from[i]]++] = i, at_point[cursor[to[i]]++] = i;
    std::copy(first.begin(), first.end() - 1, cursor.begin());

    std::vector<bool> taken(n, false);
    constexpr std::size_t kNotPassed = static_cast<std::size_t>(-1);
    std::vector<std::size_t> passed_at(np, kNotPassed);  // a point's place among those the chain passed
    std::vector<std::size_t> chain, passed;               // passed[k] is where chain[k] starts
    std::size_t next_first = 0;
    std::vector<int> loop;
    for (;;) {
        if (chain.empty()) {
            for (std::size_t v : passed) passed_at[v] = kNotPassed;
            passed.clear();
            while (next_first < n && taken[next_first]) ++next_first;
            if (next_first == n) return false;
            passed.push_back(from[next_first]);
            passed_at[from[next_first]] = 0;
        }
        const std::size_t tip = passed.back();
        std::size_t curve = n;
        if (chain.empty()) {
            curve = next_first;
        } else {
            std::size_t& c = cursor[tip];
            while (c < first[tip + 1] && taken[at_point[c]]) ++c;
            if (c < first[tip + 1]) curve = at_point[c];
        }
        if (curve == n) {
            // The end reached touches nothing left: the last curve closes no loop.
            chain.pop_back();
            passed_at[passed.back()] = kNotPassed;
            passed.pop_back();
            continue;
        }
        taken[curve] = true;
        chain.push_back(curve);
        // Left by its end when its start touches (a curve closed on itself too), else by its start.
        const std::size_t reached = from[curve] == tip ? to[curve] : from[curve];
        if (passed_at[reached] == kNotPassed) {
            passed_at[reached] = passed.size();
            passed.push_back(reached);
            continue;
        }
        const std::size_t k = passed_at[reached];
        loop.clear();
        for (std::size_t j = k; j < chain.size(); ++j) loop.push_back(handles[chain[j]]);
        chain.resize(k);
        for (std::size_t j = k + 1; j < passed.size(); ++j) passed_at[passed[j]] = kNotPassed;
        passed.resize(k + 1);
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
