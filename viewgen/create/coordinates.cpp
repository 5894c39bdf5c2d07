// Points between the coordinates of a view and those of its draft, and the move of a view's
// axis system to a new origin.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/endian.h"

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

constexpr double kSmallestDeterminant = 1.0E-6;

}  // namespace

namespace viewgen {

// The word this host gives in a view's axis-element place names its geometric set when it is no
// axis element: such a view keeps its plane's coordinates.
int axis_element(const int* model, int elem) {
    int type = 0, form = 0, ier = 0;
    if (elem == 0) return 0;
    // One that cannot be read is left to the read that follows, which fails with the host's error.
    if (girtps(model, &elem, &type, &form, &ier)) {
        guerjo();
        return elem;
    }
    return type == host::model::kind::kAxisSystem ? elem : 0;
}

int read_reals(const int* model, const int* elem, int count, double* out, int* ier) {
    // The host gives as many values as the element holds; those the step asks beyond them are 0.
    int held = 0;
    if (girsiz(model, elem, &held, ier)) return host::kFailed;
    int n = std::clamp(held, 0, count);
    std::vector<unsigned char> words(std::size_t(count) * 8);
    if (n > 0 && girmat(model, elem, &n, words.data(), ier)) return host::kFailed;
    for (int i = 0; i < count; ++i) out[i] = host::load_be_f64(words.data() + 8 * i);
    return host::kOk;
}

}  // namespace viewgen

extern "C" {

int a1scor(const int* model, const int* mode, const int* view, const double* in, double* out, int* ier) {
    *ier = 0;
    const int absolute = 0;
    int draft = 0, ws = 0, filter = 0, bplane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (gicaxm(model, &absolute, ier) ||
        girvie(model, view, &draft, &ws, &filter, &bplane, &axis, &scale, &mirror, &angle, origin, frame, &flag, ier)) {
        gueror(ier);
        return host::kFailed;
    }
    const double theta = angle * std::asin(1.0) / 90.0;
    const double m11 = scale * std::cos(theta), m12 = -scale * std::sin(theta);
    const double m21 = scale * std::sin(theta), m22 = scale * std::cos(theta);
    const double ox = origin[0], oy = origin[1];
    // Formed apart: the caller may pass the same point in and out.
    double x = in[0], y = in[1];
    if (*mode == 1) {
        x = m11 * in[0] + m12 * in[1] + ox;
        y = m21 * in[0] + m22 * in[1] + oy;
    } else if (*mode == 2) {
        double d = m11 * m22 - m21 * m12;
        if (std::fabs(d) < kSmallestDeterminant) d = kSmallestDeterminant;
        x = (m22 * in[0] - m12 * in[1] + m12 * oy - m22 * ox) / d;
        y = (-m21 * in[0] + m11 * in[1] + m21 * ox - m11 * oy) / d;
    } else {
        return host::kOk;
    }
    out[0] = x;
    out[1] = y;
    return host::kOk;
}

int a1stra(const int* model, int* axis, const double* origin, double* point, int* ier) {
    *ier = 0;
    // A view this host gives without an axis element keeps its plane's coordinates: only the
    // point follows the new origin.
    if (viewgen::axis_element(model, *axis) != 0) {
        double data[6] = {};
        if (viewgen::read_reals(model, axis, 6, data, ier)) return host::kFailed;
        const double first[2] = {data[0], data[1]}, second[2] = {data[2], data[3]};
        const int option = 1;
        int made = 0;
        if (gcdaxi(model, origin, first, second, &option, &made, ier)) return host::kFailed;
        if (giccax(model, &made, ier)) return host::kFailed;
        if (gieras(model, axis, ier)) return host::kFailed;
        *axis = made;
    }
    point[0] -= origin[0];
    point[1] -= origin[1];
    return host::kOk;
}

}  // extern "C"
