// The convex outline of a plate in the plane of its support, its corners as temporary points.
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/drafting/services.h"
#include "host/callconv.h"
#include "host/kernel/curve_forms.h"
#include "host/errors/errors.h"
#include "host/kernel/local_frames.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_positioning.h"
#include "host/ship/support_objects.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using Point = std::array<double, 3>;
constexpr double kTurn = 1e-15;

double turn(const Point& a, const Point& b, const Point& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
}

bool same(const Point& a, const Point& b) {
    return std::fabs(a[0] - b[0]) < kTurn && std::fabs(a[1] - b[1]) < kTurn && std::fabs(a[2] - b[2]) < kTurn;
}

// The first element a host list of handles holds (0 for none); the list is freed.
int first_of(int list, int* ier) {
    hulfreep::OwnedList owned(list);
    std::vector<int> items;
    if (hulfreep::read_handles(owned.handle, items, ier)) return -1;
    return items.empty() ? 0 : items.front();
}

// Sorts the points (rows of three) by x, then by y each run whose x lies within tol of its first.
int sort_points(std::vector<double>& table, double tol, int* ier) {
    const int width = 3, x = 1, y = 2;
    const int n = static_cast<int>(table.size() / 3);
    if (n < 2) return host::kOk;
    if (gumsr8(table.data(), &width, &n, &x, ier)) return host::kFailed;
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && std::fabs(table[3 * static_cast<std::size_t>(end)] - table[3 * static_cast<std::size_t>(start)]) < tol)
            ++end;
        const int run = end - start;
        if (run > 1 && gumsr8(table.data() + 3 * start, &width, &run, &y, ier)) return host::kFailed;
        start = end;
    }
    return host::kOk;
}

// The convex outline of points sorted by x then y: the lower chain from the leftmost run to the
// rightmost, the highest of the rightmost, the upper chain back, and the lowest leftmost last.
std::vector<Point> outline(const std::vector<Point>& p, double tol) {
    const std::size_t n = p.size();
    std::vector<Point> corners;
    if (n == 0) return corners;
    std::size_t l = 0;
    while (l + 1 < n && std::fabs(p[l + 1][0] - p[0][0]) < tol) ++l;
    std::size_t r = n - 1;
    while (r > 0 && std::fabs(p[r - 1][0] - p[n - 1][0]) < tol) --r;
    // The lower chain is tested against point 1, which comes back only as the last corner, so
    // that the outline stays convex when the first point taken lies above the line to a later one.
    std::vector<Point> chain{p[0]};
    for (std::size_t i = l + 1; i <= r; ++i) {
        if (!(turn(p[0], p[r], p[i]) <= -kTurn || i == r)) continue;
        while (chain.size() >= 2 && turn(chain[chain.size() - 2], chain.back(), p[i]) <= kTurn) chain.pop_back();
        chain.push_back(p[i]);
    }
    if (r != n - 1 && !same(p[n - 1], chain.back())) chain.push_back(p[n - 1]);
    const std::size_t kept = chain.size();
    for (std::size_t i = r; i-- > l;) {
        if (!(turn(p[n - 1], p[l], p[i]) <= -kTurn || i == l)) continue;
        while (chain.size() >= 2 && chain.size() > kept &&
               turn(chain[chain.size() - 2], chain.back(), p[i]) <= kTurn)
            chain.pop_back();
        chain.push_back(p[i]);
    }
    if (l != 0 && !same(p[0], chain.back())) chain.push_back(p[0]);
    corners.assign(chain.begin() + 1, chain.end());
    return corners;
}

struct PlateOutline {
    explicit PlateOutline(const int* model) : model(model) {}
    ~PlateOutline() {
        int e = 0;
        if (!done) {
            for (int& point : points) gieras(model, &point, &e);
            hulfreep::free_list(&inner);
            hulfreep::free_list(&outer);
        }
    }
    const int* model;
    std::vector<int> points;
    int inner = 0, outer = 0;
    bool done = false;
};

int build(const int* model, int element, int* position, int* lists, PlateOutline& o, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &element, &type, &form, ier)) return host::kFailed;
    int part = element;
    if (type == 17 && gj2pre(model, &element, &part, ier)) return host::kFailed;
    int count = 0, support = 0;
    if (gj7tfp(model, &part, &count, &support, ier)) {
        // Not a part of the structure: no outline.
        gj0rjo();
        hulfreep::forget_error(ier);
        return host::kOk;
    }
    if (count < 1) return host::kOk;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    int representation = 0;
    if (gj2erp(model, &support, &representation, ier)) return host::kFailed;
    const int plane = first_of(representation, ier);
    if (plane < 0) return host::kFailed;
    host::Name8 cls;
    if (hulfreep::class_of(model, part, &cls, ier)) return host::kFailed;
    int plane_type = 0;
    if (plane != 0 && girtps(model, &plane, &plane_type, &form, ier)) return host::kFailed;
    if (cls.raw() != "F2BPLATE" || plane_type != 4) return host::kOk;

    int face = element;
    if (type == 40) {
        int elements = 0;
        if (gj2erp(model, &element, &elements, ier)) return host::kFailed;
        face = first_of(elements, ier);
        if (face < 0) return host::kFailed;
    }
    int points = 0, handle = 0, index = 0;
    if (gcwtri(model, &face, &t[3], &t[2], &points, &handle, &index, ier)) return host::kFailed;
    std::vector<double> table(3 * static_cast<std::size_t>(points));
    if (handle != 0) {
        const double* values = host::table_at<double>(host::table_anchor(), index + 1, sizeof(double));
        for (std::size_t k = 0; k < table.size(); ++k) table[k] = values[k];
        int e = 0;
        giares(&handle, &e);
    }

    // Points off the support's plane enter through their projection onto it.
    std::array<double, 3> normal{}, on_plane{};
    if (ysirpl(&plane, on_plane.data(), normal.data(), ier)) return host::kFailed;
    std::array<double, 9> plane_data{};
    if (hulfreep::read_plane_data(model, plane, &plane_data, ier)) return host::kFailed;
    const std::array<double, 9> frame9 = hulfreep::across(plane_data.data());  // origin, first axis, second
    const double d = -(normal[0] * on_plane[0] + normal[1] * on_plane[1] + normal[2] * on_plane[2]);
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (std::size_t k = 0; k < table.size(); k += 3) {
        const double off = normal[0] * table[k] + normal[1] * table[k + 1] + normal[2] * table[k + 2] + d;
        if (length > 0 && std::fabs(off) / length < t[1]) continue;
        // The foot on the plane (its normal is a unit vector).
        for (std::size_t i = 0; i < 3; ++i) table[k + i] -= off * normal[i];
    }

    // Plane coordinates: the inverse of the plane's frame (first axis, second axis, normal, origin).
    double frame[12] = {frame9[3], frame9[4], frame9[5], frame9[6], frame9[7], frame9[8],
                        normal[0], normal[1], normal[2], frame9[0], frame9[1], frame9[2]};
    double inverse[12] = {};
    const int flag = 0;
    if (gumin3(frame, &flag, inverse, ier)) return host::kFailed;
    for (std::size_t k = 0; k < table.size(); k += 3) {
        gumat6(inverse, &table[k], &table[k]);
        table[k + 2] = 0;
    }
    if (sort_points(table, t[1], ier)) return host::kFailed;
    std::vector<Point> sorted;
    for (std::size_t k = 0; k < table.size(); k += 3) sorted.push_back({table[k], table[k + 1], 0});

    const int four = 4;
    if (gusini(&four, &o.outer, ier) || gusini(&four, &o.inner, ier)) return host::kFailed;
    for (const Point& corner : outline(sorted, t[1])) {
        Point at{};
        gumat6(frame, corner.data(), at.data());
        int point = 0;
        if (gictem(model, ier) || giwpt(model, at.data(), &point, ier)) return host::kFailed;
        o.points.push_back(point);
        if (hulfreep::push_handle(&o.inner, point, ier)) return host::kFailed;
    }
    if (hulfreep::push_handle(&o.outer, o.inner, ier)) return host::kFailed;
    o.inner = 0;
    *lists = o.outer;
    o.outer = 0;
    *position = 1;
    o.done = true;
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2mrl(const int* model, const int* element, int* position, int* lists, int* ier) {
    *ier = 0;
    *position = 0;
    *lists = 0;
    PlateOutline o(model);
    if (!build(model, *element, position, lists, o, ier)) return host::kOk;
    *position = 0;
    *lists = 0;
    if (hulfreep::debugging()) {
        std::printf(" >>>   sh2mrl sort en erreur :  %d\n", *ier);
        std::fflush(stdout);
    }
    return host::kFailed;
}

}  // extern "C"
