/*
 * Joins the trimming loops of a surface closed in both parameters into one outer loop round its
 * seams. run() gathers where the loops touch the seams, v values in F_ and u values in G_, and
 * builds stitch_ from them through four_sided() or general(). Loops taken in get a negated count
 * in live_; compact() then writes the stitch and the loops still positive to new arrays. The loop
 * points are read through pointers to the caller's arrays, which must therefore stay in place
 * until compact() has copied them.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// A tessellated seam segment: its points in order.
struct GdxSeamSegment {
    // Three doubles a point in xyz and two in uv, under the same point index.
    std::vector<double> xyz, uv;
    int size() const { return static_cast<int>(uv.size() / 2); }
};

// The iso-parameter line (selector 0: u held) at value from `from` to `to`, run backwards when
// asked; a segment asked for from its high end is made from the low end and turned round.
KXX_CODE gdx__SeamSegmentPoints(MDA_PTR surf, int selector, double value, double from, double to,
                                bool reversed, GdxSeamSegment* seg) {
    gdx_approx_data* ws = gdx__ApproxData;
    // The workspace is only borrowed: its counts are put back once the points are copied out, and
    // also when that copy runs out of memory.
    const int n_in = ws->num_of_pnts, seg_in = ws->num_of_segs;
    // Swapping the ends flips the flag too. A request from 0.8 to 0.2 is tessellated from 0.2 to
    // 0.8 and then turned, so the caller still gets it running down.
    if (from > to) std::swap(from, to), reversed = !reversed;
    if (const KXX_CODE rc = gdx__ApproxIsoParmSurf(1, surf, selector, value, from, to)) return rc;
    // Read again after the call, in case the tessellation left the global pointing at another
    // workspace.
    ws = gdx__ApproxData;
    const int n = ws->num_of_pnts - n_in;
    try {
        seg->xyz.assign(ws->point(n_in), ws->point(n_in) + 3 * static_cast<std::size_t>(n));
        seg->uv.assign(ws->parm(n_in), ws->parm(n_in) + 2 * static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        ws->num_of_pnts = n_in, ws->num_of_segs = seg_in;
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->num_of_pnts = n_in;
    ws->num_of_segs = seg_in;
    if (reversed)
        for (int a = 0, b = n - 1; a < b; ++a, --b) {
            std::swap_ranges(&seg->xyz[3 * a], &seg->xyz[3 * a] + 3, &seg->xyz[3 * b]);
            std::swap_ranges(&seg->uv[2 * a], &seg->uv[2 * a] + 2, &seg->uv[2 * b]);
        }
    return 0;
}

// Meant for one use: construct, run(), and compact() only if run() returned 0.
class GdxStitch2 {
  public:
    GdxStitch2(MDA_PTR surf, std::int32_t num_loops, std::int32_t* counts, const double* pnts,
               const double* parm_pnts)
        : surf_(surf), n_loops_(num_loops), live_(counts, counts + num_loops), xyz_(pnts), uv_(parm_pnts) {}

    KXX_CODE run();
    KXX_CODE compact(std::int32_t* num_loops, std::int32_t* outer, std::int32_t* num_points,
                     std::int32_t** counts, double** pnts, double** parm_pnts) const;

  private:
    MDA_PTR surf_;
    int n_loops_;
    // The sign is the state and the magnitude the size: 12 is a free loop, -12 one already taken
    // in. Offsets are summed from absolute values, so marking a loop does not shift the ones
    // behind it.
    std::vector<std::int32_t> live_;
    const double *xyz_, *uv_;
    std::vector<double> F_, G_;
    // Index 0 stands for the line at 0 and index 1 for the line at 1. The _u_ pairs bound v along
    // u = 0 and u = 1, the _v_ pairs bound u along v = 0 and v = 1. The starting range 0 to 1
    // excludes nothing.
    double low_u_[2] = {0.0, 0.0}, high_u_[2] = {1.0, 1.0};
    double low_v_[2] = {0.0, 0.0}, high_v_[2] = {1.0, 1.0};
    bool v_cross_ = false, corner_pair_ = false;
    // stitch_ grows in loop order. T1_ (along u = 0) and T2_ (along v = 0) are gathered in step
    // with the near side and appended backwards at the end.
    GdxLoopPoints stitch_, T1_, T2_;

    std::int64_t start(int k) const {
        std::int64_t s = 0;
        for (int l = 0; l < k; ++l) s += std::abs(live_[l]);
        return s;
    }
    const double* uv(std::int64_t i) const { return uv_ + 2 * i; }
    const double* xyz(std::int64_t i) const { return xyz_ + 3 * i; }
    // A seam point of d whose other parameter is x, or x one period on.
    bool seam_at(std::int64_t i, int d, double x) const {
        // The comparison is exact because x comes from the stored coordinates themselves:
        // collect() turns 1.25 into 0.25, and here 0.25 matches either 0.25 or 1.25.
        const double* p = uv(i);
        const double e = p[1 - d];
        return (p[d] == 0.0 || p[d] == 1.0) && (e == x || (e > 1.0 && e == x + 1.0));
    }
    // The first such point of the loops (live ones only unless all), with its loop.
    bool find(int d, double x, bool all, int* k, std::int64_t* p) const {
        // k and p are written only on a match, so after a miss they hold what they held before.
        for (int l = 0; l < n_loops_; ++l) {
            if (!all && live_[l] <= 0) continue;
            const std::int64_t s = start(l), c = std::abs(live_[l]);
            for (std::int64_t j = s; j < s + c; ++j)
                if (seam_at(j, d, x)) return *k = l, *p = j, true;
        }
        return false;
    }
    KXX_CODE collect(int d, std::vector<double>* list);
    static void remove_tangent_pair(std::vector<double>* list, const double* low, const double* high);
    KXX_CODE four_sided();
    KXX_CODE general();
    KXX_CODE u_pairs();
    KXX_CODE v_pairs();
};

// The seam values of d (0: the u seam, values of v) and the tangent ranges along the other
// parameter's bound lines.
KXX_CODE GdxStitch2::collect(int d, std::vector<double>* list) {
    const int e = 1 - d;
    double* low = d == 0 ? low_v_ : low_u_;
    double* high = d == 0 ? high_v_ : high_u_;
    for (int k = 0; k < n_loops_; ++k) {
        const std::int64_t s = start(k), c = live_[k];
        if (c < 2) continue;
        const auto at = [&](std::int64_t i) { return uv(i)[d]; };
        // A touch is a point on a seam line whose neighbours are not both on that line. The two
        // ends of a run along the seam count, its inner points do not.
        const auto touches = [&](std::int64_t i, std::int64_t nx, std::int64_t pv) {
            return (at(i) == 1.0 && !(at(nx) == 1.0 && at(pv) == 1.0)) ||
                   (at(i) == 0.0 && !(at(nx) == 0.0 && at(pv) == 0.0));
        };
        int count = 0;
        std::int64_t last_touch = -1;
        for (std::int64_t i = s; i < s + c; ++i) {
            // The last point is taken as a repeat of the first and stepped over: with c = 5 the
            // point before index 0 is 3 and the point after index 4 is 1.
            const std::int64_t nx = i + 1 < s + c ? i + 1 : s + 1, pv = i > s ? i - 1 : s + c - 2;
            if (!touches(i, nx, pv)) continue;
            ++count;
            // Successive touches at v = 0.9 and v = 1.2 lie in different periods, so the loop
            // crosses the v seam between them. Only the pass over the u seam looks for this.
            if (d == 0 && !v_cross_ && last_touch >= 0) {
                const double a = uv(last_touch)[1], b = uv(i)[1];
                if ((a > 1.0 && !(b > 1.0)) || (b > 1.0 && !(a > 1.0))) v_cross_ = true;
            }
            last_touch = i;
            // A corner point at (1, 1) between two points off the line does not bound a run.
            const bool lone_corner = uv(i)[0] == 1.0 && uv(i)[1] == 1.0 && at(nx) != 1.0 && at(pv) != 1.0;
            if (!lone_corner)
                gdx__ApproxFindTangentParms(0, uv(s), static_cast<int>(c), static_cast<int>(i - s), e,
                                            low, high);
        }
        if (count == 0) continue;
        const std::size_t before = list->size();
        for (std::int64_t i = s; i < s + c; ++i) {
            // Here the neighbours wrap to the adjoining stored point: with c = 5 the one before
            // index 0 is 4.
            const std::int64_t nx = i + 1 < s + c ? i + 1 : s, pv = i > s ? i - 1 : s + c - 1;
            const double x = at(i), a = at(nx), b = at(pv);
            bool take = false;
            // On the line at 1 the loop must pass through or run onto it. Neighbours at 0.9 and
            // 1.1 qualify, neighbours at 0.9 and 0.8 merely touch and are left out.
            if (x == 1.0)
                take = !(a == 1.0 && b == 1.0) && ((a <= 1.0 && 1.0 <= b) || (b <= 1.0 && 1.0 <= a));
            else if (x == 0.0)
                take = !(a == 0.0 && b == 0.0);
            if (!take) continue;
            const double y = uv(i)[e];
            try {
                list->push_back(y > 1.0 ? y - 1.0 : y);
            } catch (const std::bad_alloc&) {
                return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            }
        }
        // A loop gives at most two values, its smallest and largest: 0.2, 0.7, 0.4 becomes 0.2,
        // 0.7. Two or fewer stay in the order found.
        if (list->size() - before > 2) {
            std::sort(list->begin() + static_cast<std::ptrdiff_t>(before), list->end());
            const double hi = list->back();
            list->resize(before + 2);
            (*list)[before + 1] = hi;
        }
    }
    return 0;
}

// A loop running along a seam line leaves the pair of values that bound its run out of the list.
void GdxStitch2::remove_tangent_pair(std::vector<double>* list, const double* low, const double* high) {
    if (list->size() <= 3) return;
    // Goes on only if the run along one of the two lines is bounded at both ends, inside 0 to 1.
    if (!((low[0] != 0.0 && high[0] != 1.0) || (low[1] != 0.0 && high[1] != 1.0))) return;
    const double x = low[0] != 0.0 ? low[0] : low[1], y = low[0] != 0.0 ? high[0] : high[1];
    // With the list 0, 0.3, 0.6, 1 and a run from 0.3 to 0.6 the middle two go, which leaves one
    // stretch from 0 to 1. Values must match exactly, and only the first matching pair is removed.
    for (std::size_t i = 1; i + 1 < list->size(); ++i)
        if ((*list)[i] == x && (*list)[i + 1] == y) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i),
                        list->begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return;
        }
}

KXX_CODE GdxStitch2::run() {
    if (const KXX_CODE rc = collect(0, &F_)) return rc;
    if (const KXX_CODE rc = collect(1, &G_)) return rc;
    // Both lists must be collected before this test, which looks at them uncompleted. Two inner
    // values on each seam already form one stretch per seam.
    const bool shortcut = F_.size() == 2 && G_.size() == 2 && F_[0] != 0.0 && F_[1] != 1.0 &&
                          G_[0] != 0.0 && G_[1] != 1.0;
    if (!shortcut) {
        // Where a list's values are all inside, the stretches to the corners are added only when
        // the other list (G as collected, F completed) reaches a corner or G is empty.
        const bool g_corner = G_.empty() || G_.front() == 0.0 || G_.back() == 1.0;
        // F_ comes first because the next call reads its completed front and back, which also
        // requires it to hold values by then.
        if (const KXX_CODE rc = gdx__CompleteSeamValues(&F_, g_corner)) return rc;
        if (const KXX_CODE rc = gdx__CompleteSeamValues(&G_, F_.front() == 0.0 || F_.back() == 1.0)) return rc;
    }
    remove_tangent_pair(&F_, low_u_, high_u_);
    remove_tangent_pair(&G_, low_v_, high_v_);
    // A doubled 0 at the front, or a doubled 1 at the back, is a stretch of no length sitting in a
    // corner.
    const auto starts00 = [](const std::vector<double>& l) { return l.size() >= 2 && l[0] == 0.0 && l[1] == 0.0; };
    const auto ends11 = [](const std::vector<double>& l) {
        return l.size() >= 2 && l[l.size() - 1] == 1.0 && l[l.size() - 2] == 1.0;
    };
    corner_pair_ = (F_.size() > 3 && G_.size() > 3 && starts00(F_) && (starts00(G_) || ends11(G_))) ||
                   (ends11(F_) && (starts00(G_) || ends11(G_)));
    if (F_.size() == 2 && G_.size() == 2) return four_sided();
    return general();
}

// Four loop pieces, each from one seam to the other, joined by the four seam segments.
KXX_CODE GdxStitch2::four_sided() {
    // p is where a loop piece starts and q where it stops, given as a seam and the other
    // coordinate as in seam_at(). The remaining fields describe the seam segment laid after that
    // piece.
    struct Side {
        int p_dir;
        double p_val;
        int q_dir;
        double q_val;
        int selector;
        double value, from, to;
        bool reversed, keep_last;
        int zero;  // the coordinate of the piece's first point put on the seam, or -1
    };
    // With F_ = 0.2, 0.7 and G_ = 0.3, 0.6 the path is: loop from (0.6, 0) to (1, 0.2), up to (1,
    // 0.7), loop to (0.6, 1), back to (0.3, 1), loop to (0, 0.7), down to (0, 0.2), loop to (0.3,
    // 0), along to (0.6, 0).
    const Side sides[4] = {
        {1, G_[1], 0, F_[0], 0, 1.0, F_[0], F_[1], false, false, 1},
        {0, F_[1], 1, G_[1], 1, 1.0, G_[0], G_[1], true, false, -1},
        {1, G_[0], 0, F_[1], 0, 0.0, F_[0], F_[1], true, false, -1},
        {0, F_[0], 1, G_[0], 1, 0.0, G_[0], G_[1], false, true, 0},
    };
    int k = -1;
    for (const Side& side : sides) {
        GdxSeamSegment seg;
        if (const KXX_CODE rc = gdx__SeamSegmentPoints(surf_, side.selector, side.value, side.from, side.to,
                                                      side.reversed, &seg))
            return rc;
        // The end of a segment is the start of the next piece and is left to it; only the last
        // side keeps its end, to close the loop.
        const int n_seg = side.keep_last ? seg.size() : std::max(0, seg.size() - 1);
        std::int64_t p = 0;
        if (!find(side.p_dir, side.p_val, false, &k, &p)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        const std::int64_t s = start(k), c = live_[k];
        const auto next = [&](std::int64_t j) { return j + 1 >= s + c ? s : j + 1; };
        // If no point matches, q arrives back at p and the loop below takes in the whole loop
        // once.
        std::int64_t q = next(p);
        while (q != p && !seam_at(q, side.q_dir, side.q_val)) q = next(q);
        std::int64_t j = p;
        bool first = true;
        do {
            double u = uv(j)[0], v = uv(j)[1];
            if (u > 1.0) u -= 1.0;
            if (v > 1.0) v -= 1.0;
            // A piece may start at a point stored at 1 that belongs on the line at 0; the period
            // shift above leaves exactly 1 alone, so it is set here.
            if (first && side.zero == 0) u = 0.0;
            if (first && side.zero == 1) v = 0.0;
            first = false;
            stitch_.add(xyz(j), u, v);
            j = next(j);
        } while (j != q);
        // The segment's first point replaces a piece's last point lying within tolerance of it, so
        // the joint is not doubled.
        if (seg.size() > 0 && stitch_.size() > 0) {
            const double* last = stitch_.last_uv();
            if (std::hypot(last[0] - seg.uv[0], last[1] - seg.uv[1]) <= gdx_Tol(PARM_SPACE_PNT_TOL))
                stitch_.drop_last();
        }
        for (int i = 0; i < n_seg; ++i) stitch_.add(&seg.xyz[3 * i], seg.uv[2 * i], seg.uv[2 * i + 1]);
    }
    live_[k] = -std::abs(live_[k]);
    return 0;
}

KXX_CODE GdxStitch2::general() {
    // The near side is laid first, up u = 1 and then back along v = 1, so the order of these two
    // calls sets the direction of the loop.
    if (const KXX_CODE rc = u_pairs()) return rc;
    if (const KXX_CODE rc = v_pairs()) return rc;
    // The far strands follow, backwards, without doubling the joint.
    for (GdxLoopPoints* t : {&T1_, &T2_}) {
        // T1_ backwards runs down u = 0 and T2_ backwards along v = 0 with u rising, which brings
        // the stitch round to its start.
        if (t->size() > 0 && stitch_.size() > 0 && t->last_uv()[0] == stitch_.last_uv()[0] &&
            t->last_uv()[1] == stitch_.last_uv()[1])
            t->drop_last();
        for (std::size_t j = t->size(); j-- > 0;) stitch_.add(&t->xyz[3 * j], t->uv[2 * j], t->uv[2 * j + 1]);
    }
    return 0;
}

// Within tol of the range [low, high] of the other parameter, snapped onto an end it lies by.
bool gdx__InBand(double* x, double low, double high) {
    // x is changed only when it is accepted. If both ends are within tolerance, low wins.
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    if (!(*x - low >= -tol && *x - high <= tol)) return false;
    if (std::fabs(*x - low) <= tol)
        *x = low;
    else if (std::fabs(*x - high) <= tol)
        *x = high;
    return true;
}

// Up the seam u = 1 through the near parts of the loops that meet it; their far parts and the
// copies on u = 0 go to T1.
KXX_CODE GdxStitch2::u_pairs() {
    const std::size_t nF = F_.size();
    // For F_ = 0, 0.3, 0.6, 1 the first pass follows the seam from 0 to 0.3 and a loop from there
    // to 0.6, and the second follows the seam from 0.6 to 1.
    for (std::size_t i = 0; i + 1 < nF; i += 2) {
        const double a = F_[i], b = F_[i + 1];
        GdxSeamSegment seg;
        int n_seg = 0;
        // An empty stretch (a equal to b) makes no segment and leaves n_seg at 0. Otherwise the
        // last point is held back, as the loop picked up at b supplies it.
        if (b > a) {
            if (const KXX_CODE rc = gdx__SeamSegmentPoints(surf_, 0, 0.0, a, b, false, &seg)) return rc;
            n_seg = seg.size() - 1;
        }
        int k = -1;
        std::int64_t p = 0;
        // The first stretch starts above the corner and a loop crosses the v seam, so the part of
        // that loop leading up to a has to be laid before the seam.
        if (i == 0 && v_cross_ && a != 0.0 && find(0, a, false, &k, &p)) {
            const std::int64_t s = start(k), c = live_[k];
            const auto next = [&](std::int64_t j) { return j + 1 >= s + c ? s : j + 1; };
            const auto prev = [&](std::int64_t j) { return j - 1 < s ? s + c - 1 : j - 1; };
            const std::int64_t q = p;
            // Steps back to a point on v = 0 or 1, then adds the piece forwards up to the seam
            // point, one period lower: v = 1.15 becomes 0.15.
            do p = prev(p);
            while (p != q && uv(p)[1] != 1.0 && uv(p)[1] != 0.0 && !seam_at(p, 0, a));
            std::int64_t j = p;
            do {
                stitch_.add(xyz(j), uv(j)[0], uv(j)[1] - 1.0);
                j = next(j);
            } while (j != q);
            // The loop's continuation past the seam, up to its next point on v = 0 or 1, belongs
            // to the far side. It is stored backwards and lowered by a period in both coordinates.
            std::int64_t r = next(q);
            while (r != q && uv(r)[1] != 1.0 && uv(r)[1] != 0.0) r = next(r);
            if (r != q)
                for (j = r; j != q; j = prev(j)) T1_.add(xyz(j), uv(j)[0] - 1.0, uv(j)[1] - 1.0);
        }
        if (b != 1.0) {
            // The loop is followed to the start of the next stretch, or after the last pair to the
            // first value of the list.
            const double a2 = i + 2 < nF ? F_[i + 2] : F_[0];
            if (!find(0, b, false, &k, &p)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            const std::int64_t s = start(k), c = live_[k];
            const auto next = [&](std::int64_t j) { return j + 1 >= s + c ? s : j + 1; };
            const auto prev = [&](std::int64_t j) { return j - 1 < s ? s + c - 1 : j - 1; };
            const auto edge_v = [&](std::int64_t j) { return uv(j)[1] == 1.0 || uv(j)[1] == 0.0; };
            // When a loop crosses the v seam, a point on v = 0 or 1 ends the walk as well.
            std::int64_t q = next(p);
            while (q != p && !(v_cross_ && edge_v(q)) && !seam_at(q, 0, a2)) q = next(q);
            for (int m = 0; m < n_seg; ++m) {
                // The segment was made on u = 0 and serves both sides, raised by 1 in u for the
                // stitch. v and w are separate copies because each may be snapped to the range of
                // its own line.
                double v = seg.uv[2 * m + 1], w = v;
                if (n_seg == 1 || gdx__InBand(&v, low_u_[1], high_u_[1]))
                    stitch_.add(&seg.xyz[3 * m], seg.uv[2 * m] + 1.0, v);
                if (gdx__InBand(&w, low_u_[0], high_u_[0])) T1_.add(&seg.xyz[3 * m], seg.uv[2 * m], w);
            }
            std::int64_t j = p;
            do {
                const double u = uv(j)[0], v = uv(j)[1];
                // Points on the lines v = 0 and 1 count only up to the end of the loop's run
                // there. With high_v_[1] = 0.8 the point (0.5, 1) is added and (0.9, 1) is not.
                const bool take = v == 1.0   ? (u < high_v_[1] || (n_seg == 0 && u == high_v_[1]))
                                  : v == 0.0 ? u <= high_v_[0]
                                             : true;
                if (take) stitch_.add(xyz(j), u, v);
                j = next(j);
            } while (j != q);
            j = p;
            // The same loop walked the other way from p gives the far side: only points at u = 1
            // or beyond are used, moved back a period, so (1.2, 0.4) is stored as (0.2, 0.4).
            for (;;) {
                const double u = uv(j)[0], v = uv(j)[1];
                if (u >= 1.0 && ((v != 1.0 && v != 0.0) || (v == 1.0 && u - 1.0 >= low_v_[1]) ||
                                 (v == 0.0 && u - 1.0 > low_v_[0])))
                    T1_.add(xyz(j), u - 1.0, v);
                j = prev(j);
                if (j == q || (v_cross_ && edge_v(j)) || j == p) break;
            }
            // The walk above breaks before adding the point it stops on; in these two cases that
            // point is needed as well.
            if ((a2 == 1.0 && uv(j)[0] == 1.0 && uv(j)[1] == 1.0) || (v_cross_ && a2 == F_[0]))
                T1_.add(xyz(j), uv(j)[0] - 1.0, uv(j)[1]);
            live_[k] = -std::abs(live_[k]);
        } else if (n_seg > 0) {
            // This stretch reaches v = 1. Its last point is put back for T1_ alone, because
            // v_pairs() lays the top end of its own first stretch next.
            ++n_seg;
            for (int m = 0; m < n_seg; ++m) {
                double v = seg.uv[2 * m + 1], w = v;
                if (n_seg == 1 || (m + 1 < n_seg && gdx__InBand(&v, low_u_[1], high_u_[1])))
                    stitch_.add(&seg.xyz[3 * m], seg.uv[2 * m] + 1.0, v);
                if (gdx__InBand(&w, low_u_[0], high_u_[0])) T1_.add(&seg.xyz[3 * m], seg.uv[2 * m], w);
            }
        }
    }
    return 0;
}

// Along the seam v = 1, pairs from the top down, through the near parts of the loops that meet
// it; far parts and the copies on v = 0 go to T2.
KXX_CODE GdxStitch2::v_pairs() {
    const std::int64_t nG = static_cast<std::int64_t>(G_.size());
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    // The index is signed because it steps from 1 to -1 at the end; an empty list starts at -1 and
    // does nothing.
    for (std::int64_t i = nG - 1; i > 0; i -= 2) {
        const double a = G_[i - 1], b = G_[i];
        GdxSeamSegment seg;
        int n_seg = 0;
        if (b > a) {
            if (const KXX_CODE rc = gdx__SeamSegmentPoints(surf_, 1, 0.0, a, b, true, &seg)) return rc;
            n_seg = seg.size() - 1;
        }
        if (i > 2) {
            const double b2 = G_[i - 2];
            // If the next stretch ends at 0 the segment's last point is used too. The cap on the
            // line after keeps an empty segment at 0 points.
            if (b2 == 0.0) ++n_seg;
            n_seg = std::min(n_seg, seg.size());
            int k = -1;
            std::int64_t p = 0;
            // Loops already marked are searched as well, since u_pairs() may have taken in the
            // same loop at the u seam.
            if (!find(1, a, true, &k, &p)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            const std::int64_t s = start(k), c = std::abs(live_[k]);
            const auto next = [&](std::int64_t j) { return j + 1 >= s + c ? s : j + 1; };
            const auto prev = [&](std::int64_t j) { return j - 1 < s ? s + c - 1 : j - 1; };
            const auto edge_u = [&](std::int64_t j) { return uv(j)[0] == 1.0 || uv(j)[0] == 0.0; };
            std::int64_t q = next(p);
            while (q != p && !(v_cross_ && edge_u(q)) && !seam_at(q, 1, b2)) q = next(q);
            for (int m = 0; m < n_seg; ++m) {
                double u = seg.uv[2 * m], w = u;
                if (n_seg == 1 || gdx__InBand(&u, low_v_[1], high_v_[1]))
                    stitch_.add(&seg.xyz[3 * m], u, seg.uv[2 * m + 1] + 1.0);
                if (gdx__InBand(&w, low_v_[0], high_v_[0])) T2_.add(&seg.xyz[3 * m], w, seg.uv[2 * m + 1]);
            }
            // The stitch may already end on the point where this loop is entered, which the walk
            // below adds again.
            if (n_seg > 1 && stitch_.size() > 0 && stitch_.last_uv()[0] == uv(p)[0] &&
                stitch_.last_uv()[1] == uv(p)[1])
                stitch_.drop_last();
            std::int64_t j = p;
            do {
                double u = uv(j)[0], v = uv(j)[1];
                const bool candidate = u == 1.0   ? (v < high_u_[1] || (n_seg == 0 && v == high_u_[1]))
                                       : u == 0.0 ? v <= high_u_[0]
                                                  : true;
                // With an empty stretch in a corner, points near or past the end of the run on v =
                // 1 are held back; the bound is strict by tol when a segment was laid and
                // inclusive when none was.
                const bool take = candidate && (!corner_pair_ || (n_seg > 0 && u < high_v_[1] - tol) ||
                                                (n_seg == 0 && u <= high_v_[1]));
                if (take) {
                    // The near side runs along v = 1, so a seam point stored at v = 0 is written
                    // there.
                    if (v == 0.0) v = 1.0;
                    stitch_.add(xyz(j), u, v);
                }
                j = next(j);
            } while (j != q);
            j = p;
            // Mirrors the far walk in u_pairs() with the coordinates exchanged: (0.4, 1.2) is
            // stored as (0.4, 0.2).
            for (;;) {
                const double u = uv(j)[0], v = uv(j)[1];
                if (v >= 1.0 && ((u != 1.0 && u != 0.0) || (u == 1.0 && v - 1.0 >= low_u_[1]) ||
                                 (u == 0.0 && v - 1.0 > low_u_[0])))
                    T2_.add(xyz(j), u, v - 1.0);
                j = prev(j);
                if (j == q || (v_cross_ && edge_u(j)) || j == p) break;
            }
            // Negating the absolute value keeps a loop marked that u_pairs() had marked before; a
            // plain sign change would free it again.
            live_[k] = -std::abs(live_[k]);
        } else if (n_seg > 0) {
            // The last stretch, down to the low end of the list: T2_ gets its final point, the
            // stitch stops one short of it.
            ++n_seg;
            for (int m = 0; m < n_seg; ++m) {
                double u = seg.uv[2 * m], w = u;
                if (n_seg == 1 || (m + 1 < n_seg && gdx__InBand(&u, low_v_[1], high_v_[1])))
                    stitch_.add(&seg.xyz[3 * m], u, seg.uv[2 * m + 1] + 1.0);
                if (gdx__InBand(&w, low_v_[0], high_v_[0])) T2_.add(&seg.xyz[3 * m], w, seg.uv[2 * m + 1]);
            }
        }
    }
    return 0;
}

// The stitch loop first, thinned where its model points crowd within the tolerance, then the
// loops it did not take in, each without a doubled closing point.
KXX_CODE GdxStitch2::compact(std::int32_t* num_loops, std::int32_t* outer, std::int32_t* num_points,
                             std::int32_t** counts, double** pnts, double** parm_pnts) const {
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    std::vector<std::size_t> keep;
    const std::size_t ns = stitch_.size();
    // The distance is taken to the point just before in the stitch, whether or not that one was
    // kept. The first and last points stay regardless.
    for (std::size_t j = 0; j < ns; ++j)
        if (j == 0 || j + 1 == ns || mth_GetSquaredDistance(3, &stitch_.xyz[3 * j], &stitch_.xyz[3 * (j - 1)]) > tol_sq)
            keep.push_back(j);
    std::int64_t total = static_cast<std::int64_t>(keep.size());
    int kept_loops = 1;
    for (int l = 0; l < n_loops_; ++l)
        if (live_[l] > 0) total += live_[l], ++kept_loops;
    // Allocated with malloc because the caller's arrays are released with free and these take
    // their place. If one request fails, the caller's arrays are still untouched.
    auto* new_counts = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * kept_loops));
    auto* new_xyz = static_cast<double*>(std::malloc(sizeof(double) * 3 * std::max<std::int64_t>(total, 1)));
    auto* new_uv = static_cast<double*>(std::malloc(sizeof(double) * 2 * std::max<std::int64_t>(total, 1)));
    if (new_counts == nullptr || new_xyz == nullptr || new_uv == nullptr) {
        std::free(new_counts), std::free(new_xyz), std::free(new_uv);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    std::int64_t at = 0;
    for (const std::size_t j : keep) {
        std::memcpy(new_xyz + 3 * at, &stitch_.xyz[3 * j], sizeof(double) * 3);
        std::memcpy(new_uv + 2 * at, &stitch_.uv[2 * j], sizeof(double) * 2);
        ++at;
    }
    new_counts[0] = static_cast<std::int32_t>(keep.size());
    int n = 1;
    for (int l = 0; l < n_loops_; ++l) {
        if (live_[l] <= 0) continue;
        const std::int64_t s = start(l);
        std::int32_t c = live_[l];
        std::memcpy(new_xyz + 3 * at, xyz(s), sizeof(double) * 3 * c);
        std::memcpy(new_uv + 2 * at, uv(s), sizeof(double) * 2 * c);
        // All c points are copied, but a last point equal in (u, v) to the one before is not
        // counted, so the next loop overwrites it: 5 points advance at by 4. The final total is
        // therefore taken from at.
        if (c > 1 && mth_GetDistance(2, uv(s + c - 1), uv(s + c - 2)) <= gdx_Tol(ZERO_TOL)) --c;
        new_counts[n++] = c;
        at += c;
    }
    // Released only after the last copy, since xyz_ and uv_ point into these arrays; the object
    // must not read points after this.
    std::free(*counts), std::free(*pnts), std::free(*parm_pnts);
    *counts = new_counts, *pnts = new_xyz, *parm_pnts = new_uv;
    *num_loops = kept_loops;
    *outer = 0;
    *num_points = static_cast<std::int32_t>(at);
    return 0;
}
}  // namespace

KXX_CODE gdx__AddApproxSeamStitch2(MDA_PTR surf, std::int32_t* num_loops, std::int32_t* outer,
                                   std::int32_t* num_points, std::int32_t** counts, double** pnts,
                                   double** parm_pnts) {
    GdxStitch2 stitch(surf, *num_loops, *counts, *pnts, *parm_pnts);
    // A failure here leaves the caller's loops as they were, because only compact() replaces them.
    if (const KXX_CODE rc = stitch.run()) return rc;
    return stitch.compact(num_loops, outer, num_points, counts, pnts, parm_pnts);
}
