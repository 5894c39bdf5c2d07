// Drafting shapes bounded by paths of drafting elements: each path chained end to end into one
// closed polygon, the first the outline and the others its holes.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "host/model/blocks.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// Chords of an arc of a full turn at most: enough for the curve tolerance, never more than this.
constexpr int kMaxChords = 4096;
constexpr int kMaxCount = 32767;

int chords(double radius, double sweep, double tolerance) {
    if (!(tolerance > 0.0) || !(radius > tolerance)) return 1;
    const double step = 2.0 * std::acos(1.0 - tolerance / radius);
    return std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, kMaxChords);
}

// The points of a drafting element from its start to its end; empty for an element that cannot
// bound a shape.
std::vector<Point2> run(const Model& m, int elem) {
    const Word* r = record(m, elem);
    if (!r) return {};
    const Header h = header(r);
    const auto b = block(r);
    const auto v = [&b](std::size_t k) { return k < b.size() ? get_real(b[k]) : NAN; };
    const double tolerance = m.gr(ges::kTolerances);
    const double infinity = m.gr(ges::kTolerances + 2);
    std::vector<Point2> out;
    const auto conic = [&](double cx, double cy, double a, double bb, double turn, double t0, double t1) {
        constexpr double kRad = std::numbers::pi / 180.0;
        while (t1 <= t0) t1 += 360.0;
        if (t1 - t0 > 360.0) t1 = t0 + 360.0;
        const int n = chords(std::max(a, bb), (t1 - t0) * kRad, tolerance);
        const double c = std::cos(turn * kRad), s = std::sin(turn * kRad);
        for (int k = 0; k <= n; ++k) {
            const double t = (t0 + (t1 - t0) * k / n) * kRad;
            const double x = a * std::cos(t), y = bb * std::sin(t);
            out.push_back({cx + c * x - s * y, cy + s * x + c * y});
        }
    };
    switch (h.type) {
        case kind::kDrawLine: {
            if (b.size() < 5 || std::fabs(v(3)) >= infinity || std::fabs(v(4)) >= infinity) return {};
            const double nv[2] = {v(0), v(1)}, d[2] = {v(1), -v(0)};
            for (std::size_t k : {3, 4}) out.push_back({v(2) * nv[0] + v(k) * d[0], v(2) * nv[1] + v(k) * d[1]});
            break;
        }
        case kind::kDrawCircle:
            if (b.size() < 5) return {};
            conic(v(0), v(1), v(2), v(2), 0.0, v(3), v(4));
            break;
        case kind::kDrawEllipse:
            if (b.size() < 7) return {};
            conic(v(0), v(1), v(2), v(3), v(4), v(5), v(6));
            break;
        case kind::kShape: {
            // The points of its first polygon, closed again when the shape is.
            if (b.size() < 5) return {};
            const auto npts = static_cast<std::size_t>(std::max<int>(get16(b[4], 0), 0));
            if (5 + 2 * npts > b.size()) return {};
            for (std::size_t k = 0; k < npts; ++k) out.push_back({get_real(b[5 + 2 * k]), get_real(b[6 + 2 * k])});
            if (h.form == 1 && !out.empty()) out.push_back(out.front());
            break;
        }
        default:
            return {};
    }
    for (const Point2& p : out)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    return out;
}

bool near(const Point2& a, const Point2& b, double tolerance) {
    return std::hypot(a.x - b.x, a.y - b.y) <= tolerance;
}

// The ends of runs by cells of the grid twice the tolerance wide: the runs meeting a point are
// looked for in its cell and the eight around it, not among all runs of a long path.
class Ends {
  public:
    Ends(const std::vector<std::vector<Point2>>& runs, double tolerance)
        : size_(tolerance > 0.0 ? 2.0 * tolerance : 1.0) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            cells_[cell(runs[k].front())].push_back(k);
            cells_[cell(runs[k].back())].push_back(k);
        }
    }
    // The lowest unused run that fits among those with an end near the point; runs.size() (the
    // length of `used`) when none does.
    template <class Fits>
    std::size_t first_fitting(const Point2& p, const std::vector<bool>& used, Fits fits) const {
        std::size_t best = used.size();
        const auto [cx, cy] = cell(p);
        for (double dx : {-1.0, 0.0, 1.0}) {
            for (double dy : {-1.0, 0.0, 1.0}) {
                const auto found = cells_.find({cx + dx, cy + dy});
                if (found == cells_.end()) continue;
                for (std::size_t k : found->second)
                    if (k < best && !used[k] && fits(k)) best = k;
            }
        }
        return best;
    }

  private:
    std::pair<double, double> cell(const Point2& p) const {
        return {std::floor(p.x / size_), std::floor(p.y / size_)};
    }
    double size_;
    std::map<std::pair<double, double>, std::vector<std::size_t>> cells_;
};

// The closed polygon of one path, or an empty one when its elements do not chain into one.
std::vector<Point2> chain(const Model& m, const int* elems, int count, double tolerance) {
    std::vector<std::vector<Point2>> runs;
    for (int k = 0; k < count; ++k) {
        runs.push_back(run(m, elems[k]));
        if (runs.back().size() < 2) return {};
    }
    std::vector<Point2> polygon = runs[0];
    std::vector<bool> used(runs.size(), false);
    const Ends ends(runs, tolerance);
    used[0] = true;
    // Paths come in order as a rule: the next run is tried first, then all the others.
    std::size_t next = 1;
    for (std::size_t placed = 1; placed < runs.size(); ++placed) {
        std::size_t found = runs.size();
        bool reversed = false;
        const auto fits = [&](std::size_t k) {
            if (used[k]) return false;
            if (near(runs[k].front(), polygon.back(), tolerance)) return reversed = false, true;
            if (near(runs[k].back(), polygon.back(), tolerance)) return reversed = true, true;
            // A first run may have been taken the wrong way round.
            if (placed == 1 && (near(runs[k].front(), polygon.front(), tolerance) ||
                                near(runs[k].back(), polygon.front(), tolerance))) {
                std::reverse(polygon.begin(), polygon.end());
                reversed = near(runs[k].back(), polygon.back(), tolerance);
                return true;
            }
            return false;
        };
        if (next < runs.size() && fits(next)) {
            found = next;
        } else if (placed == 1) {
            for (std::size_t k = 1; k < runs.size() && found == runs.size(); ++k)
                if (fits(k)) found = k;
        } else {
            found = ends.first_fitting(polygon.back(), used, [&](std::size_t k) {
                return near(runs[k].front(), polygon.back(), tolerance) ||
                       near(runs[k].back(), polygon.back(), tolerance);
            });
            if (found < runs.size()) fits(found);
        }
        if (found == runs.size()) return {};
        used[found] = true;
        next = found + 1;
        std::vector<Point2>& r = runs[found];
        if (reversed) std::reverse(r.begin(), r.end());
        polygon.insert(polygon.end(), r.begin() + 1, r.end());
    }
    if (!near(polygon.front(), polygon.back(), tolerance)) return {};
    polygon.pop_back();
    if (polygon.size() < 3) return {};
    return polygon;
}

}  // namespace

extern "C" {

int gidshu(const int* n, const int* paths, const int* counts, const int* elems, const double* tolerance,
           int* shape, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        // Counts of polygons and of their points are 16-bit in a shape's block.
        if (*paths < 1 || *paths > kMaxCount || !(*tolerance >= 0.0)) return err::kBadValue;
        const double d = m.gr(ges::kDimension);
        Shape s;
        ShapeMaterial material;
        material.domains.emplace_back();
        std::size_t at = 0;
        for (int p = 0; p < *paths; ++p) {
            // A path of more elements than a polygon may have points is refused before it is chained.
            if (counts[p] < 1 || counts[p] > kMaxCount) return err::kBadValue;
            ShapePolygon polygon;
            polygon.points = chain(m, elems + at, counts[p], *tolerance);
            if (polygon.points.empty() || polygon.points.size() > static_cast<std::size_t>(kMaxCount)) return err::kBadValue;
            for (const Point2& q : polygon.points)
                if (std::fabs(q.x) > d || std::fabs(q.y) > d) return err::kOutsideDimension;
            at += static_cast<std::size_t>(counts[p]);
            s.polygons.push_back(std::move(polygon));
            material.domains[0].push_back(p + 1);
        }
        s.materials.push_back(std::move(material));
        return add_element(m, kind::kShape, 1, shape_block(s), shape);
    });
}

}  // extern "C"
