// Reversal of surfaces in u, v or both: every point comes back at the mirrored parameters and the
// normal turns once per reversed direction.
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mth/mth.h"

namespace {
using SurfaceReversalTest = SurfaceFixture;

// A point and its unit normal, held by value. Reversal changes the surface in place, so what it
// was before has to be sampled and kept before the call.
struct Sample {
    double p[3], n[3];
};

// The coefficients of one bicubic-by-quadratic power-basis patch, x along u and y along v.
std::vector<double> PatchCoefficients() {
    // Degree 3 in u and 2 in v gives 4 * 3 = 12 coefficients, each with x, y and z, so 36 numbers.
    // Index k belongs to coefficient k / 3 and coordinate k % 3; the z values are scaled down to
    // 0.3.
    std::vector<double> c(3 * 12);
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = std::sin(1.0 + static_cast<double>(k)) * (k % 3 == 2 ? 0.3 : 1.0);
    // With u running fastest, c[3] is the x of coefficient 1, the term in u, and c[13] is the y of
    // coefficient 4, the term in v.
    c[3] = 1, c[13] = 1;
    return c;
}

Sample AtSurfaceReversal(MDA_PTR s, double u, double v) {
    SurfDerivs d = NewSurfDerivs();
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, u, v, 1, d.data()), 0) << u << ", " << v;
    Sample r{};
    for (int k = 0; k < 3; ++k) r.p[k] = d[k];
    // The order of the factors, u derivative first, sets the sign of the normal. Reversing one
    // direction negates one factor and turns the normal; reversing both negates it twice and
    // leaves it as it was.
    mth_CrossVector(::At(d, 1, 0), ::At(d, 0, 1), r.n);
    // Unit length lets the tests read a dot product of two normals directly as 1 or -1.
    mth_UnitizeVector(3, r.n, r.n);
    return r;
}
}  // namespace

TEST_F(SurfaceReversalTest, PointsComeBackMirrored) {
    // The kind number only selects a branch of the switch below, so a new row needs a new case
    // there; without one s stays 0.
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"bounded plane", 0},   {"extrusion", 1},      {"revolution", 2},
                 {"ruled", 3},           {"ruled, flagged", 4}, {"nurbs", 5},
                 {"offset of nurbs", 6}, {"trimmed nurbs", 7},  {"revolution below zero", 8},
                 {"spline", 9}};
    for (const auto& k : kinds)
        for (const int options : {GDX_REVERSE_U, GDX_REVERSE_V, GDX_REVERSE_U | GDX_REVERSE_V}) {
            SCOPED_TRACE(testing::Message() << k.name << " options " << std::hex << options);
            // A new surface is built for each set of options, because the previous pass has
            // already reversed its own.
            MDA_PTR s = 0;
            switch (k.kind) {
                case 0:
                    s = Plane(2, 3);
                    break;
                case 1:
                    s = Ext(Bent(), {0.2, 0.1, 1.5}, 3);
                    break;
                case 2:
                    s = Rev(Bent(), {0, 0, -1}, {0.1, 0, 1}, 0.5, 2.0);
                    break;
                case 3:
                    s = Ruled(Bent(), Line({0, 3, 1}, {4, 3, 0}), 0);
                    break;
                case 4:
                    s = Ruled(Bent(), Line({0, 3, 1}, {4, 3, 0}), 1);
                    break;
                case 5:
                    s = Wavy(true);
                    break;
                case 6:
                    s = OffsetSurf(Wavy(false), 0.05);
                    break;
                case 7:
                    // The v range runs from 2.8 down to 1.3 with sense 0, so this trim is already
                    // backwards in v before it is reversed.
                    s = RectTrim(Wavy(false), 0.2, 0.9, 1, 2.8, 1.3, 0);
                    break;
                case 8:
                    // A sweep that starts below zero, whose mirrored angles have to be moved up by
                    // a turn.
                    s = Rev(Bent(), {0, 0, -1}, {0.1, 0, 1}, -1.0, 1.0);
                    break;
                case 9:
                    s = Spline(3, 2, {0, 1}, {0, 1}, {PatchCoefficients()});
                    break;
            }
            double ob[4];
            ASSERT_EQ(gdx_GetSurfPBounds(0, s, ob), 0);
            // Samples are stored with u outermost, six v values to each u, so sample (i, j) is at
            // i * 6 + j. The lookup after the reversal relies on this order.
            std::vector<Sample> old;
            for (int i = 0; i <= 5; ++i)
                for (int j = 0; j <= 5; ++j)
                    old.push_back(AtSurfaceReversal(s, ob[0] + i / 5.0 * (ob[1] - ob[0]),
                                     ob[2] + j / 5.0 * (ob[3] - ob[2])));
            ASSERT_EQ(gdx_ReverseSurface(options, s), 0);
            double nb[4];
            // The bounds are read again because reversal may move them: a revolution over 0.5 to
            // 2.0 reversed in v runs from about 4.28 to 5.78. Samples are therefore matched by
            // fraction, not by parameter.
            ASSERT_EQ(gdx_GetSurfPBounds(0, s, nb), 0);
            const bool ru = options & GDX_REVERSE_U, rv = options & GDX_REVERSE_V;
            // One reversed direction turns the normal over, two cancel.
            const double sign = ru != rv ? -1.0 : 1.0;
            for (int i = 0; i <= 5; ++i)
                for (int j = 0; j <= 5; ++j) {
                    // A reversed direction counts from the far end. With u reversed, i = 1 is the
                    // new point at fraction 0.2 and is compared with the old one at index 4,
                    // fraction 0.8.
                    const int oi = ru ? 5 - i : i, oj = rv ? 5 - j : j;
                    const Sample now =
                        AtSurfaceReversal(s, nb[0] + i / 5.0 * (nb[1] - nb[0]), nb[2] + j / 5.0 * (nb[3] - nb[2]));
                    const Sample& was = old[oi * 6 + oj];
                    // The tolerance grows with the coordinate: 1e-12 at 0 and 5e-12 at 4.
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(now.p[c], was.p[c], 1e-12 * (1 + std::fabs(was.p[c])))
                            << i << " " << j;
                    EXPECT_NEAR(mth_DotVector(3, now.n, was.n), sign, 1e-9) << i << " " << j;
                }
        }
}

TEST_F(SurfaceReversalTest, FieldsAsTheyAreMeantToChange) {
    // Angles mirrored on the turn, moved up a turn when the new start would fall below 0.
    const MDA_PTR rev = Rev(Bent(), {0, 0, 0}, {0, 0, 1}, 0.5, 2.0);
    const MDA_PTR below = Rev(Bent(), {0, 0, 0}, {0, 0, 1}, -1.0, 1.0);
    const MDA_PTR flagged = Ruled(Bent(), Line({0, 3, 1}, {4, 3, 0}), 1);
    const MDA_PTR off = OffsetSurf(Wavy(false), 0.05);
    const MDA_PTR off2 = OffsetSurf(Wavy(false), 0.05);
    const MDA_PTR trim = RectTrim(Wavy(false), 1, 4, 1, 1, 3, 1);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_V, rev), 0);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_V, below), 0);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_V, flagged), 0);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_U, off), 0);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_U | GDX_REVERSE_V, off2), 0);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_U, trim), 0);
    const auto lock = [](MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        mda_UnlockEntity(0, p);
        return e;
    };
    const auto* r = static_cast<gdx_rev_surf*>(lock(rev));
    // The mirrored range is 2 pi minus the old ends in swapped order: 6.2832 - 2.0 = 4.2832 to
    // 6.2832 - 0.5 = 5.7832.
    EXPECT_DOUBLE_EQ(r->start_angle, 4.283185307179586);
    EXPECT_DOUBLE_EQ(r->end_angle, 5.783185307179586);
    // The axis turns over together with the angles. An angle of 2 pi - t about the opposite axis
    // reaches the same point as t about the old one, so neither change is right without the other.
    EXPECT_EQ(r->revolve_vec[2], -1.0);
    const auto* b = static_cast<gdx_rev_surf*>(lock(below));
    // Mirroring -1 to 1 gives -1 to 1 again. The start is below 0, so both ends go up by 6.2832
    // and the end angle may pass a full turn.
    EXPECT_DOUBLE_EQ(b->start_angle, 5.283185307179586);
    EXPECT_DOUBLE_EQ(b->end_angle, 7.283185307179586);
    // The surface was made with the flag at 1; reversing v switches it.
    EXPECT_EQ(static_cast<gdx_ruled_surf*>(lock(flagged))->end_flag, 0);
    // One reversal turns the base normal, so the distance changes sign to keep the points where
    // they were. In off2 the normal turns twice and the distance stays at 0.05.
    EXPECT_EQ(static_cast<gdx_offset_surf*>(lock(off))->off_distance, -0.05);
    EXPECT_EQ(static_cast<gdx_offset_surf*>(lock(off2))->off_distance, 0.05);
    const auto* t = static_cast<gdx_rect_trim_surf*>(lock(trim));
    // A trim is reversed by swapping its ends and switching its sense: 1 to 4 becomes 4 to 1. The
    // numbers remain parameters of the base.
    EXPECT_EQ(t->u_sense, 0);
    EXPECT_EQ(t->u0, 4.0);
    EXPECT_EQ(t->u1, 1.0);
}

TEST_F(SurfaceReversalTest, KindsThatCannotBeReversedInPlace) {
    EXPECT_EQ(gdx_ReverseSurface(GDX_REVERSE_U, Cylinder(1, 2)), GDX_ENTITYNOTSUPPORTED);
    EXPECT_EQ(gdx_ReverseSurface(GDX_REVERSE_V, Sphere(1)), GDX_ENTITYNOTSUPPORTED);
    // A curve is bad data, a different answer from the one for a surface whose kind is not
    // supported.
    EXPECT_EQ(gdx_ReverseSurface(GDX_REVERSE_U, Bent()), GDX_BADDATA);
    const MDA_PTR plane = Plane(2, 3);
    // Asking for no direction at all succeeds.
    EXPECT_EQ(gdx_ReverseSurface(0, plane), 0);
}

TEST_F(SurfaceReversalTest, SplineSurfacesKeepTheirHandleAndTheirReferrers) {
    const MDA_PTR spline = Spline(3, 2, {0, 1}, {0, 1}, {PatchCoefficients()});
    const MDA_PTR offset = OffsetSurf(spline, 0.2);
    MDA_PTR orig_before = 0, orig_after = 0;
    // Reversal rebuilds the spline, so its original handle is read before and after to show that
    // the rebuilt entity took the place of the old one.
    ASSERT_EQ(mda_ReadOrigDbptr(0, spline, &orig_before), 0);
    const Sample base_was = AtSurfaceReversal(spline, 0.3, 0.6);
    ASSERT_EQ(gdx_ReverseSurface(GDX_REVERSE_U, spline), 0);
    int type = 0, form = 0;
    ASSERT_EQ(mda_ReadTypeForm(spline, &type, &form), 0);
    EXPECT_EQ(ddf_MakeTF(type, form), GDX_SPLINE_SURF_TF);
    ASSERT_EQ(mda_ReadOrigDbptr(0, spline, &orig_after), 0);
    EXPECT_EQ(orig_after, orig_before);
    // The offset reaches the rebuilt base through the same handle: its point at the mirrored u
    // now lies on the other side of the base.
    const Sample base_now = AtSurfaceReversal(spline, 0.7, 0.6), now = AtSurfaceReversal(offset, 0.7, 0.6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(base_now.p[k], base_was.p[k], 1e-12);
        // The offset still has distance 0.2, but the base normal it is measured along has turned.
        // Its point therefore moves from base + 0.2 n to base - 0.2 n. Parameter 0.7 is the mirror
        // of 0.3 on the range 0 to 1.
        EXPECT_NEAR(now.p[k], base_was.p[k] - 0.2 * base_was.n[k], 1e-12);
    }
    EXPECT_NEAR(mth_DotVector(3, base_now.n, base_was.n), -1.0, 1e-12);
}

// A spline of several patches, its breakpoints off 0 and 1 (u 0, 0.4, 1; v 1, 2.5, 3), rebuilt
// under its handle again and again: it stays lockable, mirrored, reachable from its offset, and
// deletable, and the model holds no stray records.
TEST_F(SurfaceReversalTest, SplinesOfSeveralPatchesSurviveRepeatedReversal) {
    MDA_PTR spline = 0;
    {
        // The converter works on the locked record and returns a loose entity; Enter gives it the
        // handle that the rest of the test follows. The block ends the lock once the spline is
        // made.
        const LockedSurf w(Wavy(false));
        GDX_OUT out{};
        ASSERT_EQ(gdx__NurbSurfToParmSpl(0, model_, w.surf(), gdx_Tol(MODEL_SPACE_PNT_TOL), &out),
                  0);
        spline = Enter(out.entity);
    }
    const MDA_PTR offset = OffsetSurf(spline, 0.2);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, spline, b), 0);
    // The ends and the inner breakpoints 0.4 and 2.5 are among the samples, since patch joints are
    // where a wrong patch order or a wrong local parameter would show.
    const double us[] = {0, 0.25, 0.4, 1}, vs[] = {1, 2.5, 2.8, 3};
    Sample was[4][4];
    // Sampled once, before the first reversal. Every later step is compared with these values, so
    // errors that build up from step to step are caught too.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) was[i][j] = AtSurfaceReversal(spline, us[i], vs[j]);
    // Counted after both the spline and its offset exist. A rebuild that left an old record behind
    // would raise the count.
    const std::int32_t records = mda__Model[model_].entity_count;
    std::int32_t parents = -1, parents_now = -1;
    ASSERT_EQ(mda_GetParentCount(0, spline, &parents), 0);
    // The two flags describe the state after the step, counted from the start, not what the step
    // itself does. The third step reverses both directions of a surface already mirrored in both,
    // which brings back the original.
    struct Step {
        int options;
        bool mirrored_u, mirrored_v;
    } steps[] = {{GDX_REVERSE_U, true, false},
                 {GDX_REVERSE_V, true, true},
                 {GDX_REVERSE_U | GDX_REVERSE_V, false, false},
                 {GDX_REVERSE_U, true, false},
                 {GDX_REVERSE_U, false, false}};
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << st.options << " then u " << st.mirrored_u
                                        << " v " << st.mirrored_v);
        ASSERT_EQ(gdx_ReverseSurface(st.options, spline), 0);
        void* e = nullptr;
        // Locking through the old handle shows that it still leads to a usable entity after the
        // rebuild.
        ASSERT_EQ(mda_LockEntity(0, spline, &e), 0);
        EXPECT_EQ(gdx__EntityTF(e), GDX_SPLINE_SURF_TF);
        ASSERT_EQ(mda_UnlockEntity(0, spline), 0);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
        ASSERT_EQ(mda_GetParentCount(0, spline, &parents_now), 0);
        EXPECT_EQ(parents_now, parents);
        double nb[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, spline, nb), 0);
        // A spline keeps its range when reversed, unlike a revolution, and the mirrored parameters
        // below depend on that.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(nb[k], b[k], 1e-14);
        const double sign = st.mirrored_u != st.mirrored_v ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The mirror of a parameter is the sum of the bounds less the parameter: u 0.4
                // goes to 0 + 1 - 0.4 = 0.6, and v 2.5 to 1 + 3 - 2.5 = 1.5.
                const double u = st.mirrored_u ? b[0] + b[1] - us[i] : us[i];
                const double v = st.mirrored_v ? b[2] + b[3] - vs[j] : vs[j];
                const Sample now = AtSurfaceReversal(spline, u, v), off = AtSurfaceReversal(offset, u, v);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(now.p[k], was[i][j].p[k], 1e-11);
                    EXPECT_NEAR(now.n[k], sign * was[i][j].n[k], 1e-9);
                    // The offset is untouched: its points move to the other side with the normal.
                    EXPECT_NEAR(off.p[k], was[i][j].p[k] + sign * 0.2 * was[i][j].n[k], 1e-9);
                }
            }
    }
    // Deleted with its referrer, or on its own, it leaves nothing behind.
    void* e = nullptr;
    EXPECT_EQ(gdx_DeleteEntity(0, offset), 0);
    // Deleting the offset may or may not take its base along. The spline is deleted separately
    // only if its handle still locks, so both outcomes reach the same final count.
    if (mda_LockEntity(0, spline, &e) == 0) {
        ASSERT_EQ(mda_UnlockEntity(0, spline), 0);
        EXPECT_EQ(gdx_DeleteEntity(0, spline), 0);
    }
    // The two records gone are the offset and the spline, both included in the starting count.
    EXPECT_EQ(mda__Model[model_].entity_count, records - 2);
    EXPECT_NE(mda_LockEntity(0, spline, &e), 0);
}
