// Services on single curves: a walk along a curve while a direction condition holds, and the
// count of curves passing near a point.
#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/drafting/unit_vectors.h"
#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_walks.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace chains = hulgmt::chains;
using chains::Point;

constexpr const char* kDirectionWalkTrace = ">>>   sh2fvf sort en erreur :";

// The unit tangent of a curve at a position, and from it n (the tangent, or tangent x v) and
// s = n . w.
int walk_direction(int curve, int span, double parameter, int mode, const double* v, const double* w, Point* tangent,
                   double* n, double* s, int* ier) {
    const int one = 1, two = 2, three = 3;
    double d[3] = {};
    if (ypreva(&curve, &span, &one, &parameter, &two, d, ier)) return host::kFailed;
    // The tangent is returned apart from n because sh2fvf needs it to choose its walking sense,
    // even when n is the cross product.
    ynvuvv(&three, d, tangent->data());
    if (mode == 0) {
        for (int k = 0; k < 3; ++k) n[k] = (*tangent)[static_cast<std::size_t>(k)];
    } else {
        gumvec(tangent->data(), v, n);
    }
    gumsca(n, w, &three, s);
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2fvf(const int* model, const int* point, const int* curve, const double* direction, const double* w,
           const double* v, const int* mode, double* n, double* x, int* ier) {
    *ier = 0;
    int copy = 0;
    // Each return after this point goes through finish, so a converted copy is erased on success
    // and failure alike. After a failure the erase reports into a scratch variable, which keeps
    // the first error in ier; after a success its own failure becomes the result.
    auto finish = [&](int failed) {
        if (failed) hulgmt::trace_failure(kDirectionWalkTrace, *ier);
        int e = 0;
        if (copy != 0 && gieras(model, &copy, failed ? &e : ier)) failed = host::kFailed;
        return failed;
    };
    unsigned char words[24];
    const int three = 3;
    double t[5] = {};
    int type = 0, form = 0;
    if (girmat(model, point, &three, words, ier) || girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        girtps(model, curve, &type, &form, ier))
        return finish(host::kFailed);
    // The point arrives as three big-endian 8-byte reals, at bytes 0, 8 and 16 of the buffer.
    for (int k = 0; k < 3; ++k) x[k] = host::load_be_f64(words + 8 * k);
    if (type == chains::kCompositeType && gsctmp(model, curve, &copy, ier)) return finish(host::kFailed);
    // The walk runs on the converted copy of a composite curve, otherwise on the caller's curve
    // itself.
    const int work = copy != 0 ? copy : *curve;
    const double t1 = t[0];

    double distance = 0, parameter = 0, s = 0;
    int span = 0;
    Point tangent{};
    if (wsddow(x, &work, &distance, &span, &parameter, ier) ||
        walk_direction(work, span, parameter, *mode, v, w, &tangent, n, &s, ier))
        return finish(host::kFailed);
    // The sense is fixed once, from the tangent at the start, and does not change if the curve
    // later turns back. With t1 = 0.01 the step is 0.03, or -0.03 against direction; a direction
    // square to the tangent counts as forward.
    const double h = host::kernel::dot(tangent, {direction[0], direction[1], direction[2]}) < -1e-15 ? -3 * t1 : 3 * t1;
    bool end = false;
    // If the condition already fails at the nearest point, no step is made and x keeps the
    // coordinates of the given point.
    while (!end && std::fabs(s) < t1) {
        const int option = 10;
        double spare[3] = {}, next_parameter = 0;
        int next_span = 0;
        if (yssdmp(&work, &span, &parameter, &h, &option, spare, x, &next_span, &next_parameter, ier)) {
            // Reaching the curve's end is a normal stop, so its error is cleared; n is still
            // evaluated once more below before the loop ends.
            if (*ier != host::kernel::kCurveEndReached) return finish(host::kFailed);
            gj0rjo();
            *ier = 0;
            end = true;
        }
        span = next_span;
        parameter = next_parameter;
        if (walk_direction(work, span, parameter, *mode, v, w, &tangent, n, &s, ier)) return finish(host::kFailed);
    }
    return finish(host::kOk);
}

int sh2bord(const int* model, const int* curves, const double* p, int* count, int* ier) {
    *ier = 0;
    *count = 0;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    const double t1 = t[0];
    std::vector<int> listed;
    if (hulgmt::stack_entries(*curves, listed, ier)) return host::kFailed;
    const Point at{p[0], p[1], p[2]};
    // The nearest curve end that is not the point itself.
    double nearest = t[2];
    // The limit depends on the ends of all the curves, so this pass must finish before any curve
    // is counted. Ends within t1 of the point are skipped, and t[2] remains the limit when no end
    // is nearer.
    for (int curve : listed) {
        int s = 0, e = 0;
        const int mode = 1;
        double w1 = 0, w2 = 0;
        Point start{}, end{};
        if (ysslmo(&curve, &mode, &s, start.data(), &w1, &e, end.data(), &w2, ier)) return host::kFailed;
        for (const Point& q : {start, end}) {
            const double d = chains::point_distance(q, at);
            if (d < nearest && d > t1) nearest = d;
        }
    }
    for (int curve : listed) {
        int span = 0;
        double d = 0, parameter = 0;
        if (wsddow(p, &curve, &d, &span, &parameter, ier)) return host::kFailed;
        // Curves through the point itself, within t1, are not counted. With t1 = 0.01 and nearest
        // = 5, a curve counts when its distance lies between 0.01 and 5.02.
        if (d > t1 && d < nearest + 2 * t1) ++*count;
    }
    return host::kOk;
}

}  // extern "C"
