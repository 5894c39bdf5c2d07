// A polyline drawn with points per segment and no tolerance takes the point adder inline: its
// points and parameters are those of the adder called point by point, bit for bit, over
// repeated and nearly repeated vertices, runs already begun and coincident points kept.
#include <cstring>
#include <vector>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class PolylinePointsPerSegmentTest : public TessellationTest {
  protected:
    struct Drawn {
        int code = 0;
        std::vector<double> points, parms;
        int run_start = 0;
    };

    // A workspace of method 3, tolerance 0, with `lead` points already in its run.
    static gdx_approx_data* Start(int per_seg, int drop, const std::vector<double>& lead) {
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 0.0, per_seg);
        ws->settings->drop_coincident = drop;
        for (std::size_t k = 0; k + 2 < lead.size(); k += 3) {
            EXPECT_EQ(gdx__AddApproxPointCurvParm(&lead[k], 0.0, 0.0, 0.0, 1.0), 0);
        }
        return ws;
    }
    static Drawn Take(gdx_approx_data* ws, int code) {
        Drawn d;
        d.code = code;
        d.run_start = ws->run_start;
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            d.points.insert(d.points.end(), ws->point(i), ws->point(i) + 3);
            d.parms.push_back(ws->parm(i)[0]);
        }
        gdx__FreeApprox();
        return d;
    }
    // The tessellator's own steps with the adder called as a routine, point by point.
    static Drawn ByTheAdder(const std::vector<double>& P, int per_seg, int drop,
                            const std::vector<double>& lead) {
        gdx_approx_data* ws = Start(per_seg, drop, lead);
        const int n = static_cast<int>(P.size() / 3), S = per_seg;
        int code = 0;
        double* dst = ws->point(ws->num_of_pnts++);
        for (int c = 0; c < 3; ++c) dst[c] = P[c];
        code = gdx__PutCurveParm(ws, 0.0, 0.0, n - 1);
        for (int i = 0; code == 0 && i + 1 < n; ++i)
            for (int j = 1; code == 0 && j < S; ++j) {
                const double w = double(j) / (S - 1);
                double q[3];
                for (int c = 0; c < 3; ++c)
                    q[c] = j == S - 1 ? P[3 * (i + 1) + c]
                                      : P[3 * i + c] + w * (P[3 * (i + 1) + c] - P[3 * i + c]);
                code = gdx__AddApproxPointCurvParm(q, ws->tolerance, i + w, 0.0, n - 1);
            }
        return Take(ws, code);
    }
    Drawn ByTheTessellator(const std::vector<double>& P, int per_seg, int drop,
                           const std::vector<double>& lead) {
        const MDA_PTR pl = Polyline(P);
        gdx_approx_data* ws = Start(per_seg, drop, lead);
        int code = 0;
        With<gdx_polyline>(pl, [&](gdx_polyline* p) { code = gdx__ApproxPolyline(0, p); });
        return Take(ws, code);
    }
};

TEST_F(PolylinePointsPerSegmentTest, PointsAreThoseOfTheAdderCalledPointByPoint) {
    const double tiny = 1e-14;  // below ZERO_TOL apart: merged when coincident points are dropped
    const std::vector<std::vector<double>> polylines = {
        {0, 0, 0, 10, 0, 0},
        {0, 0, 0, 3, 4, 0, 3, 4, 7},
        {1, 1, 1, 1, 1, 1, 2, 2, 2},           // a repeated first vertex
        {0, 0, 0, 5, 0, 0, 5, 0, 0, 5, 5, 0},  // a repeated inner vertex
        {0, 0, 0, tiny, 0, 0, 1, 0, 0},        // nearly repeated
        {0, 0, 0, 1, 0, 0, 1 + tiny, 0, 0, 1 + tiny, tiny, 0},
        {2, 2, 2, 2, 2, 2},                                 // all one point
        {0, 0, 0, 1, 0, 0, 0, 0, 0},                        // turns back
        {-1e300, 0, 1e-300, 1e300, 5e-324, -0.0, 0, 0, 0},  // extremes
    };
    const std::vector<std::vector<double>> leads = {
        {}, {0, 0, 0}, {-1, 0, 0, 0, 0, 0}, {0, 0, 0, tiny, 0, 0}, {5, 5, 5, 5, 5, 5}};
    for (const auto& P : polylines)
        for (int per_seg : {2, 3, 20})
            for (int drop : {1, 0})
                for (const auto& lead : leads) {
                    const Drawn want = ByTheAdder(P, per_seg, drop, lead);
                    const Drawn got = ByTheTessellator(P, per_seg, drop, lead);
                    const std::string where = "polyline of " + std::to_string(P.size() / 3) +
                                              " points, " + std::to_string(per_seg) +
                                              " a segment, drop " + std::to_string(drop) +
                                              ", lead " + std::to_string(lead.size() / 3);
                    ASSERT_EQ(got.code, want.code) << where;
                    ASSERT_EQ(got.points.size(), want.points.size()) << where;
                    EXPECT_EQ(std::memcmp(got.points.data(), want.points.data(),
                                          sizeof(double) * want.points.size()),
                              0)
                        << where;
                    EXPECT_EQ(std::memcmp(got.parms.data(), want.parms.data(),
                                          sizeof(double) * want.parms.size()),
                              0)
                        << where;
                }
}

}  // namespace
