// The analysis of a deformed surface: the deviations of the skin's nodes from it, set by set, and
// its smallest convex and concave curvature radii.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "sknsurfc/sknsurfc.h"

namespace {

using Vec3 = std::array<double, 3>;

// The stage goes into the thousands of the number that analysis_failed reports, so changing a
// value here changes the reported numbers.
enum AnalysisStage { kStageDefault = 1, kStageAllocation = 2, kStageSamples = 3 };

// Starts at the default stage, so a failing host call only has to fill in code. The allocation and
// sampling failures replace both fields.
struct AnalysisFailure {
    int stage = kStageDefault;
    int code = 0;
};

double analysis_dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The surface element that carries an element (a face gives its basis).
bool analysis_surface(int elem, int& surface, int* code) {
    int yes = 0;
    // recfon returns nonzero on failure, while this helper returns true on success; the comparison
    // with 0 turns one convention into the other.
    if (adrfac(&elem, &yes)) return recfon(&elem, &surface, code) == 0;
    surface = elem;
    return true;
}

// The oriented skin normal N and the orientation product O with the new surface's normal.
bool analysis_normals(int skin, int new_element, Vec3& n, double& o, int* code) {
    // Both normals are taken at a single place, patch (1, 1) at parameters 0.5 and 0.5, so the
    // orientation product compares the two surfaces there and nowhere else.
    int ref = 0, face = 0, surface = 0, index = 0, form = 0;
    const int selector = 0, one = 1;
    const double half = 0.5;
    if (giucnz(&skin, &ref, code) || lecpsu(&ref, &selector, &face, code) || recfon(&face, &surface, code) ||
        adrsur(&surface, &index, &form, code) || wpnsur(&surface, &one, &one, &half, &half, n.data(), code))
        return false;
    // A skin that keeps no orientation value is as it was made (1).
    double orientation = 1.0;
    int at = 0, size = 0;
    const int item = kSkinOrientationBlock;
    if (adres1(&ref, &item, &at, &size) && size >= 1) {
        const auto area = host::model::data_area();
        // at is a 1-based position in the data area. A position outside the area leaves the
        // orientation at 1, as a missing block does.
        if (at >= 1 && std::size_t(at) <= area.size())
            orientation = std::bit_cast<float>(host::load_be32(&area[std::size_t(at) - 1]));
    }
    // The value is rounded before the test: 0.6 becomes 1 and keeps the normal, while 0.4 becomes
    // 0 and reverses it, as -1 does.
    if (std::lround(orientation) < 1)
        for (double& c : n) c = -c;
    Vec3 n2{};
    int new_surface = 0;
    if (!analysis_surface(new_element, new_surface, code) ||
        wpnsur(&new_surface, &one, &one, &half, &half, n2.data(), code))
        return false;
    // Negative when the new surface's normal opposes the oriented skin normal; analyse then
    // exchanges the two radii.
    o = analysis_dot(n, n2);
    return true;
}

// What a deviation scan keeps per set.
struct SetResult {
    double deviation = 0.0;
    Vec3 worst{};
    // Tells a real worst node from the zeros that worst starts with, so analyse copies nothing
    // when no node was chosen.
    bool found = false;
};

// The deviations of one set against its tolerance; with `listing`, the nodes beyond twice their
// tolerance go to the listed records and the negative-side deviation is kept.
bool analysis_scan_set(int new_element, const double* nodes, int count, double tol, const Vec3& n, SetResult& out,
                       double* listed, int* listed_count, double* negative_dev, int* code) {
    if (count <= 0) return true;
    // Starting below zero lets a node that lies exactly on the surface, at distance 0, still be
    // taken as the worst so far.
    double r = -1.0, d_best = -1.0;
    for (int i = 0; i < count; ++i) {
        // Nodes are packed as three reals each, so node i = 2 starts at real 6.
        const double* p = nodes + 3 * std::size_t(i);
        double d = 0.0, u = 0.0, v = 0.0;
        int iu = 0, iv = 0;
        // Besides the distance, this gives the patch (iu, iv) and parameters (u, v) of the node's
        // projection, which pnsur needs below to compute the foot point.
        if (wsddob(p, &new_element, &d, &iu, &u, &iv, &v, code)) return false;
        if (d / tol > r) {
            r = d / tol;
            d_best = d;
            out.worst = {p[0], p[1], p[2]};
            out.found = true;
        }
        if (listed) {
            // The bound is strict: with a tolerance of 0.01, a deviation of 0.02 is not listed and
            // 0.021 is. The count runs on from the first set to the second, so listed needs room
            // for three reals per node of both sets together.
            if (std::fabs(d) > 2.0 * tol) {
                std::copy_n(p, 3, listed + 3 * std::size_t(*listed_count));
                ++*listed_count;
            }
            Vec3 f{};
            if (pnsur(&new_element, &iu, &iv, &u, &v, f.data(), code)) return false;
            // Vector from the node to its foot on the new surface. A negative product with n puts
            // the surface on the side the skin normal points away from, and the largest such
            // deviation over both sets is kept.
            const Vec3 fp{f[0] - p[0], f[1] - p[1], f[2] - p[2]};
            if (analysis_dot(n, fp) < 0.0 && std::fabs(d) > *negative_dev) *negative_dev = std::fabs(d);
        }
    }
    out.deviation = d_best;
    return true;
}

// Frees a work array when it was made.
void analysis_free(int& handle) {
    // The error of the deletion goes to a local, so it can't replace the code of the failure that
    // led here. Clearing the handle makes a second call do nothing.
    int e = 0;
    if (handle) detes(&handle, &e);
    handle = 0;
}

// The smallest convex and concave radii of the new surface, over the samples of its patches.
bool analysis_curvature(int new_element, double& positive, double& negative, AnalysisFailure& f) {
    int surface = 0, index = 0, form = 0;
    if (!analysis_surface(new_element, surface, &f.code) || adrsur(&surface, &index, &form, &f.code)) return false;
    const auto area = host::model::data_area();
    // index is 1-based, and so are the patch places that adrcar returns relative to rec: rec[place
    // - 1] is the first word of a patch.
    const host::model::Word* rec = &area[std::size_t(index) - 1];
    const int nu = host::model::get16(rec[0], 0), nv = host::model::get16(rec[0], 2);
    const int n = 1;
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(&n, &curve, &point, &infinity, &sag, &distance, &f.code)) return false;
    // A zero infinity gives a second tolerance of 0 instead of a division by zero.
    const double tol1 = point, tol2 = infinity != 0.0 ? curve / infinity : 0.0;
    int a = 0, b = 0;
    // A first pass over the patches finds the largest sample counts in both directions, so that
    // one allocation serves the whole surface.
    for (int iv = 1; iv <= nv; ++iv)
        for (int iu = 1; iu <= nu; ++iu) {
            int place = 0;
            if (adrcar(rec, &iu, &iv, &place, &f.code)) return false;
            a = std::max(a, int(host::model::get16(rec[place - 1], 6)));
            b = std::max(b, int(host::model::get16(rec[place + 0], 0)));
        }
    // Per sample: 3 reals of point, 6 of first derivatives, 9 of second and 2 curvatures, 20 in
    // all. With a = b = 4 and 2 by 2 patches this is 8 + 8 + 320 = 336. The sum is kept in 64 bits
    // so that the limit test below sees the true size.
    const std::int64_t reals64 = std::int64_t(a) * nu + std::int64_t(b) * nv + 20 * std::int64_t(a) * b;
    int real_table = 0, int_table = 0, real_base = 0, int_base = 0;
    const int real_kind = 3, int_kind = 2;
    // The clamp only keeps the conversion to int in range; a size that needed it is refused by the
    // next test, before anything is allocated.
    const int reals = int(std::min<std::int64_t>(reals64, 0x7fffffff)), ints = std::max(a * b, 1);
    if (a < 1 || b < 1 || reals64 > 0x7fffffff ||
        altes(host::kernel::dynar(), &real_kind, &reals, &real_base, &real_table, &f.code) ||
        altes(host::kernel::dynar(), &int_kind, &ints, &int_base, &int_table, &f.code)) {
        // The integer table is asked for last, so when this branch is reached the real table is
        // the only one that can exist.
        analysis_free(real_table);
        f = {kStageAllocation, sknsurfc::kNoStorage};
        return false;
    }
    // The one real table is cut into consecutive runs: parameters in each direction, points, first
    // derivatives, second derivatives, curvatures. Their lengths must add up to reals.
    double* pu = host::kernel::dynar_at<double>(real_base);
    double* pv = pu + std::size_t(a) * std::size_t(nu);
    double* points = pv + std::size_t(b) * std::size_t(nv);
    double* first = points + 3 * std::size_t(a) * std::size_t(b);
    double* second = first + 6 * std::size_t(a) * std::size_t(b);
    double* curvatures = second + 9 * std::size_t(a) * std::size_t(b);
    bool ok = true, started = false;
    double kp = 0.0, kn = 0.0;
    for (int iv = 1; iv <= nv && ok; ++iv)
        for (int iu = 1; iu <= nu && ok; ++iu) {
            int place = 0;
            // From here on failures leave the loops instead of returning, so that the tables are
            // freed below.
            if (adrcar(rec, &iu, &iv, &place, &f.code)) {
                ok = false;
                break;
            }
            // A patch may use fewer samples than a and b; these are its own counts, which the
            // first pass made sure fit.
            const int pa = host::model::get16(rec[place - 1], 6), pb = host::model::get16(rec[place + 0], 0);
            // Each column of patches has its own run of a parameters, and each row its own run of
            // b, whatever the patch's own counts are.
            double* su = pu + std::size_t(iu - 1) * std::size_t(a);
            double* sv = pv + std::size_t(iv - 1) * std::size_t(b);
            if (wopadi(rec, &place, &pa, &pb, su, sv, &f.code)) {
                f = {kStageSamples, sknsurfc::kNoSamples};
                ok = false;
                break;
            }
            const int count = pa * pb;
            // points, first, second and curvatures are overwritten by each patch, so the samples
            // have to be used up before the next one.
            if (wocadi(rec, &place, &pa, &pb, su, sv, points, first, second, &f.code) ||
                ynucvc(&count, first, second, &tol1, &tol2, curvatures, &f.code)) {
                ok = false;
                break;
            }
            for (int s = 0; s < count; ++s) {
                const double k1 = curvatures[2 * std::size_t(s)], k2 = curvatures[2 * std::size_t(s) + 1];
                if (!started) kp = kn = k1, started = true;
                // The smallest radius belongs to the largest curvature: curvatures 0.2 and 0.5
                // give kp = 0.5 and a radius of 2. A curvature of 0 has no finite radius and
                // leaves the last one in place.
                if (std::max(k1, k2) >= kp) {
                    kp = std::max(k1, k2);
                    if (kp != 0.0) positive = 1.0 / kp;
                }
                if (std::max(-k1, -k2) >= kn) {
                    kn = std::max(-k1, -k2);
                    if (kn != 0.0) negative = 1.0 / kn;
                }
            }
        }
    analysis_free(real_table);
    analysis_free(int_table);
    return ok;
}

int analysis_failed(const AnalysisFailure& f, int* code) {
    *code = f.code;
    // Stage and code are packed into one number: stage 3 with code 5 is reported as 3005. Both
    // entry points report under the same name.
    const int param = 1000 * f.stage + f.code, len = 8;
    bftier(&param, "YFANAS  ", &len, 8);
    return host::kFailed;
}

// What both variants share: the normals, the two sets and the curvature scan; each output is
// written as soon as its step is done, so outputs already written stay when a later step fails.
struct AnalysisArgs {
    int skin = 0, new_element = 0;
    // Index 0 is the boundary set and index 1 the internal set, in all the arrays here. A null
    // worst or listed switches off that output, which is how the two entry points differ.
    const double* sets[2] = {};
    int counts[2] = {};
    double tols[2] = {};
    double* devs[2] = {};
    double* worst[2] = {};  // yfanas: the worst node of each set
    double* listed = nullptr;  // yfanaa: the listed records, their count and the negative side
    int* listed_count = nullptr;
    double* negative_dev = nullptr;
    double* positive_radius = nullptr;
    double* negative_radius = nullptr;
};

// The normals come first because the scan needs n for the negative side and the last step needs
// the sign of o. The entry points must have cleared the outputs, since the scan adds to the listed
// count and compares with the negative deviation already there.
int analyse(const AnalysisArgs& a, int* code) {
    *code = 0;
    AnalysisFailure f;
    Vec3 n{};
    double o = 0.0;
    if (!analysis_normals(a.skin, a.new_element, n, o, &f.code)) return analysis_failed(f, code);
    for (int s = 0; s < 2; ++s) {
        // An empty set is skipped, so its deviation stays at the 0 set by the entry point.
        if (a.counts[s] <= 0) continue;
        SetResult r;
        if (!analysis_scan_set(a.new_element, a.sets[s], a.counts[s], a.tols[s], n, r, a.listed, a.listed_count,
                               a.negative_dev, &f.code))
            return analysis_failed(f, code);
        *a.devs[s] = r.deviation;
        if (a.worst[s] && r.found) std::copy(r.worst.begin(), r.worst.end(), a.worst[s]);
    }
    double positive = 0.0, negative = 0.0;
    // The radii go to locals first, so a curvature scan that fails halfway leaves the caller's
    // radii at 0.
    const bool ok = analysis_curvature(a.new_element, positive, negative, f);
    if (!ok) return analysis_failed(f, code);
    // Reversing a surface's normal changes the sign of its curvatures, so convex and concave trade
    // places when the new surface runs against the skin.
    if (o < 0.0) std::swap(positive, negative);
    *a.positive_radius = positive;
    *a.negative_radius = negative;
    return host::kOk;
}

}  // namespace

extern "C" {

int yfanaa(const int* skin, const int* new_element, const double* boundary, const int* boundary_count,
           const double* internal, const int* internal_count, const double* boundary_tol, const double* internal_tol,
           double* boundary_dev, double* internal_dev, int* listed, double* first_listed, double* positive_radius,
           double* negative_radius, double* negative_dev, int* code) {
    *boundary_dev = *internal_dev = *positive_radius = *negative_radius = *negative_dev = 0.0;
    *listed = 0;
    AnalysisArgs a;
    a.skin = *skin, a.new_element = *new_element;
    a.sets[0] = boundary, a.sets[1] = internal;
    a.counts[0] = *boundary_count, a.counts[1] = *internal_count;
    a.tols[0] = *boundary_tol, a.tols[1] = *internal_tol;
    a.devs[0] = boundary_dev, a.devs[1] = internal_dev;
    // Giving listed turns on the extra work per node: the list and the foot point for the negative
    // side. worst stays null here.
    a.listed = first_listed, a.listed_count = listed, a.negative_dev = negative_dev;
    a.positive_radius = positive_radius, a.negative_radius = negative_radius;
    return analyse(a, code);
}

int yfanas(const int* skin, const int* new_element, const double* boundary, const int* boundary_count,
           const double* internal, const int* internal_count, const double* boundary_tol, const double* internal_tol,
           double* boundary_worst, double* boundary_dev, double* internal_worst, double* internal_dev,
           double* positive_radius, double* negative_radius, int* code) {
    std::fill_n(boundary_worst, 3, 0.0);
    std::fill_n(internal_worst, 3, 0.0);
    *boundary_dev = *internal_dev = *positive_radius = *negative_radius = 0.0;
    AnalysisArgs a;
    a.skin = *skin, a.new_element = *new_element;
    a.sets[0] = boundary, a.sets[1] = internal;
    a.counts[0] = *boundary_count, a.counts[1] = *internal_count;
    a.tols[0] = *boundary_tol, a.tols[1] = *internal_tol;
    a.devs[0] = boundary_dev, a.devs[1] = internal_dev;
    // listed stays null in this variant, so the scan computes no foot points and the negative side
    // is not measured.
    a.worst[0] = boundary_worst, a.worst[1] = internal_worst;
    a.positive_radius = positive_radius, a.negative_radius = negative_radius;
    return analyse(a, code);
}

}  // extern "C"
