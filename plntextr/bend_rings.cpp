// The rings of double-line pipe bends in a view's 2D content: where a bend meets its neighbours,
// the ellipse arcs and short lines around each tangent point are erased, shortened or kept, as
// the double-line bend tangent setting says.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/limit_moves.h"
#include "host/drafting/profiles.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/direction_classes.h"
#include "host/kernel/vectors_3d.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

namespace hm = host::model;

// 36401, 38401 and 31234 lie above kRingHostCodeLimit, so ring_report passes them on unchanged,
// while a host code such as 120 moves to ipar[0] and 36400 is reported.
constexpr int kRingHostFailed = 36400, kRingNodeMissing = 36401, kRingNeighbourNode = 38401, kRingBadPoint = 31234;
constexpr int kRingHostCodeLimit = 20000;
constexpr double kRingPi = 3.141592654, kRingMinimum = 0.0001, kRingStrict = 0.001, kRingCentreBand = 0.125;
constexpr double kRingLineAngle = 0.17453292522222222, kRingMiddleBand = 0.585786, kRingPointFactor = 0.707106781;
// This is 198 degrees in radians, a little more than half a turn.
constexpr double kRingWholeArc = 3.4557519194;
// Odd multiples of 45 degrees in radians, from 45 up to 585. The values past 360 serve arcs whose
// end angle runs on into the next turn.
constexpr double kQ1 = 0.7853981635, kQ3 = 2.3561944905, kQ5 = 3.9269908175, kQ7 = 5.4977871445;
constexpr double kQ9 = 7.0685834715, kQ11 = 8.6393797985, kQ13 = 10.2101761255;

using R3 = std::array<double, 3>;

R3 ring_sub(const R3& a, const R3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
R3 ring_sum(const R3& p, double s, const R3& v) {
    R3 r{};
    uv3lsum(p.data(), &s, v.data(), r.data());
    return r;
}
double ring_len(const R3& v) {
    const R3 zero{};
    return uv3dist(v.data(), zero.data());
}
R3 ring_cross(const R3& a, const R3& b) {
    R3 r{};
    uv3cros(a.data(), b.data(), r.data());
    return r;
}

// The call's lists and temporary points, released on every path with the error action off.
struct RingScratch {
    const int* model;
    int kept = 0, l1 = 0, l2 = 0, l3 = 0, values = 0;
    std::vector<int> temps;
    explicit RingScratch(const int* m) : model(m) {}
    // A copy would erase the same points and release the same lists a second time in its
    // destructor.
    RingScratch(const RingScratch&) = delete;
    RingScratch& operator=(const RingScratch&) = delete;
    ~RingScratch() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int& t : temps)
            if (t != 0) gieras(model, &t, &own);
        for (int* h : {&kept, &l1, &l2, &l3, &values})
            if (*h != 0) gusend(h, &own);
        gueact(&previous, &ignored);
    }
    // Both the held slot and the caller's number are zeroed before the erase, so a failed erase is
    // not tried again by the destructor. A number of 0 does nothing, which lets callers pass
    // points they never made.
    bool erase_temp(int* elem, int* ier) {
        if (*elem == 0) return false;
        for (int& t : temps)
            if (t == *elem) t = 0;
        const int e = *elem;
        *elem = 0;
        return gieras(model, &e, ier) != 0;
    }
    void hold(int elem) { temps.push_back(elem); }
};

// What one end of the bend needs while its lists are cleaned.
struct RingEnd {
    // These vectors are in space; t, d2 and n2 below are in the drawing. n, m and r0 to r2 are
    // filled for flag 0, while n2, td and tn are filled for flag 2.
    R3 p{}, axis{}, n{}, m{}, r0{}, r1{}, r2{};
    std::array<double, 2> t{}, d2{}, n2{};
    double td = 0, tn = 0, dmin = 0, lim = 0;
    // guvovv's answer for the axis against the view: 1 leaves the end alone, 0 treats the ring as
    // an ellipse, 2 as a straight line across the pipe.
    int flag = 0;
    int r0d = 0, r1d = 0, r2d = 0;
};

// Tolerances, setting and direction are set once per call; r, outer and inner belong to one bend,
// which is why ring_bend takes its own copy.
struct RingBend {
    double r = 0, outer = 0, inner = 0;
    int tangent = 1;
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, tolerance = 0;
    R3 direction{};
};

bool ring_count(int list, int* count, int* ier) {
    int width = 0;
    return gusinf(&list, &width, count, ier) != 0;
}

// A value count outside 1 to most is no failure here: values stay as the caller set them, and the
// caller has to test count. The size is read first because w holds 8 words, so most must not
// exceed 8.
bool ring_values(const int* model, int elem, int* count, double* values, int most, int* ier) {
    if (girsiz(model, &elem, count, ier)) return true;
    if (*count < 1 || *count > most) return false;
    hm::Word w[8];
    if (girmat(model, &elem, count, w, ier)) return true;
    for (int i = 0; i < *count; ++i) values[i] = hm::get_real(w[i]);
    return false;
}

// A space point as the view draws it; count the drawing's value count.
bool ring_draw(const int* model, RingScratch& s, const R3& p, std::array<double, 2>* xy, int* count, int* ier) {
    int sp = 0, dp = 0;
    if (giwpt(model, p.data(), &sp, ier)) return true;
    s.hold(sp);
    if (gdo2pt(model, &sp, &dp, ier)) return true;
    s.hold(dp);
    double v[8] = {};
    if (ring_values(model, dp, count, v, 8, ier)) return true;
    (*xy)[0] = v[0];
    (*xy)[1] = v[1];
    return s.erase_temp(&sp, ier) || s.erase_temp(&dp, ier);
}

// A space point drawn and kept as a drawing point.
bool ring_drawing_point(const int* model, RingScratch& s, const R3& p, int* dp, int* ier) {
    int sp = 0;
    if (giwpt(model, p.data(), &sp, ier)) return true;
    s.hold(sp);
    if (gdo2pt(model, &sp, dp, ier)) return true;
    s.hold(*dp);
    return s.erase_temp(&sp, ier);
}

// The space point of a drafting position.
bool ring_space(const int* model, RingScratch& s, const std::array<double, 2>& xy, R3* y, int* ier) {
    int dp = 0, sp = 0, count = 0;
    if (gidpt(model, xy.data(), &dp, ier)) return true;
    s.hold(dp);
    if (gso3pt(model, &dp, &sp, ier)) return true;
    s.hold(sp);
    double v[8] = {};
    if (ring_values(model, sp, &count, v, 8, ier)) return true;
    if (count != 3) return host::fail(ier, kRingBadPoint) != 0;
    *y = {v[0], v[1], v[2]};
    return s.erase_temp(&dp, ier) || s.erase_temp(&sp, ier);
}

// Moves a limit of a line or arc to a drafting position; kLimitKept is taken as no change when
// allowed.
bool ring_move(const int* model, RingScratch& s, int elem, const std::array<double, 2>& xy, int reference,
               bool kept_ok, int* ier) {
    int dp = 0;
    if (gidpt(model, xy.data(), &dp, ier)) return true;
    s.hold(dp);
    if (gdmlmp(model, &elem, &dp, &reference, ier)) {
        if (!kept_ok || *ier != host::drafting::kLimitKept) return true;
        *ier = 0;
    }
    return s.erase_temp(&dp, ier);
}

// The member list of the first generated element of one of the kinds: its aux1 list, 0 when none.
bool ring_list(const int* model, int members, std::initializer_list<std::string_view> kinds, int* aux1, int* ier) {
    *aux1 = 0;
    int count = 0;
    if (members == 0 || ring_count(members, &count, ier)) return members != 0;
    for (int mi = 1; mi <= count; ++mi) {
        plntextr::MemberRecord m{};
        if (gusrea(&members, &mi, &m, ier)) return true;
        int drawn = m.drawn, dc = 0;
        if (drawn == 0) continue;
        if (ring_count(drawn, &dc, ier)) return true;
        for (int k = 1; k <= dc; ++k) {
            host::be_i32 w;
            if (gusrea(&drawn, &k, &w, ier)) return true;
            int e = w, type = 0, form = 0;
            if (e == 0) continue;
            if (girtps(model, &e, &type, &form, ier)) return true;
            if (type != hm::kind::kGraphicPrimitive || form != 1) continue;
            char kind[8];
            if (gj0drt(model, &e, kind, ier, sizeof kind)) return true;
            // The first matching element wins, whatever its place in kinds: with C_CYL_SB and
            // C_CYL wanted, a C_CYL met first ends the search. aux1 comes from the member record,
            // not from the drawn list.
            for (std::string_view want : kinds)
                if (host::equal({kind, 8}, want)) {
                    *aux1 = m.aux1;
                    return false;
                }
        }
    }
    return false;
}

// Cleans one list of 2D pieces at one end.
bool ring_clean(const int* model, RingScratch& s, const RingBend& b, const RingEnd& end, int list, int* ier) {
    // kept is shared by all calls, so it is emptied first. Each piece is then either erased or
    // pushed to kept, and the list itself is rewritten after the loop, so the indexes used while
    // reading stay valid.
    if (gusemp(&s.kept, ier)) return true;
    int count = 0;
    if (ring_count(list, &count, ier)) return true;
    bool erased = false;
    for (int i = 1; i <= count; ++i) {
        plntextr::PieceRecord entry{};
        if (gusrea(&list, &i, &entry, ier)) return true;
        int e = entry.piece, type = 0, form = 0;
        if (girtps(model, &e, &type, &form, ier)) return true;
        const bool line = type == hm::kind::kDrawLine, arc = type == hm::kind::kDrawEllipse && end.flag == 0;
        bool erase = false;
        if (line || arc) {
            double v[8] = {};
            int nv = 0;
            if (ring_values(model, e, &nv, v, 8, ier)) return true;
            if ((line && nv != 5) || (arc && nv != 7)) return host::fail(ier, 0) != 0;
            const std::array<double, 2> t = end.t;
            auto gap = [](const std::array<double, 2>& a, const std::array<double, 2>& c) {
                double sq = 0;
                const int two = 2;
                cadis(&two, a.data(), c.data(), &sq);
                return std::sqrt(sq);
            };
            std::array<double, 2> e1{}, e2{};
            if (line) {
                // A line is stored as a unit normal, its distance from the origin and two limits
                // along it. Values 0, 1, 5, 2, 8 give the ends (2,5) and (8,5).
                e1 = {v[2] * v[0] + v[3] * v[1], v[2] * v[1] - v[3] * v[0]};
                e2 = {v[2] * v[0] + v[4] * v[1], v[2] * v[1] - v[4] * v[0]};
            }
            const std::array<double, 2> centre{v[0], v[1]};
            // With the setting at 0, an ellipse goes when its centre's distance from t is within
            // an eighth of the radius of dmin: radius 40 and dmin 0.5 take centres up to 5.5 away.
            if (arc && b.tangent == 0 && std::abs(gap(t, centre) - end.dmin) <= b.r * kRingCentreBand) {
                erase = true;
            } else if (line && b.tangent == 0 && end.flag == 0) {
                const double normal[2] = {v[0], v[1]};
                const int two = 2;
                int cls = 0;
                // d2 runs along the drawn pipe, so a line whose normal is within 10 degrees of it
                // crosses the pipe. One end nearer to t than the radius is then enough to erase
                // it.
                if (guvovv(&two, end.d2.data(), normal, &kRingLineAngle, &cls, ier)) return true;
                erase = cls == 1 && (gap(e1, t) < b.r || gap(e2, t) < b.r);
            }
            if (!erase && end.flag == 2) {
                // An edge-on ring is a line through t square to d2. A point counts when it lies
                // less than radius plus t2 to the side and less than t2 along the pipe: with
                // radius 50 and t2 0.1, 50.05 across and 0.05 along passes.
                auto across = [&](const std::array<double, 2>& p) {
                    return std::abs(p[0] * end.n2[0] + p[1] * end.n2[1] - end.tn) - b.r < b.t2 &&
                           std::abs(p[0] * end.d2[0] + p[1] * end.d2[1] - end.td) < b.t2;
                };
                // Both ends must pass, so a pipe outline that merely starts at the tangent point
                // stays. The tangent setting plays no part here.
                erase = line && across(e1) && across(e2);
            } else if (!erase && arc) {
                const double k = kRingPi / 180;
                const double sa = v[5] * k, ta = v[6] * k;
                // An arc is left alone when its centre is not at t, when it spans over 198
                // degrees, or when it runs right through a side quarter, 135 to 225 or 315 to 405
                // degrees, since moving a limit could not cut that quarter out.
                const bool whole = gap(centre, t) > b.t2 || ta - sa > kRingWholeArc || (sa < kQ3 && ta > kQ5) ||
                                   (sa < kQ7 && ta > kQ9);
                if (!whole) {
                    // An arc wholly inside a side quarter has nothing to keep: 140 to 200 degrees
                    // is erased.
                    if ((sa >= kQ3 && ta <= kQ5) || ta < kQ1 || (sa >= kQ7 && ta <= kQ9)) {
                        erase = true;
                    } else {
                        const double rot = v[4] * k;
                        auto at = [&](double w) {
                            return std::array<double, 2>{
                                v[0] + v[2] * std::cos(w) * std::cos(rot) - v[3] * std::sin(w) * std::sin(rot),
                                v[1] + v[2] * std::cos(w) * std::sin(rot) + v[3] * std::sin(w) * std::cos(rot)};
                        };
                        // A start inside a side quarter moves to the quarter's edge: 20 to 100
                        // becomes 45 to 100, and 200 to 300 becomes 225 to 300.
                        if ((sa > kQ7 && sa < kQ9) || sa < kQ1) {
                            if (ring_move(model, s, e, at(kQ1), end.r0d, true, ier)) return true;
                        } else if (sa > kQ3 && sa < kQ5) {
                            if (ring_move(model, s, e, at(kQ5), end.r0d, false, ier)) return true;
                        }
                        // The end limit is treated in the same way: 60 to 150 becomes 60 to 135.
                        // An end at 500 also moves to at(kQ3), since 495 and 135 degrees are the
                        // same point of the ellipse.
                        if ((ta > kQ11 && ta < kQ13) || (ta > kQ3 && ta < kQ5)) {
                            if (ring_move(model, s, e, at(kQ3), end.r0d, false, ier)) return true;
                        } else if (ta > kQ7 && ta < kQ9) {
                            if (ring_move(model, s, e, at(kQ7), end.r0d, false, ier)) return true;
                        }
                        erase = b.tangent == 0;
                    }
                }
            } else if (!erase && line && end.flag == 0) {
                // The ring test: the line's ends and middle seen back on the plane of the ring.
                const std::array<double, 2> mid{(e1[0] + e2[0]) * 0.5, (e1[1] + e2[1]) * 0.5};
                std::array<R3, 3> y{}, z{};
                bool on_ring = true;
                const std::array<double, 2>* ends[3] = {&e1, &e2, &mid};
                for (int q = 0; q < 3; ++q) {
                    if (ring_space(model, s, *ends[q], &y[q], ier)) return true;
                    // lambda is the travel along the view direction from y to the plane through
                    // end.p square to the axis. With p at the origin, axis (1,0,0), direction
                    // (0.6,0,0.8) and y (3,2,0), lambda is -5 and z is (0,2,-4). The division
                    // needs a direction not square to the axis; ends with flag 2 took the earlier
                    // branch.
                    const double lambda = uv3dot(ring_sub(end.p, y[q]).data(), end.axis.data()) /
                                          uv3dot(b.direction.data(), end.axis.data());
                    z[q] = ring_sum(y[q], lambda, b.direction);
                    const double d = ring_len(ring_sub(end.p, z[q]));
                    // Testing the middle as well keeps out a chord: its ends may lie on the ring
                    // while its middle falls inside the inner radius.
                    if (d > b.outer || d < b.inner) on_ring = false;
                }
                if (on_ring) {
                    const double n1 = std::abs(uv3dot(end.n.data(), ring_sub(z[0], end.p).data()));
                    const double n2 = std::abs(uv3dot(end.n.data(), ring_sub(z[1], end.p).data()));
                    const double g1 = ring_len(ring_sub(end.r0, z[0])), g2 = ring_len(ring_sub(end.r0, z[1]));
                    // Both ends this far out along n put the line at the pipe's side, where it is
                    // kept as it is. With radius 100 and t1 1, both distances must reach 99. The
                    // empty branch has to come first, as the tests below could erase or shorten
                    // the line.
                    if (n1 >= b.r - b.t1 && n2 >= b.r - b.t1) {
                    } else if (g1 > end.lim && g2 > end.lim) {
                        erase = true;
                    } else if (g2 > end.lim || g1 > end.lim) {
                        // One end lies near r0 and the other beyond lim. The far end picks the
                        // closer of r1 and r2 as the new limit, and the near end is passed as the
                        // reference. With radius 100, lim is 58.58, so distances 30 and 80 make
                        // the second end the far one.
                        const bool at_first = g2 > end.lim;
                        const R3& other = at_first ? y[1] : y[0];
                        const int target = ring_len(ring_sub(other, end.r1)) < ring_len(ring_sub(other, end.r2))
                                               ? end.r1d
                                               : end.r2d;
                        int dp = 0;
                        if (gidpt(model, (at_first ? e1 : e2).data(), &dp, ier)) return true;
                        s.hold(dp);
                        if (gdmlmp(model, &e, &target, &dp, ier) || s.erase_temp(&dp, ier)) return true;
                    }
                }
            }
        }
        if (erase) {
            if (gieras(model, &e, ier)) return true;
            erased = true;
        } else {
            int at = 0;
            if (guspus(&s.kept, &entry, &at, ier)) return true;
        }
    }
    if (!erased) return false;
    int kc = 0;
    // The list must no longer name erased elements, since later passes over it read each entry's
    // element. It is emptied and refilled from kept in the old order.
    if (gusemp(&list, ier) || ring_count(s.kept, &kc, ier)) return true;
    for (int i = 1; i <= kc; ++i) {
        plntextr::PieceRecord entry{};
        int at = 0;
        if (gusrea(&s.kept, &i, &entry, ier) || guspus(&list, &entry, &at, ier)) return true;
    }
    return false;
}

bool ring_node(const int* model, int node, R3* p, int* ier) { return gtbrnd(model, &node, p->data(), ier) != 0; }

// One bend; done false (and ier 36401 set) when a node is missing.
bool ring_bend(const int* model, RingScratch& s, RingBend b, int objstk, const plntextr::ObjectRecord& o,
               bool* missing, int* ier) {
    *missing = false;
    int own = 0;
    if (ring_list(model, o.members, {"C_TOR_C"}, &own, ier)) return true;
    if (own == 0) return false;
    double size = 0;
    const int obj = o.obj;
    if (rtobsiz(model, &obj, o.objtype, &size, ier, 8)) return true;
    b.r = size * 0.5;
    // The relative bounds rein in large tolerances: radius 10 with t1 2 and t4 4 gives outer 11
    // rather than 12, and inner 5 rather than 4.
    b.outer = std::min(b.r + b.t1, 1.1 * b.r);
    b.inner = std::max(b.r - b.t1 - b.t4, 0.5 * b.r);
    int node[3] = {};
    if (gtbssn(model, &obj, &node[0], &node[1], &node[2], ier)) return true;
    if (node[0] == 0 || node[1] == 0 || node[2] == 0) {
        *missing = true;
        return host::fail(ier, kRingNodeMissing) != 0;
    }
    std::array<R3, 2> p{};
    R3 pm{};
    if (ring_node(model, node[0], &p[0], ier) || ring_node(model, node[2], &p[1], ier) ||
        ring_node(model, node[1], &pm, ier))
        return true;
    std::array<R3, 2> leg{ring_sub(pm, p[0]), ring_sub(p[1], pm)};
    for (R3& l : leg) {
        double len = 0;
        R3 u{};
        // A leg that cannot be made a unit vector, or two legs in one line, leaves the bend as it
        // is without an error.
        if (uv3norm(l.data(), u.data(), &b.t2, &len)) return false;
        l = u;
    }
    if (ring_len(ring_cross(leg[0], leg[1])) < kRingMinimum) return false;
    std::array<int, 2> nb{};
    if (gtbscs(model, &obj, &nb[0], &nb[1], ier)) return true;
    for (int i = 0; i < 2; ++i) {
        if (nb[i] == 0) continue;
        int a = 0, m = 0, c = 0;
        if (gtbssn(model, &nb[i], &a, &m, &c, ier)) return true;
        const int far = c != 0 ? c : m;
        if (a == 0 || far == 0) return host::fail(ier, kRingNeighbourNode) != 0;
        R3 fa{}, ff{};
        if (ring_node(model, a, &fa, ier) || ring_node(model, far, &ff, ier)) return true;
        const R3* tries[4] = {&fa, &fa, &ff, &ff};
        int decided = 0;
        // The tries alternate between the neighbour's own slot, k 0 and 2, and the other end, k 1
        // and 3. A first node lying on p[1] while i is 0 stops at k 1 with decided 2, so the two
        // neighbours change places.
        for (int k = 0; k < 4 && decided == 0; ++k) {
            const R3& target = (k % 2 == 0) ? p[std::size_t(i)] : p[std::size_t(1 - i)];
            if (uv3dupp(tries[k]->data(), target.data(), &b.t2)) decided = (k % 2 == 0) ? 1 : 2;
        }
        if (decided == 0) {
            nb[i] = 0;
            continue;
        }
        // The first neighbour found at an end settles the order of both.
        if (decided == 2) std::swap(nb[0], nb[1]);
        break;
    }
    std::array<int, 2> lists{};
    for (int i = 0; i < 2; ++i) {
        if (nb[i] == 0) continue;
        int position = 0;
        const int first = 1, length = 4, key = nb[i];
        const host::Fixed<1> kind("I");
        if (rtstkfi(&objstk, kind.data(), &first, &length, &key, &position, ier, kind.size())) return true;
        plntextr::ObjectRecord n{};
        // Three cases share this test: not in the stack, a failed read, and not double-line. A
        // nonzero ier tells the failed read apart, which ends the call; the others just drop the
        // neighbour.
        if (position == 0 || gusrea(&objstk, &position, &n, ier) || !host::equal({n.rep, 8}, "DOUBLE3D")) {
            if (*ier != 0) return true;
            nb[i] = 0;
            continue;
        }
        const std::string_view t = host::rtrim({n.objtype, 8});
        if (t == "SEGMNTST") {
            if (ring_list(model, n.members, {"C_CYL_SB", "C_CYL"}, &lists[i], ier)) return true;
        } else if (t == "SEGMNTMI") {
            if (ring_list(model, n.members, {"C_CYL_SB"}, &lists[i], ier)) return true;
        } else if (t == "SEGMNTBE") {
            if (ring_list(model, n.members, {"C_TOR_C"}, &lists[i], ier)) return true;
        }
        // From here a nonzero nb[i] implies a nonzero lists[i], which both passes below rely on.
        if (lists[i] == 0) nb[i] = 0;
    }
    std::array<RingEnd, 2> ends{};
    for (int i = 0; i < 2; ++i) {
        RingEnd& e = ends[std::size_t(i)];
        e.p = p[std::size_t(i)];
        e.axis = leg[std::size_t(i)];
        // t3 is the upper bound of dmin: it stands when no ellipse of the neighbour is nearer, or
        // when there is no neighbour.
        e.dmin = b.t3;
        const int three = 3;
        // With the setting at 0 the axis is classed with the fixed 0.001, otherwise with the
        // caller's tolerance.
        const double tol = b.tangent == 0 ? kRingStrict : b.tolerance;
        if (guvovv(&three, e.axis.data(), b.direction.data(), &tol, &e.flag, ier)) return true;
    }
    // First pass: how far the neighbour's rings lie from the tangent point.
    for (int i = 0; i < 2; ++i) {
        RingEnd& e = ends[std::size_t(i)];
        if (e.flag == 1) continue;
        int count = 0;
        if (ring_draw(model, s, e.p, &e.t, &count, ier)) return true;
        if (nb[i] == 0 || e.flag != 0) continue;
        int n = 0;
        if (ring_count(lists[i], &n, ier)) return true;
        for (int k = 1; k <= n; ++k) {
            plntextr::PieceRecord entry{};
            if (gusrea(&lists[i], &k, &entry, ier)) return true;
            int el = entry.piece, type = 0, form = 0, nv = 0;
            if (girtps(model, &el, &type, &form, ier)) return true;
            if (type != hm::kind::kDrawEllipse) continue;
            double v[8] = {};
            if (ring_values(model, el, &nv, v, 8, ier)) return true;
            e.dmin = std::min(e.dmin, std::hypot(e.t[0] - v[0], e.t[1] - v[1]));
        }
    }
    // Second pass: the ring at each end, on the bend's own list and the neighbour's.
    for (int i = 0; i < 2; ++i) {
        RingEnd& e = ends[std::size_t(i)];
        if (e.flag == 1) continue;
        int count = 0;
        if (ring_draw(model, s, e.p, &e.t, &count, ier)) return true;
        if (count != 2) continue;
        std::array<double, 2> q{};
        if (ring_draw(model, s, ring_sum(e.p, b.r, e.axis), &q, &count, ier)) return true;
        if (count != 2) continue;
        // The axis direction in the drawing comes from two drawn points. t (10,10) and q (13,14)
        // give dl 5 and d2 (0.6,0.8); below t2 there is no usable direction and the end is
        // skipped.
        const double dl = std::hypot(q[0] - e.t[0], q[1] - e.t[1]);
        if (dl < b.t2) continue;
        e.d2 = {(q[0] - e.t[0]) / dl, (q[1] - e.t[1]) / dl};
        if (e.flag == 2) {
            // The position of t is stored in the d2 and n2 frame: with t (10,10) and d2 (0.6,0.8),
            // n2 is (-0.8,0.6), td is 14 and tn is -2.
            e.n2 = {-e.d2[1], e.d2[0]};
            e.td = e.t[0] * e.d2[0] + e.t[1] * e.d2[1];
            e.tn = e.t[0] * e.n2[0] + e.t[1] * e.n2[1];
        } else {
            double len = 0;
            // n is square to axis and view, and m is the part of the view direction square to the
            // axis, so r0 is the ring's point furthest along the view direction, with r1 and r2 45
            // degrees to either side.
            const R3 n = ring_cross(e.axis, b.direction);
            if (uv3norm(n.data(), e.n.data(), &kRingMinimum, &len)) return host::fail(ier, 0) != 0;
            const R3 m = ring_cross(e.n, e.axis);
            if (uv3norm(m.data(), e.m.data(), &kRingMinimum, &len)) return host::fail(ier, 0) != 0;
            const double k = b.r * kRingPointFactor;
            e.r0 = ring_sum(e.p, b.r, e.m);
            const double minus_k = -k;
            uv3esum(e.p.data(), &k, e.m.data(), &k, e.n.data(), e.r1.data());
            uv3esum(e.p.data(), &k, e.m.data(), &minus_k, e.n.data(), e.r2.data());
            if (ring_drawing_point(model, s, e.r0, &e.r0d, ier) || ring_drawing_point(model, s, e.r1, &e.r1d, ier) ||
                ring_drawing_point(model, s, e.r2, &e.r2d, ier))
                return true;
            e.lim = b.r * kRingMiddleBand;
        }
        if (ring_clean(model, s, b, e, own, ier)) return true;
        if (nb[i] != 0 && ring_clean(model, s, b, e, lists[i], ier)) return true;
        if (s.erase_temp(&e.r0d, ier) || s.erase_temp(&e.r1d, ier) || s.erase_temp(&e.r2d, ier)) return true;
    }
    return false;
}

// Reports in the routine's name; true when the error stands.
bool ring_report(const int* model, int* ier) {
    plntextr::ErrorRecord rec;
    std::memset(rec.text, ' ', sizeof rec.text);
    if (*ier < kRingHostCodeLimit) {
        rec.nint = 1;
        rec.ipar[0] = *ier;
        *ier = kRingHostFailed;
    }
    const host::Fixed<8> name("rtbnd2d");
    if (g6auerr(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen) == 0) {
        *ier = 0;
        return false;
    }
    return true;
}

// The whole call; stands true when the routine ends with its error standing.
bool ring_all(const int* model, RingScratch& s, int objstk, const double* direction, double tolerance,
              bool* reported, int* ier) {
    RingBend b;
    double t5 = 0;
    if (girtol(model, &b.t1, &b.t2, &b.t3, &b.t4, &t5, ier)) return true;
    b.direction = {direction[0], direction[1], direction[2]};
    b.tolerance = tolerance;
    const int twelve = int(sizeof(plntextr::PieceRecord));
    if (gusini(&twelve, &s.kept, ier)) return true;
    int view = 0;
    const int selector = 2, spare = 0;
    if (rtbstup(model, &view, &selector, &spare, &s.l1, &s.l2, &s.l3, &s.values, ier)) return true;
    // The setting stays at 1 without a list or with an empty one; 0 is the value that erases rings
    // ring_clean would otherwise shorten or keep.
    if (s.values != 0) {
        int count = 0;
        if (ring_count(s.values, &count, ier)) return true;
        if (count > 0) {
            host::be_i32 v;
            const int one = 1;
            if (gusrea(&s.values, &one, &v, ier)) return true;
            b.tangent = v;
        }
    }
    int count = 0;
    if (objstk == 0) return false;
    if (ring_count(objstk, &count, ier)) return true;
    for (int i = 1; i <= count; ++i) {
        plntextr::ObjectRecord o{};
        if (gusrea(&objstk, &i, &o, ier)) return true;
        if (o.xflag != 1 || !host::equal({o.objtype, 8}, "SEGMNTBE") || !host::equal({o.rep, 8}, "DOUBLE3D")) continue;
        bool missing = false;
        if (ring_bend(model, s, b, objstk, o, &missing, ier)) {
            // A missing node is reported here and, if the report drops it, costs one bend; other
            // failures end the whole call and are reported by the entry point.
            if (!missing) return true;
            *reported = true;
            if (ring_report(model, ier)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int rtbnd2d(const int* model, const int* objstk, const double* direction, const int* /*spare*/,
                       const double* tolerance, int* ier) {
    *ier = 0;
    bool failed = false, reported = false;
    {
        RingScratch s(model);
        failed = ring_all(model, s, *objstk, direction, *tolerance, &reported, ier);
    }
    if (!failed) return host::succeed(ier);
    // reported stays true after a dropped report, so the code is compared too: a later failure
    // with another code still gets its own report below.
    if (reported && *ier == kRingNodeMissing) return host::kFailed;  // already reported, the error stands
    gj0rjo();
    return ring_report(model, ier) ? host::kFailed : host::succeed(ier);
}
