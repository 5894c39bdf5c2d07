// Sub-surfaces through the one entry: planes, revolved, trimmed and offset surfaces, NURBS and
// spline surfaces; the piece coincides with its source on the rectangle.
#include <cmath>
#include <functional>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mda/mda_int.h"

namespace {
using SubSurfaceExtractionTest = SurfaceFixture;
using MapSubSurfaceExtraction = std::function<void(double a, double b, double* u, double* v)>;

// The lock is already released on return, so the caller holds a bare pointer into the entity: use
// it for reading only, and not after the entity has been deleted.
void* LockedSubSurfaceExtraction(MDA_PTR p) {
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
    mda_UnlockEntity(0, p);
    return e;
}

// Every point of the piece over its rectangle lies on the source at the mapped parameters.
void ExpectOnSource(MDA_PTR source, MDA_PTR piece, const MapSubSurfaceExtraction& map) {
    // The bounds come from the piece itself, not from the rectangle asked for, because some kinds
    // give the piece its own parameters; map then carries them back to the source. An ASSERT in
    // this helper returns from the helper alone, so the calling test goes on after it.
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, piece, b), 0);
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            // Seven samples each way, both ends included, so the edges and corners of the
            // rectangle are tested as well as its inside.
            const double a = b[0] + i / 6.0 * (b[1] - b[0]), c = b[2] + j / 6.0 * (b[3] - b[2]);
            double u = 0, v = 0, p[3], q[3];
            map(a, c, &u, &v);
            ASSERT_EQ(gdx_EvalSurfacePnt(0, piece, a, c, p), 0);
            ASSERT_EQ(gdx_EvalSurfacePnt(0, source, u, v, q), 0) << u << ", " << v;
            // The allowance grows with the coordinate: near 0 it is 1e-12, at a coordinate of 5 it
            // is 6e-12.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-12 * (1 + std::fabs(q[k])));
        }
}
// For kinds whose piece keeps the parameters of its source. With it ExpectOnSource also proves
// that the parameters did not move, not just that the shapes agree.
const MapSubSurfaceExtraction kSameSubSurfaceExtraction = [](double a, double b, double* u, double* v) { *u = a, *v = b; };
}  // namespace

TEST_F(SubSurfaceExtractionTest, PlanesBecomeBilinearPatches) {
    const MDA_PTR plane = Plane(4, 6);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx_ExtractSubSurface(0, plane, model_, 1, 3, 2, 5, 1e-3, &reparm, &piece), 0);
    EXPECT_EQ(reparm, 0);
    const auto* s = static_cast<gdx_nurb_surf*>(LockedSubSurfaceExtraction(piece));
    EXPECT_EQ(s->hdr.TF, GDX_NURB_SURF_TF);
    EXPECT_EQ(s->type, 1);
    // Two equal knots at each end of a degree 1 direction make the knot range the rectangle
    // itself, u on [1, 3] and v on [2, 5]. That is why reparm is 0 and the identity map fits
    // below.
    EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + 4), (std::vector<double>{1, 1, 3, 3}));
    EXPECT_EQ(std::vector<double>(s->v_knots, s->v_knots + 4), (std::vector<double>{2, 2, 5, 5}));
    ExpectOnSource(plane, piece, kSameSubSurfaceExtraction);
    // An empty u range is refused. piece still holds the handle from the first call, so the zero
    // expected next shows that a failing call clears its output.
    EXPECT_EQ(gdx_ExtractSubSurface(0, plane, model_, 1, 1, 2, 5, 1e-3, &reparm, &piece),
              GDX_BADSUBPARMS);
    EXPECT_EQ(piece, 0u);
}

TEST_F(SubSurfaceExtractionTest, RevolvedSurfacesCutTheirGeneratrix) {
    const struct {
        const char* name;
        double a0, a1;  // angles of the source
        double u0, u1, v0, v1;
        // v is the angle, and v0 above v1 means going forward through the seam: 1.5 pi to 0.5 pi
        // gives a piece from 1.5 pi to 2.5 pi. A start past a full turn is brought down by 2 pi,
        // so 2.5 pi becomes 0.5 pi although the source runs from pi to 3 pi. In both cases the
        // piece's angles differ from those asked, and reparm is 1.
        double start, end;  // of the piece
        int reparm;
    } cases[] = {
        {"whole", 0, 2 * M_PI, 0, 2, 0, 2 * M_PI, 0, 2 * M_PI, 0},
        {"inside", 0, 2 * M_PI, 0.3, 1.5, 1.0, 2.0, 1.0, 2.0, 0},
        {"across the seam", 0, 2 * M_PI, 0, 2, 1.5 * M_PI, 0.5 * M_PI, 1.5 * M_PI, 2.5 * M_PI, 1},
        {"beyond a turn", M_PI, 3 * M_PI, 0, 2, 2.5 * M_PI, 2.8 * M_PI, 0.5 * M_PI, 0.8 * M_PI, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR rev = Rev(Bent(), {0, 0, -1}, {0.1, 0, 1}, c.a0, c.a1);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(
            gdx_ExtractSubSurface(0, rev, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece),
            0);
        EXPECT_EQ(reparm, c.reparm);
        const auto* s = static_cast<gdx_rev_surf*>(LockedSubSurfaceExtraction(piece));
        EXPECT_DOUBLE_EQ(s->start_angle, c.start);
        EXPECT_DOUBLE_EQ(s->end_angle, c.end);
        // The piece's angle, moved by whole turns into the source's angles.
        ExpectOnSource(rev, piece, [&](double a, double b, double* u, double* v) {
            *u = a, *v = b;
            while (*v < c.a0 - 1e-12) *v += 2 * M_PI;
            while (*v > c.a1 + 1e-12) *v -= 2 * M_PI;
        });
    }
}

TEST_F(SubSurfaceExtractionTest, TrimmedSurfacesTrimACopyOfTheirBase) {
    const MDA_PTR base = Wavy(false);
    const MDA_PTR trim = RectTrim(base, 0.8, 0.2, 0, 1.0, 3.0, 1);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx_ExtractSubSurface(0, trim, model_, 0.1, 0.3, 0.5, 1.5, 1e-3, &reparm, &piece), 0);
    EXPECT_EQ(reparm, 0);
    const auto* t = static_cast<gdx_rect_trim_surf*>(LockedSubSurfaceExtraction(piece));
    // The trim runs u backwards over its base, from 0.8 down to 0.2, so its own u is measured down
    // from 0.8: 0.1 lands on 0.7 and 0.3 on 0.5. The piece keeps that direction, with u0 above u1.
    EXPECT_NEAR(t->u0, 0.7, 1e-15);
    EXPECT_NEAR(t->u1, 0.5, 1e-15);
    // The piece must refer to a base of its own; sharing the handle would tie its life to the
    // source's.
    EXPECT_NE(t->surface, base);
    // The piece counts its parameters from zero again, so the map adds the corner (0.1, 0.5) of
    // the rectangle. reparm is nevertheless 0 for this kind.
    ExpectOnSource(trim, piece,
                   [](double a, double b, double* u, double* v) { *u = 0.1 + a, *v = 0.5 + b; });
}

TEST_F(SubSurfaceExtractionTest, OffsetChainsBecomeOneOffset) {
    const MDA_PTR cyl = Cylinder(2, 5);
    const MDA_PTR outer = OffsetSurf(OffsetSurf(cyl, 1), 2);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx_ExtractSubSurface(0, outer, model_, 0.5, 2.0, 1, 3, 1e-3, &reparm, &piece), 0);
    EXPECT_EQ(reparm, 1);
    const auto* o = static_cast<gdx_offset_surf*>(LockedSubSurfaceExtraction(piece));
    // The distances 1 and 2 add up to one offset of 3, a sum doubles hold exactly, hence the plain
    // equality.
    EXPECT_EQ(o->off_distance, 3.0);
    // The base under the single offset is the surface of revolution itself, not the inner offset
    // of the chain.
    EXPECT_EQ(static_cast<MDA_ENTITY_HEADER*>(LockedSubSurfaceExtraction(o->surface))->TF, GDX_REV_SURF_TF);
    double p[3];
    // The directions change places here: the source has the angle in u and the height in v, the
    // piece has the generatrix in u on [0, 1] and the angle in v from zero. So v 0.75 is the angle
    // 0.5 + 0.75 = 1.25, u 0.5 is the height 2 between 1 and 3, and the radius is 2 + 3 = 5.
    ASSERT_EQ(gdx_EvalSurfacePnt(0, piece, 0.5, 0.75, p), 0);  // half way down, 0.75 turned on
    EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0, 1e-12);
    EXPECT_NEAR(std::atan2(p[1], p[0]), 1.25, 1e-12);
    EXPECT_NEAR(p[2], 2.0, 1e-12);
    // An offset over a trimmed surface has no piece.
    const MDA_PTR over_trim = OffsetSurf(RectTrim(Wavy(false), 0.2, 0.9, 1, 1, 3, 1), 1);
    EXPECT_EQ(
        gdx_ExtractSubSurface(0, over_trim, model_, 0.1, 0.2, 0.1, 0.2, 1e-3, &reparm, &piece),
        GDX_BADDATA2);
}

TEST_F(SubSurfaceExtractionTest, NurbsAndKindsWithoutAPiece) {
    const MDA_PTR nurbs = Wavy(true);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx_ExtractSubSurface(0, nurbs, model_, 0.2, 0.7, 1.5, 2.9, 1e-3, &reparm, &piece),
              0);
    EXPECT_EQ(reparm, 0);
    ExpectOnSource(nurbs, piece, kSameSubSurfaceExtraction);
    // A null handle and, below, a curve get the same code as an unsupported kind. Both calls start
    // with a piece left from earlier, so the final check for zero covers the clearing too.
    EXPECT_EQ(gdx_ExtractSubSurface(0, 0, model_, 0, 1, 0, 1, 1e-3, &reparm, &piece),
              GDX_ENTITYNOTSUPPORTED);
    EXPECT_EQ(gdx_ExtractSubSurface(0, Bent(), model_, 0, 1, 0, 1, 1e-3, &reparm, &piece),
              GDX_ENTITYNOTSUPPORTED);
    EXPECT_EQ(piece, 0u);
}

TEST_F(SubSurfaceExtractionTest, ExtrudedSurfacesMoveAPieceOfTheirGeneratrix) {
    const double full = 2 * M_PI;
    const struct {
        const char* name;
        bool circle;  // a closed generatrix (a full circle on [0, 2 pi]), else the open cubic
        // Zero makes the extrusion unbounded: v may then be negative, and u runs over the
        // generatrix's own range, [0, 2] for the cubic, instead of [0, 1].
        double vparm;
        double u0, u1, v0, v1;
        // Zero only for a bounded extrusion cut over its whole u with v from 0. Cutting u,
        // starting v elsewhere or beginning with an unbounded source changes the parameters.
        int reparm;
    } cases[] = {
        {"whole u from v 0", false, 4, 0, 1, 0, 2, 0},
        {"whole u higher up", false, 4, 0, 1, 1, 3, 1},
        {"inside", false, 4, 0.2, 0.7, 0.5, 3.5, 1},
        {"unbounded", false, 0, 0.4, 1.6, -2, 5, 1},
        {"unbounded whole u", false, 0, 0, 2, 0, 1, 1},
        {"across the seam", true, 3, 0.75, 0.25, 1, 2.5, 1},
        {"unbounded across the seam", true, 0, 1.5 * M_PI, 0.5 * M_PI, -1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR gen = c.circle ? Arc(0.5, 0.2, 1, 1.5, 0, full) : Bent();
        const MDA_PTR ext = Ext(gen, {0.3, -0.2, 1}, c.vparm);
        double b[4], g[2];
        ASSERT_EQ(gdx_GetSurfPBounds(0, ext, b), 0);
        ASSERT_EQ(gdx_GetCurvePBounds(0, gen, g), 0);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(
            gdx_ExtractSubSurface(0, ext, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece),
            0);
        EXPECT_EQ(reparm, c.reparm);
        const auto* s = static_cast<gdx_ext_surf*>(LockedSubSurfaceExtraction(piece));
        ASSERT_EQ(s->hdr.TF, GDX_EXT_SURF_TF);
        // The piece is bounded even if its source is not, and its v starts at 0: v from -2 to 5
        // gives a v_parm of 7.
        EXPECT_DOUBLE_EQ(s->v_parm, c.v1 - c.v0);
        // The piece runs u over [0, 1] from u0 forward (past the seam) to u1, and v from v0.
        const double span = c.u0 < c.u1 ? c.u1 - c.u0 : (b[1] - c.u0) + (c.u1 - b[0]);
        ExpectOnSource(ext, piece, [&](double a, double w, double* u, double* v) {
            *u = c.u0 + a * span;
            // Past the seam u starts again at the lower bound. For u from 0.75 to 0.25 the span is
            // 0.25 + 0.25 = 0.5, so a = 1 gives 1.25, which wraps to 0.25. A u exactly on the
            // upper bound stays there.
            if (*u > b[1]) *u -= b[1] - b[0];
            *v = c.v0 + w;
        });
    }
    // Bad rectangles: an empty u range, v not increasing, v beyond a bounded extrusion, u
    // decreasing over an open generatrix, u outside its range.
    const MDA_PTR open = Ext(Bent(), {0, 0, 1}, 4);
    // Without a height limit v still has to increase, and u still has to stay within the
    // generatrix.
    const MDA_PTR unbounded = Ext(Bent(), {0, 0, 1}, 0);
    const struct {
        MDA_PTR ext;
        double u0, u1, v0, v1;
    } bad[] = {{open, 0.5, 0.5, 0, 1},  {open, 0, 1, 2, 2},     {open, 0, 1, 2, 1},
               {open, 0, 1, 1, 4.5},    {open, 0.8, 0.2, 0, 1}, {unbounded, -0.1, 1, 0, 1},
               {unbounded, 0, 1, 3, -3}};
    for (const auto& c : bad) {
        int reparm = -1;
        // A nonzero start value, so that finding zero afterwards proves the call wrote it.
        MDA_PTR piece = 7;
        EXPECT_EQ(
            gdx_ExtractSubSurface(0, c.ext, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece),
            GDX_BADSUBPARMS)
            << c.u0 << " " << c.u1 << " " << c.v0 << " " << c.v1;
        EXPECT_EQ(piece, 0u);
    }
}

TEST_F(SubSurfaceExtractionTest, RuledSurfacesOverTheirWholeHeightCutTheirRails) {
    const double full = 2 * M_PI;
    const struct {
        const char* name;
        // Kind 1 pairs rails of different ranges under one u on [0, 1]: u from 0.25 to 0.8 is 2.5
        // to 8 on the line. Kind 2 has closed rails, which a u range through the seam requires.
        int rails;  // 0: two arcs, 1: cubic and a line on [0, 10], 2: two full circles
        char end_flag;
        double u0, u1;
    } cases[] = {
        {"arcs", 0, 0, 0.2, 0.9},
        {"arcs, end flag", 0, 1, 0.1, 0.6},
        {"whole u", 1, 0, 0, 1},
        {"ranges apart", 1, 0, 0.25, 0.8},
        {"end flag", 1, 1, 0.3, 0.95},
        {"across the seam", 2, 0, 0.75, 0.25},
        {"across the seam, end flag", 2, 1, 0.6, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MDA_PTR first = 0, second = 0;
        if (c.rails == 0)
            first = Arc(0, 0, 0, 1, 0, M_PI), second = Arc(0.5, 0, 2, 1.5, 0.2, 2.5);
        else if (c.rails == 1)
            first = Bent(), second = Line({0, 3, 5}, {4, 4, 6}, 0, 10);
        else
            first = Arc(0, 0, 0, 1, 0, full), second = Arc(0.2, 0.1, 3, 2, 0.5, 0.5 + full);
        const MDA_PTR ruled = Ruled(first, second, c.end_flag);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(gdx_ExtractSubSurface(0, ruled, model_, c.u0, c.u1, 0, 1, 1e-3, &reparm, &piece),
                  0);
        // Expected even for the whole u range, unlike an extrusion cut over its whole u from v 0.
        EXPECT_EQ(reparm, 1);
        const auto* s = static_cast<gdx_ruled_surf*>(LockedSubSurfaceExtraction(piece));
        ASSERT_EQ(s->hdr.TF, GDX_RULED_SURF_TF);
        // The piece has the flag cleared even when the source has it set, so its second rail must
        // already run the way the flag asked for; otherwise the points at v above 0 would not
        // match.
        EXPECT_EQ(s->end_flag, 0);
        // Through the seam the span is the rest up to 1 plus the part from 0: 0.6 to 0.1 gives 0.4
        // + 0.1 = 0.5.
        const double span = c.u0 < c.u1 ? c.u1 - c.u0 : 1 - c.u0 + c.u1;
        ExpectOnSource(ruled, piece, [&](double a, double w, double* u, double* v) {
            *u = c.u0 + a * span;
            if (*u > 1) *u -= 1;
            *v = w;
        });
    }
    // With open rails there is no seam to cross, so u from 0.8 to 0.2 is an error here, though
    // closed rails accept such a range.
    const MDA_PTR open = Ruled(Bent(), Line({0, 3, 5}, {4, 4, 6}), 0);
    const struct {
        double u0, u1, v0, v1;
        KXX_CODE code;
    } refused[] = {
        {0.5, 0.5, 0, 1, GDX_BADSUBPARMS},      {0, 1, 0.5, 0.5, GDX_BADSUBPARMS},
        {0, 1, 0.6, 0.4, GDX_BADSUBPARMS},      {0, 1, 0, 1.1, GDX_BADSUBPARMS},
        {0.8, 0.2, 0, 1, GDX_BADSUBPARMS},      {-0.1, 0.5, 0, 1, GDX_BADSUBPARMS},
    };
    for (const auto& c : refused) {
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(
            gdx_ExtractSubSurface(0, open, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece),
            c.code)
            << c.u0 << " " << c.u1 << " " << c.v0 << " " << c.v1;
        EXPECT_EQ(piece, 0u);
    }
}

// A line at fixed v is the blend (1 - v) * first + v * second. With polynomial rails that is again
// a polynomial curve, so the piece can match to rounding and needs no fitting.
TEST_F(SubSurfaceExtractionTest, RuledSurfacesWithPolynomialRailsTakeLinesInsideTheirHeight) {
    const struct {
        const char* name;
        char end_flag;
        double u0, u1, v0, v1;
        bool spline;  // the first rail a power-basis spline of two segments
    } cases[] = {
        {"lower part", 0, 0, 1, 0, 0.4, false},       {"middle", 0, 0.2, 0.7, 0.3, 0.8, false},
        {"upper part", 0, 0.1, 0.9, 0.5, 1, false},   {"end flag", 1, 0.15, 0.85, 0.25, 0.6, false},
        {"spline rail", 1, 0.3, 0.9, 0.1, 0.7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain cubic with an interior knot on [0, 2] and a quadratic on [0, 10].
        const MDA_PTR cubic = Nurbs(3, {0, 0, 0, 0, 0.4, 2, 2, 2, 2},
                                    {0, 0, 0, 1, 1, 2, 0.5, 1, 2, 1, 1, 1, 3, 3, 0, 1, 4, 2, 2, 1});
        // As fractions of their ranges the interior knots lie at 7 / 10 = 0.7 here and at 0.4 / 2
        // = 0.2 in the cubic, so the "middle" case cuts exactly on both.
        const MDA_PTR quad =
            Nurbs(2, {0, 0, 0, 7, 10, 10, 10}, {0, 3, 5, 1, 2, 5, 6, 1, 3, 3, 7, 1, 4, 4, 6, 1});
        const MDA_PTR spline = c.spline
                                   ? CurveTest::Spline(2, {0, 1, 3},
                                                       {{0, 1, 0.5, 0, 2, -0.3, 1, 0.5, 0.2},
                                                        {1.5, 1, 0.1, 1.7, 1.5, 0, 1.7, 0.9, 0.3}})
                                   : 0;
        const MDA_PTR ruled = Ruled(c.spline ? spline : cubic, quad, c.end_flag);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(
            gdx_ExtractSubSurface(0, ruled, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece),
            0);
        EXPECT_EQ(reparm, 1);
        // Both directions of the piece run over [0, 1]: in the "middle" case w = 0.5 stands for v
        // = 0.3 + 0.5 * 0.5 = 0.55.
        ExpectOnSource(ruled, piece, [&](double a, double w, double* u, double* v) {
            *u = c.u0 + a * (c.u1 - c.u0);
            *v = c.v0 + w * (c.v1 - c.v0);
        });
        // The quadratic rail's own piece stays at the top; a line inside is of the common degree
        // (3 beside the cubic, 2 beside the quadratic spline).
        const auto* r = static_cast<gdx_ruled_surf*>(LockedSubSurfaceExtraction(piece));
        EXPECT_EQ(static_cast<gdx_nurb_curve*>(LockedSubSurfaceExtraction(r->second_curve))->degree,
                  c.v1 == 1 || c.spline ? 2 : 3);
    }
}

TEST_F(SubSurfaceExtractionTest, SplineSurfacesAreCutThroughTheirNurbsForm) {
    // Degrees 3 and 2 need 4 * 3 = 12 coefficients of three coordinates each. Index 3 is thus x of
    // coefficient 1, and index 13 = 3 * 4 + 1 is y of coefficient 4.
    std::vector<double> coeffs(3 * 12);
    for (std::size_t k = 0; k < coeffs.size(); ++k)
        coeffs[k] = std::sin(1.0 + static_cast<double>(k)) * (k % 3 == 2 ? 0.3 : 1.0);
    coeffs[3] = 1, coeffs[13] = 1;
    const MDA_PTR spline = Spline(3, 2, {0, 1}, {0, 1}, {coeffs});
    // The offset of a spline keeps its parameters too, whereas the offset of a cylinder above did
    // not.
    for (const MDA_PTR source : {spline, OffsetSurf(spline, 0.25)}) {
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(
            gdx_ExtractSubSurface(0, source, model_, 0.2, 0.7, 0.1, 0.9, 1e-3, &reparm, &piece), 0);
        EXPECT_EQ(reparm, 0);
        ExpectOnSource(source, piece, kSameSubSurfaceExtraction);
    }
}

// A spline of several patches (u breaks 0, 0.4, 1; v breaks 1, 2.5, 3): pieces across the
// breaks and touching the bounds lie on it; bad rectangles are refused and leave no record.
TEST_F(SubSurfaceExtractionTest, SplinePiecesAcrossPatchesAndBadRectangles) {
    MDA_PTR spline = 0;
    {
        void* e = nullptr;
        const MDA_PTR w = Wavy(false);
        ASSERT_EQ(mda_LockEntity(0, w, &e), 0);
        GDX_OUT out{};
        const KXX_CODE rc = gdx__NurbSurfToParmSpl(0, model_, static_cast<gdx_nurb_surf*>(e),
                                                   gdx_Tol(MODEL_SPACE_PNT_TOL), &out);
        // Unlocked before rc is checked, since a failing ASSERT leaves the test at once and would
        // leave the entity locked.
        mda_UnlockEntity(0, w);
        ASSERT_EQ(rc, 0);
        spline = Enter(out.entity);
    }
    // Every ordered comparison with a NaN is false, so a test such as u0 >= u1 does not catch one.
    // It is tried at a start and at an end.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double u0, u1, v0, v1;
        bool good;
    } cases[] = {{"across both breaks", 0.1, 0.9, 1.2, 2.9, true},
                 {"the whole surface", 0, 1, 1, 3, true},
                 {"from a break to a bound", 0.4, 1, 2.5, 3, true},
                 {"reversed in u", 0.7, 0.2, 1.5, 2.5, false},
                 {"empty in v", 0.2, 0.7, 2, 2, false},
                 {"outside the bounds", -1, 2, 0, 4, false},
                 {"no number", nan, 0.7, 1.5, 2.5, false},
                 {"no number at the end", 0.2, 0.7, 1.5, nan, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, with the source already in the model, so that a single
        // record left behind shows up in the case that left it.
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 0;
        const KXX_CODE rc =
            gdx_ExtractSubSurface(0, spline, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm, &piece);
        if (!c.good) {
            // Any error code will do; what matters is that no handle and no record remain.
            EXPECT_NE(rc, 0);
            EXPECT_EQ(piece, 0u);
            EXPECT_EQ(mda__Model[model_].entity_count, records);
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(reparm, 0);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, piece, b), 0);
        EXPECT_NEAR(b[0], c.u0, 1e-14);
        EXPECT_NEAR(b[1], c.u1, 1e-14);
        EXPECT_NEAR(b[2], c.v0, 1e-14);
        EXPECT_NEAR(b[3], c.v1, 1e-14);
        ExpectOnSource(spline, piece, kSameSubSurfaceExtraction);
        EXPECT_EQ(gdx_DeleteEntity(0, piece), 0);
        // Deleting the piece must restore the count, which also shows that no intermediate NURBS
        // surface stayed in the model.
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
    // The source is left unlocked and whole.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, spline, &e), 0);
    // Still a spline: the cuts went through a NURBS form without converting the source in place.
    EXPECT_EQ(gdx__EntityTF(e), GDX_SPLINE_SURF_TF);
    EXPECT_EQ(mda_UnlockEntity(0, spline), 0);
    EXPECT_EQ(gdx_DeleteEntity(0, spline), 0);
}
