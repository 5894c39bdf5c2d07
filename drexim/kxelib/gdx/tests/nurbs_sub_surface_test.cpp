// NURBS surface records: copies, reversal, reparametrisation, clamping, joins, knot removal and
// sub-surfaces. Every change of parametrisation must leave the surface's points where they were.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using NurbsSubSurfaceTest = SurfaceFixture;
using MapNurbsSubSurface = std::function<void(double u, double v, double* su, double* sv)>;

// A void return type is required here because ASSERT_EQ leaves its function with a bare return. A
// failed evaluation therefore ends this helper only; the caller runs on, with the test already
// marked as failed.
void Point(const void* s, double u, double v, double* p) {
    ASSERT_EQ(gdx__EvalSurfacePnt(0, s, u, v, p), 0) << u << ", " << v;
}

// Every point of b over its bounds lies on a at the mapped parameters.
void ExpectSameSurface(const gdx_nurb_surf* a, const gdx_nurb_surf* b, const MapNurbsSubSurface& map,
                       double tol = 1e-13) {
    // Nine samples per direction, with i / 8.0 running from 0 to exactly 1, so both bounds of b
    // are hit as well as its interior. The grid follows b's bounds, not a's: where b is a piece of
    // a, the rest of a is not looked at.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = b->u_bounds[0] + i / 8.0 * (b->u_bounds[1] - b->u_bounds[0]);
            const double v = b->v_bounds[0] + j / 8.0 * (b->v_bounds[1] - b->v_bounds[0]);
            double su = 0, sv = 0, pa[3], pb[3];
            // The map goes backwards, from a parameter of the changed surface b to the matching
            // one of the source a. A test of t -> 3t + 2 must pass (t - 2) / 3.
            map(u, v, &su, &sv);
            Point(a, su, sv, pa);
            Point(b, u, v, pb);
            // The tolerance is absolute near zero and relative for large coordinates: with tol
            // 1e-13, a coordinate of 4 may differ by 5e-13.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(pa[k], pb[k], tol * (1 + std::fabs(pa[k]))) << u << ", " << v;
        }
}
// For operations that must keep the parametrisation itself, not just the shape: clamping,
// inserting and removing knots, cutting without a seam.
const MapNurbsSubSurface kSame = [](double u, double v, double* su, double* sv) { *su = u, *sv = v; };

// Takes a snapshot by value, so that knots can be compared with == after the surface they came
// from has been modified.
std::vector<double> KnotsNurbsSubSurface(const double* k, int n) {
    return std::vector<double>(k, k + n);
}
// Flattens the homogeneous control net, one row of u_coords doubles per v index. Rows are reached
// through their own pointers, so nothing is assumed about how they lie relative to each other.
// Comparing two of these vectors with == also compares their sizes.
std::vector<double> Net(const gdx_nurb_surf* s) {
    std::vector<double> net;
    for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
        net.insert(net.end(), s->ctrl_pts[j], s->ctrl_pts[j] + s->u_coords);
    return net;
}

// Lets a surface record be held by unique_ptr, so it is released even when an ASSERT leaves the
// test early. unique_ptr does not call the deleter for a null pointer.
struct FreeSurf {
    void operator()(gdx_nurb_surf* s) const { mda_FreeEntity(0, s); }
};
using Owned = std::unique_ptr<gdx_nurb_surf, FreeSurf>;
}  // namespace

// The numbers in the tests rest on the layout of Wavy: u is quadratic with knots 0 0 0 0.4 1 1 1
// and four points, v is cubic over [1, 3] with a single interior knot 2.5 and five rows. Changing
// that fixture means reworking the expected values here.
class NurbsSurfaces : public NurbsSubSurfaceTest {
  protected:
    // EXPECT is used since ASSERT cannot be used in a function that returns a value. Tests that go
    // on to dereference the result rely on the copy having succeeded.
    Owned Copy(const gdx_nurb_surf* s) {
        gdx_nurb_surf* c = nullptr;
        EXPECT_EQ(gdx__CopyNurbSurf(0, model_, s, &c), 0);
        return Owned(c);
    }
    // Cuts by record rather than by handle, and hands ownership of the piece to the caller. The
    // rectangle is streamed on failure because many tests call this several times.
    Owned Cut(const gdx_nurb_surf* s, double u0, double u1, double v0, double v1) {
        gdx_nurb_surf* c = nullptr;
        EXPECT_EQ(gdx__ExtractSubNurbSurfUtil(0, s, u0, u1, v0, v1, 1e-3, model_, &c), 0)
            << u0 << " " << u1 << " " << v0 << " " << v1;
        return Owned(c);
    }
    // A torus-like net, uniform cubic over knots 0 .. 12 (range [3, 9]) in each closed direction,
    // wrapped by three lines: closed and twice differentiable across the seam, knots unclamped.
    // A direction that is not closed is a clamped straight line.
    MDA_PTR Closed(bool in_u, bool in_v) {
        // Counts have to fit knots = points + degree + 1: 13 knots for 9 points of degree 3, or 4
        // knots for 2 points of degree 1.
        std::vector<double> wrap, line = {0, 0, 1, 1}, net;
        for (int i = 0; i <= 12; ++i) wrap.push_back(i);
        const int nu = in_u ? 9 : 2, nv = in_v ? 9 : 2;
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double a = in_u ? 2 * M_PI * (i % 6) / 6 : 0.3 * i;
                const double b = in_v ? 2 * M_PI * (j % 6) / 6 : 0.4 * j;
                net.insert(net.end(), {(4 + std::cos(a)) * std::cos(b),
                                       (4 + std::cos(a)) * std::sin(b), std::sin(a), 1});
            }
        const MDA_PTR s = NurbSurf(in_u ? 3 : 1, in_v ? 3 : 1, in_u ? wrap : line,
                                   in_v ? wrap : line, nu, nv, net, false);
        LockedSurf l(s);
        // The closed flags are written straight into the locked record, each following its own
        // direction, so a surface closed in u alone does not claim to be closed in v.
        l.surf()->u_closed = in_u, l.surf()->v_closed = in_v;
        return s;
    }
};

TEST_F(NurbsSurfaces, CopyIsIndependentOfItsSource) {
    const MDA_PTR surf = Wavy(true);
    LockedSurf s(surf);
    Owned c = Copy(s.surf());
    ASSERT_NE(c, nullptr);
    // The copy names the target model but carries entity number 0, while its origin pointer still
    // refers to what the source came from.
    EXPECT_EQ(mda_PtrModel(c->hdr.db_ptr), model_);
    EXPECT_EQ(mda_PtrNumber(c->hdr.db_ptr), 0u);
    EXPECT_EQ(c->hdr.orig_db_ptr, s.surf()->hdr.orig_db_ptr);
    EXPECT_EQ(Net(c.get()), Net(s.surf()));
    // Writing to the copy after the nets were found equal shows that neither the knots nor the
    // rows are shared with the source.
    c->u_knots[3] = 0.5, c->ctrl_pts[1][2] = 99.0;
    EXPECT_EQ(s.surf()->u_knots[3], 0.4);
    EXPECT_NE(s.surf()->ctrl_pts[1][2], 99.0);
}

TEST_F(NurbsSurfaces, ReversalTracesTheSamePoints) {
    for (const bool rational : {false, true})
        for (const int dir : {GDX_REVERSE_U, GDX_REVERSE_V}) {
            SCOPED_TRACE(testing::Message() << "rational " << rational << " dir " << dir);
            LockedSurf s(Wavy(rational));
            // The copy is taken before the bounds are narrowed, so both records have to be given
            // the same bounds for the comparison to hold.
            Owned r = Copy(s.surf());
            // Bounds inside the knot range are mirrored with the knots.
            s.surf()->u_bounds[0] = r->u_bounds[0] = 0.1;
            s.surf()->v_bounds[1] = r->v_bounds[1] = 2.75;
            ASSERT_EQ(gdx__ReverseNurbSurf(dir, r.get()), 0);
            const bool u = dir == GDX_REVERSE_U;
            // Reversal sends t to (first knot + last knot) - t. The sum is 0 + 1 in u and 1 + 3 in
            // v, whatever the bounds are.
            const double sum = u ? 1.0 : 4.0;
            // A lower bound becomes an upper one and the reverse: u bound 0.1 turns into 1 - 0.1 =
            // 0.9 at the other end, and v bound 2.75 into 4 - 2.75 = 1.25.
            EXPECT_EQ(u ? r->u_bounds[1] : r->v_bounds[0], u ? 0.9 : 1.25);
            ExpectSameSurface(s.surf(), r.get(), [&](double a, double b, double* su, double* sv) {
                *su = u ? sum - a : a, *sv = u ? b : sum - b;
            });
            if (!u) {  // five rows: the middle one stays where it is
                EXPECT_EQ(0, std::memcmp(r->ctrl_pts[2], s.surf()->ctrl_pts[2],
                                         sizeof(double) * r->u_coords));
            }
            // Reversing twice must restore the source. The net has to match exactly, as points
            // only change places, while the knots have been through two subtractions and may be
            // off by rounding.
            ASSERT_EQ(gdx__ReverseNurbSurf(dir, r.get()), 0);
            EXPECT_EQ(Net(r.get()), Net(s.surf()));
            const auto k0 = KnotsNurbsSubSurface(u ? s.surf()->u_knots : s.surf()->v_knots,
                                  u ? s.surf()->num_of_u_knots : s.surf()->num_of_v_knots);
            const auto k1 =
                KnotsNurbsSubSurface(u ? r->u_knots : r->v_knots, u ? r->num_of_u_knots : r->num_of_v_knots);
            for (std::size_t i = 0; i < k0.size(); ++i) EXPECT_NEAR(k1[i], k0[i], 1e-15);
        }
}

// The two halves differ in their result: both directions at once is an error, no direction is a
// success that does nothing. Either way the record must come out untouched, so it is compared with
// snapshots taken beforehand.
TEST_F(NurbsSurfaces, ReversalOfBothOrNeitherDirectionChangesNothing) {
    LockedSurf s(Wavy(true));
    const auto net = Net(s.surf());
    const auto uk = KnotsNurbsSubSurface(s.surf()->u_knots, s.surf()->num_of_u_knots);
    EXPECT_EQ(gdx__ReverseNurbSurf(GDX_REVERSE_U | GDX_REVERSE_V, s.surf()), GDX_BADDATA);
    EXPECT_EQ(gdx__ReverseNurbSurf(0, s.surf()), 0);
    EXPECT_EQ(Net(s.surf()), net);
    EXPECT_EQ(KnotsNurbsSubSurface(s.surf()->u_knots, s.surf()->num_of_u_knots), uk);
}

TEST_F(NurbsSurfaces, ReparametrisationMapsRangesLinearly) {
    LockedSurf s(Wavy(true));
    Owned r = Copy(s.surf());
    s.surf()->v_bounds[0] = r->v_bounds[0] = 1.5;  // a bound inside the range is mapped
    // u goes from [0, 1] to [2, 5], so knot 0.4 lands on 2 + 3 * 0.4 = 3.2. v goes from [1, 3] to
    // [-1, 1], a plain shift by -2: knot 2.5 becomes 0.5 and the bound 1.5 becomes -0.5. Range
    // ends are compared exactly, interior knots up to rounding.
    ASSERT_EQ(gdx_ReparmNurbSurf(0, r.get(), 2.0, 5.0, -1.0, 1.0), 0);
    EXPECT_EQ(r->u_knots[0], 2.0);
    EXPECT_EQ(r->u_knots[r->num_of_u_knots - 1], 5.0);
    EXPECT_EQ(r->v_knots[3], -1.0);
    EXPECT_NEAR(r->u_knots[3], 3.2, 1e-15);
    EXPECT_NEAR(r->v_knots[4], 0.5, 1e-15);
    EXPECT_EQ(r->u_bounds[0], 2.0);
    EXPECT_EQ(r->u_bounds[1], 5.0);
    EXPECT_EQ(r->v_bounds[0], -0.5);
    EXPECT_EQ(r->v_bounds[1], 1.0);
    ExpectSameSurface(s.surf(), r.get(), [](double a, double b, double* su, double* sv) {
        *su = (a - 2.0) / 3.0, *sv = b + 2.0;
    });
    // The same range in one direction leaves it bit for bit.
    Owned t = Copy(s.surf());
    // u is asked for the range it already has and v for a new one, which shows that the directions
    // are treated separately.
    ASSERT_EQ(gdx_ReparmNurbSurf(0, t.get(), 0.0, 1.0, 7.0, 8.0), 0);
    EXPECT_EQ(KnotsNurbsSubSurface(t->u_knots, t->num_of_u_knots),
              KnotsNurbsSubSurface(s.surf()->u_knots, s.surf()->num_of_u_knots));
    EXPECT_EQ(t->v_knots[0], 7.0);
}

TEST_F(NurbsSurfaces, ClampingKeepsTheShapeAndTheCounts) {
    const struct {
        bool u, v;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unclamped u " << c.u << " v " << c.v);
        // The last case has nothing to unclamp and uses the rational clamped surface, whose net
        // must then stay bit for bit the same.
        LockedSurf s(c.u || c.v ? Closed(c.u, c.v) : Wavy(true));
        Owned w = Copy(s.surf());
        gdx_nurb_surf* r = w.get();
        Owned before = Copy(r);
        // Both flags are raised by hand so that the result tells which directions were worked on:
        // a direction that gets clamped loses its flag, one that was clamped already keeps it.
        r->u_periodic = r->v_periodic = 1;
        const int nu = r->num_of_u_ctrl_pts, nv = r->num_of_v_ctrl_pts;
        ASSERT_EQ(gdx__UnclampToClampNurbSurf(0, model_, r), 0);
        EXPECT_EQ(r->num_of_u_ctrl_pts, nu);
        EXPECT_EQ(r->num_of_v_ctrl_pts, nv);
        EXPECT_EQ(r->u_periodic, c.u ? 0 : 1);
        EXPECT_EQ(r->v_periodic, c.v ? 0 : 1);
        const int p = r->u_degree, q = r->v_degree, mu = r->num_of_u_knots - 1,
                  mv = r->num_of_v_knots - 1;
        // Knots never decrease, so equality of the first and the (p + 1)-th means that all p + 1
        // of them coincide, which is what clamped means. The same holds from the other end.
        EXPECT_EQ(r->u_knots[0], r->u_knots[p]);
        EXPECT_EQ(r->u_knots[mu], r->u_knots[mu - p]);
        EXPECT_EQ(r->v_knots[0], r->v_knots[q]);
        EXPECT_EQ(r->v_knots[mv], r->v_knots[mv - q]);
        if (!c.u && !c.v) {
            EXPECT_EQ(Net(r), Net(before.get()));
        }
        ExpectSameSurface(before.get(), r, kSame, 1e-14);
    }
}

TEST_F(NurbsSurfaces, InsertedKnotsComeOutAgain) {
    // The insertions bring 0.7 to multiplicity 2 and 0.4 from 1 to 2, both the full degree in u,
    // and 2.0 to 3, the full degree in v; 1.75 stays a simple knot.
    const struct {
        const char* name;
        int options;
        double value;
        int inserted;
    } cases[] = {
        {"u twice", GDX_SURF_IN_U, 0.7, 2},
        {"u once more at a knot", GDX_SURF_IN_U, 0.4, 1},
        {"v three times", 0, 2.0, 3},
        {"v once", 0, 1.75, 1},
    };
    for (const bool rational : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rational " << rational);
            LockedSurf s(Wavy(rational));
            Owned r = Copy(s.surf());
            int mult = 0, removed = -1;
            // Insertion and removal have separate direction flags. The table stores the removal
            // flag, so it is translated here instead of being passed on.
            ASSERT_EQ(gdx_InsertKnotSurface(c.options ? GDX_INSERT_IN_U : 0, r.get(), c.value,
                                            c.inserted, &mult),
                      0);
            // Five copies are asked for, more than are there, so the tolerance decides how many
            // go. At 0.4 two copies are present after the insertion, but the shape needs the
            // original one, and just the inserted copy may leave.
            ASSERT_EQ(gdx_RemoveOneKnotSurface(c.options, r.get(), c.value, 5, 1e-9, &removed), 0);
            EXPECT_EQ(removed, c.inserted);
            EXPECT_EQ(r->num_of_u_knots, s.surf()->num_of_u_knots);
            EXPECT_EQ(r->num_of_v_knots, s.surf()->num_of_v_knots);
            // The row length must shrink along with the number of points, or later walks over the
            // rows would use the wrong width.
            EXPECT_EQ(r->u_coords, 4 * r->num_of_u_ctrl_pts);
            const auto a = Net(r.get()), b = Net(s.surf());
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-12);
            EXPECT_EQ(KnotsNurbsSubSurface(r->u_knots, r->num_of_u_knots),
                      KnotsNurbsSubSurface(s.surf()->u_knots, s.surf()->num_of_u_knots));
            ExpectSameSurface(s.surf(), r.get(), kSame, 1e-12);
        }
}

// Refusing to remove a knot is not an error: the call returns 0 and reports 0 removed. An infinite
// tolerance in a case shows that the refusal comes from the count or the value, not from the
// deviation.
TEST_F(NurbsSurfaces, KnotsThatCannotGoStay) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        int options;
        double value;
        int count;
        double tol;
    } cases[] = {
        {"a knot the shape needs", GDX_SURF_IN_U, 0.4, 1, 1e-6},
        {"a knot the shape needs, in v", 0, 2.5, 2, 1e-6},
        {"count 0", GDX_SURF_IN_U, 0.4, 0, inf},
        {"the start of the range", GDX_SURF_IN_U, 0.0, 2, inf},
        {"the end of the range", 0, 3.0, 2, inf},
        {"no knot", GDX_SURF_IN_U, 0.55, 2, inf},
        {"not a number", 0, NAN, 2, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockedSurf s(Wavy(true));
        const auto net = Net(s.surf());
        // Starting from -1 proves that the count is written even when nothing is removed.
        int removed = -1;
        ASSERT_EQ(gdx_RemoveOneKnotSurface(c.options, s.surf(), c.value, c.count, c.tol, &removed),
                  0);
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(Net(s.surf()), net);
        EXPECT_EQ(s.surf()->num_of_u_knots, 7);
        EXPECT_EQ(s.surf()->num_of_v_knots, 9);
    }
    // Without a bound on the deviation every copy goes.
    LockedSurf s(Wavy(false));
    int removed = 0;
    ASSERT_EQ(gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, s.surf(), 0.4, 1, inf, &removed), 0);
    EXPECT_EQ(removed, 1);
    // Seven knots of order 3 carry four points; taking out the one interior knot leaves three, a
    // single quadratic span in u.
    EXPECT_EQ(s.surf()->num_of_u_ctrl_pts, 3);
}

TEST_F(NurbsSurfaces, TheToleranceIsSharedByTheCopies) {
    // The deviation of one removal of the genuine v knot, then bounds just around it.
    LockedSurf s(Wavy(false));
    double dev = 0.0;
    {
        int removed = 0;
        double lo = 0.0, hi = 100.0;
        // Bisection for the smallest accepted tolerance: lo moves up to a bound that was refused,
        // hi down to one that was accepted. Eighty halvings of 100 go below the resolution of a
        // double near the deviation, so hi ends at the threshold itself.
        for (int k = 0; k < 80; ++k) {
            // Each trial needs a fresh copy, because an accepted removal changes the surface.
            Owned t = Copy(s.surf());
            const double mid = 0.5 * (lo + hi);
            ASSERT_EQ(gdx_RemoveOneKnotSurface(0, t.get(), 2.5, 1, mid, &removed), 0);
            (removed ? hi : lo) = mid;
        }
        dev = hi;
    }
    const struct {
        int count;
        double tol;
        int removed;
    } cases[] = {{1, 1.01 * dev, 1}, {1, 0.99 * dev, 0}, {2, 1.99 * dev, 0}, {2, 2.01 * dev, 1}};
    for (const auto& c : cases) {
        Owned t = Copy(s.surf());
        int removed = -1;
        ASSERT_EQ(gdx_RemoveOneKnotSurface(0, t.get(), 2.5, c.count, c.tol, &removed), 0);
        EXPECT_EQ(removed, c.removed) << c.count << " " << c.tol / dev;
    }
}

TEST_F(NurbsSurfaces, PiecesJoinIntoTheSameSurface) {
    const struct {
        bool in_u;
        double at;  // where the source is cut
        // The merged direction runs over [0, 1] and the join sits at the first piece's share of
        // the total length: a cut of [1, 3] at 1.5 gives 0.5 / 2 = 0.25.
        double join;
    } cases[] = {{false, 2.0, 0.5}, {false, 1.5, 0.25}, {true, 0.4, 0.4}, {true, 0.75, 0.75}};
    for (const bool rational : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "in u " << c.in_u << " at " << c.at);
            LockedSurf s(Wavy(rational));
            const Owned a = c.in_u ? Cut(s.surf(), 0, c.at, 1, 3) : Cut(s.surf(), 0, 1, 1, c.at);
            const Owned b = c.in_u ? Cut(s.surf(), c.at, 1, 1, 3) : Cut(s.surf(), 0, 1, c.at, 3);
            gdx_nurb_surf* m = nullptr;
            double join = -1;
            ASSERT_EQ(gdx__MergeTwoCompatNurbSurfs(c.in_u ? GDX_SURF_IN_U : 0, a.get(), b.get(),
                                                   1e-3, model_, &join, &m),
                      0);
            const Owned merged(m);
            EXPECT_DOUBLE_EQ(join, c.join);
            EXPECT_EQ(merged->rational, rational);
            const double* b2 = c.in_u ? merged->u_bounds : merged->v_bounds;
            EXPECT_EQ(b2[0], 0.0);
            EXPECT_EQ(b2[1], 1.0);
            ExpectSameSurface(s.surf(), merged.get(),
                              [&](double u, double v, double* su, double* sv) {
                                  *su = u, *sv = v;
                                  // A reference to whichever parameter runs across the join; the
                                  // other one is passed through unchanged.
                                  double& t = c.in_u ? *su : *sv;
                                  const double lo = c.in_u ? 0.0 : 1.0, hi = c.in_u ? 1.0 : 3.0;
                                  // Each side of the join is stretched linearly back onto its own
                                  // piece. For the cut at 1.5 with join 0.25, t = 0.5 gives 1.5 +
                                  // 0.25 / 0.75 * 1.5 = 2.0.
                                  t = t <= join ? lo + t / join * (c.at - lo)
                                                : c.at + (t - join) / (1 - join) * (hi - c.at);
                              });
            const int deg = c.in_u ? merged->u_degree : merged->v_degree;
            const double* K = c.in_u ? merged->u_knots : merged->v_knots;
            const int nk = c.in_u ? merged->num_of_u_knots : merged->num_of_v_knots;
            // Exactly degree copies of the join knot: the shared line of points is kept once, and
            // no smoothing takes place at this level. The handle-based cut across a seam, tested
            // further down, does reduce the multiplicity.
            EXPECT_EQ(std::count(K, K + nk, join), deg);
        }
}

// A rational piece keeps its shape when all its weights are scaled by one factor; the join must
// take the second piece on the first's weights instead of reading its points on them.
TEST_F(NurbsSurfaces, PiecesJoinWhateverScaleTheirWeightsHave) {
    for (const bool in_u : {false, true}) {
        SCOPED_TRACE(testing::Message() << "in u " << in_u);
        LockedSurf s(Wavy(true));
        const double at = in_u ? 0.4 : 2.0;
        const Owned a = in_u ? Cut(s.surf(), 0, at, 1, 3) : Cut(s.surf(), 0, 1, 1, at);
        const Owned b = in_u ? Cut(s.surf(), at, 1, 1, 3) : Cut(s.surf(), 0, 1, at, 3);
        // All four homogeneous coordinates are scaled, weight included, so the factor 2.5 cancels
        // in the division and the second piece traces the same points as before.
        for (int j = 0; j < b->num_of_v_ctrl_pts; ++j)
            for (int k = 0; k < b->u_coords; ++k) b->ctrl_pts[j][k] *= 2.5;
        gdx_nurb_surf* m = nullptr;
        double join = -1;
        ASSERT_EQ(gdx__MergeTwoCompatNurbSurfs(in_u ? GDX_SURF_IN_U : 0, a.get(), b.get(), 1e-3,
                                               model_, &join, &m),
                  0);
        const Owned merged(m);
        ExpectSameSurface(s.surf(), merged.get(), [&](double u, double v, double* su, double* sv) {
            *su = u, *sv = v;
            double& t = in_u ? *su : *sv;
            const double lo = in_u ? 0.0 : 1.0, hi = in_u ? 1.0 : 3.0;
            t = t <= join ? lo + t / join * (at - lo) : at + (t - join) / (1 - join) * (hi - at);
        });
        // Weights of the shared line in no constant ratio: no one surface holds both pieces.
        const int n = in_u ? b->num_of_v_ctrl_pts : b->num_of_u_ctrl_pts;
        // The shared line is the first point of every row when joining in u, and the whole first
        // row when joining in v. Factors 1.0, 1.1, 1.2 and so on leave the points themselves in
        // place but make the weight ratio to the first piece vary along the line.
        for (int l = 0; l < n; ++l) {
            double* p = in_u ? b->ctrl_pts[l] : b->ctrl_pts[0] + 4 * l;
            for (int k = 0; k < 4; ++k) p[k] *= 1.0 + 0.1 * l;
        }
        // A non-null dummy value that is never dereferenced: it shows that a failing merge resets
        // the output pointer to null.
        m = reinterpret_cast<gdx_nurb_surf*>(8);
        EXPECT_EQ(gdx__MergeTwoCompatNurbSurfs(in_u ? GDX_SURF_IN_U : 0, a.get(), b.get(), 1e-3,
                                               model_, &join, &m),
                  GDX_BADDATA);
        EXPECT_EQ(m, nullptr);
    }
}

TEST_F(NurbsSurfaces, IncompatiblePiecesAreRefused) {
    LockedSurf s(Wavy(false));
    LockedSurf flat(Bilinear());
    const Owned a = Cut(s.surf(), 0, 0.5, 1, 3), b = Cut(s.surf(), 0.5, 1, 1, 3);
    // Cut to v = 2.5 instead of 3, so its u range would fit on but its v knots do not match.
    const Owned shorter = Cut(s.surf(), 0.5, 1, 1, 2.5);
    Owned cut_short = Copy(a.get());
    cut_short->u_bounds[1] = 0.45;
    const struct {
        const char* name;
        const gdx_nurb_surf *f, *g;
    } cases[] = {
        {"degrees differ", a.get(), flat.surf()},
        {"the other knots differ", a.get(), shorter.get()},
        {"first bound short of its last knot", cut_short.get(), b.get()},
        {"second starts inside its knots", b.get(), s.surf()},
    };
    // Changed only after the cuts above were made, which needed the full range. The table holds
    // pointers, so its last case sees the new bound: 0.1 while the knots start at 0.
    s.surf()->u_bounds[0] = 0.1;
    for (const auto& c : cases) {
        gdx_nurb_surf* m = reinterpret_cast<gdx_nurb_surf*>(8);
        double join = 0;
        EXPECT_EQ(gdx__MergeTwoCompatNurbSurfs(GDX_SURF_IN_U, c.f, c.g, 1e-3, model_, &join, &m),
                  GDX_BADDATA)
            << c.name;
        EXPECT_EQ(m, nullptr);
    }
}

TEST_F(NurbsSurfaces, PiecesCoincideWithTheirSource) {
    const struct {
        const char* name;
        double u0, u1, v0, v1;
        double k0;  // the piece's first u knot
        int added_u;
    } cases[] = {
        {"inside", 0.1, 0.7, 1.2, 2.9, 0.1, 0},
        {"at an interior knot", 0.4, 0.9, 1.0, 2.5, 0.4, 0},
        {"near an interior knot", 0.4 + 5e-11, 0.9, 1.0, 2.5 - 5e-11, 0.4, 0},
        {"near the ends", 1e-11, 1 - 1e-11, 1 + 1e-11, 3, 0.0, 0},
        {"one span", 0.45, 0.5, 2.6, 2.7, 0.45, 0},
    };
    for (const bool rational : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rational " << rational);
            LockedSurf s(Wavy(rational));
            const Owned r = Cut(s.surf(), c.u0, c.u1, c.v0, c.v1);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->rational, rational);
            EXPECT_EQ(r->u_order, 3);
            EXPECT_EQ(r->v_order, 4);
            EXPECT_EQ(r->num_of_u_knots, r->num_of_u_ctrl_pts + 3);
            EXPECT_EQ(r->num_of_v_knots, r->num_of_v_ctrl_pts + 4);
            // The start knot is compared exactly, while the bounds below are allowed 1e-10, the
            // room needed for a limit that was moved onto a knot.
            for (int i = 0; i <= 2; ++i) EXPECT_EQ(r->u_knots[i], c.k0);
            EXPECT_NEAR(r->u_bounds[0], c.u0, 1e-10);
            EXPECT_NEAR(r->u_bounds[1], c.u1, 1e-10);
            EXPECT_NEAR(r->v_bounds[0], c.v0, 1e-10);
            EXPECT_NEAR(r->v_bounds[1], c.v1, 1e-10);
            EXPECT_EQ(r->u_knots[r->num_of_u_knots - 1], r->u_bounds[1]);
            EXPECT_EQ(r->v_knots[0], r->v_bounds[0]);
            ExpectSameSurface(s.surf(), r.get(), kSame);
            EXPECT_EQ(r->u_closed, 0);
        }
}

TEST_F(NurbsSurfaces, TheWholeRangeIsACopy) {
    LockedSurf s(Wavy(true));
    s.surf()->u_periodic = s.surf()->v_periodic = 1;
    s.surf()->u_closed = 1;  // kept as it is: the piece is the surface itself
    // A cut over the full range takes over net, closed flag and origin but still drops both
    // periodic flags.
    const Owned r = Cut(s.surf(), 0, 1, 1, 3);
    EXPECT_EQ(Net(r.get()), Net(s.surf()));
    EXPECT_EQ(r->u_periodic, 0);
    EXPECT_EQ(r->v_periodic, 0);
    EXPECT_EQ(r->u_closed, 1);
    EXPECT_EQ(r->hdr.orig_db_ptr, s.surf()->hdr.orig_db_ptr);
}

TEST_F(NurbsSurfaces, UnclampedSurfacesAreClampedFirst) {
    LockedSurf s(Closed(true, false));
    // The source knots run 0, 1, 2 ... 12 without repeats, so neither end of the piece is clamped
    // to begin with. Four equal knots at 4.5 and at 8.0 are what a cubic piece must end up with.
    const Owned r = Cut(s.surf(), 4.5, 8.0, 0.2, 1.0);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(r->u_knots[i], 4.5);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(r->u_knots[r->num_of_u_knots - 1 - i], 8.0);
    ExpectSameSurface(s.surf(), r.get(), kSame);
    // The boundary lines of the whole range meet: the piece is closed in u.
    const Owned whole = Cut(s.surf(), 3, 9, 0, 1);
    EXPECT_EQ(whole->u_closed, 1);
    EXPECT_EQ(whole->v_closed, 0);
}

TEST_F(NurbsSurfaces, BadRectanglesAreRefusedByTheCutter) {
    LockedSurf s(Wavy(false));
    // A width of 1e-12 counts as empty, just like equal or swapped limits, and NaN gets the same
    // code. A limit outside the range has a code of its own here, whereas the handle-based call
    // reports BADSUBPARMS for it too.
    const struct {
        double u0, u1, v0, v1;
        KXX_CODE code;
    } cases[] = {
        {0.5, 0.5, 1, 3, GDX_BADSUBPARMS},
        {0.6, 0.5, 1, 3, GDX_BADSUBPARMS},
        {0, 1, 2, 2, GDX_BADSUBPARMS},
        {0, 1, NAN, 2, GDX_BADSUBPARMS},
        {0.5, 0.5 + 1e-12, 1, 3, GDX_BADSUBPARMS},
        {-0.5, 1, 1, 3, GDX_PARMOUTOFRANGE},
    };
    for (const auto& c : cases) {
        gdx_nurb_surf* r = reinterpret_cast<gdx_nurb_surf*>(8);
        EXPECT_EQ(
            gdx__ExtractSubNurbSurfUtil(0, s.surf(), c.u0, c.u1, c.v0, c.v1, 1e-3, model_, &r),
            c.code)
            << c.u0 << " " << c.u1 << " " << c.v0 << " " << c.v1;
        EXPECT_EQ(r, nullptr);
    }
}

TEST_F(NurbsSurfaces, SubSurfacesByHandle) {
    const MDA_PTR surf = Wavy(true);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx__ExtractSubNurbSurf(0, surf, model_, 0.2, 0.8, 1.5, 2.5, &reparm, &piece), 0);
    // No seam is crossed, so the piece keeps the source's parameters and the flag is written as 0,
    // which the initial -1 makes visible.
    EXPECT_EQ(reparm, 0);
    ASSERT_NE(piece, 0u);
    LockedSurf s(surf), r(piece);
    ExpectSameSurface(s.surf(), r.surf(), kSame);
    EXPECT_EQ(r.surf()->hdr.orig_db_ptr, s.surf()->hdr.orig_db_ptr);
}

TEST_F(NurbsSurfaces, BadRectanglesAreRefusedByHandle) {
    const MDA_PTR surf = Wavy(true);
    // By handle, u1 < u0 is not simply a swapped rectangle: on a closed surface it asks for a
    // piece across the seam. This surface is not closed, so such limits are refused like the
    // others.
    const struct {
        const char* name;
        double u0, u1, v0, v1;
    } cases[] = {
        {"u1 = u0", 0.5, 0.5, 1, 3},
        {"v1 = v0", 0, 1, 2, 2},
        {"u0 below the bound", -0.1, 1, 1, 3},
        {"v1 above the bound", 0, 1, 1, 3.1},
        {"u across a seam that is not there", 0.7, 0.2, 1, 3},
        {"v across a seam that is not there", 0, 1, 2.5, 1.5},
    };
    for (const auto& c : cases) {
        int reparm = -1;
        // Any non-zero start value will do; it shows that the handle is cleared on failure.
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx__ExtractSubNurbSurf(0, surf, model_, c.u0, c.u1, c.v0, c.v1, &reparm, &piece),
                  GDX_BADSUBPARMS)
            << c.name;
        EXPECT_EQ(piece, 0u);
    }
}

TEST_F(NurbsSurfaces, PiecesAcrossTheSeamAreJoinedAndSmoothed) {
    const struct {
        const char* name;
        double u0, u1, v0, v1;
    } cases[] = {
        {"across the u seam", 7.5, 4.0, 3.5, 8.0},
        {"across the v seam", 3.5, 8.0, 6.0, 5.0},
        {"across both", 8.0, 3.5, 4.0, 3.25},
    };
    const MDA_PTR surf = Closed(true, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(gdx__ExtractSubNurbSurf(0, surf, model_, c.u0, c.u1, c.v0, c.v1, &reparm, &piece),
                  0);
        // The flag reports that parameters have changed: a direction across its seam now runs over
        // [0, 1], while one that does not cross keeps its own values.
        EXPECT_EQ(reparm, 1);
        LockedSurf s(surf), r(piece);
        const bool uw = c.u1 < c.u0, vw = c.v1 < c.v0;
        // The join of a direction across its seam at the share of the first piece.
        const auto unwrap = [](double t, double t0, double t1) {
            // l1 is the length from t0 to the range end 9, l2 that from the range start 3 to t1.
            // For u from 7.5 to 4 they are 1.5 and 1, so the join is at 0.6, and t = 0.8 maps to 3
            // + 0.2 / 0.4 * 1 = 3.5.
            const double l1 = 9 - t0, l2 = t1 - 3, j = l1 / (l1 + l2);
            return t <= j ? t0 + t / j * l1 : 3 + (t - j) / (1 - j) * l2;
        };
        ExpectSameSurface(
            s.surf(), r.surf(),
            [&](double u, double v, double* su, double* sv) {
                *su = uw ? unwrap(u, c.u0, c.u1) : u;
                *sv = vw ? unwrap(v, c.v0, c.v1) : v;
            },
            1e-12);
        // The surface is twice differentiable across the seam: the join keeps one copy.
        const gdx_nurb_surf* m = r.surf();
        if (uw) {
            const double j = (9 - c.u0) / (9 - c.u0 + c.u1 - 3);
            // Joining leaves three copies of a cubic's knot, of which two must have been removed
            // again. The knot is matched within 1e-12 because j is worked out here separately and
            // may differ in the last bits.
            EXPECT_EQ(std::count_if(m->u_knots, m->u_knots + m->num_of_u_knots,
                                    [&](double k) { return std::fabs(k - j) < 1e-12; }),
                      1);
        }
        if (vw) {
            EXPECT_EQ(m->v_bounds[1], 1.0);
        }
    }
}
