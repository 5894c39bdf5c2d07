// Geometry written to drawing files through its DXF entities, read by the peer: audit-clean, and
// every entity's points along its whole range where the geometry has them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "dxf/tests/geometry_fixture.h"
#include "dxf/tests/peer_lines.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

// Number of steps each curve is divided into. The peer's dump and Samples are both given it, and
// the sampled curves are compared index by index over kSteps + 1 points.
constexpr int kSteps = 24;

class GeometryPeer : public GeometryModelTest {
  protected:
    // Puts an arc in geo_ with a fixed centre off the origin and a depth of 0.75, so that a lost
    // centre or depth shows in the points. An empty m is passed on as a null matrix.
    MDA_PTR Arc(double r, double a0, double a1, const std::vector<double>& m) {
        const double c[2] = {0.5, -1};
        MDA_PTR p = 0;
        // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function
        // that returns a value. After a failure the test goes on with whatever p holds, 0 unless
        // the call changed it.
        EXPECT_EQ(gcr_Arc(0, 0, c, 0.75, r, a0, a1, m.empty() ? nullptr : m.data(), geo_, &p), 0);
        return p;
    }
    MDA_PTR Ellipse(double a, double b, double t0, double t1, const std::vector<double>& m) {
        const double c[2] = {1, 2};
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_EllipticalConic(0, 0, c, -0.5, a, b, t0, t1, 0.3, m.empty() ? nullptr : m.data(),
                                      geo_, &p),
                  0);
        return p;
    }
    // Splits one line of the peer's output at blanks: the first word goes to kind, and each later
    // word is one "x,y,z" point. A coordinate that cannot be read stays 0, so "1,2" gives (1, 2,
    // 0).
    static std::vector<std::array<double, 3>> Parse(const std::string& line, std::string* kind) {
        std::istringstream in(line);
        in >> *kind;
        std::vector<std::array<double, 3>> out;
        for (std::string t; in >> t;) {
            std::array<double, 3> p{};
            std::sscanf(t.c_str(), "%lf,%lf,%lf", &p[0], &p[1], &p[2]);
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(GeometryPeer, WrittenCurvesReadByThePeerCleanAndOnTheirGeometry) {
    const auto tilt = Turn({1, 1, 0.2}, 0.9, {3, -1, 2});
    const auto steep = Turn({0, 1, 0}, 1.4, {0, 0, 0});
    const auto under = Turn({1, 0, 0}, std::numbers::pi, {2, 1, -4});
    // Middle weight of the three-point quadratic spline below, cos 45° or about 0.7071: the weight
    // with which a right-angled, equal-sided control triangle gives a quarter circle.
    const double h = std::sqrt(0.5);
    // The circle flag selects the order-free check further down; radius is read only when it is
    // set.
    struct Case {
        const char* kind;
        MDA_PTR geometry;
        bool circle = false;
        double radius = 0;
    };
    // Line i of the peer's dump is matched with case i, so the order here is the order of
    // conversion. Edge cases include an arc whose end angle passes a full turn (5.5 to 8.0), an
    // ellipse whose second semi-axis is the longer (2 and 5), and a closed spline on uniform knots
    // whose last three control points repeat its first three.
    std::vector<Case> cases = {
        {"ARC", Arc(2, 0.3, 2.9, {})},
        {"ARC", Arc(3, 5.5, 8.0, tilt)},
        {"ARC", Arc(1.5, 0.2, 2.2, under)},
        {"ARC", Arc(1.5, 1.0, 5.0, steep)},
        {"CIRCLE", Arc(2.5, 0, 2 * std::numbers::pi, tilt), true, 2.5},
        {"ELLIPSE", Ellipse(3, 1, 0.5, 5.0, {})},
        {"ELLIPSE", Ellipse(2, 5, 1.0, 4.0, tilt)},
        {"ELLIPSE", Ellipse(4, 1, 0, 2 * std::numbers::pi, steep)},
        {"SPLINE", Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                        {0, 0, 0, 1, 1, 2, 1, 1, 3, 2, 0, 1, 4, 0, -1, 1, 5, 1, 0, 1})},
        {"SPLINE", Nurb(2, {0, 0, 0, 1, 1, 1}, {2, 0, 0, 1, 2, 2, 0, h, 0, 2, 0, 1})},
        {"SPLINE", Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                        {0, 0, 0, 1, 2, 3, 0, 1, 4, 0, 1, 1, -1, 2, 0, 1, 0, 0, 0, 1})},
        {"SPLINE", Nurb(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                        {0,  0, 0, 1, 4, 0, 1, 1, 5, 3, 0, 1, 2, 5, -1, 1,
                         -1, 3, 0, 1, 0, 0, 0, 1, 4, 0, 1, 1, 5, 3, 0,  1})},
    };
    for (const auto& c : cases) {
        MDA_PTR d = 0;
        ASSERT_EQ(dgdx_GetDXFData(0, c.geometry, model_, &d), 0) << c.kind;
    }
    // The entities are made once and written twice; only the file type on the model changes
    // between the rounds.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type == 2 ? "text" : "binary");
        // Text files carry reals to six decimals: a point is off by the rounding of its centre or
        // control points and radius, and by its radius times the rounding of the extrusion
        // direction; binary files carry them whole.
        const double tol = type == 2 ? 5e-6 : 1e-12;
        dxfi__ModelInfo(model_)->version = 2000;
        dxfi__ModelInfo(model_)->file_type = type;
        const std::string file = tmp_ + "/geometry" + std::to_string(type) + ".dxf";
        ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model_, file.c_str(), nullptr), 0);
        const auto lines = peer::Lines(peer::Script("geometry_peer.py", "dump " + file + " " + std::to_string(kSteps)));
        // One line per entity plus the closing AUDIT line. The second, coarser dump in the message
        // runs only when the assertion fails, to show what the peer found.
        ASSERT_EQ(lines.size(), cases.size() + 1) << peer::Script("geometry_peer.py", "dump " + file + " 1");
        EXPECT_EQ(lines.back(), "AUDIT 0");
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(i);
            std::string kind;
            const auto seen = Parse(lines[i], &kind);
            EXPECT_EQ(kind, cases[i].kind);
            // Has to stop the test on a mismatch, since the loops below index seen up to kSteps.
            ASSERT_EQ(seen.size(), static_cast<std::size_t>(kSteps + 1));
            const auto want = Samples(cases[i].geometry, kSteps);
            if (cases[i].circle) {
                // The peer starts a circle on its own axis: each point on the circle.
                std::array<double, 3> centre{}, n{};
                // Four steps round a full circle give points a quarter turn apart: q[0] and q[2]
                // are opposite, so their midpoint is the centre, while q[0] and q[1] span the
                // plane.
                const auto q = Samples(cases[i].geometry, 4);
                for (int j = 0; j < 3; ++j) centre[j] = (q[0][j] + q[2][j]) / 2;
                const double u[3] = {q[0][0] - centre[0], q[0][1] - centre[1], q[0][2] - centre[2]};
                const double v[3] = {q[1][0] - centre[0], q[1][1] - centre[1], q[1][2] - centre[2]};
                // Cross product of two perpendicular radii, hence normal to the circle's plane.
                // Its length is the radius squared, 6.25 for radius 2.5, so it is divided by nl
                // before use.
                n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (const auto& p : seen) {
                    double along = 0, r2 = 0;
                    for (int j = 0; j < 3; ++j) {
                        const double d = p[j] - centre[j];
                        // Gathers the signed height above the circle's plane and the squared
                        // distance from the centre. Both are needed: the distance alone would
                        // accept any point of the sphere.
                        along += d * n[j] / nl, r2 += d * d;
                    }
                    EXPECT_NEAR(along, 0.0, tol);
                    EXPECT_NEAR(std::sqrt(r2), cases[i].radius, tol);
                }
                continue;
            }
            // A pointwise comparison, so start, direction and spacing must agree too; a curve
            // written backwards would fail although it covers the same points.
            for (int k = 0; k <= kSteps; ++k)
                for (int j = 0; j < 3; ++j) EXPECT_NEAR(seen[k][j], want[k][j], tol) << "step " << k;
        }
    }
}

}  // namespace

namespace {

// Covers the opposite direction: the peer writes the drawing, and its entities are parsed and
// converted to geometry in geo_.
class DrawingPeer : public GeometryPeer {
  protected:
    // The distance of a point from a curve; for a composite, from the nearest of its members.
    static double Distance(MDA_PTR g, const std::array<double, 3>& p) {
        if (TF(g) == GDX_COMP_CURVE_TF) {
            const auto c = Read<gdx_comp_curve>(g);
            // Larger than any real distance here, so a composite without members returns it and
            // fails the caller's limit.
            double d = 1e300;
            for (int i = 0; i < c.num_of_curves; ++i) d = std::min(d, Distance(c.curves[i], p));
            return d;
        }
        double foot[3], t = 0;
        gdx_ProjectPointCurve(64, g, p.data(), 0, 5, foot, &t);
        return std::hypot(foot[0] - p[0], foot[1] - p[1], foot[2] - p[2]);
    }
};

// The curves of a drawing of the peer's, read and converted to geometry in file order.
TEST_F(DrawingPeer, PeerCurvesBecomeGeometryOnThePeersCurves) {
    struct Kind {
        int tfi;
        const char* name;
    };
    // Maps each entity list to the word the peer prints for it. Two lists map to ARC, so both
    // kinds of arc entity are matched with the same word.
    const Kind kinds[] = {
        {DXF_ARC_TFI, "ARC"},           {DXF_ARC_EXT_TFI, "ARC"},
        {DXF_CIRCLE_TFI, "CIRCLE"},     {DXF_ELLIPSE_TFI, "ELLIPSE"},
        {DXF_2DPOLYLINE_TFI, "POLYLINE2D"}, {DXF_3DPOLYLINE_TFI, "POLYLINE3D"},
        {DXF_LWPOLYLINE_TFI, "LWPOLYLINE"}, {DXF_SPLINE_TFI, "SPLINE"},
    };
    const struct {
        const char* version;
        bool binary;
    } files[] = {{"R2000", false}, {"R2000", true}, {"R12", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.version) + (f.binary ? " binary" : " text"));
        // The "b" keeps the two R2000 files apart: peer_R2000.dxf is text and peer_R2000b.dxf is
        // binary.
        const std::string file = tmp_ + "/peer_" + f.version + (f.binary ? "b" : "") + ".dxf";
        peer::Script("geometry_peer.py", std::string("make ") + file + " " + f.version + (f.binary ? " bin" : ""));
        const auto lines = peer::Lines(peer::Script("geometry_peer.py", "dump " + file + " " + std::to_string(kSteps)));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "AUDIT 0");
        // A new model for each file, so that the lists walked below hold only this file's
        // entities.
        const int m = NewDxfModel();
        ASSERT_EQ(dxfi_ParseFile(0, m, file.c_str(), nullptr), 0);
        // Entity numbers grow in the order the reader makes the entities: the file's order.
        std::vector<std::pair<MDA_PTR, std::string>> read;
        MDA_ENTITY_LIST* lists = mda__Model[m].entity_lists;
        for (const Kind& k : kinds) {
            if (lists->counts[k.tfi] <= 0) continue;
            // The walk continues from the list's cursor, so it is set back to the head first; the
            // loop ends at the first nonzero return.
            lists->cursors[k.tfi] = lists->heads[k.tfi];
            for (MDA_PTR p = 0; mda_CycleEntityList(lists, k.tfi, &p) == 0;) read.emplace_back(p, k.name);
        }
        // The lists were gathered kind by kind. Pairs sort by entity number first, which restores
        // the file's order that the indexing of lines[i] relies on.
        std::sort(read.begin(), read.end());
        // The extra line is the AUDIT line. An entity read as a type absent from kinds would also
        // make the counts differ.
        ASSERT_EQ(read.size() + 1, lines.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            std::string kind;
            const auto seen = Parse(lines[i], &kind);
            SCOPED_TRACE(lines[i].substr(0, 40));
            // The peer's separate word for a spline given by fit points is folded into SPLINE to
            // match the table above; from here on only the number of points tells the two apart.
            if (kind == "SPLINEFIT") kind = "SPLINE";
            ASSERT_EQ(read[i].second, kind);
            MDA_PTR g = 0;
            ASSERT_EQ(dgdx_GetGDXData(DGDX_PLAIN, read[i].first, nullptr, geo_, &g), 0);
            // Vertices are compared exactly, with no tolerance. The points lie in one flat array,
            // so vertex k starts at 3 * k.
            if (kind == "POLYLINE3D") {
                const auto pl = Read<gdx_polyline>(g);
                ASSERT_EQ(pl.num_of_pnts, static_cast<int>(seen.size()));
                for (std::size_t k = 0; k < seen.size(); ++k)
                    for (int j = 0; j < 3; ++j) EXPECT_EQ(pl.points[3 * k + j], seen[k][j]);
                continue;
            }
            if (kind == "ARC" || kind == "ELLIPSE" || (kind == "SPLINE" && seen.size() == kSteps + 1u)) {
                const auto want = Samples(g, kSteps);
                for (int k = 0; k <= kSteps; ++k)
                    for (int j = 0; j < 3; ++j) EXPECT_NEAR(want[k][j], seen[k][j], 1e-12) << "step " << k;
                continue;
            }
            // Circles, bulged polylines and fit points: every point of the peer's lies on the
            // geometry, and an open curve's ends are the peer's.
            for (const auto& p : seen) EXPECT_LT(Distance(g, p), 1e-10) << p[0] << "," << p[1] << "," << p[2];
            // The distance test alone would accept geometry that runs on past the peer's last
            // point. One step of Samples yields just the start and the end, and each must coincide
            // with some point of the peer's.
            if (kind != "CIRCLE" && kind != "SPLINE" && kind != "SPLINEFIT")
                for (const auto& end : Samples(g, 1)) {
                    double nearest = 1e300;
                    for (const auto& p : seen)
                        nearest = std::min(nearest, std::hypot(end[0] - p[0], end[1] - p[1], end[2] - p[2]));
                    EXPECT_LT(nearest, 1e-12);
                }
        }
    }
}

}  // namespace

namespace {

// Surfaces, meshes, shells and extruded entities written at both releases: audit-clean, with
// the kinds, counts and thicknesses the peer sees.
TEST_F(GeometryPeer, WrittenSurfacesAndMeshesReadByThePeerClean) {
    // Clamped knot vectors: c1 is a single cubic span with 8 - 3 - 1 = 4 control points, q3 has
    // three quadratic spans with 8 - 2 - 1 = 5. These are the 4 and 5 in the mesh sizes expected
    // below.
    const std::vector<double> c1 = {0, 0, 0, 0, 1, 1, 1, 1}, q3 = {0, 0, 0, 1, 2, 3, 3, 3};
    const std::vector<MDA_PTR> geometry = [&] {
        std::vector<MDA_PTR> g = {NurbSurf(3, 3, c1, c1), NurbSurf(2, 2, q3, q3),
                                  NurbSurf(2, 3, {0, 0, 0, 1, 1, 1}, c1),
                                  NurbSurf(1, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1})};
        std::vector<double> pts;
        // Five points on the unit circle at height 0.5, 1.25 radians apart. The last is at 5.0,
        // short of a full turn, so none coincide.
        for (int i = 0; i < 5; ++i) pts.insert(pts.end(), {std::cos(i * 1.25), std::sin(i * 1.25), 0.5});
        MDA_PTR s = 0;
        EXPECT_EQ(dgdx__MakePolyShell(0, pts, {{0, 1, 2}}, geo_, &s), 0);
        g.push_back(s);
        // The index lists pick corners from pts. The single triangle above is expected as a
        // 3DFACE, while this five-cornered face together with a triangle is expected as a polyface
        // mesh.
        EXPECT_EQ(dgdx__MakePolyShell(0, pts, {{0, 1, 2, 3, 4}, {0, 2, 4}}, geo_, &s), 0);
        g.push_back(s);
        const MDA_PTR gen = Arc(1, 0, 2, {});
        const double vec[3] = {0, 0, 2.5};
        // Sweeps the arc by 2.5 along Z. It is expected back not as a surface but as an ARC with
        // thickness 2.5.
        EXPECT_EQ(gcr_ExtSurf(0, 0, vec, gen, 1, geo_, &s), 0);
        g.push_back(s);
        return g;
    }();
    for (MDA_PTR g : geometry) {
        MDA_PTR d = 0;
        ASSERT_EQ(dgdx_GetDXFData(0, g, model_, &d), 0);
    }
    // The lines follow the order of geometry. The last number counts vertex records: 25 is the 4 x
    // 4 frame plus 9 fitted, 41 is 5 x 5 plus 16, and the polyface's 7 is 5 points plus 2 faces.
    const std::vector<std::string> want = {
        // Smoothing 6 cubic, 5 quadratic, 8 Bezier; frame then fitted vertices.
        "POLYLINE AcDbPolygonMesh 4 4 6 25",  "POLYLINE AcDbPolygonMesh 5 5 5 41",
        "POLYLINE AcDbPolygonMesh 3 4 8 21",  "POLYLINE AcDbPolygonMesh 2 2 0 4",
        "3DFACE 0.0000",                      "POLYLINE AcDbPolyFaceMesh 5 2 0 7",
        "ARC 2.5000",                         "AUDIT 0",
    };
    // Both releases and both file types must give the same list, so nothing in want may depend on
    // the version.
    for (int version : {12, 2000})
        for (int type : {2, 3}) {
            SCOPED_TRACE(std::to_string(version) + (type == 2 ? " text" : " binary"));
            dxfi__ModelInfo(model_)->version = version;
            dxfi__ModelInfo(model_)->file_type = type;
            const std::string file = tmp_ + "/surfaces" + std::to_string(version) + std::to_string(type) + ".dxf";
            ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model_, file.c_str(), nullptr), 0);
            // Comparing whole vectors checks the order, the number of entities and the audit
            // result at once.
            EXPECT_EQ(peer::Lines(peer::Script("geometry_peer.py", "kinds " + file)), want);
        }
}

}  // namespace
