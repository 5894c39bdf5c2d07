// Geometry to DXF entities and back: curves sampled along their whole range agree with what they
// were made from; arcs in tilted and mirrored planes, closed and periodic splines, composites,
// surfaces and meshes take the kinds and fields they should; bad input gets its message.
#include <cmath>
#include <numbers>
#include <vector>

#include "dxf/tests/geometry_fixture.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {

class GeometryBridge : public GeometryModelTest {
  protected:
    MDA_PTR Arc(double cx, double cy, double z, double r, double a0, double a1,
                const std::vector<double>& m = {}) {
        const double c[2] = {cx, cy};
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Arc(0, 0, c, z, r, a0, a1, m.empty() ? nullptr : m.data(), geo_, &p), 0);
        return p;
    }
    MDA_PTR Ellipse(double a, double b, double t0, double t1, double angle,
                    const std::vector<double>& m = {}) {
        const double c[2] = {0.5, -1};
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_EllipticalConic(0, 0, c, 0.25, a, b, t0, t1, angle,
                                      m.empty() ? nullptr : m.data(), geo_, &p),
                  0);
        return p;
    }
    MDA_PTR Polyline(const std::vector<double>& pts) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Polyline2(0, 0, static_cast<int>(pts.size() / 3), pts.data(), geo_, &p), 0);
        return p;
    }
    // The two curves at 41 fractions of their ranges.
    static void ExpectSameCurve(MDA_PTR a, MDA_PTR b, double tol) {
        for (int k = 0; k <= 40; ++k) {
            const auto p = At(a, k / 40.0), q = At(b, k / 40.0);
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[j], q[j], tol) << "sample " << k;
        }
    }
    MDA_PTR ToDxf(MDA_PTR g, int options = 0) {
        MDA_PTR d = 0;
        EXPECT_EQ(dgdx_GetDXFData(options, g, model_, &d), 0);
        return d;
    }
    MDA_PTR ToGdx(MDA_PTR d, const double* matrix = nullptr, int options = DGDX_PLAIN) {
        MDA_PTR g = 0;
        EXPECT_EQ(dgdx_GetGDXData(options, d, matrix, geo_, &g), 0);
        return g;
    }
    static std::vector<dxf_vertex> Vertices(MDA_PTR owner) {
        const auto p = Read<dxf_polyline_base1>(owner);
        std::vector<dxf_vertex> out;
        for (int i = 0; i < p.num_vtx; ++i) {
            void* e = nullptr;
            mda_LockEntity(0, p.vertex[i], &e);
            out.push_back(*static_cast<dxf_vertex*>(e));
            mda_UnlockEntity(0, p.vertex[i]);
        }
        return out;
    }
};

TEST_F(GeometryBridge, CurvesRoundTripThroughTheirDxfKinds) {
    const auto tilt = Turn({1, 1, 0.2}, 0.9, {3, -1, 2});
    auto flip =
        Turn({1, 0, 0}, std::numbers::pi);  // the plane seen from below: clockwise from above
    flip[3] = 2, flip[7] = 1, flip[11] = -4;
    const double h = std::sqrt(0.5);
    const struct {
        const char* name;
        MDA_PTR geometry;
        MDA_TF kind;
    } cases[] = {
        {"arc", Arc(1, 2, 3, 2, 0, std::numbers::pi / 2), DXF_ARC_TF},
        {"arc across 0", Arc(1, 2, 3, 2, 1.5 * std::numbers::pi, 2.5 * std::numbers::pi),
         DXF_ARC_TF},
        {"arc in a tilted plane", Arc(-1, 0.5, 0.75, 3, 0.3, 4.0, tilt), DXF_ARC_TF},
        {"clockwise arc", Arc(1, 1, 0.5, 1.5, 0.2, 2.2, flip), DXF_ARC_TF},
        {"tilted circle", Arc(1, 1, 0, 2.5, 0, 2 * std::numbers::pi, tilt), DXF_CIRCLE_TF},
        {"ellipse", Ellipse(3, 1, 0.5, 5.0, 0), DXF_ELLIPSE_TF},
        {"turned ellipse", Ellipse(3, 1, 0, 2 * std::numbers::pi, 0.7), DXF_ELLIPSE_TF},
        {"tilted ellipse, minor first", Ellipse(2, 5, 1.0, 4.0, 0.4, tilt), DXF_ELLIPSE_TF},
        {"cubic", Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {0, 0, 0, 1, 1,  2, 1, 1, 3, 2,
                                                        0, 1, 4, 0, -1, 1, 5, 1, 0, 1}),
         DXF_SPLINE_TF},
        {"rational quarter circle",
         Nurb(2, {0, 0, 0, 1, 1, 1}, {2, 0, 0, 1, 2, 2, 0, h, 0, 2, 0, 1}), DXF_SPLINE_TF},
        {"closed cubic", Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {0, 0, 0,  1, 2, 3, 0, 1, 4, 0,
                                                               1, 1, -1, 2, 0, 1, 0, 0, 0, 1}),
         DXF_SPLINE_TF},
        {"trimmed cubic",
         Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
              {0, 0, 0, 1, 1, 2, 1, 1, 3, 2, 0, 1, 4, 0, -1, 1, 5, 1, 0, 1}, {0.3, 1.6}),
         DXF_SPLINE_TF},
        {"point", Polyline({1, 2, 3}), DXF_POINT_TF},
        {"line", Polyline({1, 2, 3, -4, 5, 6}), DXF_LINE_TF},
        {"polyline", Polyline({0, 0, 0, 1, 0, 1, 1, 2, 0, 3, 2, 2}), DXF_3DPOLYLINE_TF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR d = ToDxf(c.geometry);
        ASSERT_NE(d, 0);
        EXPECT_EQ(TF(d), c.kind);
        const MDA_PTR back = ToGdx(d);
        ASSERT_NE(back, 0);
        if (c.kind == DXF_POINT_TF) {
            EXPECT_EQ(At(back, 0), At(c.geometry, 0));
            continue;
        }
        if (c.kind == DXF_CIRCLE_TF) {
            // The circle starts where its object coordinate system's X axis points: every point
            // lies on the original, in its plane at its radius.
            const auto o = At(c.geometry, 0), q = At(c.geometry, 0.25), r = At(c.geometry, 0.5);
            double centre[3], n[3], u[3], v[3];
            for (int j = 0; j < 3; ++j) centre[j] = (o[j] + r[j]) / 2, u[j] = o[j] - centre[j], v[j] = q[j] - centre[j];
            n[0] = u[1] * v[2] - u[2] * v[1], n[1] = u[2] * v[0] - u[0] * v[2], n[2] = u[0] * v[1] - u[1] * v[0];
            const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int k = 0; k <= 40; ++k) {
                const auto p = At(back, k / 40.0);
                double d3[3], dn = 0, dd = 0;
                for (int j = 0; j < 3; ++j) d3[j] = p[j] - centre[j], dn += d3[j] * n[j] / nl;
                for (int j = 0; j < 3; ++j) dd += d3[j] * d3[j];
                EXPECT_NEAR(dn, 0.0, 1e-12);
                EXPECT_NEAR(std::sqrt(dd), 2.5, 1e-12);
            }
            continue;
        }
        ExpectSameCurve(c.geometry, back, 1e-12);
    }
}

// The flags and points of the SPLINE of a closed and of a periodic curve.
TEST_F(GeometryBridge, ClosedAndPeriodicSplines) {
    // A closed cubic keeps its closed bit; ends 0.01 apart lose it.
    const MDA_PTR closed = Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                                {0, 0, 0, 1, 2, 3, 0, 1, 4, 0, 1, 1, -1, 2, 0, 1, 0, 0, 0, 1});
    const auto sc = Read<dxf_spline>(ToDxf(closed));
    EXPECT_EQ(sc.flag & 3, 1);
    const MDA_PTR near = Nurb(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                              {0, 0, 0, 1, 2, 3, 0, 1, 4, 0, 1, 1, -1, 2, 0, 1, 0.01, 0, 0, 1});
    With<gdx_nurb_curve>(near, [](gdx_nurb_curve* c) { c->closed = 1; });
    EXPECT_EQ(Read<dxf_spline>(ToDxf(near)).flag & 3, 0);

    // A closed spline-fit frame gives the wrapped curve of unclamped uniform knots; written as a
    // SPLINE and read back it is the same curve.
    std::vector<MDA_PTR> frame;
    const double pts[5][3] = {{0, 0, 0}, {4, 0, 1}, {5, 3, 0}, {2, 5, -1}, {-1, 3, 0}};
    for (const auto& p : pts) {
        MDA_PTR v = 0;
        ASSERT_EQ(dxcr_Vertex(0, 0, p, 0, DXCR_VTX_FRAME, nullptr, model_, &v), 0);
        frame.push_back(v);
    }
    MDA_PTR poly = 0;
    ASSERT_EQ(dxcr_Polyline(0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 5, frame.data(), model_, &poly), 0);
    With<dxf_polyline_base1>(poly, [](dxf_polyline_base1* p) { p->degree = 3; });
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, poly, &e), 0);
    ASSERT_EQ(mda_SetTF(e, DXF_SPLINE_FIT_TF), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, poly);
    const MDA_PTR periodic = ToGdx(poly);
    const auto g = Read<gdx_nurb_curve>(periodic);
    ASSERT_EQ(g.num_of_ctrl_pts, 8);
    EXPECT_EQ(g.knots[0], -3.0);
    EXPECT_EQ(g.knots[11], 8.0);
    EXPECT_EQ(g.bounds[0], 0.0);
    EXPECT_EQ(g.bounds[1], 5.0);
    const MDA_PTR spline = ToDxf(periodic);
    const auto s = Read<dxf_spline>(spline);
    // Its wrapped control points end where they start: closed and periodic, the ends equal.
    EXPECT_EQ(s.flag & 3, 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(s.cntrlpnt[0][j], s.cntrlpnt[s.numcntrl - 1][j]);
    EXPECT_EQ(s.numknot, 12);
    ExpectSameCurve(periodic, ToGdx(spline), 1e-12);
    // The curve closes: its two ends meet.
    const auto a = At(periodic, 0), b = At(periodic, 1);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[j], b[j], 1e-12);
}

TEST_F(GeometryBridge, ArcAnglesWithAndWithoutMatrix) {
    const struct {
        double a0, a1;
        std::vector<double> m;
        double s, e;
    } cases[] = {
        {0, std::numbers::pi / 2, {}, 0, 90},
        {0, std::numbers::pi / 2, Turn({0, 0, 1}, std::numbers::pi / 2), 90, 180},
        {1.5 * std::numbers::pi, 2.5 * std::numbers::pi, {}, 270, 450},
        {1.5 * std::numbers::pi, 2.5 * std::numbers::pi, Turn({0, 0, 1}, 0), 270, 90},
    };
    for (const auto& c : cases) {
        const auto arc = Read<dxf_arc>(ToDxf(Arc(0, 0, 0, 1, c.a0, c.a1, c.m)));
        EXPECT_NEAR(arc.sang, c.s, 1e-12);
        EXPECT_NEAR(arc.eang, c.e, 1e-12);
    }
}

TEST_F(GeometryBridge, EllipseWithTheSecondRadiusLarger) {
    const MDA_PTR conic = Ellipse(2, 5, 0.5, 2.0, 0);
    const auto before = Read<gdx_conic>(conic);
    const auto e = Read<dxf_ellipse>(ToDxf(conic));
    EXPECT_NEAR(e.majaxis[0], 0.0, 1e-15);
    EXPECT_NEAR(e.majaxis[1], 5.0, 1e-15);
    EXPECT_NEAR(e.minlen, 0.4, 1e-15);
    EXPECT_NEAR(e.strparm, 0.5 - std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(e.endparm, 2.0 - std::numbers::pi / 2, 1e-15);
    // The conic keeps its own parameters: a second conversion gives the same ELLIPSE.
    EXPECT_EQ(Read<gdx_conic>(conic).t0, before.t0);
    EXPECT_EQ(Read<dxf_ellipse>(ToDxf(conic)).strparm, e.strparm);
}

TEST_F(GeometryBridge, KindsWithoutDxfFormAreRefused) {
    MDA_PTR out = 0;
    EXPECT_EQ(dgdx_GetDXFData(0, 0, model_, &out), DGDX_NO_DXF_ENTITY);
    const double v[2] = {0, 0};
    MDA_PTR parabola = 0;
    ASSERT_EQ(gcr_ParabolicConic(0, 0, v, 0, 1, -1, 1, nullptr, geo_, &parabola), 0);
    EXPECT_EQ(dgdx_GetDXFData(0, parabola, model_, &out), DGDX_NO_DXF_ENTITY);
    EXPECT_EQ(out, 0);
}

TEST_F(GeometryBridge, CompositeAsOnePolylineOrMemberByMember) {
    const double tols[4] = {1e-3, 1e-7, 1e-3, 1e-3};
    // A three-point polyline and an open arc that starts where it ends: one 3D POLYLINE.
    const MDA_PTR pl = Polyline({-2, 1, 0, -1, 1, 0, 0, 1, 0});
    const MDA_PTR arc = Arc(0, 0, 0, 1, std::numbers::pi / 2, std::numbers::pi);
    MDA_PTR members[2] = {pl, arc}, comp = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 2, members, nullptr, nullptr, geo_, &comp), 0);
    const MDA_PTR d = ToDxf(comp);
    ASSERT_EQ(TF(d), DXF_3DPOLYLINE_TF);
    const auto vs = Vertices(d);
    ASSERT_EQ(vs.size(), 4u);
    const double want[4][3] = {{-2, 1, 0}, {-1, 1, 0}, {0, 1, 0}, {-1, 0, 0}};
    const double bulge[4] = {0, 0, std::tan(std::numbers::pi / 8), 0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(vs[i].xyzloc[j], want[i][j], 1e-15) << i;
        EXPECT_NEAR(vs[i].bulge, bulge[i], 1e-15) << i;
        EXPECT_EQ(vs[i].vflag, 32);
        EXPECT_EQ(vs[i].hdr.orig_db_ptr, i < 2 ? pl : arc);
    }
    EXPECT_EQ(Read<dxf_polyline_base1>(d).hdr.orig_db_ptr, comp);

    // A member used backwards gives its points in the composite's order and is left as it was.
    const MDA_PTR rev = Polyline({0, 3, 0, 0, 1, 0});
    MDA_PTR m2[2] = {pl, rev}, comp2 = 0;
    char senses[2] = {1, 0};
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 2, m2, senses, nullptr, geo_, &comp2), 0);
    const auto v2 = Vertices(ToDxf(comp2));
    ASSERT_EQ(v2.size(), 4u);
    EXPECT_EQ(v2[2].xyzloc[1], 1.0);
    EXPECT_EQ(v2[3].xyzloc[1], 3.0);
    EXPECT_EQ(Read<gdx_polyline>(rev).points[1], 3.0);
    // So is an arc used backwards: the composite reads the same after its conversion.
    MDA_PTR m6[2] = {Polyline({-2, 0, 0, -1, 0, 0}),
                     Arc(0, 0, 0, 1, std::numbers::pi / 2, std::numbers::pi)},
            comp6 = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 2, m6, senses, nullptr, geo_, &comp6), 0);
    const auto was = Samples(comp6, 16);
    const auto v6 = Vertices(ToDxf(comp6));
    ASSERT_EQ(v6.size(), 3u);
    EXPECT_NEAR(v6[2].xyzloc[1], 1.0, 1e-15);
    const auto now = Samples(comp6, 16);
    for (int k = 0; k <= 16; ++k)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(now[k][j], was[k][j], 1e-14) << k;

    // A NURBS member sends the composite member by member; the result is the last member's.
    const MDA_PTR line = Polyline({-1, 0, 0, 0, 0, 0});
    const MDA_PTR cubic = Nurb(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1});
    MDA_PTR m3[2] = {line, cubic}, comp3 = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 2, m3, nullptr, nullptr, geo_, &comp3), 0);
    const int lines = KindCount(model_, DXF_LINE_TFI);
    EXPECT_EQ(TF(ToDxf(comp3)), DXF_SPLINE_TF);
    EXPECT_EQ(KindCount(model_, DXF_LINE_TFI), lines + 1);

    // A member without a DXF form does not stop the others: its failure is answered.
    const double vertex[2] = {0, 0};
    MDA_PTR parabola = 0;
    ASSERT_EQ(gcr_ParabolicConic(0, 0, vertex, 0, 1, -1, 1, nullptr, geo_, &parabola), 0);
    const MDA_PTR after = Polyline({0.5, 0.5, 0, 3, 3, 0});
    MDA_PTR m5[3] = {line, parabola, after}, comp5 = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 3, m5, nullptr, nullptr, geo_, &comp5), 0);
    MDA_PTR out = 0;
    EXPECT_EQ(dgdx_GetDXFData(0, comp5, model_, &out), DGDX_NO_DXF_ENTITY);
    EXPECT_EQ(KindCount(model_, DXF_LINE_TFI), lines + 3);

    // A closed arc member becomes a CIRCLE.
    const MDA_PTR circle = Arc(0, 0, 0, 1, 0, 2 * std::numbers::pi);
    const MDA_PTR spoke = Polyline({1, 0, 0, 2, 0, 0});
    MDA_PTR m4[2] = {circle, spoke}, comp4 = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, tols, 2, m4, nullptr, nullptr, geo_, &comp4), 0);
    const int circles = KindCount(model_, DXF_CIRCLE_TFI);
    EXPECT_EQ(TF(ToDxf(comp4)), DXF_LINE_TF);
    EXPECT_EQ(KindCount(model_, DXF_LINE_TFI), lines + 4);
    EXPECT_EQ(KindCount(model_, DXF_CIRCLE_TFI), circles + 1);
}

// An arc as a two-vertex 2D polyline: its vertices in the extrusion's object coordinates, the
// segment's bulge bringing back the arc.
TEST_F(GeometryBridge, ArcAsBulgedPolyline) {
    const auto tilt = Turn({1, -0.5, 0.3}, 1.1, {2, 0, 1});
    for (const auto& m : {std::vector<double>{}, tilt}) {
        const MDA_PTR arc = Arc(0.5, -1, 2, 1.5, 0.4, 3.9, m);
        MDA_PTR d = 0;
        ASSERT_EQ(dgdx_GetDXFData(DGDX_ARC_AS_PLINE, arc, model_, &d), 0);
        ASSERT_EQ(TF(d), DXF_2DPOLYLINE_TF);
        EXPECT_EQ(Vertices(d).size(), 2u);
        const MDA_PTR back = ToGdx(d);
        ASSERT_EQ(TF(back), GDX_ARC_TF);
        ExpectSameCurve(arc, back, 1e-12);
    }
}

TEST_F(GeometryBridge, SurfacesAndMeshes) {
    // A bicubic single patch: a B-spline surface of degree 3 whose frame comes back as the same
    // surface.
    const MDA_PTR surf = NurbSurf(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1});
    const MDA_PTR mesh = ToDxf(surf);
    ASSERT_EQ(TF(mesh), DXF_BSPLINE_SURF_TF);
    const auto hdr = Read<dxf_polyline_base1>(mesh);
    EXPECT_EQ(hdr.degree, 3);
    EXPECT_EQ(hdr.mmcnt, 4);
    EXPECT_EQ(hdr.mncnt, 4);
    const MDA_PTR back = ToGdx(mesh);
    ASSERT_EQ(TF(back), GDX_NURB_SURF_TF);
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            double p[3], q[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, i / 6.0, j / 6.0, p), 0);
            ASSERT_EQ(gdx_EvalSurfacePnt(0, back, i / 6.0, j / 6.0, q), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-12);
        }

    // A plane: a LINE from its centre along u, extruded by v.
    MDA_PTR plane = 0;
    void* e = nullptr;
    ASSERT_EQ(mda_AllocateEntity2(0, geo_, GDX_PLANE_TF, &e, &plane), 0);
    auto* pl = static_cast<gdx_plane*>(e);
    pl->axis_vec[0] = 1, pl->ref_vec[1] = 1, pl->u_parm = 10, pl->v_parm = 4;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, plane);
    const MDA_PTR line = ToDxf(plane);
    EXPECT_EQ(TF(line), DXF_LINE_EXT_TF);
    const auto l = Read<dxf_line>(line);
    EXPECT_EQ(l.dxfhdr.thickness, 4.0);
    EXPECT_EQ(l.dxfhdr.extrusion[2], 1.0);
    double end[3];
    gdx_EvalSurfacePnt(0, plane, 10, 0, end);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(l.xyzend[k], end[k]);

    // An extruded surface over a line: the LINE with the extrusion's length as thickness.
    const MDA_PTR gen = Polyline({0, 0, 0, 1, 0, 0});
    MDA_PTR ext = 0;
    const double vec[3] = {0, 0, 5};
    ASSERT_EQ(gcr_ExtSurf(0, 0, vec, gen, 1, geo_, &ext), 0);
    const auto el = Read<dxf_line>(ToDxf(ext));
    EXPECT_EQ(el.dxfhdr.thickness, 5.0);
    EXPECT_EQ(el.dxfhdr.extrusion[2], 1.0);

    // Shells: one triangle is a 3DFACE with its last corner twice; a pentagon a polyface mesh.
    const auto shell = [&](std::vector<std::vector<int>> polys) {
        std::vector<double> pts;
        for (int i = 0; i < 5; ++i) pts.insert(pts.end(), {std::cos(i * 1.2566), std::sin(i * 1.2566), 0});
        MDA_PTR s = 0;
        EXPECT_EQ(dgdx__MakePolyShell(0, pts, polys, geo_, &s), 0);
        return s;
    };
    const MDA_PTR face = ToDxf(shell({{0, 1, 2}}));
    ASSERT_EQ(TF(face), DXF_3DFACE_TF);
    const auto f = Read<dxf_3dface>(face);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.xyz4[k], f.xyz3[k]);
    const MDA_PTR pf = ToDxf(shell({{0, 1, 2, 3, 4}}));
    EXPECT_EQ(TF(pf), DXF_POLYFACE_MESH_TF);
    const auto back_shell = Read<gdx_poly_shell>(ToGdx(ToDxf(shell({{0, 1, 2}, {0, 2, 3, 4}}))));
    EXPECT_EQ(back_shell.num_points, 5);
    ASSERT_EQ(back_shell.num_polygons, 2);
    EXPECT_EQ(back_shell.polygons[1].num_polygon_pnts, 4);
    EXPECT_EQ(back_shell.polygons[1].polygon_pnts[3], 4);
}

// The frame a surface allows: degree 2 or 3 alike in both directions a B-spline surface, a
// single patch of other degrees a Bezier surface, anything else a mesh of its points; rational
// surfaces and uneven or multiple knots have none.
TEST_F(GeometryBridge, SurfaceFormsAndRefusals) {
    const std::vector<double> q3 = {0, 0, 0, 1, 2, 3, 3, 3}, c1 = {0, 0, 0, 0, 1, 1, 1, 1},
                              b2 = {0, 0, 0, 1, 1, 1}, l2 = {0, 0, 1, 2, 2};
    const struct {
        const char* name;
        int du, dv;
        std::vector<double> uk, vk;
        double weight;
        MDA_TF kind;
        int degree;
    } cases[] = {
        {"biquadratic", 2, 2, q3, q3, 1, DXF_BSPLINE_SURF_TF, 2},
        {"bicubic patch", 3, 3, c1, c1, 1, DXF_BSPLINE_SURF_TF, 3},
        {"patch of degrees 2 and 3", 2, 3, b2, c1, 1, DXF_BEZIER_BSPLINE_SURF_TF, 0},
        {"two spans of degrees 2 and 3", 2, 3, {0, 0, 0, 1, 2, 2, 2}, c1, 1, DXF_POLYGON_MESH_TF, 0},
        {"bilinear", 1, 1, l2, l2, 1, DXF_POLYGON_MESH_TF, 0},
        {"uneven spans", 2, 2, {0, 0, 0, 1, 3, 3, 3}, q3, 1, 0, 0},
        {"double interior knot", 2, 2, {0, 0, 0, 1, 1, 2, 2, 2}, q3, 1, 0, 0},
        {"rational", 2, 2, q3, q3, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR s = NurbSurf(c.du, c.dv, c.uk, c.vk, c.weight);
        MDA_PTR out = 0;
        const KXX_CODE rc = dgdx_GetDXFData(0, s, model_, &out);
        if (c.kind == 0) {
            EXPECT_EQ(rc, DGDX_GDX_ENTITY_NOT_SUPPORTED);
            EXPECT_EQ(out, 0);
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(TF(out), c.kind);
        const auto mesh = Read<dxf_polyline_base1>(out);
        if (c.kind == DXF_POLYGON_MESH_TF) {
            // The mesh of the surface's points, from corner to corner.
            const auto vs = Vertices(out);
            ASSERT_EQ(static_cast<int>(vs.size()), mesh.mmcnt * mesh.mncnt);
            EXPECT_GT(mesh.mmcnt, 1);
            double box[4], first[3], last[3];
            gdx_GetSurfPBounds(0, s, box);
            gdx_EvalSurfacePnt(0, s, box[0], box[2], first);
            gdx_EvalSurfacePnt(0, s, box[1], box[3], last);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(vs.front().xyzloc[k], first[k], 1e-12);
                EXPECT_NEAR(vs.back().xyzloc[k], last[k], 1e-12);
            }
            continue;
        }
        EXPECT_EQ(mesh.degree, c.degree);
        EXPECT_EQ(mesh.mmcnt, static_cast<int>(c.uk.size()) - c.du - 1);
        EXPECT_EQ(mesh.mncnt, static_cast<int>(c.vk.size()) - c.dv - 1);
        EXPECT_GT(mesh.smdens, 1);
    }
}

}  // namespace
