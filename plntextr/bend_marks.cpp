// The tangent marks of a single-line pipe bend in a view's 3D content: a circle of the pipe's
// radius square to the axis at each end whose axis does not run along the view.
#include <array>
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/direction_classes.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/member_attributes.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

// Codes below kBendHostCodeLimit are taken as host codes: the entry point moves them into the
// report's integer slot and puts 36300 in their place. 36301 and 36302 lie above the limit and are
// reported as they are.
constexpr int kBendHostFailed = 36300, kBendNodeMissing = 36301, kBendDegenerate = 36302;
constexpr int kBendHostCodeLimit = 20000;
constexpr double kMinimumCross = 0.0001;
constexpr double kCirclePointFactor = 0.70710678;
constexpr double kTightBendTolerance = 0.001;

using Bend3 = std::array<double, 3>;

double bend_norm(const Bend3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
Bend3 bend_cross(const Bend3& a, const Bend3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The call's temporaries, released on every path with the error action off.
struct BendScratch {
    const int* model;
    int l1 = 0, l2 = 0, l3 = 0, values = 0, points = 0;
    std::array<int, 4> made{};
    ~BendScratch() {
        // Failures of the clean-up go to own, so the caller's ier still holds the error that ended
        // the call.
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int& p : made)
            if (p != 0) gieras(model, &p, &own);
        for (int* h : {&l1, &l2, &l3, &values, &points})
            if (*h != 0) gusend(h, &own);
        gueact(&previous, &ignored);
    }
};

// One mark at an end; true on failure.
bool bend_mark(const int* model, BendScratch& s, const plntextr::DrawnMember& target, const Bend3& point,
               const Bend3& axis, const Bend3& view, double radius, int* ier) {
    // k is the radius times the sine of 45 degrees, so a step of k along each of two square unit
    // vectors lands on the circle: radius 50 gives k 35.36, and the hypotenuse of 35.36 and 35.36
    // is 50.
    const double k = radius * kCirclePointFactor;
    Bend3 n = bend_cross(axis, view);
    double len = bend_norm(n);
    if (len < kMinimumCross) return host::fail(ier, kBendDegenerate) != 0;
    for (double& c : n) c /= len;
    // m is the part of the view direction square to the axis, so both circle points lie on that
    // side. Axis (1,0,0) and view (0,0,1) give n (0,-1,0) and m (0,0,1).
    Bend3 m = bend_cross(n, axis);
    len = bend_norm(m);
    if (len < kMinimumCross) return host::fail(ier, kBendDegenerate) != 0;
    for (double& c : m) c /= len;
    std::array<Bend3, 4> q{};
    for (std::size_t i = 0; i < 3; ++i) {
        q[0][i] = point[i] + k * m[i] - k * n[i];
        q[1][i] = point[i] + k * m[i] + k * n[i];
        q[2][i] = point[i];
        q[3][i] = point[i] + axis[i];
    }
    const int four = 4;
    if (gusini(&four, &s.points, ier)) return true;
    for (std::size_t i = 0; i < 4; ++i) {
        int at = 0;
        if (giwpt(model, q[i].data(), &s.made[i], ier)) return true;
        const host::be_i32 w(s.made[i]);
        if (guspus(&s.points, &w, &at, ier)) return true;
    }
    const host::Fixed<8> kind("L_CIR");
    int circle = 0;
    if (gj0dcg(model, kind.data(), &s.points, &circle, ier, kind.size())) return true;
    if (plntextr::join_drawn_member(model, target, circle, ier)) return true;
    // The points go once the circle has been built and joined. Zeroing each slot keeps the
    // destructor from erasing it a second time and frees the slots for the mark at the other end.
    for (int& p : s.made) {
        if (gieras(model, &p, ier)) return true;
        p = 0;
    }
    return gusend(&s.points, ier) != 0 || (s.points = 0, false);
}

bool bend_marks(const int* model, int object, const host::Fixed<8>& type, const Bend3& view, double tolerance,
                int members, BendScratch& s, int* ier) {
    double t1 = 0, point_tol = 0, t3 = 0, t4 = 0, t5 = 0;
    if (girtol(model, &t1, &point_tol, &t3, &t4, &t5, ier)) return true;
    int view_word = 0;
    const int selector = 1, spare = 0;
    if (rtbstup(model, &view_word, &selector, &spare, &s.l1, &s.l2, &s.l3, &s.values, ier)) return true;
    // Three cases follow. With no list or an empty one, mark stays 1 and tangent 0, so marks are
    // drawn under the caller's tolerance; a first value of 0 turns marks off; a nonzero value
    // draws them under kTightBendTolerance.
    int mark = 1, tangent = 0, width = 0, count = 0;
    if (s.values != 0) {
        if (gusinf(&s.values, &width, &count, ier)) return true;
        if (count > 0) {
            host::be_i32 v;
            const int one = 1;
            if (gusrea(&s.values, &one, &v, ier)) return true;
            mark = tangent = v;
        }
    }
    double size = 0;
    if (rtobsiz(model, &object, type.data(), &size, ier, type.size())) return true;
    const double radius = size * 0.5;
    int node[3] = {};
    if (gtbssn(model, &object, &node[0], &node[1], &node[2], ier)) return true;
    if (node[0] == 0 || node[1] == 0 || node[2] == 0) return host::fail(ier, kBendNodeMissing) != 0;
    Bend3 first{}, second{}, middle{};
    if (gtbrnd(model, &node[0], first.data(), ier) || gtbrnd(model, &node[2], second.data(), ier) ||
        gtbrnd(model, &node[1], middle.data(), ier))
        return true;
    Bend3 leg1{}, leg2{};
    // Both legs run the same way through the bend. Nodes (0,0,0), (100,0,0) and (100,100,0) give
    // legs (100,0,0) and (0,100,0), which become unit axes below once they pass the length test.
    for (std::size_t i = 0; i < 3; ++i) {
        leg1[i] = middle[i] - first[i];
        leg2[i] = second[i] - middle[i];
    }
    for (Bend3* leg : {&leg1, &leg2}) {
        const double len = bend_norm(*leg);
        if (len < point_tol) return host::fail(ier, kBendDegenerate) != 0;
        for (double& c : *leg) c /= len;
    }
    plntextr::DrawnMember target;
    if (plntextr::read_drawn_member(model, members, &target, ier)) return true;
    // This test comes after the node and leg checks, so a missing node or a leg shorter than
    // point_tol is an error even when marks are off.
    if (target.drawn == 0 || mark == 0) return false;
    const int three = 3;
    const std::pair<const Bend3*, const Bend3*> ends[2] = {{&first, &leg1}, {&second, &leg2}};
    for (const auto& [point, axis] : ends) {
        int parallel = 0;
        if (guvovv(&three, axis->data(), view.data(), &tolerance, &parallel, ier)) return true;
        // This call overwrites parallel, so with a nonzero setting the 0.001 answer decides and
        // the caller's tolerance has no effect on the result.
        if (tangent != 0 && guvovv(&three, axis->data(), view.data(), &kTightBendTolerance, &parallel, ier))
            return true;
        if (parallel == 1) continue;
        if (bend_mark(model, s, target, *point, *axis, view, radius, ier)) return true;
    }
    return false;
}

}  // namespace

extern "C" int rtbndin(const int* model, const int* object, const char* type, const double* direction,
                       const double* tolerance, const int* members, int* ier, std::size_t type_len) {
    *ier = 0;
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    const Bend3 view{direction[0], direction[1], direction[2]};
    bool failed = false;
    {
        // The inner block ends before error reporting, so the destructor has run by the time
        // g6auerr is called.
        BendScratch s{model};
        failed = bend_marks(model, *object, t, view, *tolerance, *members, s, ier);
    }
    if (!failed) return host::succeed(ier);
    gj0rjo();
    plntextr::ErrorRecord rec;
    std::memset(rec.text, ' ', sizeof rec.text);
    if (*ier < kBendHostCodeLimit) {
        rec.nint = 1;
        rec.ipar[0] = *ier;
        *ier = kBendHostFailed;
    }
    const host::Fixed<8> name("rtbndin");
    // A return of 0 drops the error: the call then ends as a success although marks may be
    // missing.
    if (g6auerr(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen) == 0)
        return host::succeed(ier);
    return host::kFailed;
}
