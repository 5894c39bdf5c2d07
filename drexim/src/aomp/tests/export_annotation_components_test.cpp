// Geometric components of annotations as DXF entities, texts attached to elements, text points
// put onto their dimension line and dimension-variable overrides, on a started translator run.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/tests/export_fixture.h"
#include "aopr/aopr.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

class ExportComponentsTest : public ExportMappingTest {
  protected:
    // The default point gives Last() an element to name as the origin of the entities. The
    // identity placement lets component data be compared as written.
    void Run(const std::string& drawing = "dpoint 0 0\n") {
        Start(std::string(kHead) + drawing);
        Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    }
    static int Last() { return host::model::slot(1)->elements(); }
    // The position of a kind in the type table is also its index into the model's counters. `kind`
    // must be in that table, as the result is used as an index without a check.
    static int Counted(MDA_TF kind) {
        const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, kind);
        return mda__Model[axtx_VELKAModel].entity_lists->counts[k];
    }
};

TEST_F(ExportComponentsTest, LinesArcsAndClosedArcsByComponentType) {
    Run();
    // Type 1 data are start and end; type 2 data are start, end and centre. For {5, 3, 1, 3, 3, 3}
    // the centre is (3, 3), the start lies 2 to the right at 0 degrees and the end 2 to the left
    // at 180, giving radius 2.
    const struct {
        int type;
        std::vector<double> data;
        MDA_TF kind;  // 0: nothing made
        std::vector<double> want;  // LINE ends; ARC centre, radius, angles; CIRCLE centre, radius
    } cases[] = {
        {1, {1, 2, 4, 6, 0, 0}, DXF_LINE_TF, {1, 2, 4, 6}},
        {2, {1, 0, 0, 1, 0, 0}, DXF_ARC_TF, {0, 0, 1, 0, 90}},
        {2, {5, 3, 1, 3, 3, 3}, DXF_ARC_TF, {3, 3, 2, 0, 180}},
        // Ends closer than a thousandth: the whole circle.
        {2, {2, 0, 2, 0.0009, 0, 0}, DXF_CIRCLE_TF, {0, 0, 2}},
        {2, {-1, 5, -1, 5, -1, 4}, DXF_CIRCLE_TF, {-1, 4, 1}},
        {0, {1, 2, 3, 4, 5, 6}, 0, {}},
        {7, {1, 2, 3, 4, 5, 6}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // All cases share one run and the made entities pile up, so each case is judged by the
        // growth of the list.
        const std::size_t before = Made().size();
        ASSERT_EQ(aomp__CreateDXFEntity(Last(), c.type, c.data.data(), axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        // An unhandled component type is no error: the call has answered 0 and the list is as long
        // as before.
        if (c.kind == 0) {
            EXPECT_EQ(made.size(), before);
            continue;
        }
        ASSERT_EQ(made.size(), before + 1);
        ASSERT_EQ(KindOf(made.back()), c.kind);
        std::vector<double> got;
        if (c.kind == DXF_LINE_TF) {
            const auto l = Read<dxf_line>(made.back());
            got = {l.xyzstr[0], l.xyzstr[1], l.xyzend[0], l.xyzend[1]};
            EXPECT_EQ(l.xyzstr[2], 0.0);
        } else if (c.kind == DXF_ARC_TF) {
            const auto a = Read<dxf_arc>(made.back());
            got = {a.xyzloc[0], a.xyzloc[1], a.radius, a.sang, a.eang};
        } else {
            const auto ci = Read<dxf_circle>(made.back());
            got = {ci.xyzloc[0], ci.xyzloc[1], ci.radius};
        }
        ASSERT_EQ(got.size(), c.want.size());
        // Angles pass the system's radian-to-degree factor, good to about 1e-7 degrees.
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.want[k], 1e-6) << k;
    }
}

TEST_F(ExportComponentsTest, ComponentThatIsNoNumberIsRefused) {
    Run();
    // The bad value is the x of the second point for both types, so one array tests the line and
    // the arc. Neither may leave an entity behind.
    const double bad[6] = {0, 0, NAN, 1, 0, 0};
    EXPECT_NE(aomp__CreateDXFEntity(Last(), 1, bad, axtx_MapInfo), 0);
    EXPECT_NE(aomp__CreateDXFEntity(Last(), 2, bad, axtx_MapInfo), 0);
    EXPECT_TRUE(Made().empty());
}

// Plain geometry without the fixture, since no translator run is needed. For (0, 4) and the line
// from (0, 0) to (4, 4) the foot of the perpendicular lies halfway along, at (2, 2).
TEST(ExportTextSnap, PointsOffTheDimensionLineGoOntoIt) {
    const struct {
        double point[2], start[2], end[2], want[3];
    } cases[] = {
        {{3, 0}, {0, 0}, {10, 0}, {3, 0, 0}},
        {{3, 0.5}, {0, 0}, {10, 0}, {3, 0, 0}},
        {{0, 4}, {0, 0}, {4, 4}, {2, 2, 0}},
        // Within the collinearity tolerance: left where it is.
        {{5, 0.0001}, {0, 0}, {10, 0}, {5, 0.0001, 0}},
    };
    for (const auto& c : cases) {
        // Filled with 9 beforehand, so that the expected z of 0 proves that the routine writes all
        // three values.
        double got[3] = {9, 9, 9};
        ASSERT_EQ(aomp__SnapTextPointToDimLine(c.point, c.start, c.end, got), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-12) << c.point[1];
    }
}

TEST(ExportDimensionOverrides, EachOverrideIsItsGroupCodeAndATypedValue) {
    // The list starts as null with a count of 0, and each call updates both through their
    // addresses.
    DXF_XDATA* list = nullptr;
    int count = 0;
    char text[] = "<> mm";
    const double gap = 0.625;
    const std::int32_t fit = 3;
    ASSERT_EQ(aomp__AddXData(&list, &count, 3, text), 0);
    text[0] = 'X';  // the item holds a copy
    ASSERT_EQ(aomp__AddXData(&list, &count, 147, &gap), 0);
    ASSERT_EQ(aomp__AddXData(&list, &count, 287, &fit), 0);
    // Each override adds two items, so three calls give six: even indices hold the variable's code
    // as an integer, odd ones its value. The code decides how the untyped value is read: 3 as
    // text, 147 as a real, 287 as an integer.
    ASSERT_EQ(count, 6);
    const int codes[3] = {3, 147, 287};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(list[2 * k].gc, 1070);
        EXPECT_EQ(list[2 * k].gc_data.selector, DXFI_XD_INT);
        EXPECT_EQ(list[2 * k].gc_data.ival, codes[k]);
    }
    EXPECT_EQ(list[1].gc, 1000);
    EXPECT_STREQ(list[1].gc_data.tval, "<> mm");
    EXPECT_EQ(list[3].gc, 1040);
    EXPECT_EQ(list[3].gc_data.fval, 0.625);
    EXPECT_EQ(list[5].gc, 1070);
    EXPECT_EQ(list[5].gc_data.ival, 3);
    // The list belongs to the caller, who gives it back together with its count.
    aomp__FreeXData(list, count);
}

// A space point with two attached texts: two TEXTs at the point through the matrix, each
// counted, and the default attributes as they were.
TEST_F(ExportComponentsTest, AttachedTextsBecomeTextsAndLeaveTheAttributesAsFound) {
    Run("point 1 2 3\n");
    int model = 1, element = Last(), ier = 0, colour = 3, size = 2;
    const double d1[3] = {1, 0, 0}, d2[3] = {0, 1, 0}, rotation = 30.0;
    for (const char* t : {"FIRST", "SECOND TEXT"}) {
        const int length = static_cast<int>(std::strlen(t));
        ASSERT_EQ(giwtxt(&model, &element, "STANDARD", d1, d2, &colour, &rotation, &size, &length,
                         t, &ier, 8, std::strlen(t)),
                  0);
        ASSERT_EQ(ier, 0);
    }
    // The depth is taken before the call, because attributes pushed for the texts have to be
    // popped again by the time it returns.
    const int depth = dxfi__HeaderStack->count;
    // The placement in the map info is the identity, so the shift can only come from this
    // argument: (1, 2, 3) becomes (11, 22, 33).
    const double shift[12] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30};
    ASSERT_EQ(aomp_ProcessAssocText(element, shift, axtx_MapInfo), 0) << g_said;
    EXPECT_EQ(dxfi__HeaderStack->count, depth);
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    const char* want[2] = {"FIRST", "SECOND TEXT"};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(KindOf(made[k]), DXF_TEXT_TF);
        void* e = nullptr;
        // The text is compared in place through the locked entity, so the unlock must stay after
        // the last use of `t`.
        ASSERT_EQ(mda_LockEntity(0, made[k], &e), 0);
        const auto* t = static_cast<const dxf_text*>(e);
        EXPECT_STREQ(t->text, want[k]);
        EXPECT_EQ(std::vector<double>(t->xyzloc, t->xyzloc + 3), (std::vector<double>{11, 22, 33}));
        EXPECT_EQ(t->height, 4.0);
        EXPECT_EQ(t->rang, 30.0);
        EXPECT_EQ(t->hjust, 0);
        EXPECT_EQ(t->vjust, 0);
        mda_UnlockEntity(0, made[k]);
    }
    EXPECT_EQ(Counted(ddf_MakeTF(99, 1)), 2);
}

TEST_F(ExportComponentsTest, ElementWithoutAttachedTextsGivesNothing) {
    Run("point 1 2 3\n");
    // Having no attached text is a normal case: the call answers 0 and makes no entity.
    ASSERT_EQ(aomp_ProcessAssocText(Last(), gdx__IdentityMatrix, axtx_MapInfo), 0) << g_said;
    EXPECT_TRUE(Made().empty());
}

}  // namespace
