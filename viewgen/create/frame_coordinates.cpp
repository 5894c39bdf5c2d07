// A point carried between a view's own coordinates and the draft by the view's angle, scale and
// origin, as the frame steps draw and read the frame.
#include <cmath>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "viewgen/viewgen.h"

extern "C" {

int a1smf1(const int* mode, const double* angle, const double* scale, const double* origin, const double* point,
           double* out, int* ier) {
    *ier = 0;
    const double a = *angle * std::asin(1.0) / 90.0, s = *scale;
    const double m11 = s * std::cos(a), m21 = s * std::sin(a), m12 = -s * std::sin(a), m22 = s * std::cos(a);
    if (*mode == 1) {
        out[0] = m11 * point[0] + m12 * point[1] + origin[0];
        out[1] = m21 * point[0] + m22 * point[1] + origin[1];
    } else {
        // The inverse of the affine map; its third axis is untouched, so the plane part decides.
        const double det = m11 * m22 - m12 * m21;
        if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) {
            *ier = host::model::err::kBadValue;
        } else {
            const double x = point[0] - origin[0], y = point[1] - origin[1];
            out[0] = (m22 * x - m12 * y) / det;
            out[1] = (-m21 * x + m11 * y) / det;
        }
    }
    if (*ier != 0) gueror(ier);
    return 0;
}

}  // extern "C"
