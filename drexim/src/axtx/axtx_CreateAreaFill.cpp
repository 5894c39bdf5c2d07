// Area fill by scan lines: the boundaries' edges sorted by their lower end, an active set of the
// edges the current scan line crosses kept in order of their crossings, and a line between each
// pair of crossings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "axtx/axtx_fill.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// One non-horizontal boundary segment.
struct Edge {
    double y_min, x_min, y_max, x_max;
    double x_step;  // change of X from one scan line to the next
    double slope;   // change of X per unit of Y
    bool rising;    // X grows with Y
    double x;       // crossing with the current scan line
    std::int16_t active;
};

struct Fill {
    double spacing;
    std::vector<Edge> edges;  // by y_min, then x_min, then x_max
};

KXX_CODE BadData() {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}

void axtx__AddToEdgeTable(const double* p, const double* q, Fill& fill) {
    const double zero = 0.0;
    const double dy = std::fabs(p[1] - q[1]);
    if (mth_CheckCoinPoint(1, &dy, &zero)) return;
    double dx = std::fabs(p[0] - q[0]);
    // X falls as Y rises.
    if ((p[0] > q[0] && p[1] < q[1]) || (q[0] > p[0] && q[1] < p[1])) dx = -dx;
    Edge e{};
    e.y_min = std::fmin(p[1], q[1]);
    e.y_max = std::fmax(p[1], q[1]);
    e.x_min = std::fmin(p[0], q[0]);
    e.x_max = std::fmax(p[0], q[0]);
    e.x_step = dx * fill.spacing / dy;
    // From halves, so that an edge whose extent overflows keeps its true slope.
    e.slope = std::fabs(0.5 * p[0] - 0.5 * q[0]) / std::fabs(0.5 * p[1] - 0.5 * q[1]);
    e.rising = dx >= 0.0;
    if (!e.rising) e.slope = -e.slope;
    fill.edges.push_back(e);
}

KXX_CODE axtx__CreateEdgeTable(int count, const MDA_PTR* boundaries, Fill& fill) {
    for (int k = 0; k < count; ++k) {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, boundaries[k])) return rc;
        const auto* pl = lock.as<gdx_polyline>();
        const int n = pl->num_of_pnts;
        const double* pts = pl->points;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(pts[3 * i]) || !std::isfinite(pts[3 * i + 1])) {
                return lock.close(BadData());
            }
        }
        for (int i = 1; i < n; ++i) axtx__AddToEdgeTable(pts + 3 * (i - 1), pts + 3 * i, fill);
        // An outline left open would leave one crossing unpaired on every scan line it spans.
        if (n > 2 && (pts[0] != pts[3 * (n - 1)] || pts[1] != pts[3 * (n - 1) + 1])) {
            axtx__AddToEdgeTable(pts + 3 * (n - 1), pts, fill);
        }
        if (const KXX_CODE rc = lock.release()) return rc;
    }
    std::stable_sort(fill.edges.begin(), fill.edges.end(), [](const Edge& a, const Edge& b) {
        if (a.y_min != b.y_min) return a.y_min < b.y_min;
        if (a.x_min != b.x_min) return a.x_min < b.x_min;
        return a.x_max < b.x_max;
    });
    return 0;
}

void axtx__InitXIntercept(Edge& e, double y) {
    const double zero = 0.0;
    if (mth_CheckCoinPoint(1, &e.slope, &zero)) {
        e.x = e.x_min;
    } else {
        // From the edge's lower end, so that far-off edges keep their digits; by the share of
        // the edge's height, so that no difference overflows, and kept on the edge.
        const double low = e.rising ? e.x_min : e.x_max, high = e.rising ? e.x_max : e.x_min;
        const double t = (0.5 * y - 0.5 * e.y_min) / (0.5 * e.y_max - 0.5 * e.y_min);
        const double span = high - low;
        e.x = std::isfinite(span) ? low + t * span : low * (1.0 - t) + high * t;
        e.x = std::clamp(e.x, e.x_min, e.x_max);
    }
    e.active = 1;
}

using Emit = std::function<KXX_CODE(double y, double x1, double x2)>;

// Walks the scan lines, giving each pair of crossings to `emit`; an edge counts on a scan line
// strictly above its lower end and not above its upper end, so that every vertex a scan line
// passes through is crossed once, twice or not at all as the outline's turn there asks.
KXX_CODE axtx__CreateLines(Fill& fill, const Emit& emit) {
    auto& edges = fill.edges;
    if (edges.size() < 2) return 0;
    const double y0 = edges.front().y_min;
    double top = y0;
    for (const Edge& e : edges) top = std::fmax(top, e.y_max);
    // Scan lines no farther apart than the coordinates' own resolution would repeat.
    if (std::fmax(std::fabs(y0), std::fabs(top)) + fill.spacing ==
        std::fmax(std::fabs(y0), std::fabs(top))) {
        return BadData();
    }
    std::vector<Edge*> active;
    std::size_t next = 0;
    double k = 1.0;
    // Scan lines that cross one edge only (beside an edge too flat to enter) draw nothing.
    long long lone = 0;
    while (next < edges.size() || !active.empty()) {
        // Fused where k x spacing overflows, so that a scan line within range is not lost.
        const auto at = [&](double n) {
            const double rise = n * fill.spacing;
            return std::isfinite(rise) ? y0 + rise : std::fma(n, fill.spacing, y0);
        };
        double y = at(k);
        if (active.empty() && edges[next].y_min >= y) {
            // Nothing is crossed up to the next edge: go straight to the scan line above it.
            k = std::floor((0.5 * edges[next].y_min - 0.5 * y0) / fill.spacing * 2.0) + 1.0;
            while ((y = at(k)) <= edges[next].y_min) k += 1.0;
        }
        std::erase_if(active, [y](const Edge* e) { return y > e->y_max; });
        for (; next < edges.size() && edges[next].y_min < y; ++next) {
            if (y <= edges[next].y_max) active.push_back(&edges[next]);
        }
        if (active.size() == 1 && ++lone > kAreaFillMaxLines) return BadData();
        for (Edge* e : active) axtx__InitXIntercept(*e, y);
        // Crossings move little from one scan line to the next: an insertion sort is near linear.
        for (std::size_t i = 1; i < active.size(); ++i) {
            Edge* e = active[i];
            std::size_t j = i;
            for (; j > 0 && active[j - 1]->x > e->x; --j) active[j] = active[j - 1];
            active[j] = e;
        }
        for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
            if (const KXX_CODE rc = emit(y, active[i]->x, active[i + 1]->x)) return rc;
        }
        k += 1.0;
    }
    return 0;
}

}  // namespace

KXX_CODE axtx__CreateAreaFill(int count, const MDA_PTR* boundaries, double spacing, int model,
                              OLM_LIST* lines) {
    if (!(spacing > 0.0) || !std::isfinite(spacing) || count < 0 ||
        (count > 0 && boundaries == nullptr)) {
        return BadData();
    }
    const int saved = mda__CurModelNum;
    mda_SetCurModel(model);
    Fill fill{spacing, {}};
    KXX_CODE rc = axtx__CreateEdgeTable(count, boundaries, fill);
    // Counted first, so that a fill too large for memory is refused before anything is made.
    long long total = 0;
    if (rc == 0) {
        rc = axtx__CreateLines(fill, [&total](double, double, double) {
            return ++total > kAreaFillMaxLines ? BadData() : 0;
        });
    }
    if (rc == 0) {
        rc = axtx__CreateLines(fill, [model, lines](double y, double x1, double x2) {
            const double points[6] = {x1, y, 0.0, x2, y, 0.0};
            MDA_PTR made = 0;
            if (const KXX_CODE code = gcr_Polyline2(0, 0, 2, points, model, &made)) return code;
            if (lines != nullptr) olm_AddObject(0, lines, OLM_LAST, &made);
            return KXX_CODE{0};
        });
    }
    // The fill's mode, as the model holds it for whoever reads it after the fill.
    mda_SetTol2(model, "axtx_RemoveFlag", 0.0);
    if (mda_SetCurModel(saved) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/axtx/axtx__CreateAreaFill",
                             __LINE__);
    }
    return rc;
}

KXX_CODE axtx_CreateAreaFill(int count, const MDA_PTR* boundaries, double spacing, int model,
                             OLM_LIST* lines) {
    return axtx__CreateAreaFill(count, boundaries, spacing, model, lines);
}
