// Polylines that stand for curves in a ship drawing, and the test whether the view plane meets an
// element's box before it is sectioned.
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/extract/clipping_solids.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/curve_sampling.h"
#include "host/kernel/curve_walks.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "plntextr/ship_drawing.h"

namespace hm = host::model;

namespace {

// The coordinates of a point element.
bool point_coordinates(const int* model, int point, double* xyz, int* ier) {
    // The values arrive as host words, not plain doubles, so each one is converted with get_real.
    hm::Word w[3];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return true;
    for (int k = 0; k < 3; ++k) xyz[k] = hm::get_real(w[k]);
    return false;
}

// The two-point polyline between two point elements.
bool chord_polyline(const int* model, int start, int end, int* polyline, int* ier) {
    // The start point fills xyz[0] to xyz[2] and the end point xyz[3] to xyz[5], the packed layout
    // that gcwslo is given. Its third option is the point count less one, so 1 here, as in rtcvpl.
    double xyz[6];
    if (point_coordinates(model, start, xyz, ier) || point_coordinates(model, end, xyz + 3, ier)) return true;
    const int two = 2, options[3] = {0, 1, 1};
    int last = 1;
    return gcwslo(model, &two, xyz, options, &last, polyline, ier) != 0;
}

// Erases the temporary elements that are still set, whatever the error standing.
void erase_all(const int* model, std::initializer_list<int*> elements) {
    // Each handle is set to 0 after its erase, so a second call on the same handles does nothing.
    // Erase errors stay in a local word and leave the caller's error alone.
    for (int* e : elements) {
        if (*e == 0) continue;
        int own = 0;
        gieras(model, e, &own);
        *e = 0;
    }
}

// The end of a polyline routine: a standing error fails it on the ship error stack.
int close_polyline(const int* model, const char* name, std::initializer_list<int*> temporaries, bool failed,
                   int* ier) {
    // On success the temporaries go first and gueror then has the last word. On failure the error
    // is put on the stack before the erasing starts.
    if (!failed) {
        erase_all(model, temporaries);
        if (!gueror(ier)) return host::kOk;
    }
    const host::Fixed<8> routine(name);
    j70xer(ier, routine.data(), routine.size());
    erase_all(model, temporaries);
    return host::kFailed;
}

}  // namespace

extern "C" {

// Works in two passes over the spans: the first adds up the points to size one array, the second
// evaluates each span into it. The polyline is made from the whole array, which is then released.
int rtcvpl(const int* model, const int* curve, const int* density, int* polyline, int* ier) {
    *ier = 0;
    *polyline = 0;
    double a = 0, b = 0, c = 0, d = 0, total = 0, e = 0, f = 0, g = 0;
    int first = 0, last = 0;
    if (gsdicv(model, curve, &a, &b, &c, &d, &total, &e, &f, &g, ier) || ysrlim(curve, &first, &last, ier))
        return host::kFailed;
    // Neighbouring spans share their end point.
    int n = 0;
    for (int s = first; s <= last; ++s) {
        int k = 0;
        if (yprndi(curve, &s, density, &k, ier)) return host::kFailed;
        n += k;
    }
    // Spans of 5, 4 and 6 points give 15 - 2 = 13 distinct points. The array then has 3 * 13 + 3 =
    // 42 doubles, room for one point more than needed.
    n -= last - first;
    const int words = 3 * n + 3;
    int array = 0, index = 0;
    if (gialr8(host::table_anchor(), &words, &array, &index, ier)) return host::kFailed;
    // The allocator returns an index in 8-byte units from the anchor, not a pointer: index 10 lies
    // 80 bytes after it.
    auto* points = reinterpret_cast<double*>(
        const_cast<unsigned char*>(static_cast<const unsigned char*>(host::table_anchor())) + std::ptrdiff_t(8) * index);
    int at = 0;
    bool failed = false;
    for (int s = first; s <= last && !failed; ++s) {
        int k = 0;
        double low = 0, high = 0;
        const int mode = 1;
        failed = yprndi(curve, &s, density, &k, ier) || yprlim(curve, &s, &low, &high, ier);
        // A span asks for room beyond what the first pass counted only when the curve changed.
        if (!failed && 3 * (at + k) > words) failed = host::fail(ier, hm::err::kBadValue) != 0;
        if (!failed) failed = yprevf(curve, &s, &k, &low, &high, &mode, points + 3 * at, ier) != 0;
        // Stepping by k - 1 makes the next span start on the last point of this one and overwrite
        // it with the same end point. With 5, 4 and 6 points the spans start at 0, 4 and 7.
        at += k - 1;
    }
    if (!failed) {
        const int options[3] = {0, 1, n - 1};
        int final_option = 0;
        failed = gcwslo(model, &n, points, options, &final_option, polyline, ier) != 0;
    }
    int own = 0;
    // After a failure the release uses its own error word, so the first error is kept. After
    // success a failing release fails the routine.
    if (giares(&array, failed ? &own : ier) && !failed) return host::kFailed;
    return failed ? host::kFailed : host::kOk;
}

int rtbzpll(const int* model, const int* curve, int* polyline, int* ier) {
    *ier = 0;
    *polyline = 0;
    int type = 0, form = 0, start = 0, end = 0;
    bool failed = girtps(model, curve, &type, &form, ier) != 0;
    // Lines and composite curves become the straight chord between their end points; other curves
    // are sampled at density 1. The end points are temporary elements, which close_polyline erases
    // on both outcomes.
    if (!failed && (type == hm::kind::kLine || type == hm::kind::kCompositeCurve)) {
        const int zero = 0;
        failed = gsoill(model, curve, &zero, &start, &zero, &end, ier) ||
                 chord_polyline(model, start, end, polyline, ier);
    } else if (!failed) {
        const int density = 1;
        failed = rtcvpl(model, curve, &density, polyline, ier) != 0;
    }
    return close_polyline(model, "RTBZPLL", {&start, &end}, failed, ier);
}

int j70zpll(const int* model, const int* curve, int* polyline, int* ier) {
    *ier = 0;
    *polyline = 0;
    int line = 0, start = 0, end = 0;
    bool failed = j70xctl(model, curve, &line, ier) != 0;
    // A line of 0 from j70xctl means no line stands for the curve, so it is sampled. Otherwise the
    // chord is taken from that line, which is erased with its end points.
    if (!failed && line == 0) {
        const int density = 1;
        failed = rtcvpl(model, curve, &density, polyline, ier) != 0;
    } else if (!failed) {
        const int zero = 0;
        failed = gsoill(model, &line, &zero, &start, &zero, &end, ier) ||
                 chord_polyline(model, start, end, polyline, ier);
    }
    return close_polyline(model, "J70ZPLL", {&start, &end, &line}, failed, ier);
}

// Sets code 1 when the plane counts as meeting the box and 2 when it does not; 2 also stands if a
// host call fails.
int rtcutpl(const int* model, const int* element, const int* plane, int* code, int* ier) {
    *ier = 0;
    *code = 2;
    double low[3] = {}, high[3] = {}, t[5] = {};
    const int mode = 0, nine = 9;
    hm::Word data[9];
    if (gcwbox(model, element, &mode, low, high, ier) || girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        girmat(model, plane, &nine, data, ier))
        return host::kFailed;
    const double margin = t[3];
    // The plane's origin: values 1, 4 and 7 of its data.
    double p[3];
    for (int k = 0; k < 3; ++k) p[k] = hm::get_real(data[3 * k]);
    // One axis is enough. With a box from 0 to 10 in x, a margin of 0.01 and a plane origin at x =
    // 4, 0.01 < 4 < 9.99 holds and the code is 1. An origin within the margin of a face does not
    // count here.
    for (int k = 0; k < 3; ++k)
        if (low[k] + margin < p[k] && p[k] < high[k] - margin) {
            *code = 1;
            return host::kOk;
        }
    // What remains is an origin that coincides with the box's low corner: all three coordinates
    // must lie within the margin of it.
    bool near = true;
    for (int k = 0; k < 3; ++k) near = near && std::fabs(p[k] - low[k]) < margin;
    *code = near ? 1 : 2;
    return host::kOk;
}

}  // extern "C"
