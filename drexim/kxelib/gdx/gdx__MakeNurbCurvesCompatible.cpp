/*
 * Rewrites the curves in place, in an order that matters: ranges first, because knots compare only
 * on a common range, then degrees, since elevation raises knot multiplicities, then knots. The
 * merge moves one McCursor per curve through the interior knots and sets near-equal ones to a
 * single value, which lets the final pass compare exactly. An error return may leave some curves
 * already changed.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// A curve's place in the knot merge: the index of its next interior knot, or -1 when none is left.
struct McCursor {
    gdx_nurb_curve* c;
    int at;
    // Index of the last interior knot, with degree + 1 knots at each end: a cubic with 10 knots
    // has its interior ones at 4 and 5.
    int last() const { return c->num_of_knots - c->degree - 2; }
    double knot() const { return c->knots[at]; }
    // The knots from the cursor within tol above m, each set to m; their number.
    int Run(double m, double tol) const {
        int r = 0;
        for (int k = at; k <= last() && std::fabs(c->knots[k] - m) <= tol; ++k, ++r)
            c->knots[k] = m;
        return r;
    }
    // Run leaves the cursor in place, so each run must be skipped afterwards or the merge would
    // meet the same knots again.
    void Skip(int r) {
        at += r;
        if (at > last()) at = -1;
    }
};
}  // namespace

// Same range (or all on [0, 1]), the highest degree, and the union of the interior knots with the
// largest multiplicity any curve gives a value (values within KNOT_TOL counted as one).
KXX_CODE gdx__MakeNurbCurvesCompatible(int /*options*/, int count, gdx_nurb_curve** curves) {
    if (count < 1) return 0;
    const auto lo = [](const gdx_nurb_curve* c) { return c->knots[0]; };
    const auto hi = [](const gdx_nurb_curve* c) { return c->knots[c->num_of_knots - 1]; };
    bool same = true;
    for (int i = 1; i < count && same; ++i)
        same = lo(curves[i]) == lo(curves[0]) && hi(curves[i]) == hi(curves[0]);
    if (!same)
        for (int i = 0; i < count; ++i)
            if (const KXX_CODE rc = gdx_ReparmNurbCurve(0, curves[i], 0.0, 1.0)) return rc;
    int p = 0;
    for (int i = 0; i < count; ++i) p = std::max(p, static_cast<int>(curves[i]->degree));
    for (int i = 0; i < count; ++i)
        while (curves[i]->degree < p)
            if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, curves[i])) return rc;
    int interior = 0;
    for (int i = 0; i < count; ++i) interior += curves[i]->num_of_knots - 2 * p - 2;
    if (interior < 1) return 0;

    const double tol = gdx_Tol(KNOT_TOL);
    std::vector<McCursor> cur;
    for (int i = 0; i < count; ++i) {
        McCursor c{curves[i], p + 1};
        if (c.at > c.last()) c.at = -1;
        cur.push_back(c);
    }
    std::vector<double> merged;
    for (;;) {
        int lead = -1;
        for (int i = 0; i < count; ++i)
            if (cur[i].at >= 0 && (lead < 0 || cur[i].knot() < cur[lead].knot())) lead = i;
        if (lead < 0) break;
        const double m = cur[lead].knot();
        int r = cur[lead].Run(m, tol);
        const int began = lead;
        // One round over the other curves. lead stays the curve with the longest run so far and
        // its cursor waits until the run is merged; a shorter run is skipped at once. Runs of 1, 3
        // and 2 give three copies of m.
        for (int j = (began + 1) % count; j != began; j = (j + 1) % count) {
            if (cur[j].at < 0 || !(std::fabs(cur[j].knot() - m) <= tol)) continue;
            const int rj = cur[j].Run(m, tol);
            if (rj > r) {
                cur[lead].Skip(r);
                lead = j, r = rj;
            } else {
                cur[j].Skip(rj);
            }
        }
        merged.insert(merged.end(), r, m);
        cur[lead].Skip(r);
    }

    for (int i = 0; i < count; ++i) {
        gdx_nurb_curve* c = curves[i];
        const int last = c->num_of_knots - p - 2;
        std::vector<double> insert;
        std::size_t k = 0;
        // Both lists ascend, so one walk finds what this curve lacks: own knot 0.5 against merged
        // 0.25, 0.5, 0.5 leaves 0.25 and a second 0.5 to insert.
        for (int own = p + 1; own <= last && k < merged.size();) {
            if (merged[k] < c->knots[own]) {
                insert.push_back(merged[k++]);
            } else if (merged[k] == c->knots[own]) {
                ++k, ++own;
            } else {
                ++own;
            }
        }
        insert.insert(insert.end(), merged.begin() + static_cast<std::ptrdiff_t>(k), merged.end());
        // The call gets the last index of insert, not its size, so an empty list would pass -1.
        if (!insert.empty())
            if (const KXX_CODE rc = gdx_RefineKnotsCurve(0, c, insert.data(), tol,
                                                         static_cast<int>(insert.size()) - 1))
                return rc;
    }
    return 0;
}
