/*
 * Projects the edge curves of one boundary loop onto a surface and builds a continuous chain of
 * parameter points in the shared workspace gdx__ApproxData. Curves are walked in order; each
 * approximated point is projected, treated at poles, unwrapped over the seams of closed directions
 * and checked for crossings. The crossing counts gathered on the way then decide, once the last
 * curve is done, whether the loop is rotated or extended to start on a seam. The entry being
 * worked on lies just past the counted ones, and is counted only when its treatment is finished.
 * The outer function switches the workspace to plain points and restores its settings afterwards.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
constexpr double kGdxLoopEps = 2.220446049250313e-16;

// One workspace entry: model point and parameter point.
struct GdxLoopEntry {
    double p[3];
    double uv[2];
};

// The walk of one boundary loop projected onto a closed surface. Parameter values are normalised;
// in a closed direction a value above 1 (up to 2) is one period on, past the seam.
class GdxLoopWalk {
  public:
    GdxLoopWalk(MDA_PTR surface, std::int32_t* open_u, std::int32_t* open_v, double* max_dev)
        : surface_(surface), open_{open_u, open_v}, max_dev_(max_dev) {}
    // Does not release grid_, so the owner has to call free_grid once the walk is over, also after
    // a failure.
    ~GdxLoopWalk() = default;

    KXX_CODE run(const gdx_comp_edge_curve* cec);
    // The pointer is cleared before the entity is freed, so a second call finds nothing to do and
    // a failed free is not repeated.
    KXX_CODE free_grid() {
        if (grid_ == nullptr) return 0;
        gdx_rect_mesh* g = grid_;
        grid_ = nullptr;
        if (mda_FreeEntity(0, g) != 0)
            return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxProjSurfLoopCurve", 1292);
        return 0;
    }

  private:
    MDA_PTR surface_;
    // The caller's result flags, one for each direction. run clears them, and seam_pass sets one
    // when the loop goes round the surface in that direction.
    std::int32_t* open_[2];
    // Holds the largest squared distance during the walk; loop_steps takes the root.
    double* max_dev_;
    int closed_[2] = {0, 0};
    int poles_ = 0;
    // T_m_ and T_c_ are squared model distances, for joining curves and for closing the loop. T_s_
    // and T_p_ are plain parameter distances, T_s_ being the hundred times wider one used for
    // snapping to 0 and 1.
    double T_m_ = 0, T_c_ = 0, T_s_ = 0, T_p_ = 0;
    // F_ is the loop's first entry and S_ the current curve's first new one. R_ is where the curve
    // starts when the end point shared with the previous curve is included. i_ of n_ curves and k_
    // of m_ points give the position in the walk.
    int F_ = 0, S_ = 0, R_ = 0, n_ = 0, i_ = 0, k_ = 0, m_ = 0;
    // at_pole_ is 1 while the latest point lies on a pole and the next has yet to leave it.
    // closing_ is set when the final point meets the first. iso_loop_ records that some curve ran
    // straight round the surface.
    int at_pole_ = 0, closing_ = 0, iso_loop_ = 0;
    // Seam crossing flags for the step to the current point and for the step before it.
    std::int32_t cross_[2] = {0, 0}, prev_cross_[2] = {0, 0};
    int count_[2] = {0, 0};
    int curve_crossings_ = 0, last_crossing_ = -1;
    double guess_[2] = {-1.0, -1.0};
    gdx_rect_mesh* grid_ = nullptr;
    // prev_end_ is the unprojected end of the previous curve, so joins are tested between curve
    // points, not between their projections.
    double prev_end_[3] = {0, 0, 0}, cur_first_[3] = {0, 0, 0}, cur_last_[3] = {0, 0, 0};
    std::vector<int> curve_start_;

    // The workspace is looked up at each use because growth may replace it. Pointers obtained from
    // uv() or pt() must therefore not be kept across a call to room().
    static gdx_approx_data* ws() { return gdx__ApproxData; }
    static int N() { return gdx__ApproxData->num_of_pnts; }
    static double* uv(int i) { return gdx__ApproxData->parm(i); }
    static double* pt(int i) { return gdx__ApproxData->point(i); }
    static GdxLoopEntry get(int i) {
        GdxLoopEntry e;
        std::memcpy(e.p, pt(i), sizeof e.p);
        std::memcpy(e.uv, uv(i), sizeof e.uv);
        return e;
    }
    static void put(int i, const GdxLoopEntry& e) {
        std::memcpy(pt(i), e.p, sizeof e.p);
        std::memcpy(uv(i), e.uv, sizeof e.uv);
    }
    static double dist2(const double* a, const double* b) { return gdx__Dist2(a, b); }
    static double dist_uv(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
    // Room for `need` entries from the current count on; the current entry, written but not
    // counted, is carried over when asked for (growth keeps the counted entries only).
    static KXX_CODE room(long long need, bool carry) {
        // Several steps write one or two entries past the count, so room has to be made before the
        // write. With carry set, the uncounted current entry is saved and put back at the same
        // index.
        gdx_approx_data* w = ws();
        if (w->num_of_pnts + need <= w->capacity) return 0;
        GdxLoopEntry cur{};
        if (carry) cur = get(w->num_of_pnts);
        if (const KXX_CODE rc = gdx__ApproxReserve(w, need)) return rc;
        if (carry) put(gdx__ApproxData->num_of_pnts, cur);
        return 0;
    }
    // Entries [from, to) rewritten in the given order.
    static void write_back(int from, const std::vector<GdxLoopEntry>& entries) {
        for (std::size_t q = 0; q < entries.size(); ++q) put(from + static_cast<int>(q), entries[q]);
    }
    static KXX_CODE nomem() { return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL); }

    KXX_CODE walk_curve(const gdx_surf_curve_use& use);
    KXX_CODE project(const double* p);
    KXX_CODE first_stage();
    KXX_CODE second_stage();
    KXX_CODE seam_point(int c);
    void previous_curve_on_seam();
    void clear_false_crossings();
    void count_crossings();
    KXX_CODE curve_steps();
    KXX_CODE loop_steps();
    KXX_CODE closing_crossings(int c);
    KXX_CODE seam_pass(int c, int K);
    KXX_CODE rotate_loop(int j);
    int first_with(int c, double x) const {
        // Compares exactly, so it finds values that were snapped or assigned, not ones merely
        // close. The result N() means there is none and must be tested before use as an index.
        for (int j = F_; j < N(); ++j)
            if (uv(j)[c] == x) return j;
        return N();
    }
    bool pole_line(const double* cur) const {
        return ((poles_ & 1) && cur[1] == 0.0) || ((poles_ & 4) && cur[1] == 1.0) ||
               ((poles_ & 8) && cur[0] == 0.0) || ((poles_ & 2) && cur[0] == 1.0);
    }
    // The coordinate free along the pole: u on the pole lines of v.
    int free_coord() const { return (poles_ & 5) ? 0 : 1; }
};

KXX_CODE GdxLoopWalk::run(const gdx_comp_edge_curve* cec) {
    *max_dev_ = 0.0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface_, &closed_[0], &closed_[1])) return rc;
    // Failure to get the poles is treated as a surface without poles, whereas a failure to get the
    // closure ends the walk.
    if (gdx_GetSurfPoles(0, surface_, &poles_) != 0) poles_ = 0;
    const double model_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    T_m_ = model_tol * model_tol;
    // Should the squared tolerance underflow to zero, the loop could close only on exact equality;
    // the projection tolerance avoids that.
    const double closing_tol = model_tol * model_tol == 0.0 ? gdx_Tol(PNT_PROJ_TOL) : model_tol;
    T_c_ = closing_tol * closing_tol;
    T_s_ = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    T_p_ = gdx_Tol(PARM_SPACE_PNT_TOL);
    *open_[0] = *open_[1] = 0;
    F_ = S_ = N();
    n_ = cec->num_of_edge_curves > 0 && cec->surf_curves != nullptr ? cec->num_of_edge_curves : 0;
    try {
        curve_start_.assign(static_cast<std::size_t>(n_), 0);
    } catch (const std::bad_alloc&) {
        return nomem();
    }
    for (i_ = 0; i_ < n_; ++i_)
        if (const KXX_CODE rc = walk_curve(cec->surf_curves[i_])) return rc;
    return loop_steps();
}

KXX_CODE GdxLoopWalk::walk_curve(const gdx_surf_curve_use& use) {
    // The segment count is put back after the approximation and again after the points, since the
    // loop is ended as a single segment in loop_steps.
    const int segs = ws()->num_of_segs;
    ws()->run_start = N();
    curve_start_[i_] = N();
    int closed = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, use.edge_curve, GDX_EDGE_CURVE_TF)) return rc;
        const MDA_PTR curve = lock.as<const gdx_edge_curve>()->mod_curve;
        const KXX_CODE rc = gdx_ApproxCurve(0, curve);
        gdx_GetCurveClosure(0, curve, &closed);
        if (const KXX_CODE cleanup = lock.close(rc)) return cleanup;
    }
    ws()->num_of_segs = segs;
    const int end = N();
    if (end == S_) return 0;  // nothing to walk
    // Saved before projection overwrites these entries. curve_steps needs just the distance
    // between the two, so a reversal below does not matter.
    std::copy_n(pt(S_), 3, cur_first_);
    std::copy_n(pt(end - 1), 3, cur_last_);
    // A curve used against its sense is reversed, except where a later open curve's points already
    // begin at the previous end; reversing those would break the chain.
    if (use.sense == 0 && (n_ == 1 || closed || i_ == 0 || dist2(prev_end_, pt(S_)) > T_m_))
        for (int j = 0; j < (end - S_) / 2; ++j)
            std::swap_ranges(pt(S_ + j), pt(S_ + j) + 3, pt(end - 1 - j));
    int from = S_;
    R_ = S_;
    // A start shared with the previous curve is not projected twice. With S_ = 10 and five points
    // in entries 10 to 14, four are projected, and R_ = 9 makes the previous end count as this
    // curve's start.
    if (i_ > 0 && dist2(pt(S_), prev_end_) <= T_m_) from = S_ + 1, R_ = S_ - 1;
    m_ = end - from;
    std::vector<double> copy;
    try {
        // The projected entries go into the slots these points occupy, and inserted pole or seam
        // points can make writing overtake reading, hence the copy.
        copy.assign(pt(from), pt(from) + 3 * static_cast<std::size_t>(std::max(m_, 0)));
    } catch (const std::bad_alloc&) {
        return nomem();
    }
    ws()->num_of_pnts = S_;
    curve_crossings_ = 0;
    last_crossing_ = -1;
    for (k_ = 0; k_ < m_; ++k_) {
        if (const KXX_CODE rc = project(&copy[3 * k_])) return rc;
        // Counts the entry just finished. N() has moved on further if project inserted points
        // before it.
        ++ws()->num_of_pnts;
        prev_cross_[0] = cross_[0];
        prev_cross_[1] = cross_[1];
    }
    if (m_ > 0) std::copy_n(&copy[3 * (m_ - 1)], 3, prev_end_);
    ws()->num_of_segs = segs;
    if (const KXX_CODE rc = curve_steps()) return rc;
    if (const KXX_CODE rc = gdx__ApproxCheckColinParmVals(0, surface_, closed_[0], closed_[1], R_,
                                                          gdx_Tol(PARM_SPACE_PNT_TOL)))
        return rc;
    S_ = N();
    return 0;
}

// Projects one approximation point and treats it at the seams and poles.
KXX_CODE GdxLoopWalk::project(const double* p) {
    if (const KXX_CODE rc = room(1, false)) return rc;
    int n = N();
    // Only the last point of the last curve can close the loop. Its guess is the first entry's
    // parameters brought back by one period where they exceed 1, for example 1.3 to 0.3.
    if (i_ == n_ - 1 && k_ == m_ - 1 && n > F_ && dist2(pt(F_), p) <= T_c_) {
        // The point that closes the loop starts from the loop's first parameters.
        for (int c = 0; c < 2; ++c) guess_[c] = uv(F_)[c] > 1.0 ? uv(F_)[c] - 1.0 : uv(F_)[c];
        closing_ = 1;
    }
    const int options =
        GDX_EVAL_NORMALISED | (guess_[0] < 0.0 || guess_[1] < 0.0 ? GDX_SURF_PROJ_SEARCH : 0);
    double q[3], u = 0.0, v = 0.0;
    const KXX_CODE prc = gdx_ProjectPointSurfaceGrid(options, mda_PtrModel(surface_), surface_, &grid_,
                                                     p, guess_[0], guess_[1], 10, q, &u, &v);
    if (prc != 0 && prc != GDX_NOCONVERGE) return prc;
    uv(n)[0] = u, uv(n)[1] = v;
    const double d = dist2(q, p);
    std::copy_n(q, 3, pt(n));
    if (const KXX_CODE rc = first_stage()) return rc;
    n = N();
    // The guess is read after the pole treatment but before second_stage, which may move the entry
    // across the seam.
    guess_[0] = uv(n)[0], guess_[1] = uv(n)[1];
    if (d > *max_dev_) *max_dev_ = d;
    // The next point is searched afresh after a projection that did not settle.
    if (prc == GDX_NOCONVERGE) guess_[0] = -1.0;
    return second_stage();
}

KXX_CODE GdxLoopWalk::first_stage() {
    int n = N();
    double* cur = uv(n);
    if (i_ > 0 && k_ == 0 && n > F_)
        for (int c = 0; c < 2; ++c)
            if (closed_[c] && uv(n - 1)[c] - cur[c] > 1.5) {
                // Keeps values from climbing past two periods when a new curve starts. With the
                // loop's end at 1.8 and the new point at 0.1, the old entries drop by one and the
                // new point rises by one, giving 0.8 and 1.1.
                for (int j = F_; j < n; ++j) uv(j)[c] -= 1.0;
                cur[c] += 1.0;
            }
    for (int c = 0; c < 2; ++c) {
        // Later steps compare with 0 and 1 exactly, so near values must be snapped first.
        if (std::fabs(cur[c]) < T_s_)
            cur[c] = 0.0;
        else if (std::fabs(1.0 - cur[c]) < T_s_)
            cur[c] = 1.0;
    }
    const int L = n - F_;
    const int fc = free_coord();
    bool leaving = false;
    // The projection's value along a pole is arbitrary, so the previous point's is used. The pole
    // line itself is tested once: the point after a pole goes to the leaving branch below.
    if (at_pole_ == 0 && pole_line(cur)) {
        if (L > 0) cur[fc] = uv(n - 1)[fc];
        at_pole_ = 1;
        return 0;
    }
    if (at_pole_ == 1) {
        at_pole_ = 0;
        leaving = true;
        // The pole is the loop's first entry, with nothing arriving at it, so one copy at the
        // leaving value is enough.
        if (L == 1) {
            uv(n - 1)[fc] = cur[fc];
        } else {
            // The pole is left through a second point on it, at the free value of the point
            // that leaves.
            if (const KXX_CODE rc = room(2, true)) return rc;
            // The leaving point moves up one slot and the pole takes its old one. Arriving at
            // (0.3, 1) and leaving to (0.6, 0.9) gives (0.3, 1), (0.6, 1), (0.6, 0.9).
            put(n + 1, get(n));
            std::copy_n(pt(n - 1), 3, pt(n));
            const int held = (poles_ & 10) ? 0 : (poles_ & 5) ? 1 : -1;
            if (held >= 0) uv(n)[held] = uv(n - 1)[held];
            ++ws()->num_of_pnts;
            n = N();
        }
    }
    if (leaving && n > F_) {
        // Away from a pole along a seam, either side has the same model points. The side is chosen
        // by direction: from v = 1 down along u = 0, from v = 0 up along u = 1, from u = 0 along v
        // = 0 and from u = 1 along v = 1.
        double *prv = uv(n - 1), *c = uv(n);
        if (closed_[0]) {
            if (prv[1] == 1.0 && prv[0] == 1.0 && c[0] == 1.0)
                prv[0] = c[0] = 0.0;
            else if (prv[1] == 0.0 && prv[0] == 0.0 && c[0] == 0.0)
                prv[0] = c[0] = 1.0;
        }
        if (closed_[1]) {
            if (prv[0] == 0.0 && prv[1] == 1.0 && c[1] == 1.0)
                prv[1] = c[1] = 0.0;
            else if (prv[0] == 1.0 && prv[1] == 0.0 && c[1] == 0.0)
                prv[1] = c[1] = 1.0;
        }
    }
    if (at_pole_ == 0 && closing_ == 1)
        for (int c = 0; c < 2; ++c) uv(n)[c] = uv(F_)[c] > 1.0 ? uv(F_)[c] - 1.0 : uv(F_)[c];
    return 0;
}

KXX_CODE GdxLoopWalk::second_stage() {
    int n = N();
    if (n - F_ > 0 && at_pole_ == 0)
        for (int c = 0; c < 2; ++c) {
            double *cur = uv(n), prv = uv(n - 1)[c];
            if (!closed_[c] || !(std::fabs(cur[c] - prv) > 0.5)) continue;
            // A point exactly on the seam may take either side and goes to the one near its
            // neighbour: after 0.9, a 0 becomes 1.
            if (cur[c] == 0.0)
                cur[c] = 1.0;
            else if (cur[c] == 1.0)
                cur[c] = 0.0;
            else if (prv == 2.0 && cur[c] < 0.5)
                cur[c] = 2.0;
        }
    gdx__ApproxCheckBndrySeamCross(0, closed_[0], closed_[1], F_, n, &cross_[0], &cross_[1]);
    const double zt = gdx_Tol(ZERO_TOL);
    if (cross_[0] && cross_[1] && closed_[0] && closed_[1] && n > F_) {
        double *prv = uv(n - 1), *cur = uv(n);
        const auto flips = [&](int c) {
            return (std::fabs(prv[c]) <= zt && cur[c] > 0.5) ||
                   (std::fabs(1.0 - prv[c]) <= zt && cur[c] < 0.5);
        };
        // The seam point goes over to the other side only where the point before it lies there
        // too; reached from this side, it stays, and the step on is unwrapped as any other.
        const auto fits = [&](int c) {
            return n - F_ < 2 || std::fabs(uv(n - 2)[c] - (1.0 - prv[c])) <= 0.5;
        };
        // With the previous point on 0, the current at 0.9 and the one before at 0.8, the previous
        // point moves to 1. Had the one before been at 0.1, it would stay. At most one direction
        // is handled for a step.
        if (flips(0)) {
            if (fits(0)) prv[0] = 1.0 - prv[0];
        } else if (flips(1)) {
            if (fits(1)) prv[1] = 1.0 - prv[1];
        }
    }
    const auto inside = [zt](double x) { return zt < x && x < 1.0 - zt; };
    // A seam point is inserted only if neither end of the step is on the seam already. When both
    // directions cross, u takes precedence.
    if (cross_[0] && closed_[0] && n > F_ && inside(uv(n)[0]) && inside(uv(n - 1)[0])) {
        if (const KXX_CODE rc = seam_point(0)) return rc;
    } else if (cross_[1] && closed_[1] && !(cross_[0] && closed_[0]) && n > F_ &&
               inside(uv(n)[1]) && inside(uv(n - 1)[1])) {
        if (const KXX_CODE rc = seam_point(1)) return rc;
    }
    // Comes before the adjustment because it may clear the crossing flag that is passed on.
    // Counting comes last, on flags already rid of false crossings.
    previous_curve_on_seam();
    if (const KXX_CODE rc = gdx__ApproxAdjustParmBndry(0, closed_[0], closed_[1], cross_[0], cross_[1],
                                                       F_, &ws()->num_of_pnts, open_[0], open_[1]))
        return rc;
    clear_false_crossings();
    count_crossings();
    return 0;
}

// Inserts before the current point the point where the step from the previous one meets the seam
// line of coordinate c, evaluated on the surface.
KXX_CODE GdxLoopWalk::seam_point(int c) {
    // Reserves for the rest of the curve as well as for the seam point. It has to precede the
    // pointer fetch below, as growth would leave prv dangling.
    if (const KXX_CODE rc = room(static_cast<long long>(m_ - k_) + 1, true)) return rc;
    const int n = N(), o = 1 - c;
    const double* prv = uv(n - 1);
    double w[2] = {uv(n)[0], uv(n)[1]};
    // Shifts the target by a period so that the step is a short straight line. From (0.9, 0.4) to
    // (0.1, 0.6) the target becomes (1.1, 0.6), and the seam u = 1 is met at (1, 0.5).
    if (prv[o] > 1.0) w[o] += 1.0;
    double base[2], dir[2] = {0.0, 0.0};
    const double side = prv[c] < 0.5 ? 0.0 : 1.0;
    if (side == 0.0) {
        w[c] -= 1.0;
    } else if (prv[c] < 1.0) {
        w[c] += 1.0;
    }
    base[c] = side;
    base[o] = 1.0;
    dir[o] = -1.0;
    const double step[2] = {prv[0] - w[0], prv[1] - w[1]};
    double X[2] = {0.0, 0.0};
    // Without an intersection nothing is inserted and the walk goes on with the plain step.
    if (mth_Intersect2DLines(2, gdx_Tol(PARALLEL_LINES_TOL), prv, step, base, dir, nullptr, nullptr, X) != 0)
        return 0;
    put(n + 1, get(n));
    uv(n)[0] = X[0], uv(n)[1] = X[1];
    double e[2] = {X[0], X[1]};
    // The evaluation takes normalised parameters, while the stored entry keeps its shifted value.
    if (e[o] > 1.0) e[o] -= 1.0;
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surface_, e[0], e[1], pt(n))) return rc;
    ++ws()->num_of_pnts;
    return 0;
}

// A previous curve that runs along the seam goes over to the side this curve leaves from.
void GdxLoopWalk::previous_curve_on_seam() {
    if (i_ == 0 || !((closed_[0] && cross_[0]) || (closed_[1] && cross_[1]))) return;
    const int c = closed_[0] ? 0 : 1;
    const int j = curve_start_[i_] - 1, lo = curve_start_[i_ - 1];
    if (j < F_ || j < lo) return;
    const double x = uv(j)[c];
    // Applies where the previous curve ends on the seam and this one starts far off, for example 0
    // against 0.95. If the previous curve keeps that value throughout, it is mirrored to 1 and the
    // step is no longer a crossing.
    if (!((x < T_p_ || 1.0 - x < T_p_) && std::fabs(x - uv(j + 1)[c]) > 0.6)) return;
    for (int q = lo + 1; q <= j; ++q)
        if (std::fabs(uv(q - 1)[c] - uv(q)[c]) > T_p_) return;
    for (int q = lo; q <= j; ++q) uv(q)[c] = 1.0 - uv(q)[c];
    cross_[c] = 0;
}

// Whether the last steps stay on one side of the seam in coordinate c and keep on in the other.
static bool gdx__StaysBySeam(int L, const double* cur, const double* prv, const double* prv2, int c,
                             double ahead, bool need_prev_cross, bool prev_cross, double T_p) {
    // Values above 1 are already past the seam, so they rule the test out; three entries are
    // needed unless the loop has just two.
    const bool two = L >= 2 && prv2 != nullptr && cur[c] <= 1.0 && prv[c] <= 1.0 && prv2[c] <= 1.0 &&
                     std::fabs(cur[c] - prv[c]) < 0.5 && std::fabs(prv[c] - prv2[c]) < 0.5;
    const bool one = L == 1 && cur[c] <= 1.0 && prv[c] <= 1.0 &&
                     (need_prev_cross ? prev_cross : std::fabs(cur[c] - prv[c]) < 0.5);
    return (two || one) && ahead >= -T_p;
}

void GdxLoopWalk::clear_false_crossings() {
    const int n = N(), L = n - F_;
    if (L < 1) return;
    const double *cur = uv(n), *prv = uv(n - 1), *prv2 = L >= 2 ? uv(n - 2) : nullptr;
    // Keeping on means rising v beside the u seam and falling u beside the v seam. The v flag is
    // considered only once no u crossing is left.
    if (gdx__StaysBySeam(L, cur, prv, prv2, 0, cur[1] - prv[1], false, false, T_p_)) cross_[0] = 0;
    if (!cross_[0] && gdx__StaysBySeam(L, cur, prv, prv2, 1, prv[0] - cur[0], false, false, T_p_))
        cross_[1] = 0;
}

void GdxLoopWalk::count_crossings() {
    const int n = N(), L = n - F_;
    for (int c = 0; c < 2; ++c)
        if (cross_[c]) ++count_[c], ++curve_crossings_, last_crossing_ = n;
    if (L < 1) return;
    const double *cur = uv(n), *prv = uv(n - 1), *prv2 = L >= 2 ? uv(n - 2) : nullptr;
    const auto taken_back = [&](int c, double ahead) {
        // With two or more earlier entries this repeats the test that clear_false_crossings has
        // just applied. It differs for the loop's second entry, where the flag of the step before
        // decides instead of the step length.
        if (L == 1) return gdx__StaysBySeam(L, cur, prv, prv2, c, ahead, true, prev_cross_[c] != 0, T_p_);
        return gdx__StaysBySeam(L, cur, prv, prv2, c, ahead, false, false, T_p_);
    };
    if (cross_[0] && taken_back(0, cur[1] - prv[1])) --count_[0], --curve_crossings_;
    if (cross_[1] && !cross_[0] && taken_back(1, prv[0] - cur[0])) --count_[1], --curve_crossings_;
}

// A curve that runs once round the surface as a straight line starts at its seam crossing and
// gets seam points at both ends.
KXX_CODE GdxLoopWalk::curve_steps() {
    int n = N();
    if (R_ >= n) return 0;
    const double d = dist_uv(uv(R_), uv(n - 1));
    // Only a curve whose ends coincide or lie exactly one apart in parameters can have gone once
    // round; others are dropped by zeroing the count.
    if (d > T_p_ && d != 1.0) curve_crossings_ = 0;
    if (curve_crossings_ != 1 || last_crossing_ < R_ || last_crossing_ > n) return 0;
    int c = closed_[0] ? 0 : 1;
    if (n - R_ < 3) return 0;  // no triple to show it straight
    bool above = true;
    for (int j = R_; j <= n - 3; ++j) {
        if (uv(j)[c] < 1.0) above = false;
        if (!mth_CheckColin(2, T_p_, uv(j), uv(j + 1), uv(j + 2))) return 0;
    }
    iso_loop_ = 1;
    // When both directions are closed, the first step tells which one the curve follows: if u does
    // not change, it is v.
    if (closed_[0] && closed_[1]) c = std::fabs(uv(R_)[0] - uv(R_ + 1)[0]) < 10.0 * kGdxLoopEps ? 1 : 0;
    int lc = last_crossing_;
    // Brings the values back into 0..1. For 0.5, 0.75, 1, 1.25, 1.5 with the crossing at 1.25, the
    // last two drop to 0.25 and 0.5.
    if (above) {
        for (int j = R_; j < n; ++j) uv(j)[c] -= 1.0;
    } else if (lc < n && uv(lc)[c] >= 1.0) {
        for (int j = lc; j < n; ++j) uv(j)[c] -= 1.0;
    } else {
        for (int j = R_; j < lc; ++j) uv(j)[c] -= 1.0;
    }
    if (lc >= 2 && lc - 2 >= F_ && uv(lc - 1)[c] == 0.0 && uv(lc - 2)[c] == 1.0) --lc;
    if (lc > R_ && lc < n) {
        std::vector<GdxLoopEntry> order;
        try {
            order.reserve(static_cast<std::size_t>(n - R_));
        } catch (const std::bad_alloc&) {
            return nomem();
        }
        // Puts the part after the crossing first. The values above become 0.25, 0.5, 0.5, 0.75, 1,
        // and the step below adds a 0 in front, so the curve runs from one side of the seam to the
        // other.
        for (int j = lc; j < n; ++j) order.push_back(get(j));
        for (int j = R_; j < lc; ++j) order.push_back(get(j));
        write_back(R_, order);
    }
    if (std::sqrt(dist2(cur_first_, cur_last_)) < T_p_) {
        // Seam points at the curve's two ends, where it does not already lie on the seam.
        for (const bool at_start : {true, false}) {
            // Read again for the second pass, because the first may have added an entry.
            n = N();
            const int at = at_start ? R_ : n - 1;
            double w[2] = {uv(at)[0], uv(at)[1]};
            double w0[2] = {w[0], w[1]}, w1[2] = {w[0], w[1]};
            w0[c] = 0.0, w1[c] = 1.0;
            const double d0 = dist_uv(uv(at), w0), d1 = dist_uv(uv(at), w1);
            if (!((d0 < d1 && d0 > T_p_) || (d0 > d1 && d1 > T_p_))) continue;
            w[c] = d0 < d1 ? 0.0 : 1.0;
            if (const KXX_CODE rc = room(1, false)) return rc;
            int slot = n;
            if (at_start) {
                // Moves entries from the top down so that none is overwritten before it has been
                // copied.
                for (int j = n - 1; j >= R_; --j) put(j + 1, get(j));
                slot = R_;
            }
            uv(slot)[0] = w[0], uv(slot)[1] = w[1];
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surface_, w[0], w[1], pt(slot)))
                return rc;
            ++ws()->num_of_pnts;
        }
    }
    n = N();
    if (R_ - F_ >= 2) {
        const int j = R_ - 1;
        const double x = uv(j)[c];
        // Two entries before this curve lie on the same seam side; they are exchanged if the
        // earlier one is nearer to the curve's new start.
        if (std::fabs(x - uv(j - 1)[c]) < kGdxLoopEps && (x < T_p_ || std::fabs(1.0 - x) < T_p_) &&
            dist_uv(uv(R_), uv(j)) > dist_uv(uv(R_), uv(j - 1))) {
            const GdxLoopEntry a = get(j);
            put(j, get(j - 1));
            put(j - 1, a);
        }
    } else if (R_ - F_ == 1 && n > F_ + 1 && std::fabs(uv(F_)[c] - uv(F_ + 1)[c]) == 1.0) {
        // With a single entry before the curve and a whole period between it and the next,
        // reversing the curve brings its other end next to that entry.
        for (int a = F_ + 1, b = n - 1; a < b; ++a, --b) {
            const GdxLoopEntry e = get(a);
            put(a, get(b));
            put(b, e);
        }
    }
    // The crossing is now expressed by the curve's two ends, so it must not count again when
    // loop_steps judges the whole loop.
    if (closed_[0] && count_[0] > 0)
        --count_[0];
    else if (closed_[1] && count_[1] > 0)
        --count_[1];
    return 0;
}

KXX_CODE GdxLoopWalk::rotate_loop(int j) {
    const int n = N();
    if (!(j > F_ && j < n)) return 0;
    std::vector<GdxLoopEntry> order;
    try {
        order.reserve(static_cast<std::size_t>(n - F_));
    } catch (const std::bad_alloc&) {
        return nomem();
    }
    // Drops the old first entry, which the loop's last one repeats, and repeats the new start at
    // the end. A B C D A rotated to C becomes C D A B C, so the count is unchanged.
    for (int q = j; q < n; ++q) order.push_back(get(q));
    for (int q = F_ + 1; q <= j; ++q) order.push_back(get(q));
    write_back(F_, order);
    return 0;
}

// A crossing of the seam of c at the loop's closing point.
KXX_CODE GdxLoopWalk::closing_crossings(int c) {
    const int n = N();
    const double first = uv(F_)[c], last = uv(n - 1)[c];
    const double d = std::fabs(first - last);
    // Needs at least two entries. Either the ends lie on opposite seam sides, or both lie on one
    // side and a neighbour is already past 1.
    if ((d == 1.0 && (last == 0.0 || last == 1.0)) ||
        (d == 0.0 && (first == 1.0 || first == 0.0) && (uv(F_ + 1)[c] > 1.0 || uv(n - 2)[c] > 1.0))) {
        ++count_[c];
        if (prev_cross_[c] == 0) {
            // The adjustment works on an entry just past the count, so the last entry is uncounted
            // for the call and counted again afterwards.
            --ws()->num_of_pnts;
            const KXX_CODE rc = gdx__ApproxAdjustParmBndry(0, closed_[0], closed_[1], c == 0, c == 1, F_,
                                                           &ws()->num_of_pnts, open_[0], open_[1]);
            if (rc != 0) return rc;
            ++ws()->num_of_pnts;
        }
    } else if (d == 0.0 && first == 1.0) {
        int j = F_ + 1;
        while (j + 1 < n && uv(j)[c] == 1.0) ++j;
        // The loop starts by running along the seam; it crosses only if the first value off the
        // seam is above 1.
        if (uv(j)[c] > 1.0) ++count_[c];
    }
    return 0;
}

KXX_CODE GdxLoopWalk::loop_steps() {
    int n = N();
    if (iso_loop_ && n > F_ && dist_uv(uv(F_), uv(n - 1)) > T_p_ && n_ > 1) {
        // A last curve of two entries is turned round if its far end is nearer to the entry before
        // it.
        if (n - R_ == 2 && R_ > F_ && dist_uv(uv(R_ + 1), uv(R_ - 1)) < dist_uv(uv(R_), uv(R_ - 1))) {
            const GdxLoopEntry e = get(R_);
            put(R_, get(R_ + 1));
            put(R_ + 1, e);
        }
        if (closed_[0] || closed_[1]) {
            const int c = closed_[0] ? 0 : 1;
            if (std::sqrt(dist2(pt(F_), pt(n - 1))) < T_p_ && std::fabs(uv(F_)[c] - uv(n - 1)[c]) == 1.0) {
                if (const KXX_CODE rc = room(1, false)) return rc;
                // The ends are the same model point one period apart, so a copy of the first entry
                // closes the loop in parameters too.
                put(n, get(F_));
                ++ws()->num_of_pnts;
            }
        }
    }
    if (*max_dev_ > 0.0) *max_dev_ = std::sqrt(*max_dev_);
    n = N();
    if (n - F_ > 1)
        for (int c = 0; c < 2; ++c)
            if (closed_[c])
                if (const KXX_CODE rc = closing_crossings(c)) return rc;
    n = N();
    if (n > F_ && dist2(pt(F_), pt(n - 1)) <= gdx_Tol(MODEL_SPACE_PNT_TOL)) {
        bool ready = false;
        int c = 0, K = 0;
        if ((*open_[0] && count_[0] == 1) || (*open_[1] && count_[1] == 1)) {
            c = *open_[0] ? 0 : 1;
            // The loop is ready when its first and last steps both jump a whole period. Otherwise
            // it is rotated to begin at an entry with value 1, if there is one further on.
            ready = n - F_ > 1 && std::fabs(uv(F_)[c] - uv(F_ + 1)[c]) == 1.0 &&
                    std::fabs(uv(n - 1)[c] - uv(n - 2)[c]) == 1.0;
            if (!ready) {
                const int j = first_with(c, 1.0);
                if (j < n && j != F_)
                    if (const KXX_CODE rc = rotate_loop(j)) return rc;
                ready = true;
            }
        } else if (!*open_[0] && closed_[0]) {
            c = 0, K = count_[0];
        } else if (!*open_[1] && closed_[1]) {
            c = 1, K = count_[1];
        } else {
            ready = true;
        }
        if (ready) {
            if (*open_[0] || *open_[1]) {
                c = *open_[0] ? 0 : 1;
                const int j = first_with(c, 2.0);
                // A second entry at 2 withdraws the open flag.
                for (int q = j + 1; q < n; ++q)
                    if (uv(q)[c] == 2.0) {
                        *open_[c] = 0;
                        break;
                    }
            }
        } else if (const KXX_CODE rc = seam_pass(c, K)) {
            return rc;
        }
    }
    // The loop's last point takes the first one's place, or follows a pole point as its copy.
    n = N();
    // Assigning the first entry removes leftover differences at the end. After a pole it is
    // appended instead, as overwriting would lose the pole point.
    if (closing_ == 1 && n > F_ && dist_uv(uv(F_), uv(n - 1)) > 0.0) {
        if (at_pole_ == 1) {
            if (const KXX_CODE rc = room(1, false)) return rc;
            put(n, get(F_));
            ++ws()->num_of_pnts;
        } else {
            put(n - 1, get(F_));
        }
    }
    return gdx__ApproxEndSeg(ws());
}

// The loop that wraps round the surface in c is made to start on the seam, its seam point marked
// 1 on one side and 2 on the other.
KXX_CODE GdxLoopWalk::seam_pass(int c, int K) {
    int n = N();
    if (n - F_ < 2) return 0;
    const double d = std::fabs(uv(F_)[c] - uv(n - 1)[c]);
    // The ends are one period apart without a single counted crossing, or they agree and the jump
    // sits in the first or last step.
    const bool wraps = (K != 1 && 1.0 - d <= T_p_) ||
                       (d <= T_p_ && (std::fabs(uv(F_)[c] - uv(F_ + 1)[c]) > 0.5 ||
                                      std::fabs(uv(n - 1)[c] - uv(n - 2)[c]) > 0.5));
    if (wraps) {
        const int j = first_with(c, 1.0);
        if (j + 1 < n && j != F_ && uv(j - 1)[c] < 1.0 && uv(j + 1)[c] > 1.0) {
            *open_[c] = 1;
            if (const KXX_CODE rc = room(1, false)) return rc;
            // Turns 0.5, 0.75, 1, 1.25, 1.5 into 1.5, 1.75, 2, 1, 1.25, 1.5. The rotation below
            // then gives 2, 1, 1.25, 1.5, 1.75, 2, with the seam point present at both values.
            for (int q = F_; q < j; ++q) uv(q)[c] += 1.0;
            for (int q = n - 1; q >= j; --q) put(q + 1, get(q));
            uv(j)[c] += 1.0;
            ++ws()->num_of_pnts;
        } else if (j == F_ && uv(n - 1)[c] == 2.0) {
            if (const KXX_CODE rc = room(1, false)) return rc;
            put(n, get(j));
            ++ws()->num_of_pnts;
            *open_[c] = 1;
        } else {
            for (int q = F_; q < j; ++q) uv(q)[c] += 1.0;
        }
        if (((*open_[0] && uv(F_)[0] != 1.0) || (*open_[1] && uv(F_)[1] != 1.0)) && j < N())
            if (const KXX_CODE rc = rotate_loop(j)) return rc;
    }
    if (count_[c] == 1) {
        if (const KXX_CODE rc = room(1, false)) return rc;
        n = N();
        int j = F_;
        while (j < n && uv(j)[c] != 0.0 && uv(j)[c] != 1.0) ++j;
        if (j < n) {
            const int jm = j > F_ ? j - 1 : F_;
            // After the last entry comes the loop's second, its first being repeated at the end.
            const int jn = j + 1 < n ? j + 1 : std::min(F_ + 1, n - 1);
            // Lifts the part below 1 by a period so that the loop lies between 1 and 2. For 0.5,
            // 0.75, 1, 1.25, 1.5 the entries up to the seam rise, giving 1.5, 1.75, 2, 1.25, 1.5.
            if (uv(jm)[c] > 1.0 && uv(jn)[c] < 1.0) {
                for (int q = j; q < n; ++q) uv(q)[c] += 1.0;
            } else if (uv(jm)[c] < 1.0 && uv(jn)[c] > 1.0) {
                for (int q = F_; q <= j; ++q) uv(q)[c] += 1.0;
            } else if (uv(jm)[c] < 1.0) {
                for (int q = F_; q < n && !(uv(q)[c] > 1.0); ++q) uv(q)[c] += 1.0;
            }
            const int na = j - F_, nb = n - j;
            std::vector<GdxLoopEntry> aside, order;
            try {
                aside.reserve(static_cast<std::size_t>(na));
                // Both vectors get their full size here, so the additions below do not allocate
                // and cannot throw outside this block.
                order.reserve(static_cast<std::size_t>(n - F_ + 1));
            } catch (const std::bad_alloc&) {
                return nomem();
            }
            // Leaves out the first entry, which the loop's end repeats, and takes in the seam
            // entry instead.
            for (int q = F_ + 1; q <= F_ + na; ++q) aside.push_back(get(q));
            const bool descending = (nb > 2 && j + 2 < n && uv(j + 2)[c] < uv(j + 1)[c]) ||
                                    (nb <= 2 && uv(F_ + 1)[c] < uv(F_)[c]);
            if (descending) {
                // A falling loop has the doubled seam point in front: 1.5, 1.25, 2, 1.75, 1.5
                // becomes 1, 2, 1.75, 1.5, 1.25, 1 once the last value is set below.
                order.push_back(get(j));
                for (int q = j; q < n; ++q) order.push_back(get(q));
                order.insert(order.end(), aside.begin(), aside.end());
                if (order[0].uv[c] == 1.0)
                    order[1].uv[c] = 2.0;
                else
                    order[0].uv[c] = 1.0;
            } else {
                // A rising loop has it at the end: 1.5, 1.75, 2, 1.25, 1.5 becomes 1, 1.25, 1.5,
                // 1.75, 2, 1.
                for (int q = j; q < n; ++q) order.push_back(get(q));
                order.insert(order.end(), aside.begin(), aside.end());
                if (order[0].uv[c] == 1.0)
                    order.back().uv[c] = 2.0;
                else
                    order[0].uv[c] = 1.0;
                order.push_back(order[0]);
            }
            // The loop has one entry more, its last taking the first one's value in c.
            write_back(F_, order);
            const int q = F_ + static_cast<int>(order.size()) - 1;
            ws()->num_of_pnts = q + 1;
            uv(q)[c] = uv(F_)[c];
            *open_[c] = 1;
        }
    }
    // After u, a closed v direction with crossings gets the same pass. The call for v returns
    // here, so there is no deeper recursion.
    if (c == 1 || *open_[1] || !closed_[1] || count_[1] == 0) return 0;
    return seam_pass(1, count_[1]);
}
}  // namespace

KXX_CODE gdx__ApproxProjSurfLoopCurve(int /*options*/, MDA_PTR surface, const gdx_comp_edge_curve* cec,
                                      std::int32_t* open_u, std::int32_t* open_v,
                                      double* max_deviation) {
    gdx_approx_data* const ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (!ws->parm_points.present())
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    // The curves are approximated as model points alone, outside the attribute processing.
    const int type_in = ws->point_type;
    const std::int32_t attr_in = ws->attr_proc;
    const int segs_in = ws->num_of_segs;
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS);
    gdx_SetLinearApproxAttrProc(0);
    GdxLoopWalk walk(surface, open_u, open_v, max_deviation);
    KXX_CODE rc = walk.run(cec);
    // A failed growth has freed the workspace: what is current now belongs to the caller's caller.
    if (gdx__ApproxData == ws) {
        // On failure, segments counted during the walk are dropped, so the count does not exceed
        // what it was on entry.
        if (rc != 0) ws->num_of_segs = std::min(ws->num_of_segs, segs_in);
        gdx_SetLinearApproxPointType(type_in);
        gdx_SetLinearApproxAttrProc(attr_in);
    }
    // A failure to free the grid replaces the result of the walk.
    if (const KXX_CODE cleanup = walk.free_grid()) rc = cleanup;
    return rc;
}
