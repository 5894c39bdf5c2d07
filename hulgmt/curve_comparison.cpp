// Comparison of two curves: which end of one lies towards the other, a common orientation, and
// how they overlap. Composite curves are read through general curves made from them, which go
// before the routine returns.
#include <array>
#include <cmath>
#include <vector>

#include "host/callconv.h"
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

constexpr const char* kOverlapTrace = ">>>   sh2conf sort en erreur :";
// Positions closer than this, as span plus parameter, are one position.
constexpr double kSamePosition = 1.0e-15;

// The temporaries of one comparison: general curves of composite curves, points and copies,
// erased together.
class ComparisonTemporaries {
  public:
    explicit ComparisonTemporaries(const int* model) : model_(model) {}
    ComparisonTemporaries(const ComparisonTemporaries&) = delete;
    ComparisonTemporaries& operator=(const ComparisonTemporaries&) = delete;

    // The curve to read for an element: itself, or a general curve made from a composite curve.
    int readable(int curve, int* read, int* ier) {
        int type = 0, form = 0;
        *read = curve;
        if (girtps(model_, &curve, &type, &form, ier)) return host::kFailed;
        if (type != chains::kCompositeType) return host::kOk;
        if (gsctmp(model_, &curve, read, ier)) return host::kFailed;
        made_.push_back(*read);
        return host::kOk;
    }
    int point(const Point& at, int* elem, int* ier) {
        if (giwpt(model_, at.data(), elem, ier)) return host::kFailed;
        made_.push_back(*elem);
        return host::kOk;
    }
    int copy(int curve, int* elem, int* ier) {
        if (sh2gdup(model_, &curve, elem, ier)) return host::kFailed;
        made_.push_back(*elem);
        return host::kOk;
    }
    void keep(int elem) { made_.push_back(elem); }
    // Erases what was made, last first; the first error stays in ier.
    int erase(int failed, int* ier) {
        int e = 0;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (*it != 0 && gieras(model_, &*it, failed ? &e : ier)) failed = host::kFailed;
        made_.clear();
        return failed;
    }

  private:
    const int* model_;
    std::vector<int> made_;
};

struct CurveEnds {
    Point start{}, end{};
    int start_status = 0, end_status = 0;
};
int read_ends(int curve, CurveEnds* ends, int* ier) {
    const int mode = 1;
    double work1 = 0, work2 = 0;
    return ysslmo(&curve, &mode, &ends->start_status, ends->start.data(), &work1, &ends->end_status,
                  ends->end.data(), &work2, ier);
}

// Where a point lies on a curve: its distance, the position of its foot (span plus parameter) and
// the foot itself.
struct Foot {
    double distance = 0, position = 0;
    Point at{};
};
int foot_on(const Point& p, int curve, Foot* foot, int* ier) {
    int span = 0;
    double parameter = 0;
    const int one = 1;
    if (wsddow(p.data(), &curve, &foot->distance, &span, &parameter, ier) ||
        ypreva(&curve, &span, &one, &parameter, &one, foot->at.data(), ier))
        return host::kFailed;
    foot->position = span + parameter;
    return host::kOk;
}

int curves_equal(int a, int b, double tolerance, bool* equal, int* ier) {
    const int mode = 1;
    int same = 0;
    if (ysiimm(&a, &b, &mode, &tolerance, &same, ier)) return host::kFailed;
    *equal = same == 1;
    return host::kOk;
}

// The longer curve cut back to the feet of the shorter one's ends, compared with the shorter;
// uncut when an end of the shorter lies farther than t1 from the longer.
int contains_as_piece(const int* model, ComparisonTemporaries& temps, int longer, int shorter, const Foot& start, const Foot& end,
                      double t1, double contact, bool* equal, int* ier) {
    if (!(start.distance < t1 && end.distance < t1)) return curves_equal(longer, shorter, contact, equal, ier);
    int copy = 0, from = 0, to = 0;
    if (temps.copy(longer, &copy, ier) || temps.point(start.at, &from, ier) || temps.point(end.at, &to, ier) ||
        gsmlmp(model, &copy, &from, &to, ier) || gsmlmp(model, &copy, &to, &from, ier))
        return host::kFailed;
    return curves_equal(copy, shorter, contact, equal, ier);
}

}  // namespace

extern "C" {

int sh2vcpr(const int* model, const int* a, const int* b, int* side, int* ier) {
    *ier = 0;
    ComparisonTemporaries temps(model);
    int ra = 0, rb = 0;
    CurveEnds ends;
    if (temps.readable(*a, &ra, ier) || temps.readable(*b, &rb, ier) || read_ends(ra, &ends, ier))
        return temps.erase(host::kFailed, ier);
    if (ends.start_status == 1) {
        *side = 1;
    } else if (ends.end_status == 1) {
        *side = -1;
    } else {
        double distance = 0, pa = 0;
        int sa = 0;
        const int one = 1;
        Point nearest{};
        if (chains::nearest_on_first(ra, rb, &distance, &sa, &pa, ier) ||
            ypreva(&ra, &sa, &one, &pa, &one, nearest.data(), ier))
            return temps.erase(host::kFailed, ier);
        *side = chains::point_distance(nearest, ends.start) < chains::point_distance(nearest, ends.end) ? -1 : 1;
    }
    return temps.erase(host::kOk, ier);
}

int sh2cpar(const int* model, const int* a, const int* b, int* ier) {
    *ier = 0;
    ComparisonTemporaries temps(model);
    int ra = 0, rb = 0;
    if (temps.readable(*a, &ra, ier) || temps.readable(*b, &rb, ier)) return temps.erase(host::kFailed, ier);
    // Point elements at the four ends.
    std::array<int, 4> points{};
    CurveEnds ea, eb;
    if (read_ends(ra, &ea, ier) || read_ends(rb, &eb, ier) || temps.point(ea.start, &points[0], ier) ||
        temps.point(ea.end, &points[1], ier) || temps.point(eb.start, &points[2], ier) ||
        temps.point(eb.end, &points[3], ier))
        return temps.erase(host::kFailed, ier);
    // Which ends lie on the other curve, and where.
    struct OnCurve {
        int on = 0, span = 0;
        double parameter = 0, distance = 0;
        double position() const { return span + parameter; }
    };
    std::array<OnCurve, 4> at{};  // A's start and end on B, B's start and end on A
    for (std::size_t k = 0; k < 4; ++k) {
        const int curve = k < 2 ? rb : ra;
        if (gsoiom(model, &points[k], &curve, &at[k].on, &at[k].span, &at[k].parameter, &at[k].distance, ier))
            return temps.erase(host::kFailed, ier);
    }
    const OnCurve &a_start = at[0], &a_end = at[1], &b_start = at[2], &b_end = at[3];
    bool reverse = false;
    if (b_start.on && b_end.on)
        reverse = b_start.position() > b_end.position();
    else if (b_start.on)
        reverse = a_start.on != 0;
    else if (b_end.on)
        reverse = a_end.on != 0;
    else if (a_start.on && a_end.on)
        reverse = a_start.position() > a_end.position();
    if (reverse) {
        // B itself: a composite curve was read through a conversion that goes at the end.
        int ref = 0, type = 0, form = 0, fourth = 0;
        if (giucnv(b, &ref, &type, &form, &fourth, ier) || mnpinv(&ref, ier)) return temps.erase(host::kFailed, ier);
    }
    return temps.erase(host::kOk, ier);
}

int sh2conf(const int* model, const int* a, const int* b, const double* contact, const int* cut, int* kind,
            int* ier) {
    *ier = 0;
    *kind = 0;
    ComparisonTemporaries temps(model);
    auto fail = [&] {
        hulgmt::trace_failure(kOverlapTrace, *ier);
        return temps.erase(host::kFailed, ier);
    };
    double t[5] = {};
    int ra = 0, rb = 0;
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) || temps.readable(*a, &ra, ier) ||
        temps.readable(*b, &rb, ier))
        return fail();
    const double T = *contact, t1 = t[0];
    double least = 0, pa = 0;
    int sa = 0;
    if (chains::nearest_on_first(ra, rb, &least, &sa, &pa, ier)) return fail();
    if (!(least < T)) return temps.erase(host::kOk, ier);

    CurveEnds ea, eb;
    Foot a_start, a_end, b_start, b_end;  // A's ends on B, B's ends on A
    if (read_ends(ra, &ea, ier) || read_ends(rb, &eb, ier) || foot_on(ea.start, rb, &a_start, ier) ||
        foot_on(ea.end, rb, &a_end, ier) || foot_on(eb.start, ra, &b_start, ier) || foot_on(eb.end, ra, &b_end, ier))
        return fail();
    auto lies_on = [&](const Foot& s, const Foot& e) {
        return s.distance < T && e.distance < T && std::fabs(s.position - e.position) > kSamePosition;
    };
    const bool a_on_b = lies_on(a_start, a_end), b_on_a = lies_on(b_start, b_end);
    bool ends_overlap = false;
    if (!a_on_b && !b_on_a && (a_start.distance < T || a_end.distance < T) &&
        (b_start.distance < T || b_end.distance < T)) {
        ends_overlap = true;
        for (const Point* p : {&ea.start, &ea.end})
            for (const Point* q : {&eb.start, &eb.end})
                if (!(chains::point_distance(*p, *q) > t1)) ends_overlap = false;
    }

    bool equal = false;
    if (a_on_b || b_on_a) {
        double la = 0, lb = 0;
        if (ysismp(&ra, &la, ier) || ysismp(&rb, &lb, ier)) return fail();
        if (std::fabs(la - lb) <= t1) {
            if (curves_equal(ra, rb, T, &equal, ier)) return fail();
            if (equal) *kind = 3;
        } else if (la > lb) {
            if (contains_as_piece(model, temps, ra, rb, b_start, b_end, t1, T, &equal, ier)) return fail();
            if (equal) *kind = 1;
        } else {
            if (contains_as_piece(model, temps, rb, ra, a_start, a_end, t1, T, &equal, ier)) return fail();
            if (equal) *kind = 2;
        }
    } else if (ends_overlap) {
        // Q1: the foot on A of B's end near A; Q2: the foot on B of A's end near B; Q3: A's other end.
        const Foot& b_near = b_start.distance < T ? b_start : b_end;
        const bool a_start_near = a_start.distance < T;
        const Foot& a_near = a_start_near ? a_start : a_end;
        const Point& other_end = a_start_near ? ea.end : ea.start;
        int q1 = 0, q3 = 0;
        if (b_near.distance < t1 && a_near.distance < t1) {
            int ca = 0, cb = 0, q2 = 0;
            if (temps.copy(ra, &ca, ier) || temps.copy(rb, &cb, ier) || temps.point(b_near.at, &q1, ier) ||
                temps.point(a_near.at, &q2, ier) || temps.point(other_end, &q3, ier) ||
                gsmlmp(model, &ca, &q1, &q2, ier) || gsmlmp(model, &cb, &q2, &q1, ier) ||
                curves_equal(ca, cb, T, &equal, ier))
                return fail();
        } else if (curves_equal(ra, rb, T, &equal, ier)) {
            return fail();
        }
        if (equal) {
            *kind = 4;
            // The part of A outside B remains; without the points the host refuses the cut.
            if (*cut == 1 && gsmlmp(model, &ra, &q1, &q3, ier)) return fail();
        }
    }
    return temps.erase(host::kOk, ier);
}

}  // extern "C"
