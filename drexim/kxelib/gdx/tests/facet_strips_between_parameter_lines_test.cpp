// Facet strips between two neighbouring lines of constant u of a trimmed surface's tessellation:
// rungs from the previous line to the new one, walked in v piece by piece, closed as polygons.
#include <cmath>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

using VPiece = std::vector<double>;  // the v values of one piece's points
using VLine = std::vector<VPiece>;
using Rung = std::pair<int, int>;

class FacetStrips : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
    }
    // Appends a line at u, one segment per piece; returns its first point.
    int Write(double u, const VLine& line) {
        gdx_approx_data* ws = gdx__ApproxData;
        const int first = ws->num_of_pnts;
        for (const VPiece& piece : line) {
            EXPECT_EQ(gdx_ReallocApproxPoints(0, int(piece.size())), 0);
            ws = gdx__ApproxData;
            for (const double v : piece) {
                const int i = ws->num_of_pnts++;
                ws->parm(i)[0] = u, ws->parm(i)[1] = v;
                ws->point(i)[0] = u, ws->point(i)[1] = v, ws->point(i)[2] = 0.0;
            }
            ws->seg_ends[ws->num_of_segs++] = ws->num_of_pnts;
        }
        return first;
    }
    static std::vector<Rung> Rungs(int from = 0) {
        const gdx_approx_data* ws = gdx__ApproxData;
        std::vector<Rung> out;
        for (int e = from; e < ws->num_of_facet_edges; ++e)
            out.emplace_back(ws->facet_edges[2 * e], ws->facet_edges[2 * e + 1]);
        return out;
    }
    static std::vector<int> Polygons() {
        const gdx_approx_data* ws = gdx__ApproxData;
        return std::vector<int>(ws->strip_ends.data(), ws->strip_ends.data() + ws->num_of_strips);
    }
    struct Call {
        std::int32_t prev_first = 0, new_first = 0, prev_seg = 0, new_seg = 0;
    };
    // Writes both lines and joins them.
    KXX_CODE Join(const VLine& prev, const VLine& next, Call* c, const std::vector<std::int32_t>& pf = {},
                  const std::vector<std::int32_t>& nf = {}, double eps = 1e-6) {
        c->prev_seg = gdx__ApproxData->num_of_segs;
        c->prev_first = Write(0.25, prev);
        c->new_seg = gdx__ApproxData->num_of_segs;
        c->new_first = Write(0.5, next);
        return gdx__BuildApproxPolyEdges(&c->prev_first, &c->new_first, &c->prev_seg, &c->new_seg,
                                         eps, pf.empty() ? nullptr : pf.data(),
                                         nf.empty() ? nullptr : nf.data(), 0, 0);
    }
    // Every rung joins a point of the previous line to one of the new line, and each strip
    // advances one line or both by a single point per rung, so its quadrilaterals neither
    // overlap nor leave gaps.
    static void ExpectStrip(const std::vector<Rung>& rungs, int prev_lo, int prev_hi, int new_lo,
                            int new_hi) {
        for (std::size_t k = 0; k < rungs.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_GE(rungs[k].first, prev_lo);
            EXPECT_LT(rungs[k].first, prev_hi);
            EXPECT_GE(rungs[k].second, new_lo);
            EXPECT_LT(rungs[k].second, new_hi);
            if (k == 0) continue;
            const int da = rungs[k].first - rungs[k - 1].first;
            const int db = rungs[k].second - rungs[k - 1].second;
            EXPECT_TRUE((da == 1 && db == 0) || (da == 0 && db == 1) || (da == 1 && db == 1))
                << da << " " << db;
        }
    }
};

TEST_F(FacetStrips, LinesAtTheSameVJoinPointToPoint) {
    Call c;
    ASSERT_EQ(Join({{0.0, 0.25, 0.5, 0.75, 1.0}}, {{0.0, 0.25, 0.5, 0.75, 1.0}}, &c, {1, 1}, {1, 1}), 0);
    EXPECT_EQ(Rungs(), (std::vector<Rung>{{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}}));
    EXPECT_EQ(Polygons(), std::vector<int>{5});
    // The next call joins the new line to the one after it.
    EXPECT_EQ(c.prev_first, 5);
    EXPECT_EQ(c.new_first, 10);
    EXPECT_EQ(c.prev_seg, 1);
    EXPECT_EQ(c.new_seg, 2);
}

TEST_F(FacetStrips, LinesOfDifferentSpacingMakeOneStripOverBoth) {
    const struct {
        const char* what;
        VPiece prev, next;
    } cases[] = {
        {"new line finer", {0.0, 0.5, 1.0}, {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {"previous line finer", {0.0, 0.1, 0.3, 0.55, 0.7, 0.9, 1.0}, {0.0, 0.45, 1.0}},
        {"shifted", {0.0, 0.3, 0.6, 1.0}, {0.0, 0.15, 0.45, 0.75, 1.0}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        Call c;
        ASSERT_EQ(Join({t.prev}, {t.next}, &c), 0);
        const int np = int(t.prev.size()), nn = int(t.next.size());
        const std::vector<Rung> rungs = Rungs();
        ASSERT_FALSE(rungs.empty());
        ExpectStrip(rungs, 0, np, np, np + nn);
        // The strip spans both lines from end to end and every point is joined.
        EXPECT_EQ(rungs.front(), Rung(0, np));
        EXPECT_EQ(rungs.back(), Rung(np - 1, np + nn - 1));
        EXPECT_EQ(Polygons(), std::vector<int>{int(rungs.size())});
        // No rung leans further than one step of either line.
        for (const Rung& r : rungs) {
            const double dv = std::fabs(gdx__ApproxData->parm(r.first)[1] - gdx__ApproxData->parm(r.second)[1]);
            EXPECT_LE(dv, 0.5 + 1e-12);
        }
    }
}

TEST_F(FacetStrips, TwoPiecesOnEachLineGiveTwoPolygons) {
    // A hole between v = 0.4 and 0.6 cuts both lines.
    Call c;
    ASSERT_EQ(Join({{0.0, 0.2, 0.4}, {0.6, 0.8, 1.0}}, {{0.0, 0.2, 0.4}, {0.6, 0.8, 1.0}}, &c,
                   {1, 1, 1, 1}, {1, 1, 1, 1}),
              0);
    EXPECT_EQ(Rungs(), (std::vector<Rung>{{0, 6}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}}));
    EXPECT_EQ(Polygons(), (std::vector<int>{3, 6}));
}

TEST_F(FacetStrips, PieceWithoutFlagsIsPassedOver) {
    // The new line's first piece (v 0 to 0.1) lies outside the region; its strip starts at the
    // second piece.
    Call c;
    ASSERT_EQ(Join({{0.3, 0.6, 0.9}}, {{0.0, 0.1}, {0.3, 0.6, 0.9}}, &c, {1, 1}, {0, 0, 1, 1}), 0);
    EXPECT_EQ(Rungs(), (std::vector<Rung>{{0, 5}, {1, 6}, {2, 7}}));
    EXPECT_EQ(Polygons(), std::vector<int>{3});
}

TEST_F(FacetStrips, StripOfOneRungIsDropped) {
    // Lines of one point each meet in a single rung, which bounds nothing.
    Call c;
    ASSERT_EQ(Join({{0.5}}, {{0.5}}, &c), 0);
    EXPECT_EQ(gdx__ApproxData->num_of_facet_edges, 0);
    EXPECT_TRUE(Polygons().empty());
    // A new line without pieces leaves the edges as they were.
    gdx_ResetApprox();
    ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
    Call d;
    ASSERT_EQ(Join({{0.0, 0.5, 1.0}}, {}, &d), 0);
    EXPECT_EQ(gdx__ApproxData->num_of_facet_edges, 0);
    EXPECT_TRUE(Polygons().empty());
    EXPECT_EQ(d.prev_first, 3);
    EXPECT_EQ(d.new_first, 3);
}

TEST_F(FacetStrips, MarkedSegmentEndIsPositiveAfterTheCall) {
    Call c;
    c.prev_seg = 0;
    c.prev_first = Write(0.25, {{0.0, 0.5, 1.0}});
    c.new_seg = gdx__ApproxData->num_of_segs;
    c.new_first = Write(0.5, {{0.0, 0.5, 1.0}});
    gdx__ApproxData->seg_ends[1] = -gdx__ApproxData->seg_ends[1];
    ASSERT_EQ(gdx__BuildApproxPolyEdges(&c.prev_first, &c.new_first, &c.prev_seg, &c.new_seg, 1e-6,
                                        nullptr, nullptr, 0, 0),
              0);
    EXPECT_EQ(gdx__ApproxData->seg_ends[1], 6);
    EXPECT_EQ(c.new_first, 6);
    // The lines balance, so the marked piece is joined as any other.
    EXPECT_EQ(Rungs(), (std::vector<Rung>{{0, 3}, {1, 4}, {2, 5}}));
}

TEST_F(FacetStrips, CloseNeighboursArePassedOverWithoutARung) {
    // The new line's 0.5 and 0.5000001 lie within the epsilon of each other, and the lines are
    // out of step there: the first of the pair gets no rung.
    Call c;
    ASSERT_EQ(Join({{0.0, 0.3, 0.7, 1.0}}, {{0.0, 0.5, 0.5000001, 1.0}}, &c, {}, {}, 1e-3), 0);
    const std::vector<Rung> rungs = Rungs();
    for (const Rung& r : rungs) EXPECT_NE(r.second, 5);
    EXPECT_EQ(rungs.front(), Rung(0, 4));
    EXPECT_EQ(rungs.back(), Rung(3, 7));
}

TEST_F(FacetStrips, SuccessiveLinesChainThroughTheOutValues) {
    Call c;
    ASSERT_EQ(Join({{0.0, 0.5, 1.0}}, {{0.0, 0.5, 1.0}}, &c), 0);
    Write(0.75, {{0.0, 0.25, 0.5, 0.75, 1.0}});
    ASSERT_EQ(gdx__BuildApproxPolyEdges(&c.prev_first, &c.new_first, &c.prev_seg, &c.new_seg, 1e-6,
                                        nullptr, nullptr, 0, 0),
              0);
    EXPECT_EQ(Polygons().size(), 2u);
    const int from = Polygons()[0];
    ExpectStrip(Rungs(from), 3, 6, 6, 11);
    EXPECT_EQ(Rungs(from).front(), Rung(3, 6));
    EXPECT_EQ(Rungs(from).back(), Rung(5, 10));
}

TEST_F(FacetStrips, AnyFlagsAndMarksEndTheWalkWithRungsBetweenTheLines) {
    // Lines of up to five pieces, empty lines and pieces included, with every pattern of flags and
    // marks a small generator gives: the walk ends, each rung joins the two lines, and no mark is
    // left (an end of 0 cannot carry one).
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        const auto line = [&] {
            VLine l;
            double v = 0.0;
            for (unsigned p = 0, n = next() % 6; p < n; ++p) {
                VPiece piece;
                for (unsigned k = 0, m = next() % 5; k < m; ++k) piece.push_back(v += 0.01 * (next() % 7));
                l.push_back(piece);
            }
            return l;
        };
        const VLine prev = line(), cur = line();
        std::vector<std::int32_t> pf, nf;
        for (std::size_t p = 0; p < 2 * prev.size(); ++p) pf.push_back(int(next() % 2));
        for (std::size_t p = 0; p < 2 * cur.size(); ++p) nf.push_back(int(next() % 2));
        Call c;
        c.prev_seg = 0;
        c.prev_first = Write(0.25, prev);
        c.new_seg = gdx__ApproxData->num_of_segs;
        c.new_first = Write(0.5, cur);
        const int segs = gdx__ApproxData->num_of_segs;
        for (int s = c.new_seg; s < segs; ++s)
            if (next() % 3 == 0) gdx__ApproxData->seg_ends[s] = -gdx__ApproxData->seg_ends[s];
        const int new_first = c.new_first, points = gdx__ApproxData->num_of_pnts;
        ASSERT_EQ(gdx__BuildApproxPolyEdges(&c.prev_first, &c.new_first, &c.prev_seg, &c.new_seg, 1e-3,
                                            pf.data(), nf.data(), int(next() % 2), int(next() % 2)),
                  0);
        for (const Rung& r : Rungs()) {
            EXPECT_GE(r.first, 0);
            EXPECT_LT(r.first, new_first);
            EXPECT_GE(r.second, new_first);
            EXPECT_LT(r.second, points);
        }
        for (int s = 0; s < segs; ++s) EXPECT_GE(gdx__ApproxData->seg_ends[s], 0);
        EXPECT_EQ(c.new_first, points);
        // A walk that went round in circles would leave far more rungs than points.
        EXPECT_LE(Rungs().size(), std::size_t(2 * points));
    }
}

TEST_F(FacetStrips, RungsNeverReachOutsideTheTwoLines) {
    // Lines with no points to join at their start: the walk would step back, or join to the
    // point before an empty piece, onto a point of no line of the pair. The last two close a
    // strip while the line that goes on stands at its first point, under an epsilon that is
    // negative or wider than the lines.
    const VLine two = {{0.0, 0.25, 0.5}, {0.5, 0.75, 1.0}};
    const struct {
        const char* what;
        bool before;  // a line is written ahead of the pair
        VLine prev, next;
        std::vector<std::int32_t> pf, nf;
        double eps = 1e-6;
        int marked = -1;  // a piece of the new line whose end is marked
    } cases[] = {
        {"previous line empty", false, {}, two, {}, {1, 1, 1, 1}},
        {"previous line empty, a line ahead", true, {}, two, {}, {1, 1, 1, 1}},
        {"new line empty", false, two, {}, {1, 1, 1, 1}, {}},
        {"previous line's first piece empty", false, {{}, {0.0, 0.5, 1.0}}, {{0.0, 0.5, 1.0}}, {1, 1, 1, 0},
         {1, 1}},
        {"previous line's first piece empty, a line ahead", true, {{}, {0.0, 0.5, 1.0}}, {{0.0, 0.5, 1.0}},
         {1, 1, 1, 0}, {1, 1}},
        {"negative epsilon", false, {{0.02}, {}}, {{0.03, 0.07, 0.12}, {0.12, 0.15, 0.21}}, {0, 0, 0, 1},
         {1, 1, 1, 1}, -1.0},
        {"wide epsilon", false, {{}, {0.05}}, {{0.06, 0.08, 0.08}, {0.08, 0.08, 0.14, 0.17}, {0.19}}, {0, 0, 1, 1},
         {1, 0, 1, 1, 0, 1}, 10.0, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        if (t.before) Write(0.0, {{0.0, 0.5, 1.0}});
        Call c;
        c.prev_seg = gdx__ApproxData->num_of_segs;
        c.prev_first = Write(0.25, t.prev);
        c.new_seg = gdx__ApproxData->num_of_segs;
        c.new_first = Write(0.5, t.next);
        if (t.marked >= 0) gdx__ApproxData->seg_ends[c.new_seg + t.marked] *= -1;
        const int prev_first = c.prev_first, new_first = c.new_first, points = gdx__ApproxData->num_of_pnts;
        ASSERT_EQ(gdx__BuildApproxPolyEdges(&c.prev_first, &c.new_first, &c.prev_seg, &c.new_seg, t.eps,
                                            t.pf.empty() ? nullptr : t.pf.data(),
                                            t.nf.empty() ? nullptr : t.nf.data(), 0, 0),
                  0);
        for (const Rung& r : Rungs()) {
            EXPECT_GE(r.first, prev_first);
            EXPECT_LT(r.first, new_first);
            EXPECT_GE(r.second, new_first);
            EXPECT_LT(r.second, points);
        }
        if (prev_first == new_first || new_first == points) {
            EXPECT_EQ(gdx__ApproxData->num_of_facet_edges, 0);
            EXPECT_TRUE(Polygons().empty());
        }
        EXPECT_EQ(c.new_first, points);
    }
}

TEST_F(FacetStrips, BadCallsAreRefused) {
    std::int32_t pf = 0, nf = 0, ps = 0, ns = 3;
    EXPECT_EQ(gdx__BuildApproxPolyEdges(&pf, &nf, &ps, &ns, 1e-6, nullptr, nullptr, 0, 0), GDX_BADDATA);
    // A segment end beyond the written points, and a new line starting inside the previous one.
    Write(0.25, {{0.0, 0.5, 1.0}});
    Write(0.5, {{0.0, 0.5, 1.0}});
    gdx__ApproxData->seg_ends[1] = 9;
    pf = 0, nf = 3, ps = 0, ns = 1;
    EXPECT_EQ(gdx__BuildApproxPolyEdges(&pf, &nf, &ps, &ns, 1e-6, nullptr, nullptr, 0, 0), GDX_BADDATA);
    gdx__ApproxData->seg_ends[1] = 6;
    nf = 2;
    EXPECT_EQ(gdx__BuildApproxPolyEdges(&pf, &nf, &ps, &ns, 1e-6, nullptr, nullptr, 0, 0), GDX_BADDATA);
    EXPECT_EQ(gdx__ApproxData->num_of_facet_edges, 0);
    while (gdx__ApproxData != nullptr) gdx__FreeApprox();
    ns = 0;
    EXPECT_EQ(gdx__BuildApproxPolyEdges(&pf, &nf, &ps, &ns, 1e-6, nullptr, nullptr, 0, 0),
              GDX_NOAPPROXDATA);
}

}  // namespace
