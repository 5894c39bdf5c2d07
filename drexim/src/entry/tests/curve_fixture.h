// Circles, arcs and ellipses compared by where they run: a host model's as the host holds them
// and a drawing's as ezdxf reads it, each as centre + u cos t + v sin t in world coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/model.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace curve_test {

struct Curve {
    std::string kind, space, layer;
    int colour = 0;
    double c[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    double t0 = 0, t1 = 0;
};

struct Polyline {
    std::string kind, space, layer;
    int colour = 0;
    bool closed = false;
    std::vector<double> xyz;
};

// What ezdxf reads of a drawing (dxf_curves.py).
struct View {
    std::vector<Curve> curves;
    std::vector<Polyline> polylines;
    int audit = -1;
    std::string text;
};

inline View Read(const std::string& file) {
    View view;
    view.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_curves.py '" + file + "'");
    std::istringstream in(view.text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "CURVE") {
            Curve c;
            words >> c.kind >> c.space >> c.layer >> c.colour;
            for (double* v : {c.c, c.u, c.v}) words >> v[0] >> v[1] >> v[2];
            words >> c.t0 >> c.t1;
            view.curves.push_back(c);
        } else if (what == "PLINE") {
            Polyline p;
            int closed = 0, n = 0;
            words >> p.kind >> p.space >> p.layer >> p.colour >> closed >> n;
            p.closed = closed != 0;
            p.xyz.resize(3 * static_cast<std::size_t>(n));
            for (double& v : p.xyz) words >> v;
            view.polylines.push_back(p);
        } else if (what == "AUDIT") {
            words >> view.audit;
        }
    }
    return view;
}

// The circle or ellipse of one host element (kinds circle, ellipse, dcircle, dellipse) as the
// element holds it, with the host's colour in `colour` and layer in `layer`; false for any other
// element. v(k) is the real of data word k.
template <class V>
bool HostCurve(const host::model::Header& h, V v, Curve* out) {
    using namespace host::model;
    constexpr double kRad = std::numbers::pi / 180.0;
    Curve c;
    c.colour = h.colour;
    c.layer = std::to_string(h.layer);
    double x1[3] = {1, 0, 0}, x2[3] = {0, 1, 0};
    std::size_t at = 0;
    if (h.type == kind::kCircle || h.type == kind::kEllipse) {
        for (int k = 0; k < 3; ++k) x1[k] = v(3 * k + 1), x2[k] = v(3 * k + 2);
        for (int k = 0; k < 3; ++k) c.c[k] = v(9 + k);
        at = 12;
    } else if (h.type == kind::kDrawCircle || h.type == kind::kDrawEllipse) {
        c.c[0] = v(0), c.c[1] = v(1);
        at = 2;
    } else {
        return false;
    }
    const bool ellipse = h.type == kind::kEllipse || h.type == kind::kDrawEllipse;
    c.kind = h.type == kind::kCircle ? "circle" : h.type == kind::kEllipse ? "ellipse"
             : h.type == kind::kDrawCircle ? "dcircle" : "dellipse";
    const double a = v(at), bb = ellipse ? v(at + 1) : a;
    const double turn = ellipse ? v(at + 2) * kRad : 0.0;
    const std::size_t angles = at + (ellipse ? 3 : 1);
    for (int k = 0; k < 3; ++k) {
        const double major = std::cos(turn) * x1[k] + std::sin(turn) * x2[k];
        const double minor = -std::sin(turn) * x1[k] + std::cos(turn) * x2[k];
        c.u[k] = a * major;
        c.v[k] = bb * minor;
    }
    c.t0 = v(angles) * kRad;
    c.t1 = v(angles + 1) * kRad;
    if (c.t1 <= c.t0) c.t1 += 2 * std::numbers::pi;
    *out = c;
    return true;
}

// The circles and ellipses of a host model.
inline std::vector<Curve> HostCurves(const host::model::Model& m) {
    std::vector<Curve> out;
    import_test::ForEachElement(m, [&](const host::model::Header& h, auto v) {
        Curve c;
        if (HostCurve(h, v, &c)) out.push_back(c);
    });
    return out;
}

inline void At(const Curve& c, double t, double* p) {
    for (int k = 0; k < 3; ++k) p[k] = c.c[k] + c.u[k] * std::cos(t) + c.v[k] * std::sin(t);
}

inline double Distance(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// How far p lies from the curve: from the point of the curve at p's angle when that lies in the
// curve's range, else from the nearer end.
inline double Off(const Curve& c, const double* p) {
    const double w[3] = {p[0] - c.c[0], p[1] - c.c[1], p[2] - c.c[2]};
    const auto dot = [](const double* a, const double* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const double uu = dot(c.u, c.u), uv = dot(c.u, c.v), vv = dot(c.v, c.v);
    const double det = uu * vv - uv * uv;
    const double x = (vv * dot(c.u, w) - uv * dot(c.v, w)) / det;
    const double y = (uu * dot(c.v, w) - uv * dot(c.u, w)) / det;
    double t = std::atan2(y, x);
    const double turn = 2 * std::numbers::pi;
    while (t < c.t0) t += turn;
    while (t >= c.t0 + turn) t -= turn;
    double q[3];
    if (t <= c.t1 + 1e-12) {
        At(c, t, q);
        return Distance(p, q);
    }
    double e[3];
    At(c, c.t0, q);
    At(c, c.t1, e);
    return std::fmin(Distance(p, q), Distance(p, e));
}

// Whether two curves run over the same points: nine points of each lie on the other.
inline bool Same(const Curve& a, const Curve& b, double tolerance) {
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (int k = 0; k <= 8; ++k) {
            double p[3];
            At(*from, from->t0 + (from->t1 - from->t0) * k / 8.0, p);
            if (!(Off(*to, p) <= tolerance)) return false;
        }
    }
    return true;
}

inline std::string Describe(const Curve& c) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "%s %s layer=%s colour=%d c=(%.9g %.9g %.9g) u=(%.9g %.9g %.9g) "
                  "v=(%.9g %.9g %.9g) t=%.9g..%.9g",
                  c.kind.c_str(), c.space.c_str(), c.layer.c_str(), c.colour, c.c[0], c.c[1],
                  c.c[2], c.u[0], c.u[1], c.u[2], c.v[0], c.v[1], c.v[2], c.t0, c.t1);
    return buf;
}

// Every curve of `want` has a curve of `got` that runs over the same points (each used once), of
// the same kind, layer and colour when `attributes`; there are as many of each.
inline void ExpectSameCurves(const std::vector<Curve>& want, const std::vector<Curve>& got,
                             double tolerance, bool attributes = false) {
    std::string listing = "want\n";
    for (const auto& c : want) listing += Describe(c) + "\n";
    listing += "got\n";
    for (const auto& c : got) listing += Describe(c) + "\n";
    ASSERT_EQ(want.size(), got.size()) << listing;
    std::vector<bool> used(got.size(), false);
    for (const auto& w : want) {
        bool found = false;
        for (std::size_t k = 0; k < got.size() && !found; ++k) {
            const Curve& g = got[k];
            if (attributes && (w.kind != g.kind || w.layer != g.layer || w.colour != g.colour)) {
                continue;
            }
            if (!used[k] && Same(w, g, tolerance)) used[k] = found = true;
        }
        EXPECT_TRUE(found) << "no match for " << Describe(w) << "\n" << listing;
    }
}

}  // namespace curve_test
