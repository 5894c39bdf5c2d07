// Patch surfaces: records, evaluation, conversions, creation, feet and curvatures.
#include "host/kernel/patch_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/face_sampling.h"
#include "host/kernel/skin_mesh.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::kernel {

using model::Word;

// The anchor altes is given in suajud; the base it returns is then turned into a pointer with
// dynar_at.
const void* dynar() noexcept {
    return host::table_anchor();
}

// Layout: the head words, then for each patch two header words and its poles. The caller passes nu
// * nv patches with the first direction running fastest, since patch_place finds them by that
// order. Counts are narrowed to 16 bits.
std::vector<Word> patch_record(int nu, int nv, std::span<const Patch> patches) {
    std::vector<Word> r(kRecordHeadWords);
    model::set16(r[0], 0, static_cast<std::int16_t>(nu));
    model::set16(r[0], 2, static_cast<std::int16_t>(nv));
    for (const Patch& p : patches) {
        Word h1{}, h2{};
        model::set16(h1, 0, 1);
        model::set16(h1, 2, static_cast<std::int16_t>(p.per_row));
        model::set16(h1, 4, static_cast<std::int16_t>(p.rows));
        model::set16(h1, 6, static_cast<std::int16_t>(p.samples_u));
        model::set16(h2, 0, static_cast<std::int16_t>(p.samples_v));
        r.push_back(h1);
        r.push_back(h2);
        // Coordinates are stored by axis, all x, then all y, then all z, which is how read_patch
        // takes them back.
        for (std::size_t k = 0; k < 3; ++k)
            for (const auto& pole : p.poles) r.push_back(model::real_word(pole[k]));
    }
    // The length can be stated only once the last patch is in; it counts words and includes the
    // head. record_counts compares it with the words present.
    model::set32(r[1], 0, static_cast<std::int32_t>(r.size()));
    return r;
}

// surface_shape knows a patch surface by this form. The record is stored as given, so a caller
// with a foreign record checks it first, as giwsur does.
int make_patch_surface(model::Model& m, std::span<const Word> record, int* elem) {
    return model::add_element(m, model::kind::kSurface, kPatchForm, record, elem);
}

// Checks the head alone: positive counts and a stated length between the head's size and the words
// present. The patches are not looked at; record_patches_fit does that. nu and nv may hold refused
// values when the answer is false.
bool record_counts(const Word* rec, std::size_t words, int& nu, int& nv) noexcept {
    if (words < kRecordHeadWords) return false;
    nu = model::get16(rec[0], 0);
    nv = model::get16(rec[0], 2);
    const std::int64_t len = model::get32(rec[1], 0);
    // The lower bound on len comes before the cast to an unsigned type, so a negative length
    // cannot turn into a huge one.
    return nu >= 1 && nv >= 1 && len >= std::int64_t(kRecordHeadWords) && std::size_t(len) <= words;
}

namespace {

// The pole count of the patch whose first header word is h; 0 when its counts are not positive.
std::size_t patch_poles(const Word& h) noexcept {
    // The product is formed in size_t, as two 16-bit counts can multiply to a large pole count.
    const int f2 = model::get16(h, 2), f3 = model::get16(h, 4);
    return f2 >= 1 && f3 >= 1 ? std::size_t(f2) * std::size_t(f3) : 0;
}

}  // namespace

// Gives the position, counted from 1, of a patch's first header word, or 0 for indices out of
// range or a record too short for the patch. Patches vary in size, so the place cannot be computed
// and the record is walked from patch to patch.
std::size_t patch_place(const Word* rec, std::size_t words, int iu, int iv) noexcept {
    int nu = 0, nv = 0;
    if (!record_counts(rec, words, nu, nv) || iu < 1 || iv < 1 || iu > nu || iv > nv) return 0;
    const std::size_t len = std::size_t(model::get32(rec[1], 0));
    // The patch's rank from 0 with the first direction fastest: with nu = 3, patch (2, 2) has rank
    // 1 * 3 + 1 = 4.
    const std::size_t wanted = std::size_t(iv - 1) * std::size_t(nu) + std::size_t(iu - 1);
    // Callers scan the patches in order: the walk goes on from the last place found in the same
    // record, so a scan stays linear. Every step is checked against the record's length, so a
    // record changed since cannot lead the walk outside it.
    struct Walk {
        // The record's address and length identify it; patch is the rank last found and at its
        // position from 1.
        const Word* rec = nullptr;
        std::size_t len = 0, patch = 0, at = 0;
    };
    // One remembered place serves all callers, so scans of two records that alternate start again
    // from the first patch at each change.
    static Walk last;
    std::size_t p = 0, at = kRecordHeadWords + 1;
    // The walk goes forward only, so a remembered place beyond the wanted patch is of no use and
    // the walk restarts at the first one.
    if (last.rec == rec && last.len == len && last.patch <= wanted) p = last.patch, at = last.at;
    for (;; ++p) {
        // Position at counts from 1, so at + kPatchHeadWords - 1 is the header's last word; it
        // must lie within the length before the header is read.
        if (at + kPatchHeadWords - 1 > len) return 0;
        const std::size_t m = patch_poles(rec[at - 1]);
        // A patch without poles ends the walk as damaged. Otherwise its three coordinates per pole
        // must also end within the length.
        if (m == 0 || at + kPatchHeadWords - 1 + 3 * m > len) return 0;
        if (p == wanted) {
            last = {rec, len, p, at};
            return at;
        }
        // A patch of 2 by 2 poles takes the header words and 3 * 4 = 12 more, so the next one
        // starts that much further on.
        at += kPatchHeadWords + 3 * m;
    }
}

// Asking for the last patch is enough: the walk has to step up to it, and it stops with 0 at a
// patch that runs over the stated length.
bool record_patches_fit(const Word* rec, std::size_t words) noexcept {
    int nu = 0, nv = 0;
    return record_counts(rec, words, nu, nv) && patch_place(rec, words, nu, nv) != 0;
}

// Raises the degree one at a time from the single value 1, which avoids binomials and powers. For
// degree 2 at t = 0.5 the values go 1, then 0.5 0.5, then 0.25 0.5 0.25. A negative degree gives a
// single 0, which lets bernstein ask for degrees n - 1 and n - 2 without a test.
void bernstein_values(int degree, double t, std::vector<double>& out) {
    out.assign(std::size_t(std::max(degree, 0) + 1), 0.0);
    if (degree < 0) return;
    out[0] = 1.0;
    for (int j = 1; j <= degree; ++j) {
        // i runs downwards so that out[i - 1] still holds the value of the lower degree when it is
        // read.
        for (int i = j; i >= 1; --i) out[std::size_t(i)] = out[std::size_t(i)] * (1.0 - t) + out[std::size_t(i - 1)] * t;
        // Entry 0 is updated last because entry 1 has just used its old value.
        out[0] *= 1.0 - t;
    }
}

}  // namespace host::kernel

namespace {

using host::kernel::Patch;
using host::model::Model;
using host::model::Word;
using Vec3 = std::array<double, 3>;

Vec3 patch_cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double patch_dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Bernstein values and their first two derivatives of degree n at t.
void bernstein(int n, double t, std::vector<double>& b0, std::vector<double>& b1, std::vector<double>& b2) {
    // All three sets of values are taken at the same t, so the helper captures it and varies only
    // the degree.
    auto basis = [t](int deg, std::vector<double>& out) { host::kernel::bernstein_values(deg, t, out); };
    basis(n, b0);
    std::vector<double> low;
    basis(n - 1, low);
    b1.assign(std::size_t(n) + 1, 0.0);
    // The derivative comes from the basis one degree lower: n times the difference of two
    // neighbours, where a neighbour outside the range counts as 0. For n = 1 the values are -1 and
    // 1. For n = 0 the zeros assigned above stand.
    if (n >= 1)
        for (int i = 0; i <= n; ++i)
            b1[std::size_t(i)] = n * ((i >= 1 ? low[std::size_t(i - 1)] : 0.0) - (i <= n - 1 ? low[std::size_t(i)] : 0.0));
    std::vector<double> low2;
    basis(n - 2, low2);
    b2.assign(std::size_t(n) + 1, 0.0);
    // The second derivative is the second difference of the basis two degrees lower, times n (n -
    // 1). For n = 2 that basis is the single value 1 and the result is 2, -4, 2; below degree 2 it
    // stays zero.
    if (n >= 2)
        for (int i = 0; i <= n; ++i) {
            const double a = i >= 2 ? low2[std::size_t(i - 2)] : 0.0;
            const double b = i >= 1 && i - 1 <= n - 2 ? low2[std::size_t(i - 1)] : 0.0;
            const double c = i <= n - 2 ? low2[std::size_t(i)] : 0.0;
            b2[std::size_t(i)] = n * (n - 1) * (a - 2 * b + c);
        }
}

// A point of a surface with its derivatives.
struct SurfacePoint {
    // Everything starts at zero: eval_patch adds into these members, and a plane relies on the
    // second derivatives staying zero.
    Vec3 p{}, su{}, sv{}, suu{}, suv{}, svv{};
};

// A patch read from a record: its counts and poles (row by row).
struct PatchView {
    // Pole i of row j is poles[j * per_row + i]; i goes with u and j with v.
    int per_row = 0, rows = 0;
    int samples_u = 0, samples_v = 0;
    std::vector<Vec3> poles;
};

// Reads the patch at a position counted from 1, as patch_place and adrcar give it, and turns the
// axis-by-axis storage into points. A false answer can leave out partly filled.
bool read_patch(const Word* rec, std::size_t words, std::size_t place, PatchView& out) {
    // Position 0, which patch_place gives for no patch, is refused here. The second test makes
    // sure that both header words can be read.
    if (place < host::kernel::kRecordHeadWords + 1 || place + 1 > words) return false;
    out.per_row = host::model::get16(rec[place - 1], 2);
    out.rows = host::model::get16(rec[place - 1], 4);
    // The sample counts are taken as they stand, without a check; yszrvi raises them to at least 1
    // before it uses them.
    out.samples_u = host::model::get16(rec[place - 1], 6);
    out.samples_v = host::model::get16(rec[place], 0);
    if (out.per_row < 1 || out.rows < 1) return false;
    const std::size_t m = std::size_t(out.per_row) * std::size_t(out.rows);
    // Turns the position from 1 into the index from 0 of the first pole word behind the header.
    const std::size_t first = place - 1 + host::kernel::kPatchHeadWords;
    if (first + 3 * m > words) return false;
    out.poles.assign(m, {});
    // Axis k starts k * m words on. With m = 4 poles, the y of the third pole is at first + 4 + 2.
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < m; ++i) out.poles[i][k] = host::model::get_real(rec[first + k * m + i]);
    return true;
}

// Sums the poles weighted by the products of the two Bernstein bases; the degrees are one less
// than the pole counts. u and v are not clamped, so outside 0 to 1 the polynomial simply
// continues.
SurfacePoint eval_patch(const PatchView& pv, double u, double v) {
    std::vector<double> bu0, bu1, bu2, bv0, bv1, bv2;
    bernstein(pv.per_row - 1, u, bu0, bu1, bu2);
    bernstein(pv.rows - 1, v, bv0, bv1, bv2);
    SurfacePoint s;
    for (int j = 0; j < pv.rows; ++j)
        for (int i = 0; i < pv.per_row; ++i) {
            const Vec3& q = pv.poles[std::size_t(j) * std::size_t(pv.per_row) + std::size_t(i)];
            const auto I = std::size_t(i), J = std::size_t(j);
            for (std::size_t k = 0; k < 3; ++k) {
                // Each sum takes the basis differentiated as often as its letter appears: su uses
                // the first derivative in u, suv the first in both, svv the second in v.
                s.p[k] += bu0[I] * bv0[J] * q[k];
                s.su[k] += bu1[I] * bv0[J] * q[k];
                s.sv[k] += bu0[I] * bv1[J] * q[k];
                s.suu[k] += bu2[I] * bv0[J] * q[k];
                s.suv[k] += bu1[I] * bv1[J] * q[k];
                s.svv[k] += bu0[I] * bv2[J] * q[k];
            }
        }
    return s;
}

// A surface element as something to evaluate: a planar frame or the patches of a record.
struct SurfaceShape {
    bool planar = false;
    double def[9] = {};  // origin, first axis, second axis
    // Both stay 0 for a plane, which shape_eval instead answers as the single patch (1, 1).
    int nu = 0, nv = 0;
    std::vector<PatchView> patches;  // second direction outer
};

// The surface of an element (a face gives its basis); the host error posted otherwise.
bool surface_shape(Model& m, int elem, SurfaceShape& out, int* ier) {
    // element_arg has posted the error when it gives nothing, so the function just returns false.
    const Word* r = host::model::element_arg(m, elem, ier);
    if (!r) return false;
    host::model::Header h = host::model::header(r);
    if (h.type == host::model::kind::kFace) {
        // A face's block starts with the number of its basis element. One step is followed: a
        // basis that is itself a face fails the kind test below.
        const int basis = host::model::get32(host::model::block(r)[0], 0);
        r = host::model::element_arg(m, basis, ier);
        if (!r) return false;
        h = host::model::header(r);
        // From here on the refusals name the basis surface rather than the face that was passed
        // in.
        elem = basis;
    }
    if (h.type != host::model::kind::kSurface && h.type != host::model::kind::kPlane) {
        host::model::refuse(ier, host::model::err::kWrongKind, {}, {elem, h.type});
        return false;
    }
    const auto b = host::model::block(r);
    // A plane is reduced to an origin and two axes. When the axes cannot be read, control goes on
    // to the tests below instead of returning.
    if (host::model::PlaneAxes a; h.form == host::model::kind::kPlanarForm && host::model::plane_axes_of(b, a)) {
        out.planar = true;
        for (std::size_t k = 0; k < 3; ++k) {
            out.def[k] = a.origin[k];
            out.def[3 + k] = a.u[k];
            out.def[6 + k] = a.v[k];
        }
        return true;
    }
    if (h.form == host::kernel::kPatchForm && host::kernel::record_counts(b.data(), b.size(), out.nu, out.nv)) {
        // The second direction is the outer loop because shape_eval indexes the list in that
        // order; it is also the order in which patch_place keeps its walk linear.
        for (int iv = 1; iv <= out.nv; ++iv)
            for (int iu = 1; iu <= out.nu; ++iu) {
                PatchView pv;
                const std::size_t at = host::kernel::patch_place(b.data(), b.size(), iu, iv);
                // One patch that cannot be placed or read refuses the whole surface, so a caller
                // that gets true has all nu * nv patches.
                if (!at || !read_patch(b.data(), b.size(), at, pv)) {
                    host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {elem});
                    return false;
                }
                out.patches.push_back(std::move(pv));
            }
        return true;
    }
    host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {elem});
    return false;
}

// u and v are local to the patch (iu, iv); on a plane they count multiples of its two axes. False
// means indices out of range, never bad parameters.
bool shape_eval(const SurfaceShape& s, int iu, int iv, double u, double v, SurfacePoint& out) {
    if (s.planar) {
        if (iu != 1 || iv != 1) return false;
        // Clears what the caller's point held before, as the plane's second derivatives are not
        // written below and must be zero.
        out = {};
        for (std::size_t k = 0; k < 3; ++k) {
            out.p[k] = s.def[k] + u * s.def[3 + k] + v * s.def[6 + k];
            out.su[k] = s.def[3 + k];
            out.sv[k] = s.def[6 + k];
        }
        return true;
    }
    if (iu < 1 || iv < 1 || iu > s.nu || iv > s.nv) return false;
    out = eval_patch(s.patches[std::size_t(iv - 1) * std::size_t(s.nu) + std::size_t(iu - 1)], u, v);
    return true;
}

// The direction follows Su x Sv, so swapping the two parameter directions would turn it round. On
// false, n holds the cross product before scaling, not a unit vector.
bool unit_normal(const SurfacePoint& sp, Vec3& n) {
    n = patch_cross(sp.su, sp.sv);
    const double len = std::sqrt(patch_dot(n, n));
    // Written as a negated comparison so that a NaN length is refused along with zero; an infinite
    // one is caught by the second test.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (double& c : n) c /= len;
    return true;
}

// The principal curvatures (k1 >= k2) from the first and second derivatives, signed against the
// normal Su x Sv; false when the normal is not longer than floor.
bool principal_curvatures(const SurfacePoint& sp, double floor, double& k1, double& k2) {
    Vec3 n = patch_cross(sp.su, sp.sv);
    const double len = std::sqrt(patch_dot(n, n));
    // Tested before the division below. The floor also guards the division by det, since E * G - F
    // * F equals the square of this length.
    if (!(len > floor) || !std::isfinite(len)) return false;
    for (double& c : n) c /= len;
    // Fundamental forms; the principal curvatures are the roots of det(II - k I) = 0.
    const double E = patch_dot(sp.su, sp.su), F = patch_dot(sp.su, sp.sv), G = patch_dot(sp.sv, sp.sv);
    const double L = patch_dot(sp.suu, n), M = patch_dot(sp.suv, n), N = patch_dot(sp.svv, n);
    const double det = E * G - F * F;
    // K is the product and H the mean of the two curvatures. On a sphere of radius 2 with E = G =
    // 4, F = 0, L = N = 2 and M = 0, K = 4 / 16 = 0.25 and H = 16 / 32 = 0.5, so both curvatures
    // come out as 0.5.
    const double K = (L * N - M * M) / det, H = (E * N - 2 * F * M + G * L) / (2 * det);
    // H * H - K is never negative in exact arithmetic, but where the two curvatures are equal,
    // rounding can push it just below zero and the root would be NaN.
    const double root = std::sqrt(std::max(H * H - K, 0.0));
    k1 = H + root;
    k2 = H - root;
    return true;
}

// A patch, the parameters local to it, and the distance signed along Su x Sv: positive on the side
// the normal points to. On a plane u and v can take any value.
struct Foot {
    int iu = 1, iv = 1;
    double u = 0, v = 0, distance = 0;
};

// The nearest point of the surface to p: the best of a coarse grid on each patch, refined by
// Newton steps on the squared distance within the patch.
bool surface_foot(const SurfaceShape& s, const Vec3& p, Foot& best) {
    if (s.planar) {
        SurfacePoint sp;
        shape_eval(s, 1, 1, 0, 0, sp);
        const Vec3 d{p[0] - sp.p[0], p[1] - sp.p[1], p[2] - sp.p[2]};
        // The axes need be neither unit nor perpendicular, so the foot is solved from a 2 by 2
        // system. With the origin at 0, axes (2, 0, 0) and (0, 1, 0) and p = (3, 4, 5): a = 4, b =
        // 0, c = 1, du = 6, dv = 4, giving u = 6 / 4 = 1.5, v = 16 / 4 = 4 and distance 5.
        const double a = patch_dot(sp.su, sp.su), b = patch_dot(sp.su, sp.sv), c = patch_dot(sp.sv, sp.sv);
        const double du = patch_dot(d, sp.su), dv = patch_dot(d, sp.sv), det = a * c - b * b;
        // A zero determinant means that the axes are parallel or null, and then there is no single
        // foot.
        if (!(std::fabs(det) > 0.0)) return false;
        best = {1, 1, (du * c - dv * b) / det, (dv * a - du * b) / det, 0};
        Vec3 n;
        if (!unit_normal(sp, n)) return false;
        // The normal is perpendicular to both axes, so the offset from the origin gives the same
        // distance as the offset from the foot.
        best.distance = patch_dot(d, n);
        return true;
    }
    double best_sq = INFINITY;
    for (int iv = 1; iv <= s.nv; ++iv)
        for (int iu = 1; iu <= s.nu; ++iu) {
            // Nine values each way, 81 points a patch, borders included. The best one is the start
            // for the Newton steps, which by themselves would settle at whatever stationary point
            // lies near.
            constexpr int kGrid = 8;
            double u = 0, v = 0, sq = INFINITY;
            for (int a = 0; a <= kGrid; ++a)
                for (int b = 0; b <= kGrid; ++b) {
                    SurfacePoint sp;
                    shape_eval(s, iu, iv, double(a) / kGrid, double(b) / kGrid, sp);
                    const Vec3 d{sp.p[0] - p[0], sp.p[1] - p[1], sp.p[2] - p[2]};
                    if (patch_dot(d, d) < sq) sq = patch_dot(d, d), u = double(a) / kGrid, v = double(b) / kGrid;
                }
            for (int it = 0; it < 50; ++it) {
                SurfacePoint sp;
                shape_eval(s, iu, iv, u, v, sp);
                // d points from p to the surface here, as the derivatives below need it; it is
                // turned round after the loop to give the distance its sign.
                const Vec3 d{sp.p[0] - p[0], sp.p[1] - p[1], sp.p[2] - p[2]};
                // These are half the gradient, and the next three lines half the second
                // derivatives, of the squared distance. The missing factor 2 cancels in the step.
                const double gu = patch_dot(d, sp.su), gv = patch_dot(d, sp.sv);
                const double huu = patch_dot(sp.su, sp.su) + patch_dot(d, sp.suu);
                const double huv = patch_dot(sp.su, sp.sv) + patch_dot(d, sp.suv);
                const double hvv = patch_dot(sp.sv, sp.sv) + patch_dot(d, sp.svv);
                const double det = huu * hvv - huv * huv;
                // With a singular matrix there is no step to take; the parameters reached so far
                // are kept as the patch's candidate.
                if (!(std::fabs(det) > 0.0)) break;
                // Here nu and nv are the new parameters, not patch counts. Clamping at each step
                // keeps the foot in the patch: when the nearest point lies on a border, the step
                // is cut back to the same value and the loop ends.
                const double nu = std::clamp(u - (gu * hvv - gv * huv) / det, 0.0, 1.0);
                const double nv = std::clamp(v - (gv * huu - gu * huv) / det, 0.0, 1.0);
                // Both must have stopped moving. The limit is a few times the spacing of doubles
                // just below 1, about 1.1e-16; failing that, the loop ends after 50 steps.
                const bool done = std::fabs(nu - u) < 1e-15 && std::fabs(nv - v) < 1e-15;
                u = nu, v = nv;
                if (done) break;
            }
            SurfacePoint sp;
            shape_eval(s, iu, iv, u, v, sp);
            const Vec3 d{p[0] - sp.p[0], p[1] - sp.p[1], p[2] - sp.p[2]};
            // The comparison is strict, so of two patches at exactly the same distance the one met
            // first is kept.
            if (patch_dot(d, d) < best_sq) {
                Vec3 n;
                // Without a normal the distance would have no sign, so the patch is passed over
                // before best is touched and another may still supply the foot.
                if (!unit_normal(sp, n)) continue;
                best_sq = patch_dot(d, d);
                // The size is the distance to the foot; the sign says on which side of the surface
                // p lies.
                best = {iu, iv, u, v, std::copysign(std::sqrt(best_sq), patch_dot(d, n))};
            }
        }
    // Still infinite when no patch gave a foot, and also for a p with a NaN coordinate, because
    // comparisons with NaN fail.
    return std::isfinite(best_sq);
}

// When this gives null, the callers return kFailed without refusing again, leaving ier to
// current_model.
Model* patch_model(int* ier) {
    return host::model::current_model(ier);
}

// The record at rec, which states its own length: its words, or false when it is damaged.
bool record_words(const void* rec, std::size_t& words) {
    const auto* r = static_cast<const Word*>(rec);
    int nu = 0, nv = 0;
    const std::int64_t len = host::model::get32(r[1], 0);
    // The upper limit of 67,108,864 words stops a damaged length from being taken as a size, and
    // lets the count fit an int in lonsrf and suajud.
    if (len < std::int64_t(host::kernel::kRecordHeadWords) || len > (std::int64_t{1} << 26)) return false;
    words = std::size_t(len);
    return host::kernel::record_counts(r, words, nu, nv);
}

}  // namespace

namespace host::kernel {

// Gives any surface or face that surface_shape accepts as a list of patches, the first direction
// fastest, so callers need no case for planes.
bool surface_patches(model::Model& m, int elem, int& nu, int& nv, std::vector<Patch>& out, int* ier) {
    SurfaceShape s;
    if (!surface_shape(m, elem, s, ier)) return false;
    out.clear();
    if (s.planar) {
        nu = nv = 1;
        Patch p;
        // A plane becomes one patch with its poles at the four corners of the frame: the origin,
        // plus the first axis, plus the second, plus both. Evaluated at u and v it gives the same
        // points as the plane for any parameters.
        p.per_row = p.rows = 2;
        p.samples_u = p.samples_v = 3;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                p.poles.push_back({s.def[0] + i * s.def[3] + j * s.def[6], s.def[1] + i * s.def[4] + j * s.def[7],
                                   s.def[2] + i * s.def[5] + j * s.def[8]});
        out.push_back(std::move(p));
        return true;
    }
    nu = s.nu, nv = s.nv;
    // The counts go in with rows first, whereas PatchView has per_row first; both are ints, so a
    // mix-up would compile. The poles are moved out, as s is not used again.
    for (PatchView& pv : s.patches) out.push_back({pv.rows, pv.per_row, pv.samples_u, pv.samples_v, std::move(pv.poles)});
    return true;
}

// Copies the poles into a view at each call, which counts when many points of a large patch are
// wanted. u and v are local to the patch.
std::array<double, 3> patch_point(const Patch& p, double u, double v) {
    const PatchView pv{p.per_row, p.rows, p.samples_u, p.samples_v, p.poles};
    return eval_patch(pv, u, v).p;
}

}  // namespace host::kernel

extern "C" {

// The element must be a surface itself; unlike in the evaluating routines, a face is not followed
// to its basis.
int adrsur(const int* surface, int* index, int* form, int* ier) {
    *index = 0;
    *form = 0;
    // The outputs are cleared before this first possible return, so a failed call leaves zeros
    // rather than old values.
    if (int e = host::journal::enter("ADRSUR", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    const Word* r = host::model::kind_arg(*m, *surface, host::model::kind::kSurface, 0, ier);
    if (!r) return host::kFailed;
    int size = 0, code = kDataBlock;
    // The index comes from adres1, where an answer of 0 is taken to mean that the surface has no
    // data block.
    if (!adres1(surface, &code, index, &size)) return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {*surface});
    *form = host::model::header(r).form;
    return host::succeed(ier);
}

int lonsrf(const void* rec, int* length, int* ier) {
    *length = 0;
    if (int e = host::journal::enter("LONSRF")) return host::fail(ier, e);
    std::size_t words = 0;
    if (!record_words(rec, words)) return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    *length = int(words);
    return host::succeed(ier);
}

// The place counts from 1 at the start of rec, and is what wopadi and wocadi expect as their
// place.
int adrcar(const void* rec, const int* iu, const int* iv, int* place, int* ier) {
    *place = 0;
    if (int e = host::journal::enter("ADRCAR", host::kernel::key_of({*iu, *iv}))) return host::fail(ier, e);
    std::size_t words = 0;
    if (!record_words(rec, words)) return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    const std::size_t at = host::kernel::patch_place(static_cast<const Word*>(rec), words, *iu, *iv);
    // The same refusal covers indices outside the counts and a patch that runs over the record's
    // length.
    if (!at) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*iu, *iv});
    *place = int(at);
    return host::succeed(ier);
}

// A plain question: it posts no error and makes no journal entry. With no current model or an
// unknown element the answer is 0; it is both stored and returned.
int adrfac(const int* elem, int* yes) {
    int ier = 0;
    Model* m = host::model::slot(host::model::current());
    const Word* r = m ? host::model::record(*m, *elem) : nullptr;
    (void)ier;
    *yes = r && host::model::header(r).type == host::model::kind::kFace ? 1 : 0;
    return *yes;
}

// Answers for the kind kSurface alone, so a kPlane element gives 0 although the evaluating
// routines accept it.
int adrsu5(const int* elem, int* yes) {
    Model* m = host::model::slot(host::model::current());
    const Word* r = m ? host::model::record(*m, *elem) : nullptr;
    *yes = r && host::model::header(r).type == host::model::kind::kSurface ? 1 : 0;
    return *yes;
}

// Reads the basis number from the first word of the face's block, as surface_shape does, but does
// not check that element.
int recfon(const int* face, int* surface, int* ier) {
    *surface = 0;
    if (int e = host::journal::enter("RECFON", host::kernel::key_of({*face}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    const Word* r = host::model::kind_arg(*m, *face, host::model::kind::kFace, 0, ier);
    if (!r) return host::kFailed;
    *surface = host::model::get32(host::model::block(r)[0], 0);
    return host::succeed(ier);
}

int lecpsu(const int* skin, const int* selector, int* face, int* ier) {
    *face = 0;
    if (int e = host::journal::enter("LECPSU", host::kernel::key_of({*skin, *selector}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    std::vector<host::model::SkinFace> faces;
    // Zero is the one selector answered, and it gives the first face that skin_faces lists.
    if (*selector != 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*selector});
    if (!host::model::skin_faces(*m, *skin, faces) || faces.empty())
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*skin, 0});
    *face = faces.front().face;
    return host::succeed(ier);
}

// Copies a record out of the data area into a new table. table and base name the copy, which the
// caller can then work on without touching the stored surface.
int suajud(const int* index, int* table, int* base, int* ier) {
    *table = 0;
    *base = 0;
    if (int e = host::journal::enter("SUAJUD")) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    const auto area = host::model::data_area();
    std::size_t words = 0;
    // The order matters: the index, then room for the head, is checked before record_words reads
    // it; then the stated length must fit the area, and last the patches must fit that length.
    if (*index < 1 || std::size_t(*index) + host::kernel::kRecordHeadWords - 1 > area.size() ||
        !record_words(&area[std::size_t(*index) - 1], words) || std::size_t(*index) - 1 + words > area.size() ||
        !host::kernel::record_patches_fit(&area[std::size_t(*index) - 1], words))
        return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    const int kind = 3, count = int(words);
    // The table is asked for in words, as many as the record states. altes reports its own failure
    // through ier.
    if (altes(host::kernel::dynar(), &kind, &count, base, table, ier)) return host::kFailed;
    std::memcpy(host::kernel::dynar_at<Word>(*base), &area[std::size_t(*index) - 1], words * sizeof(Word));
    return host::succeed(ier);
}

int supobe(const void* adjusted, void* record, int* ier) {
    if (int e = host::journal::enter("SUPOBE")) return host::fail(ier, e);
    std::size_t words = 0;
    if (!record_words(adjusted, words)) return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    // memmove allows the two records to overlap or be the same. The receiver must have room for
    // the whole length that adjusted states.
    std::memmove(record, adjusted, words * sizeof(Word));
    return host::succeed(ier);
}

// Leaves the record as it is: it checks the head and reports a damaged one, without walking the
// patches.
int subepo(void* record, int* ier) {
    if (int e = host::journal::enter("SUBEPO")) return host::fail(ier, e);
    std::size_t words = 0;
    if (!record_words(record, words)) return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    return host::succeed(ier);
}

int gueloc(int* work, char* field, int* ier, std::size_t field_len) {
    *work = 0;
    if (int e = host::journal::enter("GUELOC")) return host::fail(ier, e);
    // The field is blanked over its full length, with no terminating zero, as a blank-padded
    // string expects.
    std::memset(field, ' ', field_len);
    return host::succeed(ier);
}

int giwsur(const char*, const void* rec, int* elem, int* ier, std::size_t) {
    *elem = 0;
    if (int e = host::journal::enter("GIWSUR")) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    std::size_t words = 0;
    // The patches are walked before anything is stored, so a record whose counts and length
    // disagree makes no element. The name argument is not used.
    if (!record_words(rec, words) || !host::kernel::record_patches_fit(static_cast<const Word*>(rec), words))
        return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    const auto* r = static_cast<const Word*>(rec);
    const std::vector<Word> copy(r, r + words);  // rec may lie in the data area, which grows
    if (int code = host::kernel::make_patch_surface(*m, copy, elem)) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

// Makes a second face with the boundary of the first on another surface; the first stays as it
// was. The unnamed arguments are ignored and the work outputs come back as 0.
int worefa(const int* face, const int* surface, const int*, int* work, const int*, int* new_face,
           int* work1, int* work2, int* work3, int* ier) {
    *new_face = 0;
    *work = *work1 = *work2 = *work3 = 0;
    if (int e = host::journal::enter("WOREFA", host::kernel::key_of({*face, *surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    if (!m) return host::kFailed;
    int basis = 0;
    std::vector<int> boundary;
    if (!host::model::face_parts(*m, *face, basis, boundary))
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*face, 0});
    // A plane element or a face is not accepted as the new basis; kind_arg posts the error.
    if (!host::model::kind_arg(*m, *surface, host::model::kind::kSurface, 0, ier)) return host::kFailed;
    if (int code = host::model::make_face(*m, *surface, boundary, new_face)) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

// A count of zero or less writes nothing. There is no journal entry and no error to report.
int raztr8(double* values, const int* n) {
    for (int i = 0; i < *n; ++i) values[i] = 0.0;
    return 0;
}

int wpnsur(const int* surface, const int* iu, const int* iv, const double* u, const double* v,
           double* normal, int* ier) {
    if (int e = host::journal::enter("WPNSUR", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *surface, s, ier)) return host::kFailed;
    SurfacePoint sp;
    Vec3 n;
    // Refused both for patch indices out of range and for a point without a normal, such as one
    // where a row of poles collapses to a point. normal is not written then.
    if (!shape_eval(s, *iu, *iv, *u, *v, sp) || !unit_normal(sp, n))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*iu, *iv});
    std::copy(n.begin(), n.end(), normal);
    return host::succeed(ier);
}

// Needs no normal, so it also answers at points where wpnsur refuses.
int pnsur(const int* surface, const int* iu, const int* iv, const double* u, const double* v,
          double* point, int* ier) {
    if (int e = host::journal::enter("PNSUR", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *surface, s, ier)) return host::kFailed;
    SurfacePoint sp;
    if (!shape_eval(s, *iu, *iv, *u, *v, sp)) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*iu, *iv});
    std::copy(sp.p.begin(), sp.p.end(), point);
    return host::succeed(ier);
}

int wsddob(const double* point, const int* surface, double* distance, int* iu, double* u, int* iv,
           double* v, int* ier) {
    *distance = 0;
    if (int e = host::journal::enter("WSDDOB", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *surface, s, ier)) return host::kFailed;
    Foot f;
    if (!surface_foot(s, {point[0], point[1], point[2]}, f))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
    *distance = f.distance;
    *iu = f.iu, *u = f.u, *iv = f.iv, *v = f.v;
    return host::succeed(ier);
}

int ynagi1(const int* surface, const int* count, const double* points, int* patch, double* params,
           double* distance, double*, int* ier) {
    if (int e = host::journal::enter("YNAGI1", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *surface, s, ier)) return host::kFailed;
    for (int i = 0; i < *count; ++i) {
        const auto k = std::size_t(i);
        Foot f;
        // The first point without a foot ends the call. The results of the points before it are
        // already in the arrays, and the error names the surface, not the point.
        if (!surface_foot(s, {points[3 * k], points[3 * k + 1], points[3 * k + 2]}, f))
            return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
        patch[2 * k] = f.iu, patch[2 * k + 1] = f.iv;
        params[2 * k] = f.u, params[2 * k + 1] = f.v;
        distance[k] = f.distance;
    }
    return host::succeed(ier);
}

int wopadi(const void* rec, const int* place, const int* a, const int* b, double* pu, double* pv,
           int* ier) {
    if (int e = host::journal::enter("WOPADI")) return host::fail(ier, e);
    std::size_t words = 0;
    PatchView pv_;
    // The patch is read just to prove that the place holds one; the parameters depend on the two
    // counts alone.
    if (!record_words(rec, words) || !read_patch(static_cast<const Word*>(rec), words, std::size_t(*place), pv_) ||
        *a < 1 || *b < 1)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*place});
    // Evenly spaced from 0 to 1 with both ends: five values are 0, 0.25, 0.5, 0.75, 1. A single
    // value goes to the middle, which also avoids dividing by zero.
    auto spread = [](int n, double* out) {
        for (int i = 0; i < n; ++i) out[i] = n == 1 ? 0.5 : double(i) / double(n - 1);
    };
    spread(*a, pu);
    spread(*b, pv);
    return host::succeed(ier);
}

int wocadi(const void* rec, const int* place, const int* a, const int* b, const double* pu,
           const double* pv, double* points, double* first, double* second, int* ier) {
    if (int e = host::journal::enter("WOCADI")) return host::fail(ier, e);
    std::size_t words = 0;
    PatchView patch;
    if (!record_words(rec, words) || !read_patch(static_cast<const Word*>(rec), words, std::size_t(*place), patch))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*place});
    std::size_t s = 0;
    // The first parameter runs fastest, with 3, 6 and 9 reals a point in the three arrays. With a
    // = 3, the point i = 2, j = 1 has s = 5 and starts at 15, 30 and 45. ynucvc reads its first
    // and second arrays in this same layout.
    for (int j = 0; j < *b; ++j)
        for (int i = 0; i < *a; ++i, ++s) {
            const SurfacePoint sp = eval_patch(patch, pu[i], pv[j]);
            for (std::size_t k = 0; k < 3; ++k) {
                points[3 * s + k] = sp.p[k];
                first[6 * s + k] = sp.su[k];
                first[6 * s + 3 + k] = sp.sv[k];
                second[9 * s + k] = sp.suu[k];
                second[9 * s + 3 + k] = sp.suv[k];
                second[9 * s + 6 + k] = sp.svv[k];
            }
        }
    return host::succeed(ier);
}

int ynucvc(const int* count, const double* first, const double* second, const double* tol1,
           const double* tol2, double* curvatures, int* ier) {
    if (int e = host::journal::enter("YNUCVC")) return host::fail(ier, e);
    for (int i = 0; i < *count; ++i) {
        const auto s = std::size_t(i);
        // The position stays zero, as curvatures need just the derivatives.
        SurfacePoint sp;
        for (std::size_t k = 0; k < 3; ++k) {
            sp.su[k] = first[6 * s + k], sp.sv[k] = first[6 * s + 3 + k];
            sp.suu[k] = second[9 * s + k], sp.suv[k] = second[9 * s + 3 + k], sp.svv[k] = second[9 * s + 6 + k];
        }
        // The first tolerance is the shortest normal accepted. The first point that fails ends the
        // call and is reported by its number from 1; the results before it stay written.
        if (!principal_curvatures(sp, *tol1, curvatures[2 * s], curvatures[2 * s + 1]))
            return host::model::refuse(ier, host::model::err::kBadValue, {}, {i + 1});
        // A curvature within the second tolerance is none: a plane's rounding bends nowhere.
        for (std::size_t k = 0; k < 2; ++k)
            if (std::fabs(curvatures[2 * s + k]) <= *tol2) curvatures[2 * s + k] = 0.0;
    }
    return host::succeed(ier);
}

// Samples a face's whole basis surface, not trimmed to the face's boundary, into a new table of
// eight reals a sample: point, normal, u and v.
int yszrvi(const int* face, const int*, const int*, const int*, const double*, const double* limit,
           int* table, int* count, int* ier) {
    *table = 0;
    *count = 0;
    if (int e = host::journal::enter("YSZRVI", host::kernel::key_of({*face}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *face, s, ier)) return host::kFailed;
    std::vector<double> out;
    auto add = [&](const SurfacePoint& sp, double u, double v) {
        Vec3 n{};
        // The answer is not tested: a point whose derivatives give no normal stays in the table
        // with a zero vector, so the count remains the one checked against the limit.
        unit_normal(sp, n);
        out.insert(out.end(), {sp.p[0], sp.p[1], sp.p[2], n[0], n[1], n[2], u, v});
    };
    auto spread = [](int n, int i) { return n <= 1 ? 0.5 : double(i) / double(n - 1); };
    // Counted before anything is made: the patches' sample counts could ask for far more.
    double total = s.planar ? 9 : 0;
    for (const PatchView& pv : s.patches)
        total += double(std::max(pv.samples_u, 1)) * double(std::max(pv.samples_v, 1));
    // Summed in doubles, the total cannot overflow as an int might, and the negated comparison
    // refuses a NaN limit too.
    if (!(total <= *limit))
        return host::model::refuse(ier, host::kernel::kNotComputed,
                                   {"YSZRVI", "more samples than their limit"});
    // Three by three samples over the frame, u and v each 0, 0.5 and 1, which is the 9 counted
    // above.
    if (s.planar) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SurfacePoint sp;
                shape_eval(s, 1, 1, spread(3, i), spread(3, j), sp);
                add(sp, spread(3, i), spread(3, j));
            }
    } else {
        for (int iv = 1; iv <= s.nv; ++iv)
            for (int iu = 1; iu <= s.nu; ++iu) {
                const PatchView& pv = s.patches[std::size_t(iv - 1) * std::size_t(s.nu) + std::size_t(iu - 1)];
                const int a = std::max(pv.samples_u, 1), b = std::max(pv.samples_v, 1);
                for (int j = 0; j < b; ++j)
                    for (int i = 0; i < a; ++i) {
                        const double u = spread(a, i), v = spread(b, j);
                        // Parameters in the table run over the whole surface, one unit a patch: u
                        // = 0.25 in the second patch is stored as 1.25, the form ysicbp takes.
                        // With two or more samples each way, the points on a seam appear once for
                        // each patch that shares it.
                        add(eval_patch(pv, u, v), iu - 1 + u, iv - 1 + v);
                    }
            }
    }
    // records counts single reals, not samples; count is divided down from it after the copy.
    const int size = 8, records = int(out.size());
    int base = 0;
    if (yutgen(&size, &records, table, &base, ier)) return host::kFailed;
    std::copy(out.begin(), out.end(), host::kernel::dynar_at<double>(base));
    *count = records / int(host::kernel::kSampleReals);
    return host::succeed(ier);
}

int ysicbp(const int* surface, const double* u, const double* v, double* k1, double* k2, int* ier) {
    *k1 = *k2 = 0.0;
    if (int e = host::journal::enter("YSICBP", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    Model* m = patch_model(ier);
    SurfaceShape s;
    if (!m || !surface_shape(*m, *surface, s, ier)) return host::kFailed;
    // A plane has no curvature, so the zeros set above are the answer whatever u and v hold.
    if (s.planar) return host::succeed(ier);
    // Must come before the conversions to int below, which are undefined for NaN and infinity.
    if (!std::isfinite(*u) || !std::isfinite(*v)) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
    // Splits a whole-surface parameter into patch and rest. With three patches, u = 1.25 gives
    // patch 2 and 0.25 left. u = 3 would give patch 4 and is clamped to patch 3, leaving 1, its
    // far end. A value below 0 stays in patch 1 with a negative rest.
    const int iu = std::clamp(int(std::floor(*u)) + 1, 1, s.nu), iv = std::clamp(int(std::floor(*v)) + 1, 1, s.nv);
    SurfacePoint sp;
    shape_eval(s, iu, iv, *u - (iu - 1), *v - (iv - 1), sp);
    // With a floor of 0 a point is refused only when its normal vanishes or is not finite.
    if (!principal_curvatures(sp, 0.0, *k1, *k2)) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*surface});
    return host::succeed(ier);
}

}  // extern "C"
