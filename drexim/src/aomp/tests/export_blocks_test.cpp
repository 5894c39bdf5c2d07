// The export of curves, line strings, shapes, composite curves and graphic primitives, and of
// details, dittos and symbols as blocks and their INSERTs, on a started translator run with a
// host model of the test's making.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp_blocks.h"
#include "aomp/aomp_curves.h"
#include "aomp/aomp_frame.h"
#include "aomp/tests/export_fixture.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {

// The angle tests below on `aomp_GetMatrixInfo` use this value, as that function gives radians.
// The tests on `aomp_GetMatrixInfo2` and on an INSERT's `rang` work in degrees.
constexpr double kPiExportBlocks = std::numbers::pi;

// Each test describes a small drawing as text, starts a run on it with Run, calls a mapping
// function on one element by number, and reads back the entities listed by Made, the messages in
// g_said and the counts. The common head takes elements 1 to 4, so a drawing's first element is
// number 5, and the numbers written into the drawings below rely on that. Entities inside blocks
// are missing from Made and are reached through BlockEntities.
class ExportBlocksTest : public ExportMappingTest {
  protected:
    // A fresh run on `drawing` after the common head, at a release.
    void Run(const std::string& drawing, int release = 2000, const std::string& exports = "") {
        // Many tests call Run once per case, so a run that is still open is ended first, the inner
        // translator before the `axtx` run. Counts and made entities therefore start again with
        // every case: a count of 1 after a second Run is that run's own.
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        // The release and `exports` are joined into one string of settings. Text passed as
        // `exports` therefore needs its own leading space and closing semicolon, as in " view_2d =
        // \"view\";".
        Start(std::string(kHead) + drawing, "",
              " autocad_version = " + std::to_string(release) + ";" + exports);
        // A placement is three rows of four numbers, each row ending in its shift, so x, y and z
        // move by entries 3, 7 and 11. The identity set here stays in force until a test calls
        // Place again.
        Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    }
    // Elements are numbered from 1, so the element count is also the number of the last one. Tests
    // find the elements they appended by counting back from it, such as Last() - 2 for the first
    // of three dittos.
    static int Last() { return host::model::slot(1)->elements(); }
    // Calls f on the entity locked.
    template <class T>
    static void With(MDA_PTR ptr, const std::function<void(const T&)>& f) {
        // ASSERT_EQ returns from this helper alone: when the lock fails, f is not called and the
        // calling test goes on with whatever it had. Likewise an ASSERT inside f leaves just f,
        // and the entity is still unlocked afterwards.
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
        f(*static_cast<const T*>(e));
        mda_UnlockEntity(0, ptr);
    }
    static std::vector<MDA_PTR> BlockEntities(MDA_PTR block) {
        std::vector<MDA_PTR> out;
        // The pointers are copied out while the block is locked, since `ent_ptr` belongs to the
        // locked entity and is not to be used after With has unlocked it.
        With<dxf_block>(block, [&](const dxf_block& b) { out.assign(b.ent_ptr, b.ent_ptr + b.num_ent); });
        return out;
    }
    // How many entities of a kind the host-entity model counted.
    static int Counted(MDA_TF kind) {
        // The counts are indexed by a kind's place in the type-form table, not by the type-form
        // number itself, so the kind has to be looked up first.
        const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, kind);
        return mda__Model[axtx_VELKAModel].entity_lists->counts[k];
    }
    // The header of any DXF entity.
    static DXF_HDR Header(MDA_PTR ptr) {
        // The header starts zeroed, so an entity that can't be locked reads as colour 0 and
        // block_flag 0. A test expecting block_flag 1 then fails rather than reading stray memory.
        DXF_HDR out{};
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) == 0) {
            out = dxfi__Entity(e)->dxfhdr;
            mda_UnlockEntity(0, ptr);
        }
        return out;
    }
};

// ---- Curves ------------------------------------------------------------------------------------

// x(u) = i - 1 + u on arc i, so that a point's x gives its curve parameter.
TEST_F(ExportBlocksTest, CurveSplineIsWholeOrTrimmedByItsLimits) {
    // The limits are first arc, last arc, start within the first and end within the last. Arcs
    // count from 1, so t0 = first - 1 + start and t1 = last - 1 + end. For "2 2 0.25 1" that is
    // 1.25 and 2; for "1 2 0 0.5" it is 0 and 1.5. Limits that take in both arcs entirely need no
    // trimming.
    const struct {
        const char* limits;
        bool trimmed;
        double t0, t1;
    } cases[] = {{"1 2 0 1", false, 0, 2}, {"1 2 0 0.5", true, 0, 1.5}, {"2 2 0.25 1", true, 1.25, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits);
        // After two leading numbers an arc lists its (x, y) coefficients by rising power. The
        // first is x = u, y = u - u^2 and ends at (1, 0) with slope -1; the second is x = 1 + u, y
        // = -u, which starts there with the same slope.
        Run(std::string("dcurve ") + c.limits +
            " arc 0 0 0 0 1 1 0 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0\n");
        AOPR_CURVE curve;
        ASSERT_EQ(aopr_DrawCurve(Last(), &curve), 0);
        MDA_PTR neutral = 0;
        ASSERT_EQ(aomp__CurveToGDXSplineCurve(AOMP_DRAFTING_CURVE, curve, &neutral), 0) << g_said;
        int type = 0, form = 0;
        mda_ReadTypeForm(neutral, &type, &form);
        // The kind tells the two outcomes apart: a whole curve is a plain spline, a limited one a
        // trim curve that refers to the whole spline and holds the limits in that spline's
        // parameter.
        EXPECT_EQ(ddf_MakeTF(type, form), c.trimmed ? GDX_TRIM_CURVE_TF : GDX_SPLINE_CURVE_TF);
        if (c.trimmed) {
            With<gdx_trim_curve>(neutral, [&](const gdx_trim_curve& t) {
                EXPECT_EQ(t.sense, 1);
                EXPECT_NEAR(t.t0, c.t0, 1e-15);
                EXPECT_NEAR(t.t1, c.t1, 1e-15);
            });
        } else {
            // A spline over both arcs runs from exactly 0 to exactly 2, one unit per arc, so its
            // bounds are compared without tolerance.
            double range[2];
            ASSERT_EQ(gdx_GetCurvePBounds(0, neutral, range), 0);
            EXPECT_EQ(range[0], c.t0);
            EXPECT_EQ(range[1], c.t1);
        }
        // The neutral curve was made for this test by a direct call, so the test deletes it itself
        // in each round.
        gdx_DeleteEntity(0, neutral);
    }
}

TEST_F(ExportBlocksTest, CurveTableIsAsWideAsTheLongestArc) {
    // The three arcs have 4, 3 and 4 coefficients per coordinate. They don't join (the first ends
    // at x = 1 + 4 + 7 + 1 = 13, the second starts at x = 1), which is no obstacle to the
    // conversion.
    Run("curve 1 3 0 1 arc 0 0 1 2 3 4 5 6 7 8 9 1 1 1 vol 0 0 0 0 0 0 "
        "arc 0 0 1 1 1 2 2 2 3 3 3 vol 0 0 0 0 0 0 arc 0 0 5 5 5 1 1 1 0 0 0 2 2 2 vol 0 0 0 0 0 0\n");
    AOPR_CURVE curve;
    ASSERT_EQ(aopr_SpaceCurve(Last(), &curve), 0);
    MDA_PTR neutral = 0;
    ASSERT_EQ(aomp__CurveToGDXSplineCurve(0, curve, &neutral), 0) << g_said;
    With<gdx_spline_curve>(neutral, [](const gdx_spline_curve& s) {
        EXPECT_EQ(s.degree, 3);
        EXPECT_EQ(s.nsegs, 3);
        // Row 1 is the second arc. The table holds x, then y, then z, each with degree + 1 = 4
        // places, so the arc's coefficients 1, 2, 3 are filled up with a 0 for the missing cubic
        // term. Without that filler the y values would slide into the x places.
        const double* row = s.xyz_coefs[1];
        EXPECT_EQ(std::vector<double>(row, row + 12),
                  (std::vector<double>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}));
    });
    gdx_DeleteEntity(0, neutral);
}

// A space curve along x from 0 to 2 whose y and z follow u^2 and u^3 on its first arc.
constexpr const char* kSpaceCurve =
    "curve 1 2 0 1 arc 0 0 0 0 0 1 0 0 0 1 0 0 0 1 vol 0 0 0 0 0 0 "
    "arc 0 0 1 1 1 1 2 3 0 1 3 0 0 1 vol 0 0 0 0 0 0\n";

// The point of kSpaceCurve at parameter t (0 to 2).
std::vector<double> SpaceCurveAt(double t) {
    // Both branches are the one curve (t, t^2, t^3), the second expanded about t = 1 as the second
    // arc stores it. At t = 1.5, u is 0.5 and the point is (1.5, 2.25, 3.375). The agreement at t
    // = 1 is what makes the two arcs join.
    if (t <= 1) return {t, t * t, t * t * t};
    const double u = t - 1;
    return {1 + u, 1 + 2 * u + u * u, 1 + 3 * u + 3 * u * u + u * u * u};
}

TEST_F(ExportBlocksTest, SpaceCurveIsAPolylineWithinTheToleranceBeforeRelease13) {
    // The release decides the kind of entity: at 12 the curve has to come out as a 3D polyline, as
    // the check on the kind below shows.
    Run(kSpaceCurve, 12);
    ASSERT_EQ(aomp_SpaceCurveToDXFPolyline(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(KindOf(made[0]), DXF_3DPOLYLINE_TF);
    std::vector<MDA_PTR> vertices;
    With<dxf_3dpolyline>(made[0], [&](const dxf_3dpolyline& p) {
        vertices.assign(p.vertex, p.vertex + p.num_vtx);
    });
    // Two vertices would be the single chord from (0, 0, 0) to (2, 4, 8), whose midpoint (1, 2, 4)
    // is far from the curve. The check also keeps the loops below from passing over an empty list.
    ASSERT_GE(vertices.size(), 3u);
    std::vector<std::vector<double>> points;
    for (MDA_PTR v : vertices) {
        With<dxf_vertex>(v, [&](const dxf_vertex& x) { points.push_back({x.xyzloc[0], x.xyzloc[1], x.xyzloc[2]}); });
    }
    // Every vertex lies on the curve; every chord keeps within the curve tolerance of it.
    for (const auto& p : points) {
        // On this curve x equals the parameter, so a vertex's own x says where on the curve to
        // look for its y and z.
        const auto on = SpaceCurveAt(p[0]);
        EXPECT_NEAR(p[1], on[1], 1e-12);
        EXPECT_NEAR(p[2], on[2], 1e-12);
    }
    // The chords' midpoints against the curve sampled finely (its own chords err below 1e-7).
    std::vector<std::vector<double>> fine;
    // The samples run from t = 0 to t = 2 in steps of 1e-4, which makes 20001 points with both
    // ends among them.
    for (int k = 0; k <= 20000; ++k) fine.push_back(SpaceCurveAt(k * 1e-4));
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        // `off` starts far above any real distance and drops to the distance from the chord's
        // midpoint to the nearest sample. The midpoint stands for the whole chord here.
        double mid[3], off = 1e300;
        for (int d = 0; d < 3; ++d) mid[d] = (points[k][d] + points[k + 1][d]) / 2;
        for (const auto& f : fine) off = std::fmin(off, mth_GetDistance(3, mid, f.data()));
        EXPECT_LE(off, axtx_TOLCV + 1e-7) << k;
    }
    // The end points are compared exactly: flattening may choose the vertices in between, but not
    // shift the ends of the curve.
    EXPECT_EQ(points.front(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(points.back(), (std::vector<double>{2, 4, 8}));
    // The curve counts once however many vertices it was given.
    EXPECT_EQ(Counted(VLK_TF_CURVE), 1);
}

TEST_F(ExportBlocksTest, DraftingSplineFollowsItsPlacementAlsoWhenTrimmed) {
    const char* curves[] = {
        "dcurve 1 2 0 1 arc 0 0 0 0 1 1 0 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0\n",
        "dcurve 1 2 0.25 0.5 arc 0 0 0 0 1 1 0 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0\n"};
    for (const char* curve : curves) {
        SCOPED_TRACE(curve);
        // Control points of the spline, first for the curve in place and then for the same curve
        // moved by 10 along x. The second drawing text trims the curve, where the move has to
        // reach the spline beneath the trim limits.
        std::vector<std::vector<double>> control[2];
        for (int shifted = 0; shifted < 2; ++shifted) {
            Run(curve);
            Place({1, 0, 0, 10.0 * shifted, 0, 1, 0, 0, 0, 0, 1, 0});
            ASSERT_EQ(aomp_DrawCurveToDXFSpline(Last(), axtx_MapInfo), 0) << g_said;
            const auto made = Made();
            ASSERT_EQ(made.size(), 1u);
            ASSERT_EQ(KindOf(made[0]), DXF_SPLINE_TF);
            With<dxf_spline>(made[0], [&](const dxf_spline& s) {
                for (int k = 0; k < s.numcntrl; ++k) {
                    control[shifted].push_back({s.cntrlpnt[k][0], s.cntrlpnt[k][1], s.cntrlpnt[k][2]});
                }
            });
        }
        // Equal sizes make the index valid for both lists, and a list with something in it makes
        // the loop check something.
        ASSERT_EQ(control[0].size(), control[1].size());
        ASSERT_FALSE(control[0].empty());
        for (std::size_t k = 0; k < control[0].size(); ++k) {
            // Adding 10 rounds, so x is allowed a small error. The y values have no shift to add
            // and must stay the same to the last bit.
            EXPECT_NEAR(control[1][k][0] - control[0][k][0], 10.0, 1e-12);
            EXPECT_EQ(control[1][k][1], control[0][k][1]);
        }
    }
}

// The spline of a placed drafting curve is the one made by moving the neutral curve (its basis
// when trimmed) by the placement and converting it, whatever the placement.
TEST_F(ExportBlocksTest, DraftingSplineIsTheMovedNeutralCurveConverted) {
    const char* curves[] = {
        "dcurve 1 2 0 1 arc 0 0 0.3 -2 1 1 0.7 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0\n",
        "dcurve 1 2 0.25 0.5 arc 0 0 0.3 -2 1 1 0.7 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0\n",
        "dcurve 1 1 0 1 arc 0 0 -1.5 2 0.125 3 1 -4 vol 0 0 0 0\n"};
    const double c = std::cos(0.7), s = std::sin(0.7);
    // In order: the identity; a turn by 0.7 radians scaled by 2.5 and moved; a turn with a mirror,
    // whose determinant -c^2 - s^2 is -1; a plain move with a lift of 1e-9 in z; and a turn whose
    // z row takes a quarter of x, so that the flat curve leaves its plane.
    const double placements[][12] = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {2.5 * c, -2.5 * s, 0, 10.25, 2.5 * s, 2.5 * c, 0, -3.5, 0, 0, 1, 0},
        {-c, s, 0, 1e5 / 3, s, c, 0, 7, 0, 0, 1, 0},
        {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 1e-9},
        {c, -s, 0, 0, s, c, 0, 0, 0.25, 0, 2, 0}};
    using Spline = std::vector<std::vector<double>>;  // degree and flag, knots, points, weights
    // Gathers the spline's values into lists that can be compared with one ==. Weights are added
    // just when the entity has them, so a spline with weights never equals one without.
    const auto Read = [](MDA_PTR ptr) {
        Spline out;
        With<dxf_spline>(ptr, [&](const dxf_spline& e) {
            out.push_back({double(e.degree), double(e.flag)});
            out.emplace_back(e.knotval, e.knotval + e.numknot);
            out.emplace_back(&e.cntrlpnt[0][0], &e.cntrlpnt[0][0] + 3 * e.numcntrl);
            if (e.weight != nullptr) out.emplace_back(e.weight, e.weight + e.numcntrl);
        });
        return out;
    };
    for (const char* curve : curves) {
        for (const auto& m : placements) {
            SCOPED_TRACE(std::string(curve) + " at " + std::to_string(m[3]));
            Run(curve);
            Place(m);
            ASSERT_EQ(aomp_DrawCurveToDXFSpline(Last(), axtx_MapInfo), 0) << g_said;
            // The exported spline is listed before the expected one is made, because the expected
            // one goes to `axtx_DXFModel` further down and the check here is for exactly one
            // entity.
            const auto made = Made();
            ASSERT_EQ(made.size(), 1u);
            ASSERT_EQ(KindOf(made[0]), DXF_SPLINE_TF);
            AOPR_CURVE read;
            ASSERT_EQ(aopr_DrawCurve(Last(), &read), 0);
            MDA_PTR neutral = 0;
            ASSERT_EQ(aomp__CurveToGDXSplineCurve(AOMP_DRAFTING_CURVE, read, &neutral), 0) << g_said;
            // For a trim curve the move is applied to the curve it refers to. Its limits are
            // parameters, not points, and so hold for the moved curve as they stand. The
            // conversion below still starts from `neutral`, since converting `basis` would lose
            // the limits.
            MDA_PTR basis = neutral;
            int type = 0, form = 0;
            mda_ReadTypeForm(neutral, &type, &form);
            if (ddf_MakeTF(type, form) == GDX_TRIM_CURVE_TF)
                With<gdx_trim_curve>(neutral, [&](const gdx_trim_curve& t) { basis = t.curve; });
            ASSERT_EQ(gdx_TransformCurve(0, basis, m), 0) << g_said;
            GDX_OUT nurbs{};
            // The tolerance and the two numbers after it steer the conversion, and the comparison
            // below is exact. Changing them here without the exporter, or there without this test,
            // can give different knots or points.
            ASSERT_EQ(gdx_ConvertCurveToNurbCurve(1, neutral, axtx__GetGDXModel(), axtx_TOLCV, 3, 20,
                                                  &nurbs),
                      0)
                << g_said;
            MDA_PTR expected = 0;
            ASSERT_EQ(dgdx_GetDXFData(0, nurbs.db_ptr, axtx_DXFModel, &expected), 0) << g_said;
            // Equality is exact, with no tolerance: the exporter has to give the same degree,
            // flag, knots, points and weights as moving first and converting afterwards.
            EXPECT_EQ(Read(made[0]), Read(expected));
            gdx_DeleteEntity(0, nurbs.db_ptr);
            gdx_DeleteEntity(0, neutral);
        }
    }
}

// Random and hostile drafting curves and placements: the spline written, the status and the
// messages are those of the neutral curve made, moved by the placement and converted, bit for
// bit (mirrors, shears, z rows that are nearly or exactly flat, -0.0, denormals, non-numbers).
TEST_F(ExportBlocksTest, DraftingSplineOfHostileCurvesAndPlacementsIsTheMovedOneConverted) {
    // Values are compared as bit patterns because == can't do it: a quiet NaN is unequal to
    // itself, while -0.0 equals 0.0. As bits, equal NaNs match and a lost minus sign shows.
    const auto Bits = [](const double* v, std::size_t n) {
        std::vector<std::uint64_t> out(n);
        std::memcpy(out.data(), v, n * sizeof(double));
        return out;
    };
    // Everything a spline entity says but its handles, as bits.
    const auto Written = [&](MDA_PTR ptr) {
        std::vector<std::vector<std::uint64_t>> out;
        With<dxf_spline>(ptr, [&](const dxf_spline& e) {
            // The counts come first, so entities with different numbers of knots or points differ
            // at once. Weights and fit points follow just when present, which makes their absence
            // part of the comparison.
            out.push_back({std::uint64_t(e.degree), std::uint64_t(e.flag), std::uint64_t(e.numknot),
                           std::uint64_t(e.numcntrl), std::uint64_t(e.numfit), std::uint64_t(e.tangent)});
            const double tols[] = {e.knottol, e.cntrltol, e.fittol, e.strtan[0], e.strtan[1],
                                   e.strtan[2], e.endtan[0], e.endtan[1], e.endtan[2]};
            out.push_back(Bits(tols, 9));
            out.push_back(Bits(e.knotval, std::size_t(e.numknot)));
            out.push_back(Bits(&e.cntrlpnt[0][0], 3 * std::size_t(e.numcntrl)));
            if (e.weight != nullptr) out.push_back(Bits(e.weight, std::size_t(e.numcntrl)));
            if (e.fitpnt != nullptr) out.push_back(Bits(&e.fitpnt[0][0], 3 * std::size_t(e.numfit)));
        });
        return out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // 1e-17 is far below the spacing of doubles near 1: cos(e) rounds to 1 while sin(e) stays
    // about 1e-17. A turn by it therefore leaves the diagonal at exactly 1 with tiny entries
    // beside it, which a test for a flat z row must tell from zeros.
    const double c = std::cos(0.3), s = std::sin(0.3), e = 1e-17;
    // The hand-made placements sit on both sides of the question whether the z row is exactly 0 0
    // 1 0. Some miss it by a denormal, a sign of zero or the last bit (1 + 2e-16 rounds to the
    // next double above 1), others by a plain lift or a reversed z.
    std::vector<std::array<double, 12>> placements = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {-1, 0, 0, 3, 0, 1, 0, -2, 0, 0, 1, 0},                  // mirror
        {1e-3 * c, -1e-3 * s, 0, 0, 1e-3 * s, 1e-3 * c, 0, 0, 0, 0, 1, 0},
        {2, 0.75, 0, 1, 0, 0.5, 0, 2, 0, 0, 1, 0},                // shear
        {c, -s, 0, 1e5, s, c, 0, -1e5, -0.0, -0.0, 1, -0.0},      // -0.0 in the z row
        {1, 0, 0, 0, 0, 1, 0, 0, tiny, 0, 1, 0},                  // a denormal turn about y
        {1, 0, 0, 0, 0, 1, 0, 0, 0, -tiny, 1, 0},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, tiny},                  // a denormal lift
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 7.5},                   // lifted
        {1, 0, e, 0, 0, 1, -e, 0, -e, e, 1, 0},                   // tiny turns about x and y
        {1, 0, 0, 0, 0, std::cos(e), -std::sin(e), 0, 0, std::sin(e), std::cos(e), 0},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 + 1e-16 * 2, 0},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0},                    // z reversed
        {1, 0, 5, 0, 0, 1, -3, 0, 0, 0, 1, 0},                    // z column not flat
        {1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1, 0},             // overflows
        {nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {1, 0, inf, 0, 0, 1, 0, inf, 0, 0, 1, 0},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, nan},
        {1, 0, 0, 0, 0, 1, 0, 0, nan, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};                    // all to a point
    // The seed is fixed so that a build meets the same curves and placements at each run and a
    // reported curve and placement number can be found again.
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int k = 0; k < 12; ++k) {
        std::array<double, 12> m{};
        // The angle covers a little more than a full turn either way. The scale is a factor
        // between 0 and 2 times a power of two with an exponent from -20 to 20, so tiny and huge
        // placements both occur.
        const double a = 6.3 * unit(random), sx = std::ldexp(1.0 + unit(random), int(20 * unit(random)));
        // The y scale lies between half and one and a half times the x scale, so circles become
        // ellipses. For odd k its sign is reversed, which makes the placement a mirror.
        const double sy = (k % 2 ? -1 : 1) * sx * (1 + 0.5 * unit(random));
        // The z row is flat for all twelve; for k = 0, 3, 6 and 9 there is also a random lift. The
        // third column is random too, though these curves have no z of their own to feed into it.
        m = {sx * std::cos(a), -sy * std::sin(a), unit(random), 1e4 * unit(random),
             sx * std::sin(a), sy * std::cos(a), unit(random), 1e4 * unit(random),
             0, 0, 1, k % 3 == 0 ? unit(random) : 0.0};
        placements.push_back(m);
    }
    // Curves: random arcs of degree 1 to 9, some closed, whole, trimmed, or whole within the
    // parameter tolerance; then a few by hand.
    std::vector<AOPR_CURVE> curves;
    for (int k = 0; k < 24; ++k) {
        AOPR_CURVE cv;
        // Curves have 1 to 4 arcs, and m runs from 2 to 10 coefficients. For k = 5 there are 2
        // arcs and m = 2 + 35 % 9 = 10, that is degree 9.
        const int narc = 1 + k % 4, m = 2 + (k * 7) % 9;
        for (int i = 0; i < narc; ++i) {
            AOPR_CURVE_ARC arc;
            // The second arc has one coefficient fewer than the others, though at least 2, so that
            // curves whose arcs differ in degree pass through the conversion as well.
            const std::size_t n = std::size_t(i == 1 ? std::max(2, m - 1) : m);
            for (std::size_t j = 0; j < n; ++j) {
                arc.x.push_back(std::ldexp(unit(random), int(8 * unit(random))));
                arc.y.push_back(std::ldexp(unit(random), int(8 * unit(random))));
            }
            cv.arc.push_back(arc);
        }
        if (k % 5 == 1) {  // closed: the last arc ends where the first starts
            AOPR_CURVE_ARC& last = cv.arc.back();
            double ex = 0, ey = 0;
            // At u = 1 a polynomial is the sum of its coefficients. The loop adds those from the
            // first power up, and the constant term is added in the two lines below.
            for (std::size_t j = 1; j < last.x.size(); ++j) ex += last.x[j], ey += last.y[j];
            cv.arc.front().x[0] = last.x[0] + ex;
            cv.arc.front().y[0] = last.y[0] + ey;
        }
        // The whole curve is the starting point, and the remainder of k by 6 then changes it: 2
        // pulls both ends in by 1e-13, 3 starts a quarter into the first arc, 4 leaves out the
        // last arc. The other curves stay whole.
        cv.iarc1 = 1, cv.iarc2 = narc, cv.w1 = 0, cv.w2 = 1;
        if (k % 6 == 2) cv.w1 = 1e-13, cv.w2 = 1 - 1e-13;
        if (k % 6 == 3) cv.w1 = 0.25;
        // With a single arc this would set the last arc to 0, before the first, so such curves
        // keep their limits.
        if (k % 6 == 4 && narc > 1) cv.iarc2 = narc - 1;
        curves.push_back(cv);
    }
    // One curve record is reused for the cases by hand. It is copied into the list each time, and
    // then just its single arc is replaced; the limits stay on arc 1 throughout.
    AOPR_CURVE bad;
    bad.iarc1 = bad.iarc2 = 1, bad.w2 = 1;
    bad.arc.push_back({0, 0, {0, 1, nan}, {0, 1, 2}, {}});
    curves.push_back(bad);
    bad.arc[0] = {0, 0, {0, inf}, {0, 1}, {}};
    curves.push_back(bad);
    bad.arc[0] = {0, 0, {-0.0, -0.0, tiny}, {-0.0, tiny, -tiny}, {}};
    curves.push_back(bad);
    // Each coefficient is finite, but products of such values pass the largest double, near
    // 1.8e308. This brings in infinities that the input itself does not hold.
    bad.arc[0] = {0, 0, {1e300, 1e300}, {-1e300, 1e300}, {}};
    curves.push_back(bad);
    bad.arc[0] = {0, 0, {5}, {5}, {}};  // one coefficient: no arc at all
    curves.push_back(bad);
    // The curves below are passed in directly, so the drawing's content plays no part. The run is
    // needed for the mapping information, the tolerance and the two models.
    Run("dline 0 0 1 1\n");
    int compared = 0, failed = 0;
    // The 24 random and 5 hand-made curves meet the 20 hand-made and 12 random placements, 928
    // pairs in all, and the trace names the pair at fault.
    for (std::size_t ci = 0; ci < curves.size(); ++ci) {
        for (std::size_t pi = 0; pi < placements.size(); ++pi) {
            SCOPED_TRACE("curve " + std::to_string(ci) + " placement " + std::to_string(pi));
            const AOPR_CURVE& cv = curves[ci];
            double m[12];
            std::copy(placements[pi].begin(), placements[pi].end(), m);
            // As it was: made, its basis moved, converted.
            g_said.clear();
            KXX_CODE old_code = 0;
            MDA_PTR neutral = 0, expected = 0;
            GDX_OUT nurbs{};
            old_code = aomp__CurveToGDXSplineCurve(AOMP_DRAFTING_CURVE, cv, &neutral);
            if (old_code == 0) {
                MDA_PTR basis = neutral;
                int type = 0, form = 0;
                mda_ReadTypeForm(neutral, &type, &form);
                if (ddf_MakeTF(type, form) == GDX_TRIM_CURVE_TF)
                    With<gdx_trim_curve>(neutral, [&](const gdx_trim_curve& t) { basis = t.curve; });
                // The placement changes the curve in place, so it has to come before the
                // conversion. A failure leaves its code in `old_code`, and the steps after it are
                // skipped.
                old_code = gdx_TransformCurve(0, basis, m);
            }
            if (old_code == 0)
                old_code = gdx_ConvertCurveToNurbCurve(1, neutral, axtx__GetGDXModel(), axtx_TOLCV,
                                                       3, 20, &nurbs);
            if (old_code == 0) old_code = dgdx_GetDXFData(0, nurbs.db_ptr, axtx_DXFModel, &expected);
            // What was made is deleted also when a later step failed. The pointers start at 0, so
            // one that is still 0 means there is nothing to delete.
            if (nurbs.db_ptr != 0) gdx_DeleteEntity(0, nurbs.db_ptr);
            if (neutral != 0) gdx_DeleteEntity(0, neutral);
            const std::string old_said = g_said;
            // As it is.
            g_said.clear();
            // The function under test takes its placement from `axtx_MapInfo`, not as an argument,
            // so Place has to come before the call.
            Place(m);
            MDA_PTR made = 0;
            const KXX_CODE code = aomp__DrawCurveToDXFSpline(cv, axtx_MapInfo, &made);
            EXPECT_EQ(code, old_code);
            EXPECT_EQ(g_said, old_said);
            // After a failure there may be no spline to read, so the comparison ends with the
            // status and the messages, which were checked just above.
            if (code != 0 || old_code != 0) {
                ++failed;
                continue;
            }
            ++compared;
            EXPECT_EQ(Written(made), Written(expected));
        }
    }
    // Both outcomes must occur. If every pair failed, no spline would have been compared; if none
    // did, the failing paths would have gone unchecked.
    EXPECT_GT(compared, 0);
    EXPECT_GT(failed, 0);
}

// ---- Line strings, shapes, composite curves, graphic primitives ----------------------------

TEST_F(ExportBlocksTest, ShapesGiveAPolylinePerPolygonClosedByTheirForm) {
    // The form settles closing, not the points: form 1 closes both outlines and form 3 neither.
    // The line string returns to its start at (0, 0) and is still written open. Two polygons give
    // two polylines.
    const struct {
        const char* element;
        KXX_CODE (*map)(int, OLM_LIST*);
        std::size_t polylines;
        int closed;
    } cases[] = {
        {"shape 0 0 polygon 1 0 0 4 0 4 4 polygon 1 1 1 2 1 2 2 form=1", aomp_DrawShapeToDXFPolyline, 2, 1},
        {"shape 0 0 polygon 1 0 0 4 0 4 4 polygon 1 1 1 2 1 2 2 form=3", aomp_DrawShapeToDXFPolyline, 2, 0},
        {"linestring 0 0 4 0 4 4 0 0", aomp_DrawLineStringToDXFPolyline, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Run(std::string(c.element) + " colour=3\n");
        Place({2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0});
        ASSERT_EQ(c.map(Last(), axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), c.polylines);
        for (MDA_PTR p : made) {
            ASSERT_EQ(KindOf(p), DXF_LWPOLYLINE_TF);
            // Bit 1 of a polyline's flag is the closed bit; the mask leaves the other bits out of
            // the check.
            EXPECT_EQ(Read<dxf_lwpolyline>(p).pflag & 1, c.closed);
        }
        // The first outline's second point (4, 0) through the placement.
        With<dxf_lwpolyline>(made[0], [](const dxf_lwpolyline& l) {
            EXPECT_EQ(l.points[1][0], 9.0);
            EXPECT_EQ(l.points[1][1], 0.0);
        });
    }
}

// A line string of no point makes no polyline and is not counted; one of a single point is.
TEST_F(ExportBlocksTest, LineStringIsCountedOnlyWhenItsPolylineIsMade) {
    const struct {
        const char* element;
        std::size_t made;
    } cases[] = {{"linestring", 0}, {"linestring 3 4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Run(std::string(c.element) + "\n");
        const KXX_CODE code = aomp_DrawLineStringToDXFPolyline(Last(), axtx_MapInfo);
        // The status has to agree with the outcome both ways: a failure exactly when no polyline
        // is made. The count then follows the polylines made, so a line string that fails is left
        // out of it.
        EXPECT_EQ(code == 0, c.made == 1) << g_said;
        EXPECT_EQ(Made().size(), c.made);
        EXPECT_EQ(Counted(VLK_TF_LINE_STRING), static_cast<int>(c.made));
    }
}

// Vertices (0, 0, 0), (1, 0, 0) and one whose x is no number, in a triangle whose face has a
// normal (a 3DFACE) or none (a 3D polyline): no entity is made of it.
TEST_F(ExportBlocksTest, GraphicPrimitiveFaceOfAPointThatIsNoNumberIsRefused) {
    // The two normals choose between the two ways of writing a face. Both have to reject the bad
    // vertex with a failing status, not write an entity that holds it.
    for (const char* normal : {"0 0 1", "0 0 0"}) {
        SCOPED_TRACE(normal);
        Run(std::string("element 64:1 s:3,1,0,0 0 0 0 1 0 0 x:7ff8000000000000 1 0 s:1,0,0,0 ") + normal +
            " s:3,1,2,3\n");
        EXPECT_NE(aomp_GraphicPrimitiveToDXF(Last(), axtx_MapInfo), 0);
        EXPECT_TRUE(Made().empty());
    }
}

TEST_F(ExportBlocksTest, CompositeCurveIsABlockOfItsMembersPlacedAtTheOrigin) {
    // The lines are elements 5, 6 and 7, and the composite curve is element 8. Its integer pairs
    // give the number of members, 3, and then the members.
    Run("dline 0 0 1 0\ndline 1 0 1 1\ndline 1 1 0 0\nelement 24:1 i:3,0 i:5,0 i:6,0 i:7,0\n");
    ASSERT_EQ(aomp_CompositeCurveToDXFPolyline(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(KindOf(made[0]), DXF_INSERT_TF);
    const auto insert = Read<dxf_insert>(made[0]);
    // Under the identity placement the members keep their own coordinates inside the block, so the
    // INSERT adds nothing: origin 0, scale 1, angle 0.
    EXPECT_EQ(std::vector<double>(insert.xyzloc, insert.xyzloc + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(insert.xscale, 1.0);
    EXPECT_EQ(insert.rang, 0.0);
    const auto block = Read<dxf_block>(insert.block);
    // rfind with position 0 finds the text just at the start, so this asks whether the name begins
    // with GENERAL. The number after it depends on the names taken earlier and is left open.
    EXPECT_EQ(std::string(block.bname).rfind("GENERAL", 0), 0u) << block.bname;
    EXPECT_STREQ(insert.name, block.bname);
    const auto lines = BlockEntities(insert.block);
    ASSERT_EQ(lines.size(), 3u);
    for (MDA_PTR l : lines) {
        EXPECT_EQ(KindOf(l), DXF_LINE_TF);
        // A member belongs to the block only, not to the drawing beside it.
        EXPECT_EQ(Header(l).block_flag, 1);
    }
    EXPECT_EQ(Counted(ddf_MakeTF(24, 1)), 1);
}

TEST_F(ExportBlocksTest, CompositeCurveAmongItsOwnMembersIsRefused) {
    // The line is element 5 and the composite curve element 6, which names itself as its second
    // member.
    Run("dline 0 0 1 0\nelement 24:1 i:2,0 i:5,0 i:6,0\n");
    g_said.clear();
    const KXX_CODE code = aomp_CompositeCurveToDXFPolyline(Last(), axtx_MapInfo);
    // The refusal of one member is not a failure of the whole. It is reported in the messages, the
    // status stays 0, and the block is made with the one line left.
    EXPECT_EQ(code, 0) << g_said;
    EXPECT_NE(g_said.find("is placed within itself"), std::string::npos) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(BlockEntities(Read<dxf_insert>(made[0]).block).size(), 1u);
}

TEST_F(ExportBlocksTest, GraphicPrimitiveFacesByTheirNormals) {
    // Face 1 has no normal and a contour whose last point repeats its first; face 2 a normal and
    // contours of 3, 4 and 5 points.
    Run("solid 0 0 0 1 0 0 1 1 0 0 1 0 2 2 0 face 0 0 0 contour 1 2 3 1 "
        "face 0 0 1 contour 1 2 3 contour 1 2 3 4 contour 1 2 3 4 5\n");
    ASSERT_EQ(aomp_GraphicPrimitiveToDXF(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(KindOf(made[0]), DXF_INSERT_TF);
    const auto inside = BlockEntities(Read<dxf_insert>(made[0]).block);
    // Four contours give three entities: the one on the face without a normal becomes a polyline,
    // those of 3 and 4 points become 3DFACEs, and the one of 5 points gives nothing.
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(KindOf(inside[0]), DXF_3DPOLYLINE_TF);
    With<dxf_3dpolyline>(inside[0], [](const dxf_3dpolyline& p) {
        // All four contour points are kept as vertices, the repeated first one included, and the
        // polyline is marked closed as well.
        EXPECT_EQ(p.num_vtx, 4);
        EXPECT_EQ(p.closed_flag1 & 1, 1);
    });
    ASSERT_EQ(KindOf(inside[1]), DXF_3DFACE_TF);
    const auto triangle = Read<dxf_3dface>(inside[1]);
    // A 3DFACE has four corners, so a triangle repeats its third, here vertex 3 at (1, 1, 0). The
    // contour of four points has vertex 4 at (0, 1, 0) in that place.
    EXPECT_EQ(std::vector<double>(triangle.xyz4, triangle.xyz4 + 3), (std::vector<double>{1, 1, 0}));
    const auto quad = Read<dxf_3dface>(inside[2]);
    EXPECT_EQ(std::vector<double>(quad.xyz4, quad.xyz4 + 3), (std::vector<double>{0, 1, 0}));
    for (MDA_PTR e : inside) EXPECT_EQ(Header(e).block_flag, 1);
    EXPECT_EQ(Counted(ddf_MakeTF(64, 1)), 1);
    // Nothing drawable comes of contours of five points on faces with normals.
    Run("solid 0 0 0 1 0 0 1 1 0 0 1 0 2 2 0 face 0 0 1 contour 1 2 3 4 5\n");
    // Having nothing to draw is a success: status 0, no entity and no empty block. The element
    // still counts as handled, unlike the line string without points above.
    ASSERT_EQ(aomp_GraphicPrimitiveToDXF(Last(), axtx_MapInfo), 0) << g_said;
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(Counted(ddf_MakeTF(64, 1)), 1);
}

TEST(ExportPointOrder, ExtremePointsByDistanceOrAngle) {
    // Distances 5, 2, 9, 2 from the origin: the second point and the third.
    double by_distance[12] = {5, 0, 0, 0, 2, 0, -9, 0, 0, 0, -2, 0};
    const double origin[6] = {0, 0, 0, 0, 0, 0};
    int count = 4;
    ASSERT_EQ(aomp_OrderPoints(1, origin, &count, by_distance), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::vector<double>(by_distance, by_distance + 6), (std::vector<double>{0, 2, 0, -9, 0, 0}));
    // Counterclockwise about the centre (0, 0) from (1, 0): 90, 270 and 45 degrees.
    double by_angle[9] = {0, 1, 0, 0, -1, 0, 1, 1, 0};
    // In this mode the first three values give the starting direction and the last three the
    // centre. Of 90, 270 and 45 degrees the smallest, 45 at (1, 1), comes first and the largest,
    // 270 at (0, -1), second.
    const double reference[6] = {1, 0, 0, 0, 0, 0};
    count = 3;
    ASSERT_EQ(aomp_OrderPoints(2, reference, &count, by_angle), 0);
    EXPECT_EQ(std::vector<double>(by_angle, by_angle + 6), (std::vector<double>{1, 1, 0, 0, -1, 0}));
}

// ---- Block names and placements --------------------------------------------------------------

TEST(ExportBlockNames, GeneratedNamesNumberOnByKind) {
    // Both names come back as strings of the caller's own, to be released with std::free, so they
    // are copied before that is done.
    const auto take = [](int options) {
        char *a = nullptr, *b = nullptr;
        EXPECT_EQ(aomp_GetBlockName(options, &a, &b), 0);
        const std::pair<std::string, std::string> out(a, b);
        std::free(a);
        std::free(b);
        return out;
    };
    const auto hatch = take(16);
    ASSERT_EQ(hatch.first.rfind("*HATCH", 0), 0u);
    EXPECT_EQ(hatch.second, hatch.first);
    // The number begins after the 6 characters of "*HATCH". It is read rather than expected to be
    // 1, since tests that ran earlier in the same process may have used up numbers.
    const int n = std::stoi(hatch.first.substr(6));
    // Bit 16 before 8; the next pattern block goes on from the last.
    EXPECT_EQ(take(24).first, "*HATCH" + std::to_string(n + 1));
    // 5 is bits 4 and 1 together. Bit 1 picks the *D names, and the second string is that stem
    // without its number, whereas a pattern block gets the same full name twice.
    const auto d = take(5);
    EXPECT_EQ(d.first.rfind("*D", 0), 0u);
    EXPECT_EQ(d.second, "*D");
    EXPECT_EQ(take(8).first.rfind("*UDIM", 0), 0u);
    EXPECT_EQ(take(2).second, "*X");
    EXPECT_EQ(take(0).first.rfind("GENERAL", 0), 0u);
}

TEST(ExportBlockNames, HostNamesLoseOneAsteriskAndTheirBlanks) {
    const struct {
        const char* host;
        const char* block;
    } cases[] = {{"* PUMP A", "_PUMP_A"}, {"VALVE", "VALVE"}, {"**TWO", "*TWO"}};
    for (const auto& c : cases) {
        // The function takes a plain char pointer, so each name is passed in a string of its own
        // rather than as the literal.
        std::string text = c.host;
        char *a = nullptr, *b = nullptr;
        ASSERT_EQ(aomp_ProcessBlockName(text.data(), &a, &b), 0);
        EXPECT_STREQ(a, c.block);
        EXPECT_STREQ(b, c.block);
        std::free(a);
        std::free(b);
    }
}

TEST(ExportPlacements, MatrixAngleScaleAndOrigin) {
    const struct {
        double m[12];
        // The expected values can be read off the first column, the image of the x axis. In the
        // second matrix it is (0, 3): a quarter turn and a length of 3. The origin is the last
        // entry of the first two rows.
        double angle, scale;
    } cases[] = {
        {{-2, 0, 0, 5, 0, -2, 0, 6, 0, 0, 1, 0}, kPiExportBlocks, 2},
        {{0, -3, 0, 5, 3, 0, 0, 6, 0, 0, 1, 0}, kPiExportBlocks / 2, 3},
        {{1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        double angle = 0, scale = 0, origin[2];
        aomp_GetMatrixInfo(c.m, &angle, &scale, origin);
        EXPECT_NEAR(angle, c.angle, 1e-15);
        EXPECT_NEAR(scale, c.scale, 1e-15);
        EXPECT_EQ(origin[0], 5);
        EXPECT_EQ(origin[1], 6);
    }
}

TEST(ExportPlacements, MirroredDittosTurnAndSignTheirScales) {
    constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // A view mirrored across its y axis and moved to (10, 20).
    constexpr double kMirrored[12] = {-1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0};
    // t holds the image of the x axis, the image of the y axis and the origin. A ditto is mirrored
    // when t0 * t3 - t1 * t2 is below 0, and the two signs then differ: {1, 0, 0, -1} becomes x
    // sign -1, y sign 1 and half a turn.
    const struct {
        const double* m;
        double t[6];
        double x_sign, y_sign, angle;
    } cases[] = {
        {kIdentity, {1, 0, 0, -1, 0, 0}, -1, 1, 180},
        {kIdentity, {-1, 0, 0, 1, 0, 0}, 1, -1, 540},
        // Mirrored and turned a quarter: Q lies as far from either corner, yet the mirror stays.
        {kIdentity, {0, 1, 1, 0, 0, 0}, -1, 1, 270},
        {kIdentity, {0, -1.5, -1.5, 0, 100, 50}, -1, 1, 90},
        {kIdentity, {0, 2, -2, 0, 3, 4}, 1, 1, 90},
        // The view's mirror mirrors a plain ditto, and undoes a mirrored one.
        {kMirrored, {2, 0, 0, 2, 1, 1}, 1, -1, 540},
        {kMirrored, {0, 2, -2, 0, 1, 1}, -1, 1, 270},
        {kMirrored, {-1, 0, 0, 1, 1, 1}, 1, 1, 0},
        {kMirrored, {0, 1, 1, 0, 1, 1}, 1, 1, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.m == kMirrored ? "mirrored view, t " : "t ") << c.t[0]
                                          << " " << c.t[1] << " " << c.t[2] << " " << c.t[3]);
        double combined[12], angle = 0, scale = 0, xs = 0, ys = 0, origin[2];
        ASSERT_EQ(aomp_GetMatrixInfo2(c.m, c.t, combined, &angle, &scale, &xs, &ys, origin), 0);
        EXPECT_EQ(xs, c.x_sign);
        EXPECT_EQ(ys, c.y_sign);
        // Angles may come back above a full turn, such as 540 for 180, so both sides are reduced
        // before they are compared.
        EXPECT_NEAR(std::fmod(angle, 360.0), std::fmod(c.angle, 360.0), 1e-6);  // the exchange's degree factor
        EXPECT_NEAR(scale, std::hypot(c.t[0], c.t[1]), 1e-15);
        // The ditto's origin goes through the view: (1, 1) in the mirrored view lands at (-1 + 10,
        // 1 + 20) = (9, 21). The short formula holds because neither view turns, so the entries
        // left out are 0.
        EXPECT_EQ(origin[0], c.m[0] * c.t[4] + c.m[3]);
        EXPECT_EQ(origin[1], c.m[5] * c.t[5] + c.m[7]);
        // The INSERT's rotation after its signed scales maps the axes where view and t together do.
        const double r = angle * std::numbers::pi / 180.0, sx = xs * scale, sy = ys * scale;
        // These are the images of the x and y axes under the INSERT: scale with sign first, then
        // turn. For {0, -1.5, -1.5, 0} with signs -1 and 1 and 90 degrees they are (0, -1.5) and
        // (-1.5, 0), the axes of t again. Matching all four catches a wrong pairing of signs and
        // angle that the single checks could miss.
        const double made[4] = {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy};
        const double whole[4] = {c.m[0] * c.t[0], c.m[5] * c.t[1], c.m[0] * c.t[2], c.m[5] * c.t[3]};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(made[k], whole[k], 1e-7) << k;
    }
}

TEST_F(ExportBlocksTest, ColouredElementsColourTheirBlockContentsByBlock) {
    Run("dpoint 0 0 colour=0\ndpoint 1 1 colour=4\n");
    // An element of colour 0 returns 0, and one with a colour returns 1 after putting a header in
    // front of the stack. The result thus tells the caller whether there is a header to remove
    // afterwards.
    EXPECT_EQ(aomp_SetBlockColoring(Last() - 1), 0);
    const int before = dxfi__HeaderStack->count;
    ASSERT_EQ(aomp_SetBlockColoring(Last()), 1);
    DXF_HDR front{};
    dxfi_GetFromHeaderStack(0, &front);
    // Colour 0 in DXF means BYBLOCK: the contents take the colour of the INSERT that places them.
    EXPECT_EQ(front.color, 0);
    EXPECT_EQ(dxfi__HeaderStack->count, before + 1);
    // The header pushed by the call is taken off again, so the stack is left at the size found
    // before.
    olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
}

TEST_F(ExportBlocksTest, BlockWithItsInsertAtThePlacement) {
    Run("dpoint 1 0\n");
    ASSERT_EQ(aomp_DrawPointToDXFPoint(Last(), axtx_MapInfo), 0);
    const MDA_PTR point = Made()[0];
    // Turned a quarter and scaled by 2, moved to (5, 6).
    Place({0, -2, 0, 5, 2, 0, 0, 6, 0, 0, 1, 0});
    for (int options : {0, 4, 5}) {
        MDA_PTR insert = 0;
        ASSERT_EQ(aomp_CreateInsertBlock(options, Last(), axtx_MapInfo, 1, &point, &insert), 0);
        const auto i = Read<dxf_insert>(insert);
        EXPECT_EQ(std::vector<double>(i.xyzloc, i.xyzloc + 3), (std::vector<double>{5, 6, 0}));
        EXPECT_EQ(i.xscale, 2);
        EXPECT_EQ(i.yscale, 2);
        EXPECT_EQ(i.zscale, 1);
        EXPECT_NEAR(i.rang, 90, 1e-6);
        const auto b = Read<dxf_block>(i.block);
        // Bit 4 of the options decides the block's flag and bit 1 its name, independently of each
        // other: 0 gives 65 with GENERAL, 4 gives 64 with GENERAL and 5 gives 64 with *D. In DXF
        // the 1 within 65 marks an anonymous block.
        EXPECT_EQ(b.bflag, options & 4 ? 64 : 65) << options;
        EXPECT_EQ(std::string(b.bname).rfind(options & 1 ? "*D" : "GENERAL", 0), 0u) << b.bname;
    }
}

TEST_F(ExportBlocksTest, BlockInAMirroredViewIsMirroredByItsInsert) {
    Run("dpoint 1 0\n");
    ASSERT_EQ(aomp_DrawPointToDXFPoint(Last(), axtx_MapInfo), 0);
    const MDA_PTR point = Made()[0];
    // Mirrored across the y axis, scaled by 2, moved to (5, 6): the block's (1, 0) lands at (3, 6).
    Place({-2, 0, 0, 5, 0, 2, 0, 6, 0, 0, 1, 0});
    MDA_PTR insert = 0;
    ASSERT_EQ(aomp_CreateInsertBlock(0, Last(), axtx_MapInfo, 1, &point, &insert), 0);
    const auto i = Read<dxf_insert>(insert);
    const double r = i.rang * std::numbers::pi / 180.0;
    // The block point has y = 0, so the y scale drops out and just the x scale and the angle
    // matter. Checking the landing point leaves it open which axis carries the minus sign; the
    // product of the scales below asks for exactly one.
    const double x = std::cos(r) * i.xscale + i.xyzloc[0], y = std::sin(r) * i.xscale + i.xyzloc[1];
    EXPECT_NEAR(x, 3, 1e-7);
    EXPECT_NEAR(y, 6, 1e-7);
    EXPECT_LT(i.xscale * i.yscale, 0.0);
    EXPECT_NEAR(std::fabs(i.xscale), 2, 1e-15);
    EXPECT_NEAR(std::fabs(i.yscale), 2, 1e-15);
    EXPECT_GE(i.rang, 0.0);
    EXPECT_LT(i.rang, 360.0);
}

// ---- Details, dittos and symbols ---------------------------------------------------------------

// A drafting detail (element 5) of two lines with its set, and dittos of it in the master.
constexpr const char* kDetail = "detail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\ndline 0 0 0 1\nmaster\n";
constexpr int kDetailElement = 5;

std::string Ditto(int detail, const std::string& t) {
    // The first integer is the detail placed, the second the filter, 0 for none; the test of the
    // exploded ditto writes such an element with filter 5. `t` holds the images of the x and y
    // axes and the origin, so "0 1 -1 0 0 5" is a quarter turn moved to (0, 5).
    return "element 90:1 i:" + std::to_string(detail) + ",0 1 1 " + t + "\n";
}

TEST_F(ExportBlocksTest, DetailOfThreeDittosIsOneBlockAndThreeInserts) {
    Run(std::string(kDetail) + Ditto(kDetailElement, "1 0 0 1 0 0") + Ditto(kDetailElement, "1 0 0 1 5 0") +
        Ditto(kDetailElement, "0 1 -1 0 0 5"));
    std::vector<MDA_PTR> blocks;
    // The detail takes elements 5 to 8, so the dittos are 9, 10 and 11, exported in that order.
    // Made lists the INSERTs in the same order, which the checks by index below need.
    for (int ditto = Last() - 2; ditto <= Last(); ++ditto) {
        ASSERT_EQ(aomp_DrawDittoToDXFInsert(ditto, axtx_MapInfo), 0) << g_said;
    }
    const auto made = Made();
    ASSERT_EQ(made.size(), 3u);
    for (MDA_PTR i : made) {
        ASSERT_EQ(KindOf(i), DXF_INSERT_TF);
        blocks.push_back(Read<dxf_insert>(i).block);
    }
    EXPECT_EQ(blocks[0], blocks[1]);
    EXPECT_EQ(blocks[0], blocks[2]);
    const auto block = Read<dxf_block>(blocks[0]);
    EXPECT_STREQ(block.bname, "D");
    EXPECT_EQ(block.bflag, 64);
    EXPECT_EQ(BlockEntities(blocks[0]).size(), 2u);
    for (MDA_PTR l : BlockEntities(blocks[0])) EXPECT_EQ(Header(l).block_flag, 1);
    EXPECT_EQ(Read<dxf_insert>(made[1]).xyzloc[0], 5);
    EXPECT_NEAR(Read<dxf_insert>(made[2]).rang, 90, 1e-6);
    // The detail is counted for the one block made of it, the dittos each for their own INSERT.
    EXPECT_EQ(Counted(ddf_MakeTF(1000, 2)), 1);
    EXPECT_EQ(Counted(ddf_MakeTF(90, 1)), 3);
    // The export's stacks are as they were.
    EXPECT_EQ(axtx_DittoStack->count, 0);
    EXPECT_EQ(axtx_DetailStack->count, 0);
}

TEST_F(ExportBlocksTest, DittoPlacementsAsInsertScalesAndRotations) {
    const struct {
        std::string t;
        double xscale, yscale, rotation;
    } cases[] = {
        {"1 0 0 -1 0 0", -1, 1, 180},
        // Mirrored in x: turned by 540 degrees, which is half a turn.
        {"-1 0 0 1 0 0", 1, -1, 180},
        {"2 0 0 2 0 0", 2, 2, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t);
        Run(std::string(kDetail) + Ditto(kDetailElement, k.t));
        ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
        const auto i = Read<dxf_insert>(Made().at(0));
        EXPECT_NEAR(i.xscale, k.xscale, 1e-15);
        EXPECT_NEAR(i.yscale, k.yscale, 1e-15);
        // The z scale is the size without the sign, so a mirror shows in x or y and never in z.
        EXPECT_NEAR(i.zscale, std::fabs(k.yscale), 1e-15);
        EXPECT_NEAR(i.rang, k.rotation, 1e-6);
    }
}

TEST_F(ExportBlocksTest, DetailWithoutExportedElementsGivesNoBlockButItsDittosCount) {
    Run("detail E\nbplane 0 0 0 1 0 0 0 1 0\nmaster\n" + Ditto(kDetailElement, "1 0 0 1 0 0") +
        Ditto(kDetailElement, "1 0 0 1 3 0"));
    // Both calls succeed although nothing is made. A detail without contents gets neither an empty
    // block nor INSERTs pointing at one.
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last() - 1, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(Counted(ddf_MakeTF(1000, 2)), 0);
    EXPECT_EQ(Counted(ddf_MakeTF(90, 1)), 2);
}

TEST_F(ExportBlocksTest, DetailNameBytesAboveAsciiBecomeUnderscores) {
    // A hex escape takes as many hex digits as follow; T is not one, so the name is the three
    // bytes D, 0xE9 and T. The byte above ASCII turns into one underscore.
    Run(std::string("detail D\xe9T\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\nmaster\n") +
        Ditto(kDetailElement, "1 0 0 1 0 0"));
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    EXPECT_STREQ(Read<dxf_block>(Read<dxf_insert>(Made().at(0)).block).bname, "D_T");
}

TEST_F(ExportBlocksTest, DetailWhoseNameLeavesNothingGetsAGeneratedBlockName) {
    // Taking the asterisk off leaves an empty name, which can't name a block, so a numbered
    // GENERAL name is used. The INSERT has to bear the same name as the block, as the file links
    // the two by it.
    Run("detail *\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\nmaster\n" + Ditto(kDetailElement, "1 0 0 1 0 0"));
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    const auto insert = Read<dxf_insert>(Made().at(0));
    EXPECT_EQ(std::string(insert.name).rfind("GENERAL", 0), 0u) << insert.name;
    EXPECT_STREQ(Read<dxf_block>(insert.block).bname, insert.name);
}

TEST_F(ExportBlocksTest, NestedDetailsGiveBlocksOfInserts) {
    // Detail 5 holds a line; detail 8 a ditto of 5 moved by (2, 0); the master a ditto of 8.
    Run("detail INNER\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\n"
        "detail OUTER\nbplane 0 0 0 1 0 0 0 1 0\n" +
        Ditto(5, "1 0 0 1 2 0") + "master\n" + Ditto(8, "1 0 0 1 0 3"));
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    // Made lists the outer INSERT alone. The inner one belongs to OUTER's block and has block_flag
    // 1, so it is found through that block.
    const auto outer = Read<dxf_insert>(Made().at(0));
    EXPECT_STREQ(outer.name, "OUTER");
    const auto inside = BlockEntities(outer.block);
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(KindOf(inside[0]), DXF_INSERT_TF);
    const auto inner = Read<dxf_insert>(inside[0]);
    EXPECT_STREQ(inner.name, "INNER");
    EXPECT_EQ(inner.xyzloc[0], 2);
    EXPECT_EQ(inner.dxfhdr.block_flag, 1);
    EXPECT_EQ(BlockEntities(inner.block).size(), 1u);
}

TEST_F(ExportBlocksTest, DetailPlacingItselfIsRefusedOnce) {
    // Detail 5 holds a line and a ditto of itself.
    Run("detail SELF\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\n" + Ditto(5, "1 0 0 1 2 0") + "master\n" +
        Ditto(5, "1 0 0 1 0 0"));
    g_said.clear();
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    // The message names the detail, element 5, and not the ditto inside it that would have closed
    // the circle.
    EXPECT_NE(g_said.find("(jele = 5) is placed within itself"), std::string::npos) << g_said;
    const auto outer = Read<dxf_insert>(Made().at(0));
    // The line is kept; the ditto that would place the detail in itself gives nothing.
    const auto inside = BlockEntities(outer.block);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(KindOf(inside[0]), DXF_LINE_TF);
}

// Dittos and occurrences whose detail or symbol number is their own or each other's.
TEST_F(ExportBlocksTest, PlacementsThatPlaceThemselvesAreRefused) {
    const struct {
        // The function gets the number of the first element it will add. The references close up
        // on that: a ditto of itself, or ditto n naming n + 1 and ditto n + 1 naming n.
        const char* what;
        std::string (*drawing)(int first);
    } cases[] = {
        {"drafting ditto", [](int n) { return Ditto(n, "1 0 0 1 0 0"); }},
        {"two drafting dittos", [](int n) { return Ditto(n + 1, "1 0 0 1 0 0") + Ditto(n, "1 0 0 1 0 0"); }},
        {"space ditto",
         [](int n) { return "element 28:1 i:" + std::to_string(n) + ",0 1 0 0 0 1 0 0 0 1 0 0 0\n"; }},
        {"symbol occurrence", [](int n) { return "element 95:1 i:" + std::to_string(n) + ",0 1 0 0 1 0 0\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A run on the head alone shows which number the first added element will have, before the
        // drawing that refers to it is written.
        Run("");
        const int first = Last() + 1;
        Run(c.drawing(first));
        g_said.clear();
        aotx_DispatchEntity(first, axtx_MapInfo);
        EXPECT_NE(g_said.find("is placed within itself"), std::string::npos) << g_said;
        EXPECT_TRUE(Made().empty());
        // A refusal has to leave both stacks empty like a success does. An entry left behind would
        // make a later placement look nested within itself.
        EXPECT_EQ(axtx_DittoStack->count, 0);
        EXPECT_EQ(axtx_DetailStack->count, 0);
    }
}

TEST_F(ExportBlocksTest, SpaceDetailIsExportedOnceAndCountedAtEveryReference) {
    std::string drawing = "detail S form=4\nset T\nline 0 0 0 1 0 0\nmaster\nset M\n";
    // Turned a quarter about Z, scaled by 2 and moved to (1, 2, 3); the Z axis stays.
    for (int k = 0; k < 3; ++k) drawing += "element 28:1 i:5,0 0 2 0 -2 0 0 0 0 2 1 2 " + std::to_string(k) + "\n";
    Run(drawing);
    for (int ditto = Last() - 2; ditto <= Last(); ++ditto) {
        ASSERT_EQ(aomp_DittoToDXFInsert(ditto, axtx_MapInfo), 0) << g_said;
    }
    const auto made = Made();
    ASSERT_EQ(made.size(), 3u);
    const auto i = Read<dxf_insert>(made[2]);
    // All three INSERTs share the block made at the first reference.
    EXPECT_EQ(Read<dxf_insert>(made[0]).block, i.block);
    EXPECT_EQ(std::vector<double>(i.xyzloc, i.xyzloc + 3), (std::vector<double>{1, 2, 2}));
    EXPECT_NEAR(i.rang, 90, 1e-6);
    EXPECT_EQ(i.xscale, 2);
    EXPECT_EQ(i.yscale, 2);
    EXPECT_EQ(i.zscale, 2);
    EXPECT_EQ(std::vector<double>(i.dxfhdr.extrusion, i.dxfhdr.extrusion + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(BlockEntities(i.block).size(), 1u);
    // A space detail counts at each of its three references, though it was exported once. A
    // drafting detail, in the test of three dittos above, counts once.
    EXPECT_EQ(Counted(ddf_MakeTF(1000, 4)), 3);
    EXPECT_EQ(Counted(ddf_MakeTF(28, 1)), 3);
}

// A space ditto whose axes are all collapsed has no direction to place its block along.
TEST_F(ExportBlocksTest, SpaceDittoWithoutAxesGivesNoInsertButCounts) {
    Run("detail S form=4\nset T\nline 0 0 0 1 0 0\nmaster\nset M\n"
        "element 28:1 i:5,0 0 0 0 0 0 0 0 0 0 1 2 3\n");
    // The call fails and makes no INSERT, yet the ditto itself is counted.
    EXPECT_NE(aomp_DittoToDXFInsert(Last(), axtx_MapInfo), 0);
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(Counted(ddf_MakeTF(28, 1)), 1);
    EXPECT_EQ(aomp_IsDuplicateEntity(Last()), 0);
}

TEST_F(ExportBlocksTest, SymbolBlockIsSharedByItsOccurrences) {
    // Symbol 9 named VALVE of detail 5; two occurrences.
    Run(std::string(kDetail) + "symbol VALVE detail=5\nelement 95:1 i:9,0 1 0 0 1 0 0\n"
                               "element 95:1 i:9,0 1 0 0 -1 4 0\n");
    // The symbol's detail is made in the model as the first occurrence is exported.
    const int first = Last() - 1, second = Last();
    ASSERT_EQ(aomp_SymOccurToDXFInsert(first, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_SymOccurToDXFInsert(second, axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    const auto a = Read<dxf_insert>(made[0]), b = Read<dxf_insert>(made[1]);
    EXPECT_EQ(a.block, b.block);
    // The block's name is the symbol's element number, an underscore and its name.
    EXPECT_STREQ(a.name, "9_VALVE");
    EXPECT_EQ(BlockEntities(a.block).size(), 2u);
    EXPECT_EQ(b.xscale, -1);
    EXPECT_NEAR(b.rang, 180, 1e-6);
    EXPECT_EQ(Counted(ddf_MakeTF(94, 1)), 1);
    EXPECT_EQ(Counted(ddf_MakeTF(95, 1)), 2);
    // The contents come from detail 5 but are booked under the symbol, once, so the detail itself
    // is not counted.
    EXPECT_EQ(Counted(ddf_MakeTF(1000, 2)), 0);
}

TEST_F(ExportBlocksTest, ExplodedDittoPutsTheDetailsElementsInPlaceThroughItsFilter) {
    // Filter 5 shows layer 3; detail 6 holds lines on layers 3 and 7; ditto 10 moves the detail
    // by (5, 0) through filter 5.
    Run("filter F 0 3\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0 layer=3\n"
        "dline 0 0 0 1 layer=7\nmaster\nelement 90:1 i:6,5 1 1 1 0 0 1 5 0\n",
        2000, " view_2d = \"view\";");
    axtx_View = 4;
    ASSERT_EQ(aotx_DispatchEntity(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    // Just one of the detail's two lines appears: layer 7 is not shown by the filter. The line
    // stands in the drawing itself with block_flag 0, moved from (0, 0)-(1, 0) to (5, 0)-(6, 0),
    // and no INSERT is made or counted.
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(KindOf(made[0]), DXF_LINE_TF);
    const auto line = Read<dxf_line>(made[0]);
    EXPECT_EQ(std::vector<double>(line.xyzstr, line.xyzstr + 3), (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(std::vector<double>(line.xyzend, line.xyzend + 3), (std::vector<double>{6, 0, 0}));
    EXPECT_EQ(line.dxfhdr.block_flag, 0);
    EXPECT_EQ(Counted(ddf_MakeTF(90, 1)), 0);
    EXPECT_EQ(axtx_DetailStack->count, 0);
    // The ditto's move was in force while the detail's elements were exported. Afterwards the
    // placement has to be the identity again, or later elements would be shifted by 5 as well.
    EXPECT_EQ(std::vector<double>(aomp__Placement(axtx_MapInfo), aomp__Placement(axtx_MapInfo) + 12),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST_F(ExportBlocksTest, DataThatDoesNotHoldTogetherIsReadOnlyAsFarAsItGoes) {
    // A curve promising five arcs and holding none; a face whose contour names vertex 9 of 2.
    KXX_CODE code = 0;
    Run("element 89:1 s:1,5,0,0 0 1 s:5,0,0,0\n");
    code = aomp_DrawCurveToDXFSpline(Last(), axtx_MapInfo);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(Made().empty());
    // The curve is counted although its export failed, whereas a line string that fails is not.
    EXPECT_EQ(Counted(VLK_TF_CURVE_2D), 1);
    Run("element 64:1 s:2,1,0,0 0 0 0 1 0 0 s:1,0,0,0 0 0 1 s:3,1,9,2\n");
    // A contour that names a vertex out of range is left out without a failure, so the status is
    // 0. A vertex that is no number, in the test above, does give a failing status.
    ASSERT_EQ(aomp_GraphicPrimitiveToDXF(Last(), axtx_MapInfo), 0) << g_said;
    EXPECT_TRUE(Made().empty());
}

// A closed curve, along x = u, y = u and back along x = 1 - u, y = 1 + u - 2u^2, whose end
// limit is no number: the file gets no point that is no number either.
TEST_F(ExportBlocksTest, CurveLimitThatIsNoNumberWritesOnlyNumbers) {
    // The two releases can give different kinds of entity, and the loop reads each kind in its own
    // layout: two values per point for a polyline, three per control point plus the knots for a
    // spline.
    for (int release : {12, 2000}) {
        SCOPED_TRACE(release);
        Run("element 89:1 s:1,2,0,0 0 x:7ff8000000000000 s:2,0,0,0 s:0,2,0,0 0 1 0 1 0 0 "
            "s:0,3,0,0 1 -1 0 1 1 -2 0 0\n",
            release);
        aotx_DispatchEntity(Last(), axtx_MapInfo);
        for (MDA_PTR e : Made()) {
            std::vector<double> values;
            if (KindOf(e) == DXF_LWPOLYLINE_TF) {
                With<dxf_lwpolyline>(e, [&](const dxf_lwpolyline& l) {
                    values.assign(&l.points[0][0], &l.points[0][0] + 2 * l.npoints);
                });
            } else {
                ASSERT_EQ(KindOf(e), DXF_SPLINE_TF);
                With<dxf_spline>(e, [&](const dxf_spline& l) {
                    values.assign(&l.cntrlpnt[0][0], &l.cntrlpnt[0][0] + 3 * l.numcntrl);
                    values.insert(values.end(), l.knotval, l.knotval + l.numknot);
                });
            }
            EXPECT_FALSE(values.empty());
            // isfinite rejects infinities as well as NaN, so a limit that overflowed on its way
            // into a point would be caught too.
            for (double v : values) EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST_F(ExportBlocksTest, DeeplyNestedDetailsEachBecomeOneBlock) {
    // Detail k is element 5 + 3k: the first holds a line, each later one a ditto of the one before.
    constexpr int kDepth = 1000;
    std::string drawing;
    for (int k = 0; k < kDepth; ++k) {
        drawing += "detail N" + std::to_string(k) + "\nbplane 0 0 0 1 0 0 0 1 0\n";
        // A detail, its plane and its one content are three elements, so detail k - 1 is 5 + 3 *
        // (k - 1). For the last, k = 999, the content is a ditto of element 2999.
        drawing += k == 0 ? "dline 0 0 1 0\n" : Ditto(5 + 3 * (k - 1), "1 0 0 1 1 0");
    }
    drawing += "master\n" + Ditto(5 + 3 * (kDepth - 1), "1 0 0 1 0 0");
    Run(drawing);
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    MDA_PTR at = Made().at(0);
    // Goes down from the outermost INSERT, one block per round, through 999 levels. After the loop
    // `at` is the INSERT of the first detail, whose block holds the line.
    for (int k = kDepth - 1; k > 0; --k) {
        const auto inside = BlockEntities(Read<dxf_insert>(at).block);
        ASSERT_EQ(inside.size(), 1u) << k;
        at = inside[0];
    }
    EXPECT_EQ(KindOf(BlockEntities(Read<dxf_insert>(at).block).at(0)), DXF_LINE_TF);
    EXPECT_EQ(Counted(ddf_MakeTF(1000, 2)), kDepth);
    EXPECT_EQ(axtx_DetailStack->count, 0);
}

TEST_F(ExportBlocksTest, DetailsNestedBeyondTheLimitAreReportedNotFollowed) {
    // Each level holds a ditto and its detail active: 1,500 levels pass the limit of elements
    // translated within one another, which keeps the stack bounded whatever the model holds.
    constexpr int kDepth = 1500;
    std::string drawing;
    for (int k = 0; k < kDepth; ++k) {
        drawing += "detail N" + std::to_string(k) + "\nbplane 0 0 0 1 0 0 0 1 0\n";
        drawing += k == 0 ? "dline 0 0 1 0\n" : Ditto(5 + 3 * (k - 1), "1 0 0 1 1 0");
    }
    drawing += "master\n" + Ditto(5 + 3 * (kDepth - 1), "1 0 0 1 0 0");
    Run(drawing);
    aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo);
    EXPECT_NE(g_said.find("is nested too deeply and is not translated"), std::string::npos) << g_said;
    // The two refusals have to stay apart: these details are nested deeply, but none of them
    // contains itself, so the message about that must not appear.
    EXPECT_EQ(g_said.find("placed within itself"), std::string::npos);
    EXPECT_EQ(axtx_DetailStack->count, 0);
}

TEST_F(ExportBlocksTest, BlockLinesRunFromFirstToLastPointWithTheElementsAttributes) {
    Run("dpoint 0 0 colour=12 layer=17\n");
    // The second polyline has a middle point, (6, 5), that is not on the line from (5, 5) to (7,
    // 7). The line made of it ignores that point, which is what the two-ended checks below show.
    const double a[6] = {0, 0, 0, 1, 2, 0}, b[9] = {5, 5, 0, 6, 5, 0, 7, 7, 0};
    MDA_PTR first = 0, second = 0;
    ASSERT_EQ(gcr_Polyline2(0, 0, 2, a, axtx__GetGDXModel(), &first), 0);
    ASSERT_EQ(gcr_Polyline2(0, 0, 3, b, axtx__GetGDXModel(), &second), 0);
    OLM_LIST* lines = olm_CreateList(0, sizeof(MDA_PTR), 2, nullptr);
    olm_AddObject(0, lines, OLM_LAST, &first);
    olm_AddObject(0, lines, OLM_LAST, &second);
    // The array needs room for one line per polyline in the list, in the list's order.
    MDA_PTR made[2] = {0, 0};
    ASSERT_EQ(aomp__CreateBlockLines(Last(), lines, made), 0) << g_said;
    olm_DeleteList(0, lines);
    const auto l1 = Read<dxf_line>(made[0]), l2 = Read<dxf_line>(made[1]);
    EXPECT_EQ(std::vector<double>(l1.xyzend, l1.xyzend + 3), (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(std::vector<double>(l2.xyzstr, l2.xyzstr + 3), (std::vector<double>{5, 5, 0}));
    EXPECT_EQ(std::vector<double>(l2.xyzend, l2.xyzend + 3), (std::vector<double>{7, 7, 0}));
    // Colour 12 and layer 17 through the shipped tables.
    EXPECT_EQ(l1.dxfhdr.color, 40);
    EXPECT_STREQ(l2.dxfhdr.lay_name, "17");
}

TEST_F(ExportBlocksTest, DetailsOfOneNameGetBlocksOfTheirOwn) {
    // Details 5 and 8 are both named D; a detail named as the next generated block comes first.
    Run("detail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 0\n"
        "detail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 0 1\nmaster\n" +
        Ditto(5, "1 0 0 1 0 0") + Ditto(8, "1 0 0 1 0 0"));
    // The order of export settles the names: the detail exported first keeps D, and the second,
    // finding it taken, gets D_2. The INSERT and its block have to agree on the name.
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last() - 1, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_DrawDittoToDXFInsert(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    const auto a = Read<dxf_insert>(made[0]), b = Read<dxf_insert>(made[1]);
    EXPECT_STREQ(a.name, "D");
    EXPECT_STREQ(b.name, "D_2");
    EXPECT_NE(a.block, b.block);
    EXPECT_STREQ(Read<dxf_block>(b.block).bname, "D_2");
    // A generated name a detail already bears is passed over.
    char *name = nullptr, *name2 = nullptr;
    ASSERT_EQ(aomp_GetBlockName(0, &name, &name2), 0);
    // The number starts after the 7 letters of GENERAL. As before it is read, not assumed, since
    // other tests draw on the same numbering.
    const int n = std::stoi(std::string(name).substr(7));
    std::free(name);
    std::free(name2);
    // The name next in line is taken by hand, and the call confirms that it was still free. The
    // generator then has to skip it: if the last name was GENERAL4, GENERAL5 is taken here and
    // GENERAL6 comes next.
    EXPECT_TRUE(aomp__TakeBlockName(("GENERAL" + std::to_string(n + 1)).c_str()));
    ASSERT_EQ(aomp_GetBlockName(0, &name, &name2), 0);
    EXPECT_EQ(std::string(name), "GENERAL" + std::to_string(n + 2));
    std::free(name);
    std::free(name2);
}

}  // namespace
