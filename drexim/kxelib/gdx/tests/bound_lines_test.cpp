// The loop points on the low and high bounds of u written as the first and last lines of the
// facet tessellation, a polyline per run of the bound.
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

// An outer loop of 10 points (the last repeating the first) whose points 2, 3, 7 and 8 lie on the
// bound u = 0, and an inner loop of points 10 to 14. Model point k is (k, 0, 0), so that the
// written points name the loop points they came from.
class BoundLines : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
        for (int k = 0; k < 15; ++k) {
            const bool on = k == 2 || k == 3 || k == 7 || k == 8;
            uv_.insert(uv_.end(), {on ? 0.0 : 0.4, 0.1 * (k % 10)});
            xyz_.insert(xyz_.end(), {double(k), 0, 0});
        }
    }
    struct Lines {
        std::vector<int> points;  // the loop point of each written point
        std::vector<int> ends;
        bool operator==(const Lines&) const = default;
        friend void PrintTo(const Lines& l, std::ostream* os) {
            *os << "points";
            for (const int k : l.points) *os << " " << k;
            *os << ", ends";
            for (const int e : l.ends) *os << " " << e;
        }
    };
    // Records given as (v, loop point) on u = 0.
    Lines Run(bool low, const std::vector<std::pair<double, int>>& recs) {
        std::vector<double> r;
        for (const auto& [v, k] : recs) r.insert(r.end(), {0.0, v, double(k)});
        ResetAll();
        const int n = int(recs.size());
        (low ? gdx__AddLowBoundPoints : gdx__AddHighBoundPoints)(n, 0, n - 1, 1e-8, 10, r.data(),
                                                               uv_.data(), xyz_.data());
        const gdx_approx_data* ws = gdx__ApproxData;
        Lines out;
        for (int i = 0; i < ws->num_of_pnts; ++i) out.points.push_back(int(ws->point(i)[0]));
        for (int s = 0; s < ws->num_of_segs; ++s) out.ends.push_back(ws->seg_ends[s]);
        return out;
    }
    static void ResetAll() { gdx_ResetApprox(); }
    std::vector<double> uv_, xyz_;
};

TEST_F(BoundLines, RunsOfTheBoundBecomePolylines) {
    // Along the low bound the outer loop runs down (its points come in falling order as v
    // rises), along the high bound up.
    const struct {
        const char* what;
        bool low;
        std::vector<std::pair<double, int>> recs;
        Lines lines;
    } cases[] = {
        {"low: empty range", true, {}, {{}, {0}}},
        {"high: empty range", false, {}, {{}, {0}}},
        {"low: one run of the outer loop", true, {{0.1, 8}, {0.2, 7}}, {{8, 7}, {2}}},
        {"high: one run of the outer loop", false, {{0.1, 2}, {0.2, 3}}, {{2, 3}, {2}}},
        {"low: a cluster within the epsilon", true, {{0.1, 8}, {0.1 + 1e-10, 7}, {0.1 + 2e-10, 3}},
         {{8}, {1}}},
        // Between 7 and 3 the loop leaves the bound.
        {"low: two runs", true, {{0.1, 8}, {0.2, 7}, {0.6, 3}, {0.7, 2}}, {{8, 7, 3, 2}, {2, 4}}},
        {"high: two runs", false, {{0.1, 2}, {0.2, 3}, {0.6, 7}, {0.7, 8}}, {{2, 3, 7, 8}, {2, 4}}},
        // Where the loop comes back to the bound right before the point, the run goes on.
        {"low: the loop stays on the bound", true, {{0.1, 3}, {0.6, 8}}, {{3, 8}, {2}}},
        // The bound passes onto the inner loop at v 0.5: that point ends one run and starts
        // the next.
        {"low: onto an inner loop", true, {{0.2, 7}, {0.5, 12}, {0.5, 3}}, {{7, 12, 12}, {2, 3}}},
        {"high: onto an inner loop", false, {{0.2, 7}, {0.5, 12}, {0.5, 3}}, {{7, 12, 12}, {2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.low, c.recs), c.lines);
    }
}

TEST_F(BoundLines, PointsCarryTheirRecordsParameters) {
    const std::vector<double> r = {0, 0.1, 8, 0, 0.2, 7};
    gdx__AddLowBoundPoints(2, 0, 1, 1e-8, 10, r.data(), uv_.data(), xyz_.data());
    const gdx_approx_data* ws = gdx__ApproxData;
    ASSERT_EQ(ws->num_of_pnts, 2);
    EXPECT_EQ(ws->parm(0)[0], 0.0);
    EXPECT_EQ(ws->parm(0)[1], 0.1);
    EXPECT_EQ(ws->parm(1)[1], 0.2);
    EXPECT_EQ(ws->point(1)[0], 7.0);
}

}  // namespace
