// Where two lines meet, and where a point falls on a line.
#include "host/drafting/line_meeting.h"

#include <cmath>

#include "host/callconv.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

double meet_dot(int d, const double* a, const double* b) {
    double s = 0.0;
    for (int i = 0; i < d; ++i) s += a[i] * b[i];
    return s;
}

}  // namespace

extern "C" {

int ynoali(const int* dim, const double* p1, const double* d1, const double* p2, const double* d2, double* t,
           int* ier) {
    *t = 0.0;
    if (int e = host::journal::enter("YNOALI")) return host::fail(ier, e);
    const int d = *dim == 2 ? 2 : 3;
    double w[3] = {};
    for (int i = 0; i < d; ++i) w[i] = p1[i] - p2[i];
    const double a = meet_dot(d, d1, d1), b = meet_dot(d, d1, d2), c = meet_dot(d, d2, d2);
    const double denominator = a * c - b * b;
    // Relative to the directions' lengths, so that short and long directions are judged alike.
    if (!(a > 0.0) || !(c > 0.0) || !(std::fabs(denominator) > 1e-12 * a * c))
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {0}));
    *t = (b * meet_dot(d, d2, w) - c * meet_dot(d, d1, w)) / denominator;
    return host::succeed(ier);
}

int ynoaot(const int* dim, const double* point, const double* p, const double* d, double* t) {
    const int n = *dim == 2 ? 2 : 3;
    double q[3] = {};
    for (int i = 0; i < n; ++i) q[i] = p[i] + d[i];
    return ynjool(&n, point, p, q, t);
}

}  // extern "C"
