// Rebuild of a curve as a spline through samples taken span by span, denser on its first and
// last span, each carrying its arc-length fraction as its parameter.
#include <vector>

#include "host/callconv.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/curve_sampling.h"
#include "host/kernel/curve_walks.h"
#include "host/model/routines.h"
#include "hulgmt/hulgmt.h"

namespace {

// The first and the last span are sampled this many times more densely.
constexpr int kEndSpanDensity = 5;

}  // namespace

extern "C" {

int sh2apcv(const int* model, const int* curve, int* result1, int* result2, int* result3, int* ier) {
    *ier = 0;
    double t[5] = {}, a = 0, b = 0, c = 0, d = 0, total = 0, e = 0, f = 0, g = 0;
    int first = 0, last = 0;
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        gsdicv(model, curve, &a, &b, &c, &d, &total, &e, &f, &g, ier) || ysrlim(curve, &first, &last, ier))
        return host::kFailed;
    std::vector<int> per_span;
    int count = 0;
    for (int s = first; s <= last; ++s) {
        const int option = 2;
        int n = 0;
        if (yprndi(curve, &s, &option, &n, ier)) return host::kFailed;
        if (s == first || s == last) n *= kEndSpanDensity;
        // A span sampled at fewer than two points would have no step between them.
        n = std::max(n, 2);
        per_span.push_back(n);
        count += n;
    }
    count -= last - first;  // neighbouring spans share their boundary point
    std::vector<double> points, fractions;
    points.reserve(3 * static_cast<std::size_t>(count));
    fractions.reserve(static_cast<std::size_t>(count));
    double start = 0, high = 0;
    if (yprlim(curve, &first, &start, &high, ier)) return host::kFailed;
    for (int s = first; s <= last; ++s) {
        const int n = per_span[static_cast<std::size_t>(s - first)], mode = 1;
        double low = 0, up = 0;
        std::vector<double> sample(3 * static_cast<std::size_t>(n));
        if (yprlim(curve, &s, &low, &up, ier) || yprevf(curve, &s, &n, &low, &up, &mode, sample.data(), ier))
            return host::kFailed;
        const int taken = s == last ? n : n - 1;
        for (int k = 1; k <= taken; ++k) {
            const double at = low + (k - 1) * (up - low) / (n - 1);
            double length = 0;
            if (gsoimn(model, curve, &first, &start, &s, &at, &length, ier)) return host::kFailed;
            fractions.push_back(total > 0 ? length / total : 0.0);
            points.insert(points.end(), sample.begin() + 3 * (k - 1), sample.begin() + 3 * k);
        }
    }
    const int two = 2, zero = 0;
    return gscsp1(model, &count, points.data(), fractions.data(), &two, &zero, &zero, &zero, result1, result2,
                  result3, ier);
}

}  // extern "C"
