// Area fill by scan lines: squares, holes, concave outlines, vertices on scan lines, degenerate
// outlines, and fills too large or too fine for their coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "axtx/axtx_fill.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

struct FillLine {
    double y, x1, x2;
    bool operator==(const FillLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FillLine& l) {
    return out << "y=" << l.y << " " << l.x1 << ".." << l.x2;
}

class AreaFillTest : public GdxModelTest {
  protected:
    void SetUp() override {
        GdxModelTest::SetUp();
        list_ = olm_CreateList(0, sizeof(MDA_PTR), 64, nullptr);
    }
    void TearDown() override {
        olm_DeleteList(0, list_);
        GdxModelTest::TearDown();
    }
    // A boundary through (x, y) pairs, at Z 7 (the fill reads X and Y only).
    MDA_PTR Outline(const std::vector<double>& xy) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            xyz.insert(xyz.end(), {xy[i], xy[i + 1], 7.0});
        return Polyline(xyz);
    }
    KXX_CODE Fill(const std::vector<MDA_PTR>& outlines, double spacing) {
        return axtx_CreateAreaFill(static_cast<int>(outlines.size()), outlines.data(), spacing,
                                   model_, list_);
    }
    // The lines made, in the order listed, each checked to be a two-point polyline along X at Z 0.
    std::vector<FillLine> Lines() {
        std::vector<FillLine> out;
        list_->cursor = 0;
        while (auto* p = static_cast<MDA_PTR*>(olm_CycleList(0, list_))) {
            const auto pl = Read<gdx_polyline>(*p);
            EXPECT_EQ(pl.num_of_pnts, 2);
            if (pl.num_of_pnts != 2) continue;
            With<gdx_polyline>(*p, [&](gdx_polyline* l) {
                EXPECT_EQ(l->points[1], l->points[4]);
                EXPECT_EQ(l->points[2], 0.0);
                EXPECT_EQ(l->points[5], 0.0);
                out.push_back({l->points[1], l->points[0], l->points[3]});
            });
        }
        return out;
    }
    OLM_LIST* list_ = nullptr;
};

TEST_F(AreaFillTest, SquareGetsALineOnItsTopButNotOnItsBottom) {
    ASSERT_EQ(Fill({Outline({0, 0, 10, 0, 10, 10, 0, 10, 0, 0})}, 1.0), 0);
    std::vector<FillLine> expected;
    for (int y = 1; y <= 10; ++y) expected.push_back({double(y), 0, 10});
    EXPECT_EQ(Lines(), expected);
}

TEST_F(AreaFillTest, ScanLinesThroughVertices) {
    const struct {
        const char* what;
        std::vector<std::vector<double>> outlines;
        std::vector<FillLine> expected;  // every scan line, in order
    } cases[] = {
        // A peak (two edges ending at the scan line) is a line of zero length.
        {"triangle",
         {{0, 0, 10, 0, 5, 4, 0, 0}},
         {{1, 1.25, 8.75}, {2, 2.5, 7.5}, {3, 3.75, 6.25}, {4, 5, 5}}},
        // A valley (two edges starting there) adds nothing on its own scan line.
        {"valley",
         {{0, 0, 4, 0, 4, 4, 2, 2, 0, 4, 0, 0}},
         {{1, 0, 4}, {2, 0, 4}, {3, 0, 1}, {3, 3, 4}, {4, 0, 0}, {4, 4, 4}}},
        // Where one edge ends and the next begins, the outline is crossed once.
        {"notch on the left side",
         {{0, 0, 4, 0, 4, 4, 0, 4, 2, 2, 0, 0}},
         {{1, 1, 4}, {2, 2, 4}, {3, 1, 4}, {4, 0, 4}}},
        // Two edges shorter than the spacing, both ending at a scan line: the notch between the
        // corners lies outside the area, so only the corners are drawn there.
        {"shallow notch in the top",
         {{0, 0, 10, 0, 10, 3, 5, 2.5, 0, 3, 0, 0}},
         {{1, 0, 10}, {2, 0, 10}, {3, 0, 0}, {3, 10, 10}}},
        // A hole: two lines where the scan line crosses it.
        {"square hole",
         {{0, 0, 6, 0, 6, 6, 0, 6, 0, 0}, {2, 2, 4, 2, 4, 4, 2, 4, 2, 2}},
         {{1, 0, 6}, {2, 0, 6}, {3, 0, 2}, {3, 4, 6}, {4, 0, 2}, {4, 4, 6}, {5, 0, 6}, {6, 0, 6}}},
        // Outlines sharing an edge: each is filled, the shared edge crossed twice.
        {"adjacent squares",
         {{0, 0, 3, 0, 3, 2, 0, 2, 0, 0}, {3, 0, 6, 0, 6, 2, 3, 2, 3, 0}},
         {{1, 0, 3}, {1, 3, 6}, {2, 0, 3}, {2, 3, 6}}},
        // A hole touching the outline shares its edge: the rest of the scan line is filled.
        {"hole on the outline",
         {{0, 0, 6, 0, 6, 3, 0, 3, 0, 0}, {0, 1, 2, 1, 2, 2, 0, 2, 0, 1}},
         {{1, 0, 6}, {2, 0, 0}, {2, 2, 6}, {3, 0, 6}}},
        // An outline not closed by its own points is closed by the fill.
        {"open triangle",
         {{0, 0, 10, 0, 5, 4}},
         {{1, 1.25, 8.75}, {2, 2.5, 7.5}, {3, 3.75, 6.25}, {4, 5, 5}}},
        // Degenerate outlines.
        {"flat", {{0, 0, 5, 0, 2, 0, 0, 0}}, {}},
        {"one point", {{1, 1}}, {}},
        {"no outline", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MDA_PTR> outlines;
        for (const auto& o : c.outlines) outlines.push_back(Outline(o));
        olm_RemoveAll(0, list_);
        ASSERT_EQ(Fill(outlines, 1.0), 0);
        EXPECT_EQ(Lines(), c.expected);
    }
}

// Whether (x, y) lies inside the outlines by the even-odd rule.
bool Inside(const std::vector<std::vector<double>>& outlines, double x, double y) {
    bool in = false;
    for (const auto& o : outlines) {
        const std::size_t n = o.size() / 2;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = o[2 * i], yi = o[2 * i + 1], xj = o[2 * j], yj = o[2 * j + 1];
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) in = !in;
        }
    }
    return in;
}

TEST_F(AreaFillTest, LinesCoverExactlyTheInsideOfAConcaveOutlineWithHoles) {
    // A star of 23 points at random radii, with two star holes, not closed by their own points.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(3.0, 10.0);
    auto star = [&](double cx, double cy, double scale, int points) {
        std::vector<double> xy;
        for (int k = 0; k < points; ++k) {
            const double a = 2 * std::numbers::pi * k / points, r = scale * radius(rng);
            xy.insert(xy.end(), {cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return xy;
    };
    const std::vector<std::vector<double>> outlines = {star(0, 0, 1.0, 23), star(-1, 0.5, 0.12, 9),
                                                       star(1.5, -1, 0.1, 7)};
    std::vector<MDA_PTR> ptrs;
    for (const auto& o : outlines) ptrs.push_back(Outline(o));
    const double spacing = 0.37;
    ASSERT_EQ(Fill(ptrs, spacing), 0);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    // Scan line by scan line: points a little inside a drawn stretch are inside, points between
    // stretches outside; the stretches are ordered, and their ends lie on the outline.
    double low = 1e300, high = -1e300;
    for (std::size_t k = 1; k < outlines[0].size(); k += 2) {
        low = std::min(low, outlines[0][k]);
        high = std::max(high, outlines[0][k]);
    }
    std::size_t i = 0;
    int scan_lines = 0;
    while (i < lines.size()) {
        const double y = lines[i].y;
        std::vector<FillLine> row;
        for (; i < lines.size() && lines[i].y == y; ++i) row.push_back(lines[i]);
        ++scan_lines;
        EXPECT_DOUBLE_EQ(y, low + scan_lines * spacing);
        for (std::size_t k = 0; k < row.size(); ++k) {
            const FillLine& l = row[k];
            ASSERT_LE(l.x1, l.x2);
            if (k > 0) {
                EXPECT_LE(row[k - 1].x2, l.x1);
            }
            const double w = l.x2 - l.x1;
            for (double t : {0.01, 0.5, 0.99}) EXPECT_TRUE(Inside(outlines, l.x1 + t * w, y)) << l;
            EXPECT_FALSE(Inside(outlines, l.x1 - 1e-7, y)) << l;
            EXPECT_FALSE(Inside(outlines, l.x2 + 1e-7, y)) << l;
        }
    }
    // Every scan line through the star got its lines.
    EXPECT_EQ(scan_lines, static_cast<int>(std::floor((high - low) / spacing)));
}

TEST_F(AreaFillTest, FarApartOutlinesAreFilledWithoutWalkingTheGap) {
    ASSERT_EQ(Fill({Outline({0, 0, 1, 0, 1, 1, 0, 1}),
                    Outline({0, 1e12, 1, 1e12, 1, 1e12 + 1, 0, 1e12 + 1})},
                   0.5),
              0);
    EXPECT_EQ(Lines(), (std::vector<FillLine>{
                           {0.5, 0, 1}, {1, 0, 1}, {1e12 + 0.5, 0, 1}, {1e12 + 1, 0, 1}}));
}

TEST_F(AreaFillTest, RefusedFillsMakeNothing) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::vector<double> outline;
        double spacing;
    } cases[] = {
        {"spacing 0", {0, 0, 1, 0, 1, 1, 0, 0}, 0.0},
        {"negative spacing", {0, 0, 1, 0, 1, 1, 0, 0}, -1.0},
        {"spacing not a number", {0, 0, 1, 0, 1, 1, 0, 0}, kNaN},
        {"infinite spacing", {0, 0, 1, 0, 1, 1, 0, 0}, kInf},
        {"point not a number", {0, 0, 1, kNaN, 1, 1, 0, 0}, 1.0},
        {"infinite point", {0, 0, kInf, 0, 1, 1, 0, 0}, 1.0},
        // More lines than a drawing can hold.
        {"huge square", {0, 0, 1e12, 0, 1e12, 1e12, 0, 1e12, 0, 0}, 1.0},
        // Scan lines closer than the coordinates can tell apart.
        {"spacing below the resolution", {0, 1e20, 1, 1e20, 1, 1e20 + 1e6, 0, 1e20}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Fill({Outline(c.outline)}, c.spacing), GDX_BADDATA);
        EXPECT_TRUE(Lines().empty());
    }
}

// Coordinates whose differences overflow a double: every crossing stays on its edge.
TEST_F(AreaFillTest, OutlinesSpanningTheWholeRangeOfDoublesGiveFiniteCrossingsOnTheirEdges) {
    const struct {
        const char* what;
        std::vector<double> outline;
        double spacing;
        std::vector<FillLine> expected;
    } cases[] = {
        // X across more than the largest double over a rise of 4.
        {"wide slant", {-1e308, 0, 1e308, 4, -1e308, 4, -1e308, 0}, 1.0,
         {{1, -1e308, -0.5e308}, {2, -1e308, 0}, {3, -1e308, 0.5e308}, {4, -1e308, 1e308}}},
        // Y across more than the largest double: the slanted edges are not vertical.
        {"tall triangle", {-1e308, -1e308, 1e308, -1e308, -1e308, 1e308, -1e308, -1e308}, 0.5e308,
         {{-0.5e308, -1e308, 0.5e308}, {0, -1e308, 0}, {0.5e308, -1e308, -0.5e308},
          {1e308, -1e308, -1e308}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        olm_RemoveAll(0, list_);
        ASSERT_EQ(Fill({Outline(c.outline)}, c.spacing), 0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].y, c.expected[k].y);
            EXPECT_NEAR(lines[k].x1, c.expected[k].x1, 1e293) << lines[k];
            EXPECT_NEAR(lines[k].x2, c.expected[k].x2, 1e293) << lines[k];
        }
    }
}

// An edge too flat to be an edge leaves one crossing alone on the scan lines beside it; so many
// such scan lines that the walk would not end are refused like a fill of too many lines.
TEST_F(AreaFillTest, ScanLinesCrossingOneEdgeOnlyAreBounded) {
    ASSERT_EQ(Fill({Outline({0, 0, 1, 1e-13, 0, 3e-13, 0, 0})}, 1e-27), GDX_BADDATA);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AreaFillTest, LinesLandInTheTargetModelAndTheCurrentModelStays) {
    const int target = NewGdxModel();
    const MDA_PTR outline = Outline({0, 0, 2, 0, 2, 2, 0, 0});
    mda_SetCurModel(model_);
    ASSERT_EQ(axtx_CreateAreaFill(1, &outline, 1.0, target, list_), 0);
    EXPECT_EQ(mda__CurModelNum, model_);
    ASSERT_EQ(list_->count, 2u);
    list_->cursor = 0;
    while (auto* p = static_cast<MDA_PTR*>(olm_CycleList(0, list_))) {
        EXPECT_EQ(static_cast<int>(*p >> kMdaModelShift), target);
    }
    EXPECT_EQ(mda_GetTol2(target, "axtx_RemoveFlag"), 0.0);
    mda_FreeModel(0, target);
}

}  // namespace
