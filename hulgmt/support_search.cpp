// The support a relimited curve (or the intersection of a surface with two limits) lies on, and
// the least distance between two elements.
#include <vector>

#include "host/drafting/services.h"
#include "host/kernel/curve_crossings.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/projections.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// Finds which of a list of candidate supports an element lies on, and measures the least distance
// between two elements. The search runs with the absolute axes current: it reads the tolerances
// and the element's type, prepares a cut copy of a curve or the limit curves of a surface, then
// tries the candidates in turn. A matching candidate is reported by its position counted from 1,
// and the curve found or made goes out through the result pointer. The projection test for curves
// calls the distance entry point defined at the end. Helpers return true, and entry points 1, on
// failure, with the code left in the shared ier.
constexpr int kNotOneCurve = 20001, kNotOneCrossing = 20002, kNoSingleSupport = 20013;

// Returning 1 lets a caller set its code and fail in a single expression.
int search_failed(int* ier, int code) {
    *ier = code;
    return 1;
}

// Makes the model's absolute axes current and puts the caller's axes back on every path.
class AbsoluteAxes {
  public:
    explicit AbsoluteAxes(int model) noexcept : model_(model) {}
    AbsoluteAxes(const AbsoluteAxes&) = delete;
    AbsoluteAxes& operator=(const AbsoluteAxes&) = delete;
    // Runs even when enter failed part way. The restoring calls write to scratch, so they can't
    // overwrite the error code the caller is about to return.
    ~AbsoluteAxes() {
        int scratch = 0;
        const int one = 1;
        gicaxm(&model_, &one, &scratch);
        if (saved_read_) giccax(&model_, &saved_, &scratch);
    }
    // Returns true on failure. The caller's axes are read before the absolute ones are made
    // current; in the other order the saved value would be the absolute axes.
    bool enter(int* ier) {
        const int zero = 0;
        if (gicaxm(&model_, &zero, ier) || gircsa(&model_, &saved_, ier)) return true;
        // Set before the next two calls, so that a failure in either still restores the caller's
        // axes, while a failed read never restores the initial 0.
        saved_read_ = true;
        int absolute = 0;
        return giraxs(&model_, &absolute, ier) || giccax(&model_, &absolute, ier);
    }

  private:
    int model_;
    int saved_ = 0;
    bool saved_read_ = false;
};

// The least distance (wsddww) of two elements is strictly below the tolerance.
bool strictly_within(int first, int second, double tolerance, bool& near, int* ier) {
    double r[5] = {};
    if (wsddww(&first, &second, &r[0], &r[1], &r[2], &r[3], &r[4], ier)) return true;
    near = r[0] < tolerance;
    return false;
}

// The one crossing point of a curve with a limit, as a point the caller owns; 20002 for none or
// several (the points made go again).
bool single_crossing(int model, int curve, int limit, hulgmt::Temporary& point, int* ier) {
    int count = 0, x = 0;
    hulgmt::OwnedStack points;
    if (gsoxmb2(&model, &curve, &limit, &count, points.out(), &x, ier)) return true;
    std::vector<int> made;
    if (points.entries(made, ier)) {
        // The points are unread: the disposal erases them with the stack.
        int scratch = 0, held = points.release();
        sh2dpsw(&model, &held, &scratch);
        return true;
    }
    if (count != 1 || made.size() != 1) {
        for (int p : made) hulgmt::erase_quietly(model, p);
        return search_failed(ier, kNotOneCrossing) != 0;
    }
    *point.out() = made[0];
    return false;
}

// The curves an intersection gave: count, and the stack that holds them (disposed of unless taken).
struct Crossing {
    int count = 0;
    int stack = 0;
};

bool intersect_with(int model, int element, int other, Crossing& out, int* ier) {
    return gj7xbibi(&model, &element, &other, &out.count, &out.stack, ier) != 0;
}

// Clearing the stack makes a second call harmless, which lets the destructor of SupportSearch call
// this whether or not the crossing was handed on.
void dispose_crossing(int model, Crossing& c) {
    int scratch = 0;
    if (c.stack != 0) sh2dpsw(&model, &c.stack, &scratch);
    c.stack = 0;
}

// The single curve of a crossing taken out of its stack, which is freed; when the stack cannot be
// read, its curves are disposed of with it.
bool take_single_curve(int model, Crossing& c, int& curve, int* ier) {
    std::vector<int> curves;
    if (hulgmt::stack_entries(c.stack, curves, ier)) {
        dispose_crossing(model, c);
        return true;
    }
    hulgmt::OwnedStack stack(c.stack);
    // The OwnedStack now frees the list, so the crossing must forget it, or a later
    // dispose_crossing would act on it again.
    c.stack = 0;
    // Callers get here with a count of 1; an empty stack gives curve 0 and is not reported as a
    // failure.
    curve = curves.empty() ? 0 : curves[0];
    return false;
}

class SupportSearch {
  public:
    SupportSearch(int model, int element, int limit1, int limit2, int* position, int* result,
                  int* ier)
        : model_(model),
          element_(element),
          limit1_(limit1),
          limit2_(limit2),
          position_(position),
          result_(result),
          ier_(ier),
          p1_(model),
          p2_(model),
          c1_(model),
          c2_(model) {}
    // Covers the searches that fail after a crossing was kept; once take_single_curve has emptied
    // it, nothing is left to dispose of.
    ~SupportSearch() { dispose_crossing(model_, kept_); }

    bool run(int candidates) {
        if (!hulgmt::read_tolerances(model_, tolerances_, ier_)) {
            int sub = 0;
            if (!girtps(&model_, &element_, &type_, &sub, ier_)) return search(candidates);
        }
        return true;
    }

  private:
    bool curve_mode() const {
        return type_ == hulgmt::type::kCurve || type_ == hulgmt::type::kComposite;
    }
    bool surface_mode() const {
        return type_ == hulgmt::type::kPlane || type_ == hulgmt::type::kSurface ||
               type_ == hulgmt::type::kFace || type_ == hulgmt::type::kSkin;
    }
    // The first limit alone decides, but a surface with limits has curves built from both.
    bool with_limits() const { return limit1_ != 0; }

    bool search(int candidates) {
        // The preparation comes before the candidates are looked at, so a curve given without
        // candidates still yields its relimited copy, with position 0.
        if (curve_mode() && relimit_copy()) return true;
        if (surface_mode() && with_limits() &&
            (limit_curve(limit1_, c1_) || limit_curve(limit2_, c2_)))
            return true;
        if (candidates == 0) return false;
        std::vector<int> supports;
        if (hulgmt::stack_entries(candidates, supports, ier_)) return true;
        int match = 0;
        // Counts from 1 because i becomes the reported position and 0 means no match yet: if only
        // the second of three supports matches, match is 2 and supports[1] is used.
        for (int i = 1; i <= static_cast<int>(supports.size()); ++i) {
            bool matches = false;
            if (try_candidate(supports[static_cast<std::size_t>(i) - 1], matches)) return true;
            if (!matches) continue;
            if (match != 0) return search_failed(ier_, kNoSingleSupport) != 0;
            match = i;
            // A curve takes the first support that fits, whereas a surface goes on through the
            // list so that a second match is refused with 20013.
            if (curve_mode()) break;
        }
        if (match == 0) return search_failed(ier_, kNoSingleSupport) != 0;
        *position_ = match;
        if (surface_mode() && with_limits())
            return settle_on(supports[static_cast<std::size_t>(match) - 1]);
        if (surface_mode()) return take_single_curve(model_, kept_, *result_, ier_);
        return false;
    }

    // The element copied and cut back between its crossings with the limits.
    bool relimit_copy() {
        if (type_ == hulgmt::type::kComposite ? gsctmp(&model_, &element_, result_, ier_)
                                              : sh2gdup(&model_, &element_, result_, ier_))
            return true;
        // Both crossings are found on the full copy before either cut, since a cut could remove
        // the place where the other limit crosses.
        if (limit1_ != 0 && single_crossing(model_, *result_, limit1_, p1_, ier_)) return true;
        if (limit2_ != 0 && single_crossing(model_, *result_, limit2_, p2_, ier_)) return true;
        if (limit1_ == 0) return false;
        // Both calls change the same copy, with the two crossing points exchanged, so each point
        // takes each role once.
        return gsmlmp(&model_, result_, p1_.ptr(), p2_.ptr(), ier_) ||
               gsmlmp(&model_, result_, p2_.ptr(), p1_.ptr(), ier_);
    }

    // The one curve where the element meets a limit, as a single curve; 20001 for none or several.
    bool limit_curve(int limit, hulgmt::Temporary& curve) {
        Crossing c;
        if (intersect_with(model_, element_, limit, c, ier_)) return true;
        if (c.count != 1) {
            dispose_crossing(model_, c);
            return search_failed(ier_, kNotOneCurve) != 0;
        }
        if (take_single_curve(model_, c, *curve.out(), ier_)) return true;
        int type = 0, sub = 0;
        if (girtps(&model_, curve.ptr(), &type, &sub, ier_)) return true;
        if (type != hulgmt::type::kComposite) return false;
        // The composite moves to a local owner before curve receives its replacement, so it is
        // released on return whether or not the conversion succeeds.
        hulgmt::Temporary composite(model_);
        *composite.out() = curve.keep();
        return gsctmp(&model_, composite.ptr(), curve.out(), ier_) != 0;
    }

    // Returns true only for a failure; a support that simply doesn't fit leaves matches false. An
    // element that is neither curve nor surface matches nothing, so a list of candidates then ends
    // in 20013.
    bool try_candidate(int support, bool& matches) {
        matches = false;
        if (surface_mode() && with_limits()) {
            bool near1 = false, near2 = false;
            if (strictly_within(c1_.get(), support, tolerances_.curve, near1, ier_)) return true;
            // The second distance is measured only when the first limit curve is near; otherwise
            // near2 stays false and the support is passed over.
            if (near1 && strictly_within(c2_.get(), support, tolerances_.curve, near2, ier_))
                return true;
            matches = near1 && near2;
            return false;
        }
        if (curve_mode()) return projects_onto(support, matches);
        if (!surface_mode()) return false;
        Crossing c;
        if (intersect_with(model_, element_, support, c, ier_)) return true;
        if (c.count == 0) {
            dispose_crossing(model_, c);
            return false;
        }
        // Without limits a single crossing has to be unique over the whole list. With counts 1, 0,
        // 1 the first is kept, the second skipped and the third ends the search with 20013.
        if (c.count > 1 || kept_.stack != 0) {
            dispose_crossing(model_, c);
            return search_failed(ier_, kNoSingleSupport) != 0;
        }
        // Crossing has no destructor, so this plain copy hands the stack to the member, which is
        // emptied later by take_single_curve or the destructor.
        kept_ = c;
        matches = true;
        return false;
    }

    // The result lies near the support and its projection there is itself, or a curve within
    // the tolerance of it.
    bool projects_onto(int support, bool& matches) {
        bool near = false;
        // The distance test comes first, so supports that are not near cost no copy or projection.
        if (strictly_within(*result_, support, tolerances_.curve, near, ier_)) return true;
        if (!near) return false;
        int a = 0, overlay = 0, c = 0, in_set = 0, e = 0;
        if (girele(&model_, &support, &a, &overlay, &c, &in_set, &e, ier_)) return true;
        hulgmt::Temporary copy(model_);
        int onto = support;
        // An overlay support is duplicated and the projection made onto the duplicate, which lives
        // only as long as this call.
        if (overlay != 0) {
            if (gictem(&model_, ier_) || sh2gdup(&model_, &support, copy.out(), ier_)) return true;
            onto = copy.get();
        }
        hulgmt::Temporary projection(model_);
        if (gj7pmobi(&model_, result_, &onto, projection.out(), ier_)) return true;
        // The projection may come back as the very curve that was projected. It must then be kept,
        // or the Temporary would erase the result itself.
        if (projection.get() == *result_) {
            projection.keep();
            matches = true;
            return false;
        }
        // No projection means that this support doesn't match, not that the search failed.
        if (projection.get() == 0) return false;
        double distance = 0, q1[3], q2[3];
        if (sh2agw(&model_, result_, projection.ptr(), &distance, q1, q2, ier_)) return true;
        matches = distance < tolerances_.curve;
        return false;
    }

    // The element meets the matching support in one curve that passes the two limit curves.
    bool settle_on(int support) {
        Crossing c;
        if (intersect_with(model_, element_, support, c, ier_)) return true;
        if (c.count != 1) {
            dispose_crossing(model_, c);
            return search_failed(ier_, kNoSingleSupport) != 0;
        }
        if (take_single_curve(model_, c, *result_, ier_)) return true;
        // Being near both limit curves was only shown for the support, so the intersection curve
        // itself is checked against them here.
        bool near1 = false, near2 = false;
        if (strictly_within(*result_, c1_.get(), tolerances_.curve, near1, ier_) ||
            strictly_within(*result_, c2_.get(), tolerances_.curve, near2, ier_))
            return true;
        return near1 && near2 ? false : search_failed(ier_, kNoSingleSupport) != 0;
    }

    int model_, element_, limit1_, limit2_;
    int* position_;
    int* result_;
    int* ier_;
    hulgmt::Tolerances tolerances_;
    // Stays 0 until run reads it; the mode tests depend on it.
    int type_ = 0;
    hulgmt::Temporary p1_, p2_, c1_, c2_;
    Crossing kept_;
};

}  // namespace

extern "C" {

int sh2agw(const int* model, const int* first, const int* second, double* distance, double* point1,
           double* point2, int* ier) {
    *ier = 0;
    // Both work curves exist before anything can fail, so the two erase calls below run on every
    // path, even when the second was never made.
    hulgmt::WorkCurve a(*model), b(*model);
    bool failed = a.make(*first, hulgmt::WorkCurve::kComposite, ier) ||
                  b.make(*second, hulgmt::WorkCurve::kComposite, ier);
    if (!failed) {
        const bool point_a = a.type() == hulgmt::type::kPoint,
                   point_b = b.type() == hulgmt::type::kPoint;
        double xyz[3];
        int indices[2] = {};
        double parameters[2] = {};
        // When either element is a point, its coordinates are measured against the other element;
        // the index and parameter results are dropped.
        if (point_a || point_b)
            failed = hulgmt::read_point(*model, point_a ? a.get() : b.get(), xyz, ier) ||
                     wsddow(xyz, point_a ? b.ptr() : a.ptr(), distance, indices, parameters, ier);
        else
            failed = wsdagw(a.ptr(), b.ptr(), distance, point1, point2, ier) != 0;
    }
    a.erase();
    b.erase();
    if (failed) hulgmt::trace_failure(">>>   sh2agw sort en erreur :", *ier);
    return failed ? 1 : 0;
}

int sh2rsrs(const int* model, const int* element, const int* limit1, const int* limit2,
            const int* candidates, int* position, int* result, int* ier) {
    *ier = 0;
    *position = 0;
    *result = 0;
    // Declared before the search, so it is destroyed after it: the search's temporaries are
    // disposed of while the absolute axes are still current.
    AbsoluteAxes axes(*model);
    if (axes.enter(ier)) return 1;
    SupportSearch search(*model, *element, *limit1, *limit2, position, result, ier);
    return search.run(*candidates) ? 1 : 0;
}

}  // extern "C"
