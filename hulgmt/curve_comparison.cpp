// Comparison of two curves: which end of one lies towards the other, a common orientation, and
// how they overlap. Composite curves are read through general curves made from them, which go
// before the routine returns.
#include <vector>

#include "host/callconv.h"
#include "host/kernel/curve_forms.h"
#include "host/model/routines.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace chains = hulgmt::chains;
using chains::Point;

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

}  // extern "C"
