// Relimitation of a closed contour of limit curves by an open chain of curves whose two ends lie
// on the contour. The limits that carry the chain's ends are relimited through copies, which
// take their places in the caller's limit stack: the curves given are never changed.
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"
#include "host/drafting/profiles.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/definition_values.h"
#include "hulgmt/conventions.h"
#include "host/kernel/curve_relimitation.h"
#include "host/model/curve_reversal.h"

namespace {

namespace chains = hulgmt::chains;
using chains::Point;

// A walk entry: a limit and the end selector with which it is relimited at the chain end on it.
struct WalkStep {
    std::int32_t limit = 0, side = 0;
};

// A position on an element: span first, parameter second.
struct CurvePosition {
    int span = 0;
    double parameter = 0;
};
bool position_after(const CurvePosition& a, const CurvePosition& b) {
    return a.span != b.span ? a.span > b.span : a.parameter > b.parameter;
}

// How the search of a call runs: the base procedure, or the one with a caller-given orientation,
// ends that fall on a limit's own end and a second pass.
struct SearchRule {
    bool refined = false;
    int orientation = 1;
};

// The stacks of handles read here; the walk's own stack of steps is counted by walk_steps.
int stack_count(int stack, int* count, int* ier) {
    return hulgmt::handle_stack_count(stack, count, ier) ? host::kFailed : host::kOk;
}
int stack_entry(int stack, int i, int* value, int* ier) { return host::read_handle(stack, i, value, ier); }
int push_handle(int stack, int value, int* ier) {
    int pos = 0;
    return host::push_handle(stack, value, ier, &pos);
}

// The stacks and temporaries of one call; release() erases and frees them.
class ContourRelimit {
  public:
    ContourRelimit(const int* model, int* ier) : model_(model), ier_(ier) {}

    int run(int chain, int limits, int* first_position, int* second_position, const SearchRule& rule) {
        *first_position = *second_position = 0;
        double t[5] = {};
        if (girtol(model_, &t[0], &t[1], &t[2], &t[3], &t[4], ier_)) return host::kFailed;
        contact_ = 10.0 * t[1];
        unmeasured_ = t[2];
        if (chain != 0) {
            int flag = 0;
            if (sh2orct(model_, &chain, &ordered_, &flag, ier_)) return host::kFailed;
        }
        if (stack_count(limits, &limit_count_, ier_) || new_stack(8, &walk_) || new_stack(4, &pieces_) ||
            new_stack(4, &disposal_))
            return host::kFailed;
        int chain_count = 0;
        if (stack_count(ordered_, &chain_count, ier_)) return host::kFailed;
        if (chain_count == 0) return host::kOk;
        int head = 0, tail = 0;
        if (stack_entry(ordered_, 1, &head, ier_) || stack_entry(ordered_, chain_count, &tail, ier_))
            return host::kFailed;
        Point ignored{};
        if (chains::curve_ends(model_, head, disposal_, a_, ignored, ier_) ||
            chains::curve_ends(model_, tail, disposal_, ignored, b_, ier_) || giwpt(model_, a_.data(), &point_a_, ier_) ||
            giwpt(model_, b_.data(), &point_b_, ier_))
            return host::kFailed;

        bool found = false, pushed_first = false;
        if (search(limits, rule, 1, &found, &pushed_first)) return host::kFailed;
        if (found && rule.refined) {
            int steps = 0;
            if (walk_steps(&steps)) return host::kFailed;
            if (steps != limit_count_ && pushed_first && search(limits, rule, -1, &found, &pushed_first))
                return host::kFailed;
        }
        if (!found) return host::kOk;
        return apply(chain, limits, chain_count, first_position, second_position);
    }

    // Erases the disposals and the two chain-end points, frees the stacks; the first error stays.
    int release(int failed) {
        int e = 0;
        int* sink = failed ? &e : ier_;
        if (disposal_ != 0) {
            const int taken = disposal_;
            disposal_ = 0;
            if (chains::erase_listed(model_, taken, sink)) failed = host::kFailed, sink = &e;
            if (gusend(&taken, sink)) failed = host::kFailed, sink = &e;
        }
        for (int* p : {&point_a_, &point_b_})
            if (*p != 0) {
                if (gieras(model_, p, sink)) failed = host::kFailed, sink = &e;
                *p = 0;
            }
        for (int* s : {&ordered_, &walk_, &pieces_})
            if (*s != 0) {
                if (gusend(s, sink)) failed = host::kFailed, sink = &e;
                *s = 0;
            }
        return failed;
    }

    // The relimited copies that took the places of limits in the caller's stack.
    const std::vector<int>& placed() const { return placed_; }

  private:
    int new_stack(int size, int* handle) { return gusini(&size, handle, ier_); }

    int measure(const Point& p, int element, double* distance, CurvePosition* at) {
        return wsddow(p.data(), &element, distance, &at->span, &at->parameter, ier_);
    }

    int push_step(int limit, int side) {
        WalkStep step{limit, side};
        int pos = 0;
        return guspus(&walk_, &step, &pos, ier_);
    }
    int step_at(int i, WalkStep* step) { return gusrea(&walk_, &i, step, ier_); }
    // An element made here put on the disposal stack; one that cannot be put there goes at once.
    int dispose_later(int elem) {
        if (push_handle(disposal_, elem, ier_) == host::kOk) return host::kOk;
        hulgmt::erase_quietly(*model_, elem);
        return host::kFailed;
    }
    int walk_steps(int* steps) {
        int size = 0;
        return gusinf(&walk_, &size, steps, ier_);
    }

    // Whether point lies, within 1e-15 of the position sum, at the start or end of a limit.
    int at_limit_end(int limit, const CurvePosition& at, bool* at_start, bool* at_end) {
        CurvePosition s{}, e{};
        if (yprlel(&limit, &s.span, &s.parameter, &e.span, &e.parameter, ier_)) return host::kFailed;
        const double here = at.span + at.parameter;
        *at_start = std::fabs(here - (s.span + s.parameter)) < 1.0e-15;
        *at_end = std::fabs(here - (e.span + e.parameter)) < 1.0e-15;
        return host::kOk;
    }

    // One pass over the limits with the multiplier m; found and whether the first limit was put
    // on the walk list in the accepted try.
    int search(int limits, const SearchRule& rule, int m, bool* found, bool* pushed_first) {
        *found = false;
        for (int j = 1; j <= limit_count_ && !*found; ++j) {
            int first = 0;
            if (stack_entry(limits, j, &first, ier_)) return host::kFailed;
            double da = 0;
            CurvePosition pa{};
            if (measure(a_, first, &da, &pa)) return host::kFailed;
            if (!(std::fabs(da) < contact_)) continue;
            int s = 1;
            if (rule.refined) {
                s = carried_ * m;
                if (limit_count_ == 2) s *= rule.orientation;
            }
            double db = unmeasured_;
            for (int attempt = 1; attempt < 3 && !*found && std::fabs(db) > contact_; ++attempt) {
                if (gusemp(&walk_, ier_) || gusemp(&pieces_, ier_)) return host::kFailed;
                CurvePosition pb{};
                if (measure(b_, first, &db, &pb)) return host::kFailed;
                const bool b_on_first = std::fabs(db) < contact_;
                if (b_on_first) s = position_after(pb, pa) ? -1 : 1;
                bool push_first = true;
                if (rule.refined) {
                    bool at_start = false, at_end = false;
                    if (at_limit_end(first, pa, &at_start, &at_end)) return host::kFailed;
                    const bool leaves_at_a = (s == 1 && at_end) || (s != 1 && at_start);
                    push_first = !(leaves_at_a && !b_on_first);
                }
                if (push_first && push_step(first, s)) return host::kFailed;
                if (walk(limits, first, s) || try_loop(found)) return host::kFailed;
                if (*found) *pushed_first = push_first;
                s = -s;
                if (rule.refined && !*found) carried_ = s;
            }
        }
        return host::kOk;
    }

    // Follows the contour from the first limit in the direction s until a limit carries B.
    int walk(int limits, int first, int s) {
        int current = first, selector = s, none = 0, last = 0;
        walk_distance_ = unmeasured_;
        while (std::fabs(walk_distance_) > contact_ && none == 0 && last != first) {
            int next = 0;
            if (sh2parc(model_, &limits, &current, &selector, &next, &none, ier_)) return host::kFailed;
            if (next == 0) continue;
            CurvePosition at{};
            if (measure(b_, next, &walk_distance_, &at) || push_step(next, -selector)) return host::kFailed;
            current = last = next;
        }
        return host::kOk;
    }

    // A copy of a limit relimited at a chain end, its temporaries on the disposal stack.
    int relimited_copy(const WalkStep& step, int point, int* piece) {
        int copy = 0;
        if (sh2gdup(model_, &step.limit, &copy, ier_) || dispose_later(copy)) return host::kFailed;
        const int option = 2, none = 0;
        const double nowhere[3] = {};
        if (sh2rlmp(model_, &copy, &point, &option, &none, nowhere, &step.side, piece, ier_)) return host::kFailed;
        return *piece != copy ? dispose_later(*piece) : host::kOk;
    }

    // Whether the walk, with the limits relimited at the chain's ends, closes with the chain into
    // exactly one loop.
    int try_loop(bool* found) {
        int steps = 0;
        if (walk_steps(&steps)) return host::kFailed;
        if (!(std::fabs(walk_distance_) < contact_) || steps <= 1) return host::kOk;
        WalkStep step{};
        int piece = 0;
        if (step_at(steps, &step) || relimited_copy(step, point_b_, &piece) || push_handle(pieces_, piece, ier_))
            return host::kFailed;
        for (int i = steps - 1; i >= 2; --i)
            if (step_at(i, &step) || push_handle(pieces_, step.limit, ier_)) return host::kFailed;
        if (step_at(1, &step) || relimited_copy(step, point_a_, &piece) || push_handle(pieces_, piece, ier_) ||
            egcpil(&ordered_, &pieces_, ier_))
            return host::kFailed;
        // sh2fct works on copies, which go on the disposal stack with their loop.
        int trial = 0, contours = 0, count = 0;
        auto drop = [&](int failed) {
            int e = 0;
            if (trial != 0) gusend(&trial, failed ? &e : ier_);
            if (contours != 0) gusend(&contours, failed ? &e : ier_);
            return failed;
        };
        if (new_stack(4, &trial) || stack_count(pieces_, &count, ier_)) return drop(host::kFailed);
        for (int i = 1; i <= count; ++i) {
            int curve = 0, copy = 0;
            if (stack_entry(pieces_, i, &curve, ier_) || sh2gdup(model_, &curve, &copy, ier_) ||
                dispose_later(copy) || push_handle(trial, copy, ier_))
                return drop(host::kFailed);
        }
        if (sh2fct(model_, &trial, &contours, ier_)) return drop(host::kFailed);
        // The loops made go with the disposals; those not handed over go here, each once.
        std::vector<int> loops;
        if (hulgmt::stack_entries(contours, loops, ier_)) {
            int e = 0;
            sh2dpsw(model_, &contours, &e);
            contours = 0;
            return drop(host::kFailed);
        }
        for (std::size_t k = 0; k < loops.size(); ++k) {
            if (push_handle(disposal_, loops[k], ier_) == host::kOk) continue;
            for (std::size_t j = k; j < loops.size(); ++j) hulgmt::erase_quietly(*model_, loops[j]);
            return drop(host::kFailed);
        }
        *found = loops.size() == 1;
        return drop(host::kOk);
    }

    // Relimits the limit at a position of the stack at a chain end through a copy, which takes
    // the limit's place.
    int relimit_in_place(int limits, int position, int side, int point) {
        int current = 0;
        if (stack_entry(limits, position, &current, ier_)) return host::kFailed;
        int copy = 0, result = 0;
        const int option = 2, none = 0;
        const double nowhere[3] = {};
        if (sh2gdup(model_, &current, &copy, ier_)) return host::kFailed;
        if (sh2rlmp(model_, &copy, &point, &option, &none, nowhere, &side, &result, ier_)) {
            int e = 0;
            gieras(model_, &copy, &e);
            return host::kFailed;
        }
        if (result != copy && dispose_later(copy)) {
            hulgmt::erase_quietly(*model_, result);
            return host::kFailed;
        }
        if (egmpil(&limits, &position, &result, nullptr, ier_)) {
            int e = 0;
            gieras(model_, &result, &e);
            return host::kFailed;
        }
        placed_.push_back(result);
        return host::kOk;
    }

    int apply(int chain, int limits, int chain_count, int* first_position, int* second_position) {
        int steps = 0;
        WalkStep head{}, tail{};
        if (walk_steps(&steps) || step_at(1, &head) || step_at(steps, &tail) ||
            chains::stack_position(limits, head.limit, first_position, ier_) ||
            chains::stack_position(limits, tail.limit, second_position, ier_) ||
            relimit_in_place(limits, *first_position, head.side, point_a_) ||
            relimit_in_place(limits, *second_position, tail.side, point_b_) || gusemp(&chain, ier_))
            return host::kFailed;
        if (*first_position >= *second_position) {
            std::swap(*first_position, *second_position);
            return egcpil(&ordered_, &chain, ier_);
        }
        for (int i = chain_count; i >= 1; --i) {
            int curve = 0;
            if (stack_entry(ordered_, i, &curve, ier_) || push_handle(chain, curve, ier_)) return host::kFailed;
        }
        return host::kOk;
    }

    const int* model_;
    int* ier_;
    double contact_ = 0, unmeasured_ = 0, walk_distance_ = 0;
    int ordered_ = 0, walk_ = 0, pieces_ = 0, disposal_ = 0, point_a_ = 0, point_b_ = 0;
    int limit_count_ = 0;
    // The starting direction the refined search carries from one limit to the next, and on into
    // its second pass.
    int carried_ = 1;
    Point a_{}, b_{};
    std::vector<int> placed_;
};

int relimit_contour(const int* model, const int* chain, const int* limits, int* first_position,
                    int* second_position, const SearchRule& rule, int* ier, std::vector<int>* placed = nullptr) {
    ContourRelimit work(model, ier);
    const int failed = work.run(*chain, *limits, first_position, second_position, rule);
    if (placed) *placed = work.placed();
    return work.release(failed);
}

}  // namespace

extern "C" {

int sh2rlcr(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            int* ier) {
    *ier = 0;
    return relimit_contour(model, chain, limits, first_position, second_position, SearchRule{}, ier);
}

int sh2rlns(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            const int* orientation, int* ier) {
    *ier = 0;
    *first_position = *second_position = 0;
    int saved_chain = 0, saved_limits = 0, conversions = 0;
    std::vector<int> placed;
    auto finish = [&](int failed) {
        int e = 0;
        int* sink = failed ? &e : ier;
        if (failed) {
            // The caller gets its entries back; the conversions made for them go.
            for (auto [stack, saved] : {std::pair{*chain, saved_chain}, std::pair{*limits, saved_limits}})
                if (stack != 0 && saved != 0 && gusemp(&stack, &e) == host::kOk) egcpil(&saved, &stack, &e);
            if (conversions != 0) chains::erase_listed(model, conversions, &e);
            for (int p : placed) gieras(model, &p, &e);
        }
        for (int* s : {&saved_chain, &saved_limits, &conversions})
            if (*s != 0 && gusend(s, sink)) failed = host::kFailed, sink = &e;
        return failed;
    };
    const int four = 4;
    if (gusini(&four, &conversions, ier)) return finish(host::kFailed);
    for (auto [stack, saved] : {std::pair{*chain, &saved_chain}, std::pair{*limits, &saved_limits}}) {
        if (stack == 0) continue;
        int count = 0;
        if (egcpil(&stack, saved, ier)) {
            // The stack is as it came; an incomplete copy must not take its place.
            int e = 0;
            if (*saved != 0) gusend(saved, &e);
            *saved = 0;
            return finish(host::kFailed);
        }
        if (stack_count(stack, &count, ier)) return finish(host::kFailed);
        for (int i = 1; i <= count; ++i) {
            int curve = 0, type = 0, form = 0, general = 0;
            if (stack_entry(stack, i, &curve, ier) || girtps(model, &curve, &type, &form, ier))
                return finish(host::kFailed);
            if (type != chains::kCompositeType) continue;
            // The composite curve stays as it is; its general curve takes its place.
            if (gsctmp(model, &curve, &general, ier) || push_handle(conversions, general, ier) ||
                egmpil(&stack, &i, &general, nullptr, ier))
                return finish(host::kFailed);
        }
    }
    const SearchRule rule{true, *orientation};
    return finish(relimit_contour(model, chain, limits, first_position, second_position, rule, ier, &placed));
}

int sh2rlcs(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            int* ier) {
    *ier = 0;
    std::array<int, 2> points{};
    auto finish = [&](int failed) {
        int e = 0;
        for (int& p : points)
            if (p != 0) {
                if (gieras(model, &p, failed ? &e : ier)) failed = host::kFailed;
                p = 0;
            }
        return failed;
    };
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        sh2rlcr(model, chain, limits, first_position, second_position, ier))
        return host::kFailed;
    if (*first_position > 0 || *second_position != 0) return host::kOk;
    const double contact = 10.0 * t[1];
    int curves = 0, limit_count = 0;
    if (stack_count(*chain, &curves, ier) || stack_count(*limits, &limit_count, ier)) return host::kFailed;
    // The chain curves that come within the contact tolerance of a limit, and the points of them
    // nearest to it; the chain is cut back to them once, when exactly two are found.
    int k = 0;
    std::array<int, 2> cut{};
    bool done = false;
    for (int i = 1; i <= curves && !done; ++i) {
        int curve = 0;
        if (stack_entry(*chain, i, &curve, ier)) return finish(host::kFailed);
        for (int j = 1; j <= limit_count; ++j) {
            int limit = 0, span = 0;
            double distance = 0, parameter = 0;
            if (stack_entry(*limits, j, &limit, ier) ||
                chains::nearest_on_first(curve, limit, &distance, &span, &parameter, ier))
                return finish(host::kFailed);
            if (!(distance < contact)) continue;
            if (k < 2) {
                const int one = 1;
                Point near{};
                if (ypreva(&curve, &span, &one, &parameter, &one, near.data(), ier) ||
                    giwpt(model, near.data(), &points[static_cast<std::size_t>(k)], ier))
                    return finish(host::kFailed);
                cut[static_cast<std::size_t>(k)] = curve;
            }
            ++k;
        }
        if (k != 2) continue;
        done = true;
        if (cut[0] == cut[1]) {
            int position = 0, copy = 0;
            if (chains::stack_position(*chain, cut[0], &position, ier) ||
                sh2gdup(model, &cut[0], &copy, ier) || gsmlmp(model, &copy, &points[0], &points[1], ier) ||
                gsmlmp(model, &copy, &points[1], &points[0], ier) || egmpil(chain, &position, &copy, nullptr, ier))
                return finish(host::kFailed);
            continue;
        }
        for (std::size_t c = 0; c < 2; ++c) {
            int selector = 1, neighbour = 0, none = 0, position = 0, copy = 0, relimited = 0, brought = 0;
            if (sh2parc(model, chain, &cut[c], &selector, &neighbour, &none, ier) ||
                chains::stack_position(*chain, cut[c], &position, ier) || sh2gdup(model, &cut[c], &copy, ier))
                return finish(host::kFailed);
            const int side = none ? -1 : 1, option = 2, no_point = 0;
            const double nowhere[3] = {};
            int e = 0;
            if (sh2rlmp(model, &copy, &points[c], &option, &no_point, nowhere, &side, &relimited, ier)) {
                gieras(model, &copy, &e);
                return finish(host::kFailed);
            }
            if (relimited != copy && gieras(model, &copy, ier)) return finish(host::kFailed);
            if (sh2rlcv(model, &relimited, &brought, ier)) {
                gieras(model, &relimited, &e);
                return finish(host::kFailed);
            }
            if (brought != relimited && gieras(model, &relimited, ier)) return finish(host::kFailed);
            if (egmpil(chain, &position, &brought, nullptr, ier)) return finish(host::kFailed);
        }
    }
    return finish(sh2rlcr(model, chain, limits, first_position, second_position, ier));
}

}  // extern "C"
