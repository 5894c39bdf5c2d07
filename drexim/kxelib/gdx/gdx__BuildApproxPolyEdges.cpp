#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// One of the two parameter lines being joined: its pieces are the segments seg0.. of the
// workspace, the flags a start and an end word per piece.
struct GdxStripLine {
    gdx_approx_data* ws;
    int first;      // first point of the line
    int seg0;       // segment of its first piece
    int n;          // its pieces
    const std::int32_t* flags;
    bool marks;     // the new line: an end stored negated marks its piece
    int next = 0;   // the next piece to take; the current one is next - 1
    int cur = 0;    // current point
    int end = 0;    // end of the current piece (exclusive)
    int joined = 0; // last joined point
    bool armed = true;
    int step_back_at = -1;

    int piece() const { return next - 1; }
    int left() const { return n - next; }
    bool points_left() const { return cur < end; }
    // Reads stay on the written points: after an empty last piece the next piece's first point
    // is the count itself.
    double v(int i) const { return ws->parm(std::clamp(i, 0, std::max(ws->num_of_pnts - 1, 0)))[1]; }
    int piece_end(int p) const { return std::abs(ws->seg_ends[seg0 + p]); }
    int piece_start(int p) const { return p == 0 ? first : piece_end(p - 1); }
    // Without flags every piece counts as bounded at both ends.
    bool start_flag(int p) const { return flags == nullptr || flags[2 * p] != 0; }
    bool end_flag(int p) const { return flags == nullptr || flags[2 * p + 1] != 0; }
    bool no_flags(int p) const { return !start_flag(p) && !end_flag(p); }
    bool both_flags(int p) const { return start_flag(p) && end_flag(p); }
    int size(int p) const { return piece_end(p) - piece_start(p); }
    bool degenerate(int p) const {
        const int s = piece_start(p);
        return size(p) == 2 && std::fabs(v(s + 1) - v(s)) < gdx_Tol(INTERSECT_TOL);
    }
    // The next piece starts where the current one ends, in v.
    bool continuous() const {
        return left() > 0 && end > 0 && std::fabs(v(end) - v(end - 1)) <= gdx_Tol(INTERSECT_TOL);
    }
    // Reads the end of the next piece, a mark made positive; true when it was marked.
    bool read() {
        std::int32_t& e = ws->seg_ends[seg0 + next];
        const bool marked = marks && e < 0;
        if (e < 0) e = -e;
        end = e;
        ++next;
        return marked;
    }
    // Takes the next piece, unless staying the current point moving to its start, and passes over
    // pieces without flags while more follow; true when the piece first read was marked.
    bool take(bool staying) {
        if (!staying) cur = end;
        const bool marked = read();
        while (left() > 0 && no_flags(piece())) pass();
        return marked;
    }
    // A marked piece just taken is passed over, and so is each marked one that follows.
    void leave_marked() {
        while (left() > 0) {
            cur = end;
            if (!read()) break;
        }
    }
    // The whole next piece passed over, the current point at its end.
    bool pass() {
        const bool marked = read();
        cur = end;
        return marked;
    }
    void pass_flagless() {
        while (left() > 0 && no_flags(next)) pass();
    }
    void pass_marked() {
        while (left() > 0 && marks && ws->seg_ends[seg0 + next] < 0) pass();
    }
    // Some piece up to the current one has a start flag, and the nearest such has no end flag:
    // the line is inside a region that a later piece closes.
    bool open_region() const {
        for (int p = piece(); p >= 0; --p)
            if (start_flag(p)) return !end_flag(p);
        return false;
    }
};

class GdxStripWalk {
  public:
    GdxStripWalk(GdxStripLine& a, GdxStripLine& b, double eps) : A_(a), B_(b), eps_(eps) {}

    KXX_CODE run(int prev_line_flag, int new_line_flag) {
        gdx_approx_data* ws = A_.ws;
        start();
        // Every pass of the walk takes a point or a piece; the bound only stops a walk that
        // hostile flags and marks keep from ending.
        long long budget = 8LL * (A_.n + B_.n + (ws->num_of_pnts - A_.first)) + 64;
        while (A_.points_left() || B_.points_left() || A_.left() > 0 || B_.left() > 0) {
            if (const KXX_CODE rc = reserve()) return rc;
            while (A_.points_left() || B_.points_left()) {
                if (--budget < 0) return stuck();
                if (const KXX_CODE rc = pass()) return rc;
                if (!A_.points_left() && !B_.points_left() && (A_.left() > 0 || B_.left() > 0))
                    if (const KXX_CODE rc = revive(&prev_line_flag, &new_line_flag)) return rc;
            }
            if (--budget < 0) return stuck();
            if (const KXX_CODE rc = close()) return rc;
            if (A_.left() == 0 && B_.left() > 0) {
                while (B_.left() > 0 && B_.degenerate(B_.next)) B_.pass();
                B_.pass_marked();
            } else if (B_.left() == 0 && A_.left() > 0) {
                while (A_.left() > 0 && A_.degenerate(A_.next)) A_.pass();
            }
            next_strip();
        }
        return 0;
    }

  private:
    GdxStripLine &A_, &B_;
    double eps_;
    bool in_step_ = false;

    bool balanced() const { return A_.left() == B_.left(); }
    bool last(const GdxStripLine& l, int i) const { return i + 1 >= l.end; }
    double v(int i) const { return A_.v(i); }

    KXX_CODE stuck() {
        gdx__ApproxWarning(GDX_BADEDGEINTER);
        return 0;
    }
    KXX_CODE rung(int a, int b) {
        gdx_approx_data* ws = gdx__ApproxData;
        if (const KXX_CODE rc = gdx__ApproxAddFacetEdge(ws, a, b)) return rc;
        return 0;
    }
    KXX_CODE reserve() {
        gdx_approx_data* ws = gdx__ApproxData;
        const long long need = static_cast<long long>(ws->num_of_facet_edges) +
                               std::max(0, A_.end - A_.cur) + std::max(0, B_.end - B_.cur) - 1;
        while (need >= ws->facet_edge_capacity) {
            if (const KXX_CODE rc = gdx__ResizeApproxPolyEdge()) return rc;
            ws = gdx__ApproxData;
        }
        return 0;
    }
    // A strip of two rungs or more becomes a polygon; a single rung bounds nothing.
    KXX_CODE close() {
        gdx_approx_data* ws = gdx__ApproxData;
        const int since = ws->num_of_strips > 0 ? ws->strip_ends[ws->num_of_strips - 1] : 0;
        const int rungs = ws->num_of_facet_edges - since;
        if (rungs >= 2) return gdx__ApproxEndStrip(ws);
        if (rungs == 1) --ws->num_of_facet_edges;
        return 0;
    }

    void start() {
        if (A_.n > 0) A_.take(false);
        if (B_.n > 0 && B_.read()) {
            // A marked first piece is passed over while the lines do not pair up.
            while (!balanced() && B_.left() > 0) {
                B_.cur = B_.end;
                if (!B_.read()) break;
                if (A_.left() > 0) A_.take(false);
            }
        }
        while (B_.n > 0 && B_.left() > 0 && B_.no_flags(B_.piece())) B_.take(false);
        A_.joined = A_.cur;
        B_.joined = B_.cur;
        in_step_ = false;
        if (balanced() && A_.left() >= 2 && A_.n > 0 && A_.seg0 + A_.piece() != 0) {
            const int p = A_.piece();
            if (A_.degenerate(p) && !A_.end_flag(p + 1) && !A_.start_flag(p + 2))
                A_.take(false);
            else
                in_step_ = true;
        }
    }

    // One pass of the walk along both current pieces.
    KXX_CODE pass() {
        int& a = A_.cur;
        int& b = B_.cur;
        if (A_.points_left() && B_.points_left()) {
            if (!in_step_) {
                while (!balanced()) {
                    GdxStripLine& more = A_.left() > B_.left() ? A_ : B_;
                    if (!more.degenerate(more.piece())) break;
                    if (more.take(false) && &more == &B_) B_.leave_marked();
                }
                in_step_ = true;
                if (!A_.points_left() || !B_.points_left()) return 0;
            }
            const double x = v(a) - v(b);
            if (std::fabs(x) <= eps_) {
                if (const KXX_CODE rc = rung(a, b)) return rc;
                A_.joined = a, B_.joined = b;
                ++a, ++b;
                if (A_.points_left() && B_.points_left() &&
                    std::fabs(v(a) - v(b)) > gdx_Tol(PARM_SPACE_PNT_TOL)) {
                    if (std::fabs(v(a - 1) - v(b)) < std::fabs(v(a) - v(b)))
                        --a;
                    else if (std::fabs(v(a) - v(b - 1)) < std::fabs(v(a) - v(b)))
                        --b;
                }
                return 0;
            }
            const double da = skip_close(A_), db = skip_close(B_);
            if (const KXX_CODE rc = rung(a, b)) return rc;
            A_.joined = a, B_.joined = b;
            if (x < -eps_) {
                // The previous line is behind: it alone moves on where the new line's next step
                // overshoots it.
                if (da - db < -eps_ && (last(A_, a) || last(B_, b) || v(a + 1) + 0.5 * db < v(b + 1)))
                    ++a;
                else
                    ++a, ++b;
            } else {
                if (db - da < -eps_ && (last(B_, b) || last(A_, a) || v(b + 1) + 0.5 * db < v(a + 1)))
                    ++b;
                else
                    ++a, ++b;
            }
            return 0;
        }
        if (A_.points_left()) return finish_piece(A_, B_, true);
        return finish_piece(B_, A_, false);
    }

    // Passes over points whose successor lies within the epsilon; the step last measured.
    double skip_close(GdxStripLine& l) {
        int& i = l.cur;
        if (last(l, i)) return l.left() >= 2 ? v(i + 1) - v(i) : 0.0;
        double d = v(i + 1) - v(i);
        while (d < eps_) {
            ++i;
            if (last(l, i)) break;
            d = v(i + 1) - v(i);
        }
        return d;
    }

    KXX_CODE join(int at_has, int at_done, bool has_is_prev) {
        return has_is_prev ? rung(at_has, at_done) : rung(at_done, at_has);
    }

    // One line (has) still has points, the other's (done) piece is used up.
    KXX_CODE finish_piece(GdxStripLine& has, GdxStripLine& done, bool has_is_prev) {
        int& h = has.cur;
        // A line without pieces gives nothing to join to.
        if (done.n == 0) {
            h = has.end;
            return 0;
        }
        const int d = done.cur - 1;
        // Before the first point of its line, the used-up piece has no point to join to.
        const auto join_done = [&]() -> KXX_CODE { return d < done.first ? 0 : join(h, d, has_is_prev); };
        if (has.left() > 0 && done.left() > 0) {
            const bool go_on = ((!balanced() && done.both_flags(done.next)) ||
                                (done.start_flag(done.next) && done.end_flag(done.piece()))) &&
                               done.continuous();
            if (go_on) {
                done.take(true);
                return reserve();
            }
            if (const KXX_CODE rc = join_done()) return rc;
            ++h;
            return 0;
        }
        if (done.left() > 0) {
            const bool fan_first =
                (!balanced() || (done.start_flag(done.next) && done.end_flag(done.piece()))) &&
                done.degenerate(done.next);
            if (!fan_first && done.end_flag(done.next)) {
                if (const KXX_CODE rc = close()) return rc;
                if (done.take(true) && !in_step_) done.leave_marked();
                if (h != has.joined && h > has.first) --h;
                has.joined = h;
                done.joined = done.cur;
                return reserve();
            }
            for (; h < has.end; ++h)
                if (const KXX_CODE rc = join_done()) return rc;
            return 0;
        }
        if (h != has.joined)
            if (const KXX_CODE rc = join_done()) return rc;
        ++h;
        return 0;
    }

    // Both current pieces are used up: a line may go on over its next piece, or one line's last
    // point be joined again to the other's next piece.
    KXX_CODE revive(int* prev_line_flag, int* new_line_flag) {
        if (balanced()) {
            const auto joins = [](const GdxStripLine& l, const GdxStripLine& o, int flag) {
                return flag != 0 && l.left() >= 2 && l.size(l.next + 1) == 2 && l.continuous() &&
                       l.start_flag(l.next) && o.left() >= 2;
            };
            const auto pairs = [](const GdxStripLine& l) {
                return l.left() >= 2 && l.size(l.next + 1) == 2 && l.continuous();
            };
            if (joins(A_, B_, *new_line_flag)) {
                if (!pairs(B_)) {
                    A_.take(true);
                    *new_line_flag = 0;
                    return reserve();
                }
            } else if (joins(B_, A_, *prev_line_flag)) {
                if (!pairs(A_)) {
                    B_.take(true);
                    *prev_line_flag = 0;
                    return reserve();
                }
            }
            return 0;
        }
        if (A_.left() > B_.left()) {
            if (A_.continuous() && A_.start_flag(A_.next)) step_back(A_, B_);
        } else if (B_.left() > 0 && B_.continuous() && B_.start_flag(B_.next)) {
            step_back(B_, A_);
        }
        return 0;
    }

    // The other line's current point steps back, at most once at each point of this line.
    void step_back(GdxStripLine& line, GdxStripLine& other) {
        // A line without a point before its current one has nothing to join again.
        if (other.cur <= other.first) return;
        const int at = line.cur;
        if (line.armed || at != line.step_back_at) {
            line.step_back_at = at;
            line.armed = false;
            --other.cur;
        } else {
            gdx__ApproxWarning(GDX_BADEDGEINTER);
        }
    }

    // How far a line moves to its next strip: on over pieces that are not flagged, back while the
    // other line is yet to reach a piece that closes.
    int strip_move(const GdxStripLine& l, const GdxStripLine& o) const {
        if (l.left() == 0) return 0;
        int k = 0;
        for (;;) {
            const int p = l.next + k;
            if (p < 0 || p >= l.n || !l.no_flags(p)) return k;
            if (l.open_region()) return k;
            if (o.left() > 0 && !o.start_flag(o.next) && o.open_region()) {
                --k;
                continue;
            }
            if (o.left() > 0 && (o.continuous() || !o.start_flag(o.next))) {
                --k;
                continue;
            }
            ++k;
        }
    }

    void move(GdxStripLine& l, int k) {
        if (k > 0) {
            for (int j = 0; j < k && l.left() > 0; ++j) {
                bool marked = l.pass();
                while (marked && !balanced() && l.left() > 0) marked = l.pass();
            }
        } else if (k < 0) {
            l.next = std::max(0, l.next + k);
        }
        l.pass_flagless();
        if (l.left() > 0 && l.take(true)) l.leave_marked();
    }

    void next_strip() {
        int ka = strip_move(A_, B_), kb = strip_move(B_, A_);
        if (ka < 0 && kb < 0) ka = kb = 1;
        move(A_, ka);
        move(B_, kb);
        in_step_ = balanced();
        A_.armed = B_.armed = true;
    }
};
}  // namespace

KXX_CODE gdx__BuildApproxPolyEdges(std::int32_t* prev_first, std::int32_t* new_first,
                                   std::int32_t* prev_seg, std::int32_t* new_seg, double eps,
                                   const std::int32_t* prev_flags, const std::int32_t* new_flags,
                                   int prev_line_flag, int new_line_flag) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const int segs = ws->num_of_segs;
    if (!(0 <= *prev_seg && *prev_seg <= *new_seg && *new_seg <= segs) || !ws->parm_points.present())
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // Both lines' pieces must follow one another within the written points.
    if (!(0 <= *prev_first && *prev_first <= *new_first && *new_first <= ws->num_of_pnts))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    for (int s = *prev_seg, from = *prev_first; s < segs; ++s) {
        if (s == *new_seg) {
            if (from > *new_first) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            from = *new_first;
        }
        const int end = std::abs(ws->seg_ends[s]);
        if (!(from <= end && end <= ws->num_of_pnts)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        from = end;
    }
    GdxStripLine A{ws, *prev_first, *prev_seg, *new_seg - *prev_seg, prev_flags, false};
    GdxStripLine B{ws, *new_first, *new_seg, segs - *new_seg, new_flags, true};
    A.cur = A.end = A.first;
    B.cur = B.end = B.first;
    GdxStripWalk walk(A, B, eps);
    const KXX_CODE rc = walk.run(prev_line_flag, new_line_flag);
    if (rc != 0) return rc;
    ws = gdx__ApproxData;
    // Every mark of the new line is taken off, also where the walk did not read it.
    for (int s = *new_seg; s < segs; ++s) ws->seg_ends[s] = std::abs(ws->seg_ends[s]);
    const std::int32_t new_end = segs > *new_seg ? ws->seg_ends[segs - 1] : *new_first;
    *prev_first = *new_seg > *prev_seg ? ws->seg_ends[*new_seg - 1] : *new_first;
    *new_first = new_end;
    *prev_seg = *new_seg;
    *new_seg = segs;
    return 0;
}
