// Circles, arcs, ellipses, parabolas and hyperbolas through the module's entries WG1WRI and
// WG2REA: drawings ezdxf writes imported, host drawings exported and read by ezdxf, and host
// drawings taken through a file and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "curve_fixture.h"
#include "import_fixture.h"

namespace {

using curve_test::Curve;
constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;
// Angles pass between degrees and radians by the exchange's factors, which agree with pi to nine
// places: points of curves a few units across agree to within this.
constexpr double kAngleTolerance = 1e-7;
// The export writes coordinates with six decimals, extrusion directions too: points a few units
// from the origin move by up to a few millionths.
constexpr double kFileTolerance = 1e-5;

// Drafting circles, arcs, ellipses, a parabola and a hyperbola, and space ones in planes up, down,
// turned and tilted. Curve tolerance 0.01.
constexpr const char* kCurves = R"(model 100000 10
tolerances 0.01 0.001 100000 0.03 20
draft A3
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
dcircle 5 5 2 0 360 layer=5 colour=3
dcircle 1 2 3 30 120
dcircle -4 -4 1.5 300 405
dellipse 3 4 4 2 30 0 360 layer=9
dellipse 0 0 3 1 -20 45 270
dparabola 1 1 2 30 -1 1
dhyperbola 0 0 2 40 10 -1 1.5
set GEO
circle 0 1 0 0 0 0.8660254037844386 0 0 0.5 2 3 4 1.5 0 360 layer=7 colour=4
circle 2 1 0 3 0 0.8660254037844386 4 0 0.5 2 3 4 2.5 10 200
circle 5 1 0 2 0 -1 7 0 0 5 2 7 1.5 0 90
circle 0 0.6 -0.8 0 0.8 0.6 0 0 0 1 1 1 2 20 80
ellipse 0 0.6 -0.8 0 0.8 0.6 3 0 0 3 4 3 4 2 30 0 360
ellipse 0 1 0 0 0 0.6 0 0 0.8 1 2 3 3 1.5 -15 20 300
ellipse 0 1 0 0 0 -1 0 0 0 1 2 3 3 1.5 20 10 100
parabola 0 1 0 0 0 1 5 0 0 1 2 5 2 30 -1 1
hyperbola 0 1 0 0 0 0.6 0 0 0.8 0 0 0 2 40 10 -1 1.5
)";

// The object system of an extrusion direction (the arbitrary-axis rule): rows X, Y, Z.
std::array<double, 9> ObjectAxes(std::array<double, 3> n) {
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= len;
    const bool near_z = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64;
    const std::array<double, 3> w = near_z ? std::array<double, 3>{0, 1, 0}
                                           : std::array<double, 3>{0, 0, 1};
    std::array<double, 3> x = {w[1] * n[2] - w[2] * n[1], w[2] * n[0] - w[0] * n[2],
                               w[0] * n[1] - w[1] * n[0]};
    const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& c : x) c /= lx;
    const std::array<double, 3> y = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2],
                                     n[0] * x[1] - n[1] * x[0]};
    return {x[0], x[1], x[2], y[0], y[1], y[2], n[0], n[1], n[2]};
}

// A parabola or hyperbola of the host model as the points it runs through: local (x, y) of its
// parameter, turned by its angle and moved to its point in the object system of its plane.
struct Conic {
    std::function<std::array<double, 2>(double)> local;
    double w1, w2, angle, at[3];
    std::array<double, 9> axes;  // rows X, Y, Z of the object system; the identity for drafting
    std::array<double, 3> Point(double w) const {
        const auto l = local(w);
        const double c = std::cos(angle * kRad), s = std::sin(angle * kRad);
        // `at` in object coordinates, then the turned local point, back to world.
        double q[3];
        for (int r = 0; r < 3; ++r) {
            q[r] = axes[3 * r] * at[0] + axes[3 * r + 1] * at[1] + axes[3 * r + 2] * at[2];
        }
        q[0] += c * l[0] - s * l[1];
        q[1] += s * l[0] + c * l[1];
        std::array<double, 3> p{};
        for (int k = 0; k < 3; ++k) p[k] = axes[k] * q[0] + axes[3 + k] * q[1] + axes[6 + k] * q[2];
        return p;
    }
};

std::vector<Conic> HostConics(const host::model::Model& m) {
    using namespace host::model;
    std::vector<Conic> out;
    import_test::ForEachElement(m, [&](const Header& h, auto v) {
        const bool space = h.type == kind::kParabola || h.type == kind::kHyperbola;
        if (!space && h.type != kind::kDrawParabola && h.type != kind::kDrawHyperbola) return;
        Conic c;
        c.axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::size_t at = 0;
        if (space) {
            const double x1[3] = {v(1), v(4), v(7)}, x2[3] = {v(2), v(5), v(8)};
            c.axes = ObjectAxes({x1[1] * x2[2] - x1[2] * x2[1], x1[2] * x2[0] - x1[0] * x2[2],
                                 x1[0] * x2[1] - x1[1] * x2[0]});
            for (int k = 0; k < 3; ++k) c.at[k] = v(9 + k);
            at = 12;
        } else {
            c.at[0] = v(0), c.at[1] = v(1), c.at[2] = 0;
            at = 2;
        }
        if (h.type == kind::kParabola || h.type == kind::kDrawParabola) {
            // y^2 = focus x, run through by y = focus w.
            const double f = v(at);
            c.local = [f](double w) { return std::array<double, 2>{f * w * w, f * w}; };
            c.angle = v(at + 1), c.w1 = v(at + 2), c.w2 = v(at + 3);
        } else {
            const double a = v(at), bb = a * std::tan(v(at + 1) * kRad);
            c.local = [a, bb](double w) {
                return std::array<double, 2>{a * std::cosh(w), bb * std::sinh(w)};
            };
            c.angle = v(at + 2), c.w1 = v(at + 3), c.w2 = v(at + 4);
        }
        out.push_back(c);
    });
    return out;
}

double SegmentDistance(const double* p, const double* a, const double* b) {
    double d[3], w[3], dd = 0, wd = 0;
    for (int k = 0; k < 3; ++k) d[k] = b[k] - a[k], w[k] = p[k] - a[k], dd += d[k] * d[k], wd += w[k] * d[k];
    const double t = dd > 0 ? std::clamp(wd / dd, 0.0, 1.0) : 0.0;
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = a[k] + t * d[k];
    return curve_test::Distance(p, q);
}

// How far p lies from the conic, measured on a dense run of its points.
double Off(const Conic& c, const double* p) {
    constexpr int kSteps = 20000;
    double best = 1e300;
    std::array<double, 3> prev = c.Point(c.w1);
    for (int k = 1; k <= kSteps; ++k) {
        const std::array<double, 3> next = c.Point(c.w1 + (c.w2 - c.w1) * k / kSteps);
        best = std::min(best, SegmentDistance(p, prev.data(), next.data()));
        prev = next;
    }
    return best;
}

// A polyline follows the conic: its ends are the conic's, its vertices lie on it and its
// segments stray no farther than the curve tolerance.
bool Follows(const curve_test::Polyline& l, const Conic& c, double tolerance) {
    const std::size_t n = l.xyz.size() / 3;
    if (n < 2) return false;
    const auto first = c.Point(c.w1), last = c.Point(c.w2);
    if (curve_test::Distance(l.xyz.data(), first.data()) > kFileTolerance ||
        curve_test::Distance(l.xyz.data() + 3 * (n - 1), last.data()) > kFileTolerance) {
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (Off(c, l.xyz.data() + 3 * k) > kFileTolerance) return false;
    }
    // The largest gap between the curve and the chords, on points of the curve.
    for (int k = 0; k <= 400; ++k) {
        const auto p = c.Point(c.w1 + (c.w2 - c.w1) * k / 400.0);
        double nearest = 1e300;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            nearest = std::min(nearest, SegmentDistance(p.data(), l.xyz.data() + 3 * j,
                                                         l.xyz.data() + 3 * (j + 1)));
        }
        if (nearest > tolerance + kFileTolerance) return false;
    }
    return true;
}

class CurvesEndToEnd : public import_test::ImportFixture {
  protected:
    CurvesEndToEnd() : ImportFixture("crv") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
    }
    // The export's declarations: drafting elements into paper space through their views.
    void ExportDeclarations(int release) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n"
                          "VLKDXF.GENERAL.MODE STRING \"graphic\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n"
                          "VLKDXF.EXPORT.VIEW_2D STRING \"explode\"\n"
                          "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                          std::to_string(release) + "\n");
    }
    static std::vector<Curve> HostCurves() {
        return curve_test::HostCurves(*host::model::slot(1));
    }
};

TEST_F(CurvesEndToEnd, EzdxfArcsCirclesAndEllipsesImportWhereEzdxfSeesThem) {
    for (const char* release : {"R12", "R2000"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            const std::string base = std::string("curves-") + release + "-" + format;
            const std::string file = dir_ + "/" + base + ".dxf";
            Make("curves", release, format, file);
            const curve_test::View view = curve_test::Read(file);
            ASSERT_EQ(view.audit, 0) << view.text;
            EmptyModel();
            ASSERT_EQ(Import(file), 0) << Log(base);
            curve_test::ExpectSameCurves(view.curves, HostCurves(), kAngleTolerance);
            // Model space gives space elements, paper space drafting ones, each counted.
            const bool r12 = std::string(release) == "R12";
            const std::string log = Log(base);
            for (const std::string row : {"Space Circle 6", "Draw Circle 3"}) {
                EXPECT_NE(log.find(row), std::string::npos) << row << "\n" << log;
            }
            if (!r12) {
                for (const std::string row : {"Space Ellipse 4", "Draw Ellipse 1"}) {
                    EXPECT_NE(log.find(row), std::string::npos) << row << "\n" << log;
                }
            }
            for (const Curve& c : HostCurves()) {
                EXPECT_TRUE(c.kind == "circle" || c.kind == "ellipse" || c.c[2] == 0.0)
                    << curve_test::Describe(c);
            }
        }
    }
}

TEST_F(CurvesEndToEnd, DraftingImportTakesCurvesOffTheXYPlaneByTheirProjection) {
    const std::string file = dir_ + "/curves.dxf";
    Make("curves", "R2000", "text", file);
    curve_test::View view = curve_test::Read(file);
    ASSERT_EQ(view.audit, 0) << view.text;
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    EmptyModel();
    ASSERT_EQ(Import(file), 0) << Log("curves");
    // What ezdxf sees of model space, flattened onto the XY plane; the ellipse whose plane stands
    // upright (extrusion (1, 0, 0)) is seen edge on: a line over the stretch it covers.
    std::vector<Curve> flat;
    const Curve* upright = nullptr;
    for (Curve& c : view.curves) {
        if (c.space != "MS") continue;
        c.c[2] = c.u[2] = c.v[2] = 0.0;
        if (std::fabs(c.u[0] * c.v[1] - c.u[1] * c.v[0]) < 1e-12) {
            upright = &c;
        } else {
            flat.push_back(c);
        }
    }
    ASSERT_NE(upright, nullptr);
    const std::vector<Curve> got = HostCurves();
    // The projection takes a flat curve for the arc, line or ellipse it is within ten times the
    // point tolerance (0.001): the circle tilted a little, an ellipse of axes 1.25 and 1.2499375,
    // comes back a circle. Every other curve runs where ezdxf has it.
    curve_test::ExpectSameCurves(flat, got, 10 * 0.001);
    for (const Curve& w : flat) {
        const double a = std::hypot(w.u[0], w.u[1]), b = std::hypot(w.v[0], w.v[1]);
        if (a != b && std::fabs(a - b) <= 10 * 0.001) continue;
        EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                                [&](const Curve& g) { return curve_test::Same(w, g, kAngleTolerance); }))
            << curve_test::Describe(w);
    }
    for (const Curve& c : got) EXPECT_TRUE(c.kind == "dcircle" || c.kind == "dellipse") << c.kind;
    // Its stretch: the ends of its run, y = 2 + 2 cos t + 1.2 sin t from t = 1 to 2, at x = 1.
    const std::vector<import_test::Element> lines = Imported();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, "dline");
    const double y1 = 2 + 2 * std::cos(2.0) + 1.2 * std::sin(2.0);
    const double y2 = 2 + 2 * std::cos(1.0) + 1.2 * std::sin(1.0);
    ASSERT_EQ(lines[0].xyz.size(), 4u);
    const auto& p = lines[0].xyz;
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[2], 1.0, 1e-12);
    EXPECT_NEAR(std::min(p[1], p[3]), y1, 1e-12);
    EXPECT_NEAR(std::max(p[1], p[3]), y2, 1e-12);
}

TEST_F(CurvesEndToEnd, ExportedCurvesReadByEzdxfRunWhereTheHostsDo) {
    for (const int release : {12, 2000}) {
        SCOPED_TRACE(release);
        ExportDeclarations(release);
        Model(kCurves);
        const std::vector<Curve> host = HostCurves();
        const std::vector<Conic> conics = HostConics(*host::model::slot(1));
        ASSERT_EQ(conics.size(), 4u);
        const std::string base = "out" + std::to_string(release);
        const std::string file = dir_ + "/" + base + ".dxf";
        ASSERT_EQ(Export(file), 0) << Log(base);
        const curve_test::View view = curve_test::Read(file);
        ASSERT_EQ(view.audit, 0) << view.text;
        // Release 12 has no ELLIPSE: every ellipse is a polyline, as is an ellipse off the XY plane.
        std::vector<Curve> exact;
        std::vector<Curve> approximated;
        for (const Curve& c : host) {
            const bool tilted = c.kind == "ellipse" && std::fabs(c.u[2]) + std::fabs(c.v[2]) > 0;
            const bool ellipse = c.kind == "ellipse" || c.kind == "dellipse";
            (ellipse && (release == 12 || tilted) ? approximated : exact).push_back(c);
        }
        curve_test::ExpectSameCurves(exact, view.curves, kFileTolerance);
        // The polylines: one for each approximated ellipse, parabola and hyperbola.
        ASSERT_EQ(view.polylines.size(), approximated.size() + conics.size()) << view.text;
        std::vector<bool> used(view.polylines.size(), false);
        const auto take = [&](auto&& follows, const std::string& what) {
            for (std::size_t k = 0; k < view.polylines.size(); ++k) {
                if (!used[k] && follows(view.polylines[k])) {
                    used[k] = true;
                    return;
                }
            }
            ADD_FAILURE() << "no polyline follows " << what << "\n" << view.text;
        };
        for (const Curve& c : approximated) {
            take(
                [&](const curve_test::Polyline& l) {
                    const std::size_t n = l.xyz.size() / 3;
                    if (n < 3) return false;
                    for (std::size_t k = 0; k < n; ++k) {
                        if (curve_test::Off(c, l.xyz.data() + 3 * k) > kFileTolerance) return false;
                    }
                    // Chords within the curve tolerance of the curve.
                    for (int k = 0; k <= 400; ++k) {
                        double p[3];
                        curve_test::At(c, c.t0 + (c.t1 - c.t0) * k / 400.0, p);
                        double nearest = 1e300;
                        for (std::size_t j = 0; j < n; ++j) {
                            const std::size_t next = (j + 1) % n;
                            if (next == 0 && !l.closed) break;
                            nearest = std::min(nearest, SegmentDistance(p, l.xyz.data() + 3 * j,
                                                                         l.xyz.data() + 3 * next));
                        }
                        if (nearest > 0.01 + kFileTolerance) return false;
                    }
                    return true;
                },
                curve_test::Describe(c));
        }
        for (const Conic& c : conics) {
            take([&](const curve_test::Polyline& l) { return Follows(l, c, 0.01); }, "a conic");
        }
        const std::string log = Log(base);
        const std::string converted = "has been converted to a DXF 3D Polyline";
        EXPECT_EQ(log.find(converted) != std::string::npos, release == 2000) << log;
        host::model::clear_all();
    }
}

TEST_F(CurvesEndToEnd, RoundTripKeepsCirclesArcsAndEllipsesWithTheirAttributes) {
    for (const int release : {12, 2000}) {
        SCOPED_TRACE(release);
        ExportDeclarations(release);
        Model(kCurves);
        std::vector<Curve> kept;
        for (const Curve& c : HostCurves()) {
            const bool tilted = c.kind == "ellipse" && std::fabs(c.u[2]) + std::fabs(c.v[2]) > 0;
            const bool ellipse = c.kind == "ellipse" || c.kind == "dellipse";
            if (!(ellipse && (release == 12 || tilted))) kept.push_back(c);
        }
        const std::string file = dir_ + "/trip" + std::to_string(release) + ".dxf";
        ASSERT_EQ(Export(file), 0);
        Declarations("");
        EmptyModel();
        ASSERT_EQ(Import(file), 0) << Log("trip" + std::to_string(release));
        curve_test::ExpectSameCurves(kept, HostCurves(), kFileTolerance, true);
    }
}

}  // namespace
