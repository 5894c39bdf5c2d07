#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_approx_int.h"

namespace {
// A bound point in the sweep order: its (u, v) and its index in the loop set.
struct GdxSweepEntry {
    double u, v, index;
};
static_assert(sizeof(GdxSweepEntry) == 3 * sizeof(double));

// The crossing records of one probe, released with the sweep.
struct GdxCrossings {
    std::int32_t capacity = 0, count = 0;
    double* records = nullptr;
    std::int32_t* loops = nullptr;
    ~GdxCrossings() { std::free(records), std::free(loops); }
    double t(int k) const { return records[2 * k]; }
    double& flag(int k) { return records[2 * k + 1]; }
    // In order along the probe.
    void sort() {
        std::vector<std::array<double, 2>> r(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) r[k] = {records[2 * k], records[2 * k + 1]};
        std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
        for (int k = 0; k < count; ++k) records[2 * k] = r[k][0], records[2 * k + 1] = r[k][1];
    }
};

// Moves loop k of the set to the front, the loops before it following in their order.
void gdx__LoopToFront(GdxParmLoopSet* s, int k) {
    const std::int64_t start = s->start(k), end = start + s->counts[k];
    std::rotate(s->uv, s->uv + 2 * start, s->uv + 2 * end);
    std::rotate(s->xyz, s->xyz + 3 * start, s->xyz + 3 * end);
    std::rotate(s->counts, s->counts + k, s->counts + k + 1);
}

// The outer loop made loop 0: the open loop, else the loop whose box is the box of all bounds.
KXX_CODE gdx__OuterLoopFirst(GdxParmLoopSet* s) {
    if (s->num_loops == 1 || s->open_loop == 0) return 0;
    int outer = s->open_loop;
    if (outer < 0 || outer >= s->num_loops) {
        outer = -1;
        for (int l = 0; l < s->num_loops && outer < 0; ++l) {
            double mn[2] = {0.0, 0.0}, mx[2] = {0.0, 0.0};
            mth_FindMinMaxCoord(0, 2, s->counts[l], s->uv + 2 * s->start(l), mn, mx);
            if (mn[0] == s->min[0] && mn[1] == s->min[1] && mx[0] == s->max[0] && mx[1] == s->max[1])
                outer = l;
        }
        if (outer < 0) return mpm__SetError(0, GDX_BADBNDRY, MPM_ERROR);
    }
    if (outer > 0) gdx__LoopToFront(s, outer);
    return 0;
}

// The outer loop counter-clockwise in (u, v); one that encloses nothing is refused.
KXX_CODE gdx__OuterLoopOriented(GdxParmLoopSet* s) {
    const int n = s->counts[0];
    const double area = mth_Get2DArea(n, 2, s->uv), ztol = gdx_Tol(ZERO_TOL);
    if (area > ztol) return 0;
    if (area > -ztol) return mpm__SetError(0, GDX_ZEROAREASURFACE, MPM_ERROR);
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        std::swap_ranges(s->uv + 2 * i, s->uv + 2 * i + 2, s->uv + 2 * j);
        std::swap_ranges(s->xyz + 3 * i, s->xyz + 3 * i + 3, s->xyz + 3 * j);
    }
    return 0;
}

class GdxFacetSweep {
  public:
    GdxFacetSweep(MDA_PTR surf, GdxParmLoopSet& loops, double eu, double ev)
        : surf_(surf), s_(loops), eu_(eu), ev_(ev) {}

    KXX_CODE run() {
        if (const KXX_CODE rc = sort()) return rc;
        groups();
        if (const KXX_CODE rc = low_column()) return rc;
        const int last_col = hi_first_;
        for (int i = lo_last_ + 1, prev = lo_last_; i < last_col; ++i) {
            if (!opens(i, prev)) continue;
            prev = i;
            if (const KXX_CODE rc = column(i, last_col)) return rc;
        }
        return high_column();
    }

  private:
    MDA_PTR surf_;
    GdxParmLoopSet& s_;
    double eu_, ev_;
    std::vector<GdxSweepEntry> e_;
    int lo_last_ = 0, hi_first_ = 0;
    // The four indices of the strip builder, the flag pairs and touching marks of both columns.
    std::int32_t prev_first_ = 0, new_first_ = 0, prev_seg_ = 0, new_seg_ = 0;
    std::vector<std::int32_t> prev_flags_, cur_flags_;
    int prev_touch_ = 0, cur_touch_ = 0;
    GdxCrossings hits_;
    // The u of the last column put out.
    double last_c_ = 0.0;
    // The u values of the method's line across the bounds, when it counts points.
    std::vector<double> steps_;
    static constexpr int kMaxPieces = 4096;

    int idx(int i) const { return static_cast<int>(e_[i].index); }
    int K() const { return s_.counts[0]; }

    KXX_CODE sort() {
        const int n = s_.total;
        e_.resize(n);
        for (int i = 0; i < n; ++i) e_[i] = {s_.uv[2 * i], s_.uv[2 * i + 1], double(i)};
        std::stable_sort(e_.begin(), e_.end(),
                         [](const GdxSweepEntry& a, const GdxSweepEntry& b) { return a.u < b.u; });
        return 0;
    }

    // The low and the high group: the runs at the smallest and the largest u, a hole's point
    // counting only at exactly that u.
    void groups() {
        const int n = static_cast<int>(e_.size());
        const double es = eu_ < gdx_Tol(PARM_SPACE_PNT_TOL) ? 100.0 * eu_ : eu_;
        const auto ends = [&](int i, double u0) {
            return std::fabs(e_[i].u - u0) > es ||
                   (idx(i) >= K() && e_[i].u != u0);
        };
        lo_last_ = 0;
        for (int i = 1; i < n; ++i) {
            if (ends(i, e_[0].u)) {
                lo_last_ = i - 1;
                break;
            }
        }
        for (int i = 1; i <= lo_last_; ++i) e_[i].u = e_[0].u;
        gdx__OrderLowBounds2D(lo_last_ + 1, 0, lo_last_, ev_, K(), &e_[0].u);
        hi_first_ = lo_last_ + 1;
        for (int i = n - 2; i > lo_last_; --i) {
            if (ends(i, e_[n - 1].u)) {
                hi_first_ = i + 1;
                break;
            }
        }
        hi_first_ = std::min(hi_first_, n);
        for (int i = hi_first_ + 1; i < n; ++i) e_[i].u = e_[hi_first_].u;
        if (hi_first_ < n)
            gdx__OrderHighBounds2D(n - hi_first_, hi_first_, n - 1, ev_, K(), &e_[0].u);
    }

    KXX_CODE low_column() {
        gdx_approx_data* ws = gdx__ApproxData;
        if (!ws->facet_edges.present())
            if (const KXX_CODE rc = gdx_AllocateApproxFacetEdges()) return rc;
        if (const KXX_CODE rc = gdx__ApproxReserve(gdx__ApproxData, lo_last_ + 2)) return rc;
        ws = gdx__ApproxData;
        const std::int32_t start = ws->num_of_pnts, segs = ws->num_of_segs;
        gdx__AddLowBoundPoints(lo_last_ + 1, 0, lo_last_, gdx_Tol(PARM_SPACE_PNT_TOL), K(),
                               &e_[0].u, s_.uv, s_.xyz);
        ws = gdx__ApproxData;
        if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        ws->run_start = ws->num_of_pnts;
        prev_flags_.assign(2 * static_cast<std::size_t>(ws->num_of_segs - segs), 1);
        prev_first_ = start, new_first_ = ws->num_of_pnts;
        prev_seg_ = segs, new_seg_ = ws->num_of_segs;
        prev_touch_ = 0;
        last_c_ = e_[0].u;
        return 0;
    }

    // Whether entry i starts a new column after the column at prev.
    bool opens(int i, int prev) const {
        const double du = e_[i].u - e_[prev].u;
        if (du > eu_) return true;
        return s_.num_loops > 1 && i + 1 < static_cast<int>(e_.size()) &&
               std::abs(idx(i + 1) - idx(i)) > 1 && du > gdx_Tol(ZERO_TOL);
    }

    KXX_CODE line(double u, double va, double vb) {
        return gdx__ApproxIsoParmAcrossSeam(surf_, 0, u, va, vb);
    }

    KXX_CODE end_polyline(bool marked) {
        gdx_approx_data* ws = gdx__ApproxData;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        ws = gdx__ApproxData;
        if (marked) ws->seg_ends[ws->num_of_segs - 1] = -ws->seg_ends[ws->num_of_segs - 1];
        ws->run_start = ws->num_of_pnts;
        return 0;
    }

    KXX_CODE column(int i, int end) {
        // Members within the u epsilon take the u of the last of them.
        int last = i;
        while (last + 1 < end && std::fabs(e_[last + 1].u - e_[i].u) <= eu_) ++last;
        const double c = e_[last].u;
        if (const KXX_CODE rc = fill_gap(c)) return rc;
        if (last > i)
            for (int m = i; m <= last; ++m) {
                e_[m].u = c;
                s_.uv[2 * idx(m)] = c;
            }
        last_c_ = c;
        return probe(c, i, end);
    }

    // The surface point at (u, v) of the loop set, values past a seam taken back once.
    KXX_CODE eval(double u, double v, double* P) const {
        const auto wrap = [](double t) { return t > 1.0 ? t - 1.0 : t < 0.0 ? t + 1.0 : t; };
        return gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf_, wrap(u), wrap(v), P);
    }

    // Whether the surface across each of the pieces of [c0, c0 + width] lies within the chord
    // tolerance of its chord, at every sampled v of the bounds.
    KXX_CODE within(double c0, double width, int pieces, bool* ok) const {
        constexpr int kSamples = 5;
        const double tol = gdx__ApproxData->tolerance;
        *ok = true;
        for (int k = 0; k < kSamples && *ok; ++k) {
            const double v = s_.min[1] + s_.range[1] * k / (kSamples - 1);
            double a[3], b[3], m[3];
            if (const KXX_CODE rc = eval(c0, v, a)) return rc;
            for (int j = 1; j <= pieces && *ok; ++j) {
                const double ua = c0 + width * (j - 1) / pieces, ub = c0 + width * j / pieces;
                if (const KXX_CODE rc = eval(ub, v, b)) return rc;
                if (const KXX_CODE rc = eval(0.5 * (ua + ub), v, m)) return rc;
                double mid[3];
                for (int x = 0; x < 3; ++x) mid[x] = 0.5 * (a[x] + b[x]);
                *ok = mth_GetDistance(3, m, mid) <= tol;
                std::copy_n(b, 3, a);
            }
        }
        return 0;
    }

    // The u values the counting methods give a line of constant v across the bounds' extent in u:
    // the spacing they give the surface in that direction.
    KXX_CODE method_steps() {
        if (!steps_.empty()) return 0;
        const double mid = s_.min[1] + 0.5 * s_.range[1];
        const double v = mid > 1.0 ? mid - 1.0 : mid < 0.0 ? mid + 1.0 : mid;
        if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
        gdx_approx_data* ws = gdx__ApproxData;
        ws->attr_proc = 0;
        KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
        if (rc == 0) rc = gdx__ApproxIsoParmAcrossSeam(surf_, 1, v, s_.min[0], s_.max[0]);
        if (rc == 0)
            for (int i = 0; i < ws->num_of_pnts; ++i) steps_.push_back(ws->parm(i)[0]);
        if (gdx__ApproxData == ws) gdx__FreeApprox();
        if (rc == 0 && steps_.size() < 2) steps_ = {s_.min[0], s_.max[0]};
        return rc;
    }

    // The steps of the method's spacing that [c0, c1] spans, raised to whole pieces (a stretch
    // of one step but for rounding is one piece).
    KXX_CODE method_pieces(double c0, double c1, int* pieces) {
        if (const KXX_CODE rc = method_steps()) return rc;
        double spanned = 0.0;
        for (std::size_t j = 0; j + 1 < steps_.size(); ++j) {
            const double a = steps_[j], b = steps_[j + 1];
            const double overlap = std::min(b, c1) - std::max(a, c0);
            if (b - a > 0.0 && overlap > 0.0) spanned += overlap / (b - a);
        }
        *pieces = static_cast<int>(std::clamp(std::ceil(spanned - 1e-9), 1.0, double(kMaxPieces)));
        return 0;
    }

    // Columns stand at the u of the bound points only. Where the bounds leave a stretch of u
    // without points, as a pole line does (it has no length on the surface), one strip would span
    // it and cut through the surface: the stretch from the last column up to c1 gets columns of
    // its own, evenly spaced; by the chord tolerance their number is doubled until the surface
    // lies within it. Counting methods leave a stretch across which the surface is straight
    // alone, and give any other the spacing they give a line across it.
    KXX_CODE fill_gap(double c1) {
        const double c0 = last_c_, width = c1 - c0;
        if (!(width > 2.0 * eu_)) return 0;
        int pieces = 1;
        if (gdx__ApproxData->method != GDX_APPROX_CHORD) {
            bool straight = false;
            if (const KXX_CODE rc = within(c0, width, 1, &straight)) return rc;
            if (straight) return 0;
            if (const KXX_CODE rc = method_pieces(c0, c1, &pieces)) return rc;
        } else {
            for (bool ok = false;; pieces *= 2) {
                if (const KXX_CODE rc = within(c0, width, pieces, &ok)) return rc;
                if (ok || pieces >= kMaxPieces || width / (2 * pieces) <= eu_) break;
            }
        }
        const int none = static_cast<int>(e_.size());
        for (int j = 1; j < pieces; ++j)
            if (const KXX_CODE rc = probe(c0 + width * j / pieces, none, none)) return rc;
        return 0;
    }

    // The column at c: its inside intervals from the probe through the loops, joined to the
    // column before. Its members are the entries from i, none when i is end.
    KXX_CODE probe(double c, int i, int end) {
        const double us = c > 1.0 ? c - 1.0 : c < 0.0 ? c + 1.0 : c;
        const double vlow = s_.min[1] - 0.01, vhigh = s_.max[1] + 0.01, L = s_.range[1] + 0.02;
        const double seg[4] = {c, vlow, c, vhigh};
        if (const KXX_CODE rc = gdx__Get2DLoopInter(seg, s_.num_loops, s_.counts, s_.uv,
                                                    &hits_.capacity, &hits_.count, &hits_.records,
                                                    &hits_.loops))
            return rc;
        int n = hits_.count;
        if (n == 0) return 0;
        hits_.sort();
        const double itol = gdx_Tol(INTERSECT_TOL), ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
        collapse_end_pairs(&n, itol);
        flag_pairs(n, itol);
        cur_touch_ = 0;
        for (int k = 0; k < n;) {
            const double va = vlow + L * hits_.t(k);
            if (k + 1 < n && hits_.t(k + 1) - hits_.t(k) > ptol) {
                const double vb = vlow + L * hits_.t(k + 1);
                const auto snap_a = [ptol](double x) {
                    return std::fabs(x - 1.0) <= ptol ? 1.0 : x > 2.0 ? 2.0 : std::fabs(x) <= ptol ? 0.0 : x;
                };
                const auto snap_b = [ptol](double x) {
                    return std::fabs(x - 1.0) <= ptol   ? 1.0
                           : std::fabs(x) <= ptol       ? 0.0
                           : std::fabs(x - 2.0) <= ptol ? 2.0
                                                        : x;
                };
                if (const KXX_CODE rc = line(us, snap_a(va), snap_b(vb))) return rc;
                if (const KXX_CODE rc = end_polyline(false)) return rc;
                k += 2;
                continue;
            }
            if (const KXX_CODE rc = vertex(i, end, k, n, us, vlow, L)) return rc;
            k += pass_ ? 4 : 2;
        }
        if (const KXX_CODE rc = join()) return rc;
        return 0;
    }

    // Pairs of coincident crossings at both ends of a long probe collapse into one crossing each.
    void collapse_end_pairs(int* n, double itol) {
        const int m = *n;
        if (m < 8) return;
        const int pairs[4] = {0, 2, m - 4, m - 2};
        for (const int p : pairs)
            if (!(std::fabs(hits_.t(p + 1) - hits_.t(p)) <= itol && hits_.flag(p) != hits_.flag(p + 1)))
                return;
        for (const int p : pairs)
            if (hits_.flag(p) < 0.0) hits_.flag(p) = hits_.flag(p + 1);
        std::vector<double> kept;
        kept.reserve(2 * static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k) {
            if (k == 1 || k == 3 || k == m - 3 || k == m - 1) continue;
            kept.push_back(hits_.t(k));
            kept.push_back(hits_.flag(k));
        }
        std::copy(kept.begin(), kept.end(), hits_.records);
        *n = static_cast<int>(kept.size() / 2);
    }

    void flag_pairs(int n, double itol) {
        const int intervals = (n + 1) / 2;
        cur_flags_.assign(2 * static_cast<std::size_t>(std::max(intervals, 1)), -1);
        if (n <= 2) return;
        for (int k = 0; k < n; k += 2) {
            if (k + 1 < n) {
                if (hits_.flag(k) != hits_.flag(k + 1) && k + 2 < n &&
                    std::fabs(hits_.t(k + 2) - hits_.t(k + 1)) <= itol)
                    std::swap(hits_.flag(k + 1), hits_.flag(k + 2));
                cur_flags_[k] = static_cast<std::int32_t>(hits_.flag(k));
                cur_flags_[k + 1] = static_cast<std::int32_t>(hits_.flag(k + 1));
            } else {
                cur_flags_[k] = cur_flags_[k + 1] = static_cast<std::int32_t>(hits_.flag(k));
            }
        }
    }

    // Whether a member of the column after the first, lying at v, is the loop neighbour of the
    // member before it or of the entry after it.
    bool neighbour_at(int i, int members_end, double v, double itol) const {
        const int n = static_cast<int>(e_.size()), last_index = s_.total - 1;
        const auto gap1 = [&](int a, int b) {
            return a >= 0 && b >= 0 && a < n && b < n && std::abs(idx(a) - idx(b)) == 1;
        };
        for (int m = i + 1; m < members_end; ++m) {
            if (std::fabs(e_[m].v - v) > itol) continue;
            if (gap1(m, m - 1) || gap1(m, m + 1)) return true;
            if (idx(m) == 0 && gap1(m + 1, m + 2)) return true;
            if (idx(m) == last_index && gap1(m, m + 2)) return true;
        }
        return false;
    }

    bool pass_ = false;

    // The vertex case at crossing k: the probe touches the bounds at one point, or passes through
    // a vertex where two stretches of the column meet.
    KXX_CODE vertex(int i, int end, int k, int n, double us, double vlow, double L) {
        const double itol = gdx_Tol(INTERSECT_TOL), ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
        double v = vlow + L * hits_.t(k);
        if (std::fabs(v) <= ptol) v = 0.0;
        if (v > 2.0) v = 2.0;
        cur_touch_ = 1;
        pass_ = false;
        if (k + 4 < n && std::fabs(hits_.t(k + 3) - hits_.t(k + 2)) <= itol) {
            int members_end = i;
            while (members_end < end && std::fabs(e_[members_end].u - e_[i].u) <= gdx_Tol(ZERO_TOL))
                ++members_end;
            if (members_end - i > 1) {
                for (int a = i; a + 1 < members_end; ++a) {
                    int m = a;
                    for (int b = a + 1; b < members_end; ++b)
                        if (e_[b].v < e_[m].v) m = b;
                    std::swap(e_[a], e_[m]);
                }
                pass_ = neighbour_at(i, members_end, v, itol);
            }
        }
        if (!pass_) {
            if (const KXX_CODE rc = gdx__ApproxReserve(gdx__ApproxData, 2)) return rc;
            double vs = v < 0.0 ? v + 1.0 : v;
            if (vs > 1.0) vs -= 1.0;
            double P[3];
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf_, us, vs, P))
                return rc;
            gdx_approx_data* ws = gdx__ApproxData;
            for (int twice = 0; twice < 2; ++twice) {
                const int p = ws->num_of_pnts++;
                std::copy_n(P, 3, ws->point(p));
                ws->parm(p)[0] = us, ws->parm(p)[1] = v;
            }
            return end_polyline(false);
        }
        cur_touch_ = 0;
        double vb = vlow + L * hits_.t(k + 2);
        if (std::fabs(vb) <= itol) vb = 0.0;
        if (vb > 2.0) vb = 2.0;
        if (const KXX_CODE rc = line(us, v, vb)) return rc;
        if (const KXX_CODE rc = end_polyline(k != 0)) return rc;
        const std::size_t p = static_cast<std::size_t>(k / 2);
        if (2 * p + 3 < cur_flags_.size()) std::fill_n(cur_flags_.begin() + 2 * p, 4, -1);
        return 0;
    }

    KXX_CODE join() {
        if (const KXX_CODE rc = gdx__BuildApproxPolyEdges(&prev_first_, &new_first_, &prev_seg_,
                                                          &new_seg_, ev_, prev_flags_.data(),
                                                          cur_flags_.data(), prev_touch_, cur_touch_))
            return rc;
        prev_flags_ = cur_flags_;
        for (std::int32_t& f : prev_flags_)
            if (f >= 0) f = 1 - f;
        prev_touch_ = cur_touch_;
        return 0;
    }

    KXX_CODE high_column() {
        const int n = static_cast<int>(e_.size());
        if (hi_first_ < n)
            if (const KXX_CODE rc = fill_gap(e_[hi_first_].u)) return rc;
        gdx_approx_data* ws = gdx__ApproxData;
        const std::int32_t segs = ws->num_of_segs;
        const double itol = gdx_Tol(INTERSECT_TOL), ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
        if (n - hi_first_ == 2 && e_[hi_first_].u >= 2.0 - itol &&
            std::fabs(e_[hi_first_].v - e_[n - 1].v) >= ptol) {
            // The bound ends on the seam: its line closes the sweep.
            const double a = std::min(e_[hi_first_].v, e_[n - 1].v);
            const double b = std::max(e_[hi_first_].v, e_[n - 1].v);
            if (const KXX_CODE rc = line(1.0, a, b)) return rc;
            if (const KXX_CODE rc = end_polyline(false)) return rc;
        } else {
            if (const KXX_CODE rc = gdx__ApproxReserve(ws, n - hi_first_ + 1)) return rc;
            gdx__AddHighBoundPoints(n - hi_first_, hi_first_, n - 1, ev_, K(), &e_[0].u, s_.uv,
                                    s_.xyz);
            if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
        ws = gdx__ApproxData;
        cur_flags_.assign(2 * static_cast<std::size_t>(std::max(ws->num_of_segs - segs, 1)), 1);
        cur_touch_ = 0;
        return join();
    }
};
}  // namespace

KXX_CODE gdx__ApproxParmLoopsAsFacets(MDA_PTR surf, GdxParmLoopSet* loops) {
    double eu = 0.0, ev = 0.0;
    if (const KXX_CODE rc = gdx__FindCBSParmEps(0, surf, loops->min, loops->max, &eu, &ev))
        return rc;
    if (const KXX_CODE rc = gdx__OuterLoopFirst(loops)) return rc;
    if (const KXX_CODE rc = gdx__OuterLoopOriented(loops)) return rc;
    if (const KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS)) return rc;
    GdxFacetSweep sweep(surf, *loops, eu, ev);
    return sweep.run();
}

KXX_CODE gdx__ApproxCBSAsFacets(int /*options*/, const gdx_curve_bounded_surf* cbs,
                                double* deviation) {
    *deviation = 0.0;
    if (cbs->implicit_outer != 0 && cbs->num_of_bounds <= 0)
        return gdx__ApproxSurfAsFacets(0, cbs->surf);
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const std::int32_t points_in = ws->num_of_pnts, attr_in = ws->attr_proc,
                       type_in = ws->point_type;
    ws->attr_proc = 0;
    GdxParmLoopSet loops;
    if (const KXX_CODE rc = loops.build(cbs, deviation)) return rc;
    if (const KXX_CODE rc = gdx__ApproxParmLoopsAsFacets(cbs->surf, &loops)) return rc;
    ws = gdx__ApproxData;
    ws->attr_proc = attr_in;
    ws->point_type = type_in;
    ws->run_start = points_in;
    return 0;
}
