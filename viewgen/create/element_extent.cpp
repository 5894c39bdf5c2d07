// The 2D extent of a list of drafting elements in the coordinates of their view: lines, circles
// and arcs, and drafting curves by the boxes their parts carry.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "host/callconv.h"
#include "host/drafting/services.h"
#include "host/drafting/surface_workspaces.h"
#include "host/drafting/unit_vectors.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

namespace hm = host::model;

constexpr double kDegreesPerQuadrant = 90.0;
constexpr double kLargestArc = 359.0;
constexpr double kExtentHalfPi = 1.5707963267948966, kExtentPi = 3.141592653589793, kExtentThreeHalfPi = 4.71238898038469;
// An arc starting in its first quadrant and longer than three quarters passes the full turn.
constexpr double kExtentTwoPi = 2 * kExtentPi;
constexpr double kParallelTolerance = 1.0E-5;

struct ExtentBox {
    double lo[2], hi[2];
    void take(double x, double y) {
        lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
        hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
    }
};

// An empty box: inverted by the model's largest value so that any point widens it.
ExtentBox empty_extent(double largest) { return {{largest, largest}, {-largest, -largest}}; }

void line_extent(const double* d, ExtentBox& box) {
    box.take(d[2] * d[0] + d[3] * d[1], d[2] * d[1] - d[3] * d[0]);
    box.take(d[2] * d[0] + d[4] * d[1], d[2] * d[1] - d[4] * d[0]);
}

// An arc's box: its ends in the quadrant frame of its start, the quarter points it passes, the
// frame turned back. False for a start angle beyond the four quadrants.
bool arc_extent(const double* d, bool full, ExtentBox& box) {
    const double cx = d[0], cy = d[1], r = d[2], a1 = d[3], a2 = d[4];
    if (full || a2 - a1 > kLargestArc) {
        box.take(cx - r, cy - r);
        box.take(cx + r, cy + r);
        return true;
    }
    const double q = std::trunc(a1 / kDegreesPerQuadrant);
    const double t1 = (a1 - kDegreesPerQuadrant * q) * (kExtentPi / 180.0);
    const double t2 = (a2 - kDegreesPerQuadrant * q) * (kExtentPi / 180.0);
    double xmin = r * std::min(std::cos(t1), std::cos(t2)), xmax = r * std::max(std::cos(t1), std::cos(t2));
    double ymin = r * std::min(std::sin(t1), std::sin(t2)), ymax = r * std::max(std::sin(t1), std::sin(t2));
    if (t2 >= kExtentHalfPi) ymax = r;
    if (t2 >= kExtentPi) xmin = -r;
    if (t2 >= kExtentThreeHalfPi) ymin = -r;
    if (t2 >= kExtentTwoPi) xmax = r;
    if (q == 0.0) box.take(cx + xmin, cy + ymin), box.take(cx + xmax, cy + ymax);
    else if (q == 1.0) box.take(cx - ymax, cy + xmin), box.take(cx - ymin, cy + xmax);
    else if (q == 2.0) box.take(cx - xmax, cy - ymax), box.take(cx - xmin, cy - ymin);
    else if (q == 3.0) box.take(cx + ymin, cy - xmax), box.take(cx + ymax, cy - xmin);
    else return false;
    return true;
}

// Whether arcs are to be boxed as full circles: the direction of the reference element's
// workspace along the normal of the current background plane. The workspace is erased.
int arcs_seen_whole(const int* model, const int* reference, bool* whole, int* ier) {
    *whole = false;
    int workspace = 0, count = 0, kind = 0, bplane = 0;
    const int option = 0, three = 3;
    if (gcwksc(model, reference, &option, &workspace, &count, &kind, ier)) {
        if (workspace != 0) {
            int own = 0;
            gieras(model, &workspace, &own);
        }
        return host::kFailed;
    }
    int failed = host::kOk;
    if (workspace != 0 && kind >= 1 && kind <= 5) {
        double direction[3], origin[3], axes[6], normal[3], unit[3];
        failed = gstisf(model, &workspace, direction, ier) || girbpl(model, &bplane, ier) ||
                 gcrbpl(model, &bplane, origin, axes, axes + 3, ier);
        if (!failed) {
            ynvvvv(&three, axes, normal);
            ynvuvv(&three, normal, unit);
            *whole = ynvovv(&three, unit, direction, &kParallelTolerance) == 1;
        }
    }
    if (workspace != 0) {
        int own = 0;
        if (gieras(model, &workspace, failed ? &own : ier)) failed = host::kFailed;
    }
    return failed;
}

// A drafting curve's box from the ranges its parts carry, the parts from the first to the last
// (or, running backwards, from the first on and up to the last); the data are read into a host
// table freed before returning.
int curve_extent(const int* model, const int* elem, ExtentBox& box, int* ier) {
    int words = 0;
    if (girsiz(model, elem, &words, ier)) return host::kFailed;
    if (words < 4) return host::kOk;
    int handle = 0, index = 0;
    if (gialr8(host::table_anchor(), &words, &handle, &index, ier)) return host::kFailed;
    auto* data = reinterpret_cast<hm::Word*>(const_cast<unsigned char*>(
        static_cast<const unsigned char*>(host::table_anchor())) + std::ptrdiff_t(8) * index);
    int failed = girmat(model, elem, &words, data, ier);
    if (!failed) {
        const int first = hm::get16(data[0], 0), last = hm::get16(data[0], 2), parts = hm::get16(data[3], 0);
        const int direction = last >= first ? 1 : -1;
        // Words counted from 1: a part's ranges at s + 2k + 1 and s + 2k + 2.
        for (int j = 1, s = 5; j <= parts; ++j) {
            const int length = s <= words ? hm::get16(data[s - 1], 0) : 0;
            const int k = s <= words ? hm::get16(data[s - 1], 2) : 0;
            if (length < 1 || k < 0 || s + 2 * k + 2 > words) {
                failed = host::fail(ier, host::post_error(hm::err::kModelBroken, {"a drafting curve's parts run past its data"}, {*model}));
                break;
            }
            if ((direction == 1 && j >= first && j <= last) || (direction == -1 && (j >= first || j <= last))) {
                const hm::Word& xs = data[s + 2 * k];
                const hm::Word& ys = data[s + 2 * k + 1];
                box.take(double(std::bit_cast<float>(hm::get32(xs, 0))), double(std::bit_cast<float>(hm::get32(ys, 0))));
                box.take(double(std::bit_cast<float>(hm::get32(xs, 4))), double(std::bit_cast<float>(hm::get32(ys, 4))));
            }
            s += length;
        }
    }
    int own = 0;
    if (giares(&handle, failed ? &own : ier)) failed = host::kFailed;
    return failed;
}

int element_extent(const int* model, const int* list, const int* reference, int* found, double* lower,
                   double* upper, int* ier) {
    double tol[5];
    if (girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return host::kFailed;
    ExtentBox all = empty_extent(tol[2]);
    const auto hand_out = [&] {
        lower[0] = all.lo[0], lower[1] = all.lo[1], upper[0] = all.hi[0], upper[1] = all.hi[1];
    };
    hand_out();
    if (*list == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    bool tested = false, whole = false;
    for (int i = 1; i <= count; ++i) {
        int elem = 0, type = 0, form = 0;
        if (host::read_handle(*list, i, &elem, ier) || girtps(model, &elem, &type, &form, ier)) return host::kFailed;
        ExtentBox own = empty_extent(tol[2]);
        bool contributed = false;
        double d[5];
        if (type == hm::kind::kDrawLine) {
            if (viewgen::read_reals(model, &elem, 5, d, ier)) return host::kFailed;
            line_extent(d, own);
            contributed = true;
        } else if (type == hm::kind::kDrawCircle) {
            if (viewgen::read_reals(model, &elem, 5, d, ier)) return host::kFailed;
            if (!tested && d[4] - d[3] <= kLargestArc) {
                tested = true;
                if (arcs_seen_whole(model, reference, &whole, ier)) return host::kFailed;
            }
            contributed = arc_extent(d, whole, own);
        } else if (type == hm::kind::kDrawCurve) {
            if (curve_extent(model, &elem, own, ier)) return host::kFailed;
            contributed = own.lo[0] <= own.hi[0];
        }
        if (contributed) {
            *found = 1;
            all.take(own.lo[0], own.lo[1]);
            all.take(own.hi[0], own.hi[1]);
            hand_out();
        }
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1senc(const int* model, const int* list, const int* reference, int* found, double* lower, double* upper,
           int* ier) {
    *ier = 0;
    *found = 0;
    element_extent(model, list, reference, found, lower, upper, ier);
    return *ier > 0 && gueror(ier) ? 1 : 0;
}

}  // extern "C"
