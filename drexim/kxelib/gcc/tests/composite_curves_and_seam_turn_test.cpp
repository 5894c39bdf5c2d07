// CCOs made composite curves whose members run the cells' way, and the turn about the axis of a
// surface of revolution that puts its seam in the gap between its boundary loops.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcc/tests/cco_fixture.h"
#include "kxelib/gdx/gdx_messages.h"

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

class CompositeCurvesAndSeamTurn : public CcoFixture {
  protected:
    // A model CCO of one polyline cell through the points (x, y, 0) of an annular sector about
    // the z axis: the outer arc from a0 to a1, the inner one back (r 1 and 2, samples every
    // 0.05 rad or so).
    CCO Sector(double a0, double a1) {
        std::vector<double> uv;
        const int n = std::max(2, int(std::ceil((a1 - a0) / 0.05)));
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            uv.insert(uv.end(), {2 * std::cos(a), 2 * std::sin(a)});
        }
        for (int i = n; i >= 0; --i) {
            const double a = a0 + (a1 - a0) * i / n;
            uv.insert(uv.end(), {std::cos(a), std::sin(a)});
        }
        uv.insert(uv.end(), {2 * std::cos(a0), 2 * std::sin(a0)});
        CCO_CELL c = Cell(uv);
        CCO cco{};
        EXPECT_EQ(gcc__CCOCreate(0, 0, 1, &c, &cco), 0);
        return cco;
    }
    // A circle of radius r about the axis from angle a0, as one polyline cell.
    CCO Circle(double r, double a0) {
        std::vector<double> uv;
        for (int i = 0; i <= 200; ++i)
            uv.insert(uv.end(), {r * std::cos(a0 + kTwoPi * i / 200), r * std::sin(a0 + kTwoPi * i / 200)});
        CCO_CELL c = Cell(uv);
        CCO cco{};
        EXPECT_EQ(gcc__CCOCreate(0, 0, 1, &c, &cco), 0);
        return cco;
    }
};

TEST_F(CompositeCurvesAndSeamTurn, MembersRunTheCellsWay) {
    const struct {
        const char* what;
        int option, sense, ec_sense;
        char member_sense;
    } cases[] = {
        {"parameter cell forward", GCC_PARM_CCO, 1, 0, 1},
        {"parameter cell turned", GCC_PARM_CCO, 0, 1, 0},
        {"model cell along its use", GCC_MODEL_CCO, 1, 1, 1},
        {"model cell against its use", GCC_MODEL_CCO, 1, 0, 0},
        {"model cell turned, use against", GCC_MODEL_CCO, 0, 0, 1},
        {"model cell turned, use along", GCC_MODEL_CCO, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // (0, 0) to (1, 0), then a second cell whose curve runs from (1, 1) back to (1, 0).
        CcoGuard cco;
        cco.cco = Chain({{0, 0, 1, 0}, {1, 1, 1, 0}}, 21);
        CCO_CELL& second = cco.cco.cells[1];
        second.cell_sense = c.sense;
        second.ec_sense = c.ec_sense;
        MDA_PTR cc = 0;
        ASSERT_EQ(gcc__CCOToGDXCC(c.option, &cco.cco, &cc), 0);
        const auto& comp = Read<gdx_comp_curve>(cc);
        ASSERT_EQ(comp.num_of_curves, 2);
        EXPECT_EQ(comp.curves[1], second.curve);
        EXPECT_EQ(comp.sense[0], 1);
        EXPECT_EQ(comp.sense[1], c.member_sense);
        MDA_PTR orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, cc, &orig), 0);
        EXPECT_EQ(orig, 21u);
    }
    CcoGuard gaps;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(gcc__CCOCreateStartEnd(0, a, b, &gaps.cco), 0);
    MDA_PTR cc = 0;
    EXPECT_EQ(gcc__CCOToGDXCC(GCC_PARM_CCO, &gaps.cco, &cc), GCC_EMPTY_CCO_CC);
    EXPECT_EQ(cc, 0u);
}

TEST_F(CompositeCurvesAndSeamTurn, SeamIsTurnedIntoTheGapOfTheLoops) {
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 3}, ref[3] = {2, 0, 0};
    const struct {
        const char* what;
        std::vector<std::array<double, 2>> sectors;  // {a0, a1}; a0 < 0: a circle of radius -a0
        int ok, full;
        double angle;
    } cases[] = {
        {"gap across the seam", {{0.5, 5.0}}, 1, 0, 0.0},
        {"gap after the seam", {{1.0, kTwoPi}}, 1, 0, 0.5},
        {"gap before the seam", {{0.0, 5.0}}, 1, 0, -(kTwoPi - 5.0) / 2},
        {"loops across the seam", {{1.0, 2.0}, {1.5, kTwoPi + 0.5}}, 1, 0, 0.75},
        {"a full turn", {{-2, 0}, {-1, 0}}, 1, 1, 0.0},
        {"two swept ranges", {{0.5, 1.0}, {2.0, 3.0}}, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CCO> loops;
        for (const auto& s : c.sectors) loops.push_back(s[0] < 0 ? Circle(-s[0], s[1]) : Sector(s[0], s[1]));
        ListGuard list;
        list.list = ListOf(std::move(loops));
        int ok = -1, full = -1, on_axis = -1;
        double angle = -9;
        ASSERT_EQ(gcc__CCOListRotateAngleModel(0, &list.list, origin, axis, ref, &ok, &angle, &full,
                                               &on_axis),
                  0);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(on_axis, 0);
        if (c.ok == 0) continue;
        EXPECT_EQ(full, c.full);
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
}
// An axis, origin or reference direction, or a point of a loop, that is no number gives no
// turn; the loops alone would give one.
TEST_F(CompositeCurvesAndSeamTurn, NoTurnFromValuesThatAreNoNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int bad = 0; bad < 5; ++bad) {
        SCOPED_TRACE(bad);
        double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 3}, ref[3] = {2, 0, 0};
        ListGuard list;
        list.list = ListOf({Sector(0.5, 5.0)});
        if (bad == 1) origin[0] = nan;
        if (bad == 2) axis[1] = nan;
        if (bad == 3) ref[2] = std::numeric_limits<double>::infinity();
        if (bad == 4) {
            const MDA_PTR poly = Poly({2, 0, 0, nan, 1, 0, 0, 2, 0, 2, 0, 0});
            list.list.ccos[0].cells[0].curve = poly;
        }
        int ok = -1, full = -1, on_axis = -1;
        double angle = -9;
        ASSERT_EQ(gcc__CCOListRotateAngleModel(0, &list.list, origin, axis, ref, &ok, &angle, &full,
                                               &on_axis),
                  0);
        EXPECT_EQ(ok, bad == 0 ? 1 : 0);
        EXPECT_EQ(angle, 0.0);
    }
}
}  // namespace
