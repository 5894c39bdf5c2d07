// Axis-aligned boxes and their plane and overlap tests.
#include "host/drafting/boxes.h"

#include <algorithm>
#include <cmath>

#include "host/callconv.h"

extern "C" {

int ynadpp(const double* first, const double* second, double* box) {
    for (int k = 0; k < 3; ++k) {
        box[k] = std::min(first[k], second[k]);
        box[3 + k] = std::max(first[k], second[k]);
    }
    return host::kOk;
}

int yngphp(const double* box, const double* point, const double* normal, const double* tol, int* meets) {
    // The plane's signed distances at the eight corners: the plane meets the box when they do not
    // all lie on one side beyond the tolerance.
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    *meets = 0;
    if (!(length > 0.0)) return host::kOk;
    double low = 0, high = 0;
    for (int corner = 0; corner < 8; ++corner) {
        double d = 0;
        for (int k = 0; k < 3; ++k) d += (((corner >> k & 1) ? box[3 + k] : box[k]) - point[k]) * normal[k];
        d /= length;
        low = corner == 0 ? d : std::min(low, d);
        high = corner == 0 ? d : std::max(high, d);
    }
    *meets = low <= *tol && high >= -*tol ? 1 : 0;
    return host::kOk;
}

int yngppp(const double* first, const double* second, const double* tol, int* overlap) {
    *overlap = 1;
    for (int k = 0; k < 3; ++k)
        if (first[k] > second[3 + k] + *tol || second[k] > first[3 + k] + *tol) *overlap = 0;
    return host::kOk;
}

}  // extern "C"
