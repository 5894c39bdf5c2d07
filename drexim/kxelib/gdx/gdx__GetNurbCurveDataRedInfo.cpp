#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace gdx_data_reduction {
namespace {
// The error table in fixed places: a record keeps its place while knots go, dropped records leave
// the chain of live ones, and a tournament tree finds the smallest error (the first place on
// ties, as a scan of the closed-up table would) in logarithmic time.
class GdxRemovalTable {
  public:
    explicit GdxRemovalTable(std::vector<GDX_KNOT_REMOVE_ERR> records)
        : rec_(std::move(records)), prev_(rec_.size()), next_(rec_.size()) {
        const int nb = static_cast<int>(rec_.size());
        for (int k = 0; k < nb; ++k) prev_[k] = k - 1, next_[k] = k + 1 < nb ? k + 1 : -1;
        while (leaves_ < nb) leaves_ *= 2;
        tree_.assign(2 * static_cast<std::size_t>(leaves_), -1);
        for (int k = 0; k < nb; ++k) {
            Clean(rec_[k]);
            tree_[leaves_ + k] = k;
        }
        for (int v = leaves_ - 1; v >= 1; --v) tree_[v] = Better(tree_[2 * v], tree_[2 * v + 1]);
    }
    // The place of the smallest error, or -1 when none is left.
    int Smallest() const { return tree_[1]; }
    GDX_KNOT_REMOVE_ERR& operator[](int k) { return rec_[k]; }
    int Prev(int k) const { return prev_[k]; }
    int Next(int k) const { return next_[k]; }
    void SetError(int k, double error) {
        rec_[k].error = error;
        Clean(rec_[k]);
        Update(k);
    }
    void Drop(int k) {
        if (prev_[k] >= 0) next_[prev_[k]] = next_[k];
        if (next_[k] >= 0) prev_[next_[k]] = prev_[k];
        tree_[leaves_ + k] = -1;
        Update(k);
    }

  private:
    // An error that is no number never passes the bound test: the same as one never tried again.
    static void Clean(GDX_KNOT_REMOVE_ERR& r) {
        if (std::isnan(r.error)) r.error = DBL_MAX;
    }
    int Better(int a, int b) const {
        if (a < 0) return b;
        if (b < 0) return a;
        return rec_[b].error < rec_[a].error ? b : a;
    }
    void Update(int k) {
        for (int v = (leaves_ + k) / 2; v >= 1; v /= 2) tree_[v] = Better(tree_[2 * v], tree_[2 * v + 1]);
    }
    std::vector<GDX_KNOT_REMOVE_ERR> rec_;
    std::vector<int> prev_, next_, tree_;
    int leaves_ = 1;
};

// Alive places among a fixed number of places: the rank of a place and the place of a rank in
// logarithmic time.
class GdxAlive {
  public:
    explicit GdxAlive(int n) : bit_(n + 1, 0), next_(n), prev_(n) {
        for (int i = 1; i <= n; ++i) {
            bit_[i] += 1;
            if (const int j = i + (i & -i); j <= n) bit_[j] += bit_[i];
        }
        for (int i = 0; i < n; ++i) next_[i] = i + 1, prev_[i] = i - 1;
        while (2 * top_ <= n) top_ *= 2;
    }
    // The number of alive places before place k.
    int Rank(int k) const {
        int sum = 0;
        for (int i = k; i > 0; i -= i & -i) sum += bit_[i];
        return sum;
    }
    // The place of the alive one of rank r.
    int Place(int r) const {
        int pos = 0;
        for (int step = top_; step > 0; step /= 2)
            if (pos + step < static_cast<int>(bit_.size()) && bit_[pos + step] <= r)
                pos += step, r -= bit_[pos];
        return pos;
    }
    int Next(int k) const { return next_[k]; }
    int Prev(int k) const { return prev_[k]; }
    void Remove(int k) {
        for (int i = k + 1; i < static_cast<int>(bit_.size()); i += i & -i) bit_[i] -= 1;
        if (prev_[k] >= 0) next_[prev_[k]] = next_[k];
        if (next_[k] < static_cast<int>(next_.size())) prev_[next_[k]] = prev_[k];
    }

  private:
    std::vector<int> bit_, next_, prev_;
    int top_ = 1;
};

// The curve while knots go: knots and poles stay in their places in the curve's own arrays,
// removed ones skipped, so that a removal costs the span it changes and not the whole tail; the
// arrays close up once at the end. Work that needs the knots and poles in a row is done on a
// window around the knot, which gives the same numbers as on the whole curve.
class GdxReducingCurve {
  public:
    explicit GdxReducingCurve(gdx_nurb_curve* c)
        : c_(c), p_(c->degree), knots_(c->num_of_knots), poles_(c->num_of_ctrl_pts),
          m_(c->num_of_knots - 1), n_(c->num_of_ctrl_pts - 1) {}
    GdxReducingCurve(const GdxReducingCurve&) = delete;
    GdxReducingCurve& operator=(const GdxReducingCurve&) = delete;
    ~GdxReducingCurve() { Close(); }

    int m() const { return m_; }
    int n() const { return n_; }
    // The index of a knot by its place.
    int Index(int place) const { return knots_.Rank(place); }
    int PrevPlace(int place) const { return knots_.Prev(place); }
    double Knot(int index) const { return c_->knots[knots_.Place(index)]; }

    // Knots a..b and poles a..b-p-1 (indices clamped to the curve) copied into a small curve;
    // answers the index the window starts at.
    int Window(int a, int b, gdx_nurb_curve* w) {
        a = std::max(a, 0), b = std::min(b, m_);
        wk_.clear(), wp_.clear(), wslots_.clear();
        for (int k = knots_.Place(a), i = a; i <= b; ++i, k = knots_.Next(k)) wk_.push_back(c_->knots[k]);
        for (int k = poles_.Place(a), i = a; i <= b - p_ - 1; ++i, k = poles_.Next(k)) {
            wslots_.push_back(k);
            wp_.insert(wp_.end(), c_->ctrl_pts + 4 * k, c_->ctrl_pts + 4 * k + 4);
        }
        *w = gdx_nurb_curve{};
        w->degree = p_, w->order = p_ + 1, w->rational = c_->rational;
        w->num_of_knots = static_cast<int>(wk_.size());
        w->num_of_ctrl_pts = static_cast<int>(wslots_.size());
        w->knots = wk_.data(), w->ctrl_pts = wp_.data();
        return a;
    }

    // The error of one removal of the knot whose last copy has index r.
    KXX_CODE RemovalError(int r, int s, double* error) {
        gdx_nurb_curve w;
        const int a = Window(r - p_ - s - 2, r + p_ + 2, &w);
        GDX_KNOT_REMOVE_ERR rec{};
        int count = 0;
        if (const KXX_CODE rc = gdx__GetNurbCurveKnotRemoveErrs(0, &w, r - a, r - a, &rec, &count))
            return rc;
        *error = rec.error;
        return 0;
    }

    // One removal of the knot whose last copy has index r and place `place`, as the single knot
    // removal makes it with count 1 and the given tolerance; answers the copies removed (0 or 1).
    int RemoveOnce(int r, int place, double tolerance) {
        gdx_nurb_curve w;
        const int a = Window(r - p_ - 2 - Copies(r), r + p_ + 2, &w);
        const double u = wk_[r - a];
        const int s = Copies(r);
        const double D = tolerance > std::sqrt(0.1 * DBL_MAX) ? DBL_MAX : tolerance * tolerance;
        const int t = gdx__RemoveKnotFromLines(wk_.data(), w.num_of_knots - 1, p_, u, r - a, s, 1, D,
                                               c_->rational != 0, 1e4 * gdx_Tol(ZERO_TOL), 1,
                                               w.num_of_ctrl_pts - 1, 0, wp_.data());
        if (t == 0) return 0;
        // The knot goes from its place; the window's poles close up over the one that went.
        const int fout = (2 * (r - a) - s - p_) / 2;
        for (int i = 0, k = 0; i < static_cast<int>(wslots_.size()); ++i) {
            if (i == fout) continue;
            std::copy_n(&wp_[4 * static_cast<std::size_t>(k++)], 4, c_->ctrl_pts + 4 * wslots_[i]);
        }
        poles_.Remove(wslots_[fout]);
        knots_.Remove(place);
        --m_, --n_;
        return 1;
    }

    // The arrays closed up and cut to their counts, as after removals one by one.
    KXX_CODE Close() {
        if (closed_) return 0;
        closed_ = true;
        if (m_ == c_->num_of_knots - 1) return 0;
        for (int k = knots_.Place(0), i = 0; i <= m_; ++i, k = knots_.Next(k)) c_->knots[i] = c_->knots[k];
        for (int k = poles_.Place(0), i = 0; i <= n_; ++i, k = poles_.Next(k))
            std::copy_n(c_->ctrl_pts + 4 * k, 4, c_->ctrl_pts + 4 * i);
        c_->num_of_knots = m_ + 1;
        c_->num_of_ctrl_pts = n_ + 1;
        if (const KXX_CODE rc = mda_Realloc(0, c_, c_->ctrl_pts, sizeof(double) * 4 * (n_ + 1),
                                            &c_->ctrl_pts))
            return rc;
        return mda_Realloc(0, c_, c_->knots, sizeof(double) * (m_ + 1), &c_->knots);
    }

  private:
    // The copies of the knot whose last copy has index r.
    int Copies(int r) const {
        int s = 1;
        for (int k = knots_.Prev(knots_.Place(r)); k >= 0 && c_->knots[k] == c_->knots[knots_.Place(r)];
             k = knots_.Prev(k))
            ++s;
        return s;
    }

    gdx_nurb_curve* c_;
    int p_;
    GdxAlive knots_, poles_;
    int m_, n_;
    bool closed_ = false;
    std::vector<double> wk_, wp_;
    std::vector<int> wslots_;
};

// The first and last parameter index in the support of basis function i (knots U[i] to
// U[i+p+1]): the first with ub >= U[i], and the first with ub >= U[i+p+1], one back when it lies
// beyond; both at most N-1.
void gdx__Support(const double* ub, int N, double lo, double hi, int* first, int* last) {
    const double* end = ub + N;
    *first = std::min(static_cast<int>(std::lower_bound(ub, end, lo) - ub), N - 1);
    int l = std::min(static_cast<int>(std::lower_bound(ub, end, hi) - ub), N - 1);
    if (ub[l] > hi) --l;
    *last = l;
}

KXX_CODE gdx__Reduce(gdx_nurb_curve* c, const double* ub, double* ek, int N, double tolerance) {
    const int p = c->degree;
    int n = c->num_of_ctrl_pts - 1;
    if (N < 1) return GDX_BADDATA;  // no basis function has a parameter in its support
    std::vector<GDX_KNOT_REMOVE_ERR> records(n - p);
    {
        const double* U = c->knots;
        int first = p + 1;
        while (first < n && U[first] == U[first + 1]) ++first;
        int count = 0;
        if (const KXX_CODE rc = gdx__GetNurbCurveKnotRemoveErrs(0, c, first, n, records.data(), &count))
            return rc;
        records.resize(count);
        // Every basis function needs a parameter in its support.
        for (int i = 0; i <= n; ++i) {
            int f = 0, l = 0;
            gdx__Support(ub, N, U[i], U[i + p + 1], &f, &l);
            if (f > l) return GDX_BADDATA;
        }
    }
    // Each record knows its knot by the place of its last copy.
    std::vector<int> place(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) place[k] = records[k].index;
    GdxRemovalTable table(std::move(records));
    GdxReducingCurve curve(c);
    const double U0 = c->knots[0];
    std::vector<double> trial(N);
    for (;;) {
        const int sel = table.Smallest();
        if (sel < 0 || table[sel].error == DBL_MAX) break;
        const GDX_KNOT_REMOVE_ERR rec = table[sel];
        const int r = curve.Index(place[sel]), s = rec.multiplicity, m = curve.m();
        int i = 0;
        double f = rec.error;
        if ((p + s) % 2 == 0) {
            i = r - (p + s) / 2;
        } else {
            i = r - (p + s + 1) / 2 + 1;
            f = (1.0 - (curve.Knot(r) - curve.Knot(i)) / (curve.Knot(i + p + 1) - curve.Knot(i))) *
                rec.error;
        }
        // The knots of basis function i, between two knots that only keep the routine from
        // taking it for the first or last function; those two are answered here.
        double L[GDX_MAX_ORDER + 3];
        for (int k = 0; k <= p + 1; ++k) L[k + 1] = curve.Knot(i + k);
        L[0] = L[1], L[p + 3] = L[p + 2];
        const double Um = curve.Knot(m);
        const auto basis = [&](double t) {
            if ((i == 0 && t == U0) || (i == m - p - 1 && t == Um)) return 1.0;
            return gdx__GetNonRatBasisFuncValue(p, p + 3, L, 1, t);
        };
        int lo = 0, hi = -1;
        gdx__Support(ub, N, L[1], L[p + 2], &lo, &hi);
        bool within = true;
        for (int j = lo; j <= hi; ++j) {
            trial[j] = basis(ub[j]) * f + ek[j];
            if (!(trial[j] <= tolerance)) {  // a NaN tolerance lets no knot go
                within = false;
                break;
            }
        }
        if (!within) {
            table.SetError(sel, DBL_MAX);  // not tried again
            continue;
        }
        for (int j = lo; j <= hi; ++j) ek[j] = trial[j];
        const int gone_place = place[sel];
        if (curve.RemoveOnce(r, gone_place, std::sqrt(0.01 * DBL_MAX)) == 0) {
            // Refused by the weight test after all: tried again it would be refused again.
            table.SetError(sel, DBL_MAX);
            continue;
        }
        n = curve.n();
        if (n == p) break;
        // The neighbours whose removal errors the changed poles and knots reach; the others keep
        // theirs (every later one sits one knot lower now).
        // A knot of more than p copies loses the pole before its polygon, one lower than the
        // first pole a removal rewrites: the knot before it reads that pole too.
        const int lowest = std::min(r - p, (2 * r - s - p) / 2);
        double error = 0.0;
        int k = table.Prev(sel);
        for (int step = 0; step < p && k >= 0; ++step, k = table.Prev(k)) {
            const int idx = curve.Index(place[k]);
            if (idx >= lowest && table[k].error < DBL_MAX) {
                if (const KXX_CODE rc = curve.RemovalError(idx, table[k].multiplicity, &error))
                    return rc;
                table.SetError(k, error);
            }
        }
        k = table.Next(sel);
        for (int step = 0; step < p && k >= 0; ++step, k = table.Next(k)) {
            const int idx = curve.Index(place[k]);
            if (idx <= r + p - s && table[k].error < DBL_MAX) {
                if (const KXX_CODE rc = curve.RemovalError(idx, table[k].multiplicity, &error))
                    return rc;
                table.SetError(k, error);
            }
        }
        if (s > 1) {
            // The value keeps s - 1 copies, the last now at index r - 1.
            place[sel] = curve.PrevPlace(gone_place);
            table[sel].multiplicity = s - 1;
            if (const KXX_CODE rc = curve.RemovalError(r - 1, s - 1, &error)) return rc;
            table.SetError(sel, error);
        } else {
            table.Drop(sel);
        }
    }
    return curve.Close();
}
}  // namespace
}  // namespace gdx_data_reduction

KXX_CODE gdx__GetNurbCurveDataRedInfo(int /*options*/, gdx_nurb_curve* c, const double* ub,
                                      double* ek, int N, double tolerance) {
    // Knot work on a record whose counts disagree would step outside its arrays.
    if (!gdx__NurbCurveCountsAgree(c)) return GDX_BADDATA;
    const int p = c->degree;
    if (c->num_of_knots - 1 == 2 * p + 1) return 0;
    try {
        return gdx_data_reduction::gdx__Reduce(c, ub, ek, N, tolerance);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
}
