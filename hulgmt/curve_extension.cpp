// Extended copies of lines and curves, cut back to the model space: a sphere around the origin
// whose radius follows from the model's large value.
#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/kernel/curve_crossings.h"
#include "host/kernel/curve_extension.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"
#include "host/kernel/curve_relimitation.h"
#include "host/model/curve_reversal.h"

namespace {

namespace chains = hulgmt::chains;
using chains::Point;

constexpr const char* kExtensionTrace = ">>>   sh2cex sort en erreur :";
constexpr const char* kModelSpaceTrace = ">>>   sh2vcv sort en erreur :";
constexpr int kLineType = 2, kCurveType = 3, kCircleType = 20, kLastConicType = 23;

// The values are read as three big-endian 8-byte doubles, x at byte 0, y at 8 and z at 16, which
// is why the buffer has 24 bytes. On failure p keeps its old value.
int point_coordinates(const int* model, int point, Point* p, int* ier) {
    unsigned char words[24];
    const int three = 3;
    if (girmat(model, &point, &three, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 3; ++k) (*p)[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

// The data block of an element, as the extension services address it.
int definition_block(int element, int* index, int* ier) {
    int ref = 0, size = 0;
    const int code = kDataBlock;
    if (giucnz(&element, &ref, ier)) return host::kFailed;
    // Unlike the calls around it, adres1 answers zero when it finds no block, so the test is
    // inverted and the error code is set here.
    if (!adres1(&ref, &code, index, &size)) return host::fail(ier, 9706);
    return host::kOk;
}

}  // namespace

extern "C" {

// Works on a copy of the curve: the copy is crossed with the sphere, trimmed at the crossings, and
// turned into the result. A result of 0 with a good return means that no cut was made, and sh2cex
// then keeps its uncut curve.
int sh2vcv(const int* model, const int* curve, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    std::vector<int> temps;  // O, M, the sphere, the other points and W
    int points = 0;
    auto finish = [&](int failed) {
        if (failed) hulgmt::trace_failure(kModelSpaceTrace, *ier);
        int e = 0;
        // After a failure, ier must keep the first error, so cleanup errors go to e. After a
        // success, the first failed erase is reported through ier and turns the whole call into a
        // failure, which also drops the result.
        int* sink = failed ? &e : ier;
        // Erased in reverse order of creation, so the sphere goes before the centre point it was
        // built on.
        for (auto it = temps.rbegin(); it != temps.rend(); ++it)
            if (*it != 0 && gieras(model, &*it, sink)) failed = host::kFailed, sink = &e;
        if (points != 0) {
            std::vector<int> made;
            hulgmt::stack_entries(points, made, &e);
            for (int p : made) gieras(model, &p, &e);
            gusend(&points, &e);
        }
        if (failed && *result != 0) gieras(model, result, &e), *result = 0;
        return failed;
    };
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return finish(host::kFailed);
    const Point origin{0, 0, 0};
    // One percent inside the large value: 10000 gives a radius of 9900.
    const double radius = t[2] - t[2] / 100.0;
    int o = 0, sphere = 0, type = 0, form = 0, work = 0;
    if (giwpt(model, origin.data(), &o, ier)) return finish(host::kFailed);
    temps.push_back(o);
    if (gcwssp(model, &o, &radius, &sphere, ier)) return finish(host::kFailed);
    temps.push_back(sphere);
    if (girtps(model, curve, &type, &form, ier) ||
        (type == kCurveType ? sh2gdup(model, curve, &work, ier) : gsctmp(model, curve, &work, ier)))
        return finish(host::kFailed);
    temps.push_back(work);
    int count = 0, x = 0;
    if (gsoxmb2(model, &work, &sphere, &count, &points, &x, ier)) return finish(host::kFailed);
    // With no crossing, or with more than two, the curve is left uncut and the result stays 0.
    if (count != 1 && count != 2) return finish(host::kOk);
    std::vector<int> crossing;
    if (hulgmt::stack_entries(points, crossing, ier)) return finish(host::kFailed);
    if (count == 2) {
        Point p1{}, p2{};
        int middle = 0;
        if (point_coordinates(model, crossing[0], &p1, ier) || point_coordinates(model, crossing[1], &p2, ier))
            return finish(host::kFailed);
        // Both crossings lie on the sphere, so the middle of their chord lies inside it and marks
        // the part to keep: (-9900,0,0) and (9900,0,0) give (0,0,0). The point need not lie on the
        // curve.
        const Point m{(p1[0] + p2[0]) * 0.5, (p1[1] + p2[1]) * 0.5, (p1[2] + p2[2]) * 0.5};
        if (giwpt(model, m.data(), &middle, ier)) return finish(host::kFailed);
        temps.push_back(middle);
        // Both trims change the same working copy, one at each crossing, with the same inner
        // point.
        if (gsmlmp(model, &work, &crossing[1], &middle, ier) || gsmlmp(model, &work, &crossing[0], &middle, ier))
            return finish(host::kFailed);
    } else {
        // The end nearer the origin is the side kept (the start on equal distances).
        Point start{}, end{};
        int keep = 0;
        if (chains::curve_ends(model, work, 0, start, end, ier)) return finish(host::kFailed);
        const Point& inner = chains::point_distance(start, origin) <= chains::point_distance(end, origin) ? start : end;
        if (giwpt(model, inner.data(), &keep, ier)) return finish(host::kFailed);
        temps.push_back(keep);
        if (gsmlmp(model, &work, &crossing[0], &keep, ier)) return finish(host::kFailed);
    }
    if (sh2rlcv(model, &work, result, ier)) return finish(host::kFailed);
    return finish(host::kOk);
}

// Extends a copy and never the element given. The value is a percentage of the length for a line,
// and goes to extcrv as it stands for other curves. Types that are not handled return success with
// result 0, so callers must test the result.
int sh2cex(const int* model, const int* element, const int* end_code, const double* value, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    int clipped = 0;
    auto fail = [&] {
        hulgmt::trace_failure(kExtensionTrace, *ier);
        int e = 0;
        if (clipped != 0) gieras(model, &clipped, &e);
        if (*result != 0) gieras(model, result, &e);
        *result = 0;
        return host::kFailed;
    };
    double t[5] = {};
    int type = 0, form = 0;
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) || girtps(model, element, &type, &form, ier))
        return fail();
    const bool line = type == kLineType;
    const bool curve = type == kCurveType || (type >= kCircleType && type <= kLastConicType) ||
                       type == chains::kCompositeType;
    if (!line && !curve) return host::kOk;  // nothing to extend
    if (type == chains::kCompositeType ? gsctmp(model, element, result, ier) : sh2gdup(model, element, result, ier))
        return fail();
    int index = 0;
    if (definition_block(*result, &index, ier)) return fail();
    // End code 0 extends both ends, the start first.
    const int ends[2] = {*end_code == 0 ? 1 : *end_code, 2};
    const int count = *end_code == 0 ? 2 : 1;
    if (line) {
        double length = 0;
        if (ysismp(result, &length, ier)) return fail();
        // Computed once, before either end moves: length 200 and value 10 give 20 at both ends,
        // not 22 at the second.
        const double amount = length * *value * 0.01;
        for (int k = 0; k < count; ++k)
            if (extln(result, &index, &amount, &ends[k], ier)) return fail();
        int x = 0;
        // A line returns here, without the cut by the sphere that the other curves go through.
        return ystlni(result, &x, ier) ? fail() : host::kOk;
    }
    const int one = 1;
    for (int k = 0; k < count; ++k)
        if (extcrv(result, &index, &index, &one, value, &ends[k], &one, ier)) return fail();
    if (sh2vcv(model, result, &clipped, ier)) return fail();
    if (clipped != 0) {
        // The uncut copy is replaced by the clipped one. If the erase fails, clipped is still set,
        // so fail() removes that curve too.
        if (gieras(model, result, ier)) return fail();
        *result = clipped;
        clipped = 0;
    }
    return host::kOk;
}

}  // extern "C"
