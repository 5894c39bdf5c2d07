// The stretches where the boundary of one support runs along the boundary of another.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/curve_walks.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/support_boundaries.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// Finds where one support's boundary stays within a given distance of another's and returns those
// stretches as relimited copies of the first support's curves. sh2dbas flattens both boundaries
// into component lists and passes the pairs to BoundaryWalk::compare, which walks a pair only if
// the curves are near and parallel at their closest points. The walk steps along the first curve,
// measures against the second and turns each long enough zone into a piece. The bool methods
// return true on failure, with the code in the shared ier, so calls chain with || and stop at the
// first error.
constexpr int kCurveEnd = 4899;
constexpr double kStepsPerCurve = 2000.0, kMinimumStretch = 2.0, kSideFraction = 10.0,
                 kTangentTolerance = 0.1;

struct WalkPosition {
    int span = 1;
    double parameter = 0;
};

// A global parameter of the host distances (span + parameter) as a position.
WalkPosition position_of(double global, int last_span) {
    // The whole part gives the span and the rest the parameter: 3.25 becomes span 3, parameter
    // 0.25. The clamp matters at the curve's end, where 5.0 on a curve of 4 spans must become span
    // 4, parameter 1.0, not a fifth span. std::clamp needs last_span to be at least 1.
    WalkPosition p;
    p.span = std::clamp(static_cast<int>(std::floor(global)), 1, last_span);
    p.parameter = global - p.span;
    return p;
}

// The boundary curves of a support and their components (a composite curve's members, another
// curve itself), all new elements of this routine.
struct SupportBoundary {
    std::vector<int> curves, components;
};

// Returns true on failure. What was read up to then stays in out, so the caller can still erase
// it.
bool read_boundary(int model, int support, SupportBoundary& out, int* ier) {
    const void* base = host::table_anchor();
    int descriptor[3] = {};
    if (gsfgbd(&model, &support, base, descriptor, ier)) return true;
    if (descriptor[2] > 0) {
        // items points into the host's table, so the curves are copied out before giares is called
        // on the descriptor.
        const int* items = host::table_at<int>(base, descriptor[1] + 1, 4);
        out.curves.assign(items, items + descriptor[2]);
        int scratch = 0;
        giares(&descriptor[0], &scratch);
    }
    for (int curve : out.curves) {
        int type = 0, sub = 0, n = 0;
        if (girtps(&model, &curve, &type, &sub, ier)) return true;
        if (type != hulgmt::type::kComposite) {
            out.components.push_back(curve);
            continue;
        }
        if (gsntcc(&model, &curve, &n, ier)) return true;
        // The count comes first because gsctcc fills an array the caller must have sized; a
        // negative count is taken as zero.
        std::vector<int> members(static_cast<std::size_t>(std::max(n, 0)));
        if (gsctcc(&model, &curve, &n, members.data(), ier)) return true;
        out.components.insert(out.components.end(), members.begin(), members.end());
    }
    return false;
}

// A curve that is not composite stands in both lists, so the set makes sure it is erased once.
// Components go before the composites that hold them.
void erase_boundary(int model, const SupportBoundary& b) {
    std::set<int> gone;
    for (const auto* list : {&b.components, &b.curves})
        for (int e : *list)
            if (gone.insert(e).second) hulgmt::erase_quietly(model, e);
}

class BoundaryWalk {
  public:
    BoundaryWalk(int model, double distance, double t1, int* pieces, int* count, int* found,
                 int* ier)
        : model_(model),
          distance_(distance),
          t1_(t1),
          pieces_(pieces),
          count_(count),
          found_(found),
          ier_(ier) {}

    // The stretches of a within the distance of b, when the two run alongside each other where
    // they come closest.
    bool compare(int a, int b, double* gap) {
        // The span range and the low parameter of the first span are kept as members: walk starts
        // there, and side_position needs the range to know when a neighbouring span exists.
        if (ysrlim(&a, &first_span_, &last_span_, ier_)) return true;
        double high = 0;
        if (yprlim(&a, &first_span_, &first_low_, &high, ier_)) return true;
        double r[4] = {};
        if (wsddww(&a, &b, gap, &r[0], &r[1], &r[2], &r[3], ier_)) return true;
        int b_first = 0, b_last = 0;
        if (ysrlim(&b, &b_first, &b_last, ier_)) return true;
        // r[0] and r[1] are the global parameters of the closest points on a and b; the tangents
        // are taken there.
        const WalkPosition on_a = position_of(r[0], last_span_), on_b = position_of(r[1], b_last);
        double ta[3], tb[3];
        if (tangent(a, on_a, ta) || tangent(b, on_b, tb)) return true;
        const int three = 3;
        const bool alongside = ynvovv(&three, ta, tb, &kTangentTolerance) == 1;
        // Nearness alone is not enough: two curves that cross have a gap of zero but share no
        // stretch. Without the tangent test each crossing would cost a full walk.
        if (!(*gap < distance_ + t1_ && alongside)) return false;
        return walk(a, b);
    }

  private:
    bool tangent(int curve, const WalkPosition& at, double* t) {
        // Order 2 asks for the first derivative, where make_point uses order 1 for the point
        // itself.
        const int one = 1, order = 2;
        return ypreva(&curve, &at.span, &one, &at.parameter, &order, t, ier_) != 0;
    }

    bool walk(int a, int b) {
        WalkPosition at{first_span_, first_low_}, zone_start, zone_end;
        double length = 0;
        if (ysismp(&a, &length, ier_)) return true;
        // A curve of length 1000 is walked in steps of 0.5. A zone counts only if it is longer
        // than twice the curve tolerance, so mere touches give no piece.
        const double step = length / kStepsPerCurve, shortest = kMinimumStretch * t1_;
        // A curve of no length would never reach its end.
        if (!(step > 0)) return false;
        double inside_length = 0;
        bool inside = false, at_end = false;
        const int option = 10;
        while (!at_end) {
            bool emit = false;
            double x = 0, point[3];
            WalkPosition next;
            double d = 0;
            if (yssdmp(&a, &at.span, &at.parameter, &step, &option, &x, point, &next.span,
                       &next.parameter, ier_)) {
                // This code means the curve ran out, which is the normal way to leave the loop, so
                // it is cleared. Any other code is a real failure.
                if (*ier_ != kCurveEnd) return true;
                *ier_ = 0;
                gj0rjo();
                at_end = true;
                // Each point inside added one step, but n points span n - 1 steps: 5 points make a
                // zone of 4 steps. The same correction is made when a zone is left.
                inside_length -= step;
                emit = inside && inside_length > shortest;
            } else {
                at = next;
                int index[2] = {};
                double parameter[2] = {};
                if (wsddow(point, &b, &d, index, parameter, ier_)) return true;
            }
            // Two thresholds keep noise from splitting a zone: it opens below the distance and
            // closes only above the distance plus the tolerance. A point between the two changes
            // neither the state nor the length.
            if (!at_end && d > distance_ + t1_) {
                // Leaving closes the zone: a short one is dropped, not carried into the next.
                if (inside) {
                    inside_length -= step;
                    emit = inside_length > shortest;
                    inside = emit;
                }
                if (!inside) inside_length = 0;
            } else if (!at_end && d < distance_) {
                inside_length += step;
                // The start is set once per zone, while the end moves with each point inside, so
                // the piece ends at the last point that was truly within the distance.
                if (!inside) zone_start = at;
                inside = true;
                zone_end = at;
            }
            if (emit) {
                if (emit_stretch(a, zone_start, zone_end)) return true;
                inside = false;
                inside_length = 0;
            }
        }
        return false;
    }

    bool span_limits(int curve, int span, double& low, double& high) {
        return yprlim(&curve, &span, &low, &high, ier_) != 0;
    }

    // The point a tenth of a span inside the stretch from one of its ends (towards the other).
    bool side_position(int curve, const WalkPosition& end, const WalkPosition& other, bool forward,
                       WalkPosition& side) {
        double p = 0, q = 0;
        if (span_limits(curve, end.span, p, q)) return true;
        const double tenth = (q - p) / kSideFraction;
        // With span limits 0 and 1, going forward from 0.85 gives 0.95 in the same span. From 0.95
        // there is no room, so the point moves to 0.1 of the next span.
        if (forward ? end.parameter < q - tenth : end.parameter > p + tenth) {
            side = {end.span, end.parameter + (forward ? tenth : -tenth)};
            return false;
        }
        const int neighbour = end.span + (forward ? 1 : -1);
        // There is no neighbour beyond the curve's own first or last span, so the other end of the
        // stretch shows which side to keep.
        if (forward ? end.span == last_span_ : end.span == first_span_) {
            side = other;
            return false;
        }
        if (span_limits(curve, neighbour, p, q)) return true;
        const double t = (q - p) / kSideFraction;
        side = {neighbour, forward ? p + t : q - t};
        return false;
    }

    bool make_point(int curve, const WalkPosition& at, hulgmt::Temporary& point) {
        const int one = 1, order = 1;
        double xyz[3];
        return ypreva(&curve, &at.span, &one, &at.parameter, &order, xyz, ier_) ||
               giwpt(&model_, xyz, point.out(), ier_);
    }

    // Relimits the copy at a stretch end, keeping the side towards the stretch.
    bool cut_at(int a, int copy, const WalkPosition& end, const WalkPosition& other, bool forward) {
        // Both points are evaluated on the uncut curve a, because the positions were measured
        // there and the first cut may change the spans of the copy.
        WalkPosition side_at;
        hulgmt::Temporary limit(model_), side(model_);
        return side_position(a, end, other, forward, side_at) || make_point(a, end, limit) ||
               make_point(a, side_at, side) ||
               gsmlmp(&model_, &copy, limit.ptr(), side.ptr(), ier_);
    }

    bool emit_stretch(int a, const WalkPosition& start, const WalkPosition& end) {
        *found_ = 1;
        hulgmt::Temporary copy(model_);
        // The start cut keeps what lies forward of it and the end cut what lies backward, which
        // leaves the part between them.
        if (sh2gdup(&model_, &a, copy.out(), ier_) || cut_at(a, copy.get(), start, end, true) ||
            cut_at(a, copy.get(), end, start, false))
            return true;
        // The list is created with the first piece, so pieces stays 0 when nothing is found.
        if (*pieces_ == 0) {
            const int four = hulgmt::kHandleBytes;
            if (gusini(&four, pieces_, ier_)) return true;
        }
        const int stretch = copy.get();
        if (host::push_handle(*pieces_, stretch, ier_, count_)) return true;
        // Only after the list has taken the handle is the copy released from its Temporary; on an
        // earlier return the copy is still a temporary element.
        copy.keep();
        return false;
    }

    int model_;
    double distance_, t1_;
    int* pieces_;
    int* count_;
    int* found_;
    int* ier_;
    int first_span_ = 1, last_span_ = 1;
    double first_low_ = 0;
};

}  // namespace

extern "C" {

int sh2dbas(const int* model, const int* first, const int* second, const double* distance,
            int* found, double* gap, const void* spare, int* pieces, int* count, int* ier) {
    (void)spare;
    *ier = 0;
    *found = 0;
    *pieces = 0;
    *count = 0;
    hulgmt::Tolerances t;
    SupportBoundary a, b;
    bool failed = hulgmt::read_tolerances(*model, t, ier);
    // This value remains if either boundary has no components, since no pair is then measured.
    if (!failed) *gap = t.infinite;
    failed =
        failed || read_boundary(*model, *first, a, ier) || read_boundary(*model, *second, b, ier);
    BoundaryWalk walk(*model, *distance, t.curve, pieces, count, found, ier);
    for (std::size_t i = 0; !failed && i < a.components.size(); ++i)
        for (std::size_t j = 0; !failed && j < b.components.size(); ++j)
            failed = walk.compare(a.components[i], b.components[j], gap);
    if (failed) hulgmt::trace_failure(">>>   sh2dbas sort en erreur :", *ier);
    // Runs after failures too, with whatever the reads had collected.
    erase_boundary(*model, a);
    erase_boundary(*model, b);
    return failed ? 1 : 0;
}

}  // extern "C"
