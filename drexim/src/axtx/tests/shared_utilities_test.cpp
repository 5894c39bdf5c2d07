// Shared exchange utilities: host character fields, the detail and ditto stacks, the block order
// and the reading of current-state parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "axtx/axtx_utils.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/cfg/tests/config_fixture.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

// Runs small exchange helpers against fixed expectations: the conversion of blank-padded character
// fields, the comparison of four-word blocks, and two global stacks. The conversions and the
// comparison need no set-up. The stack tests share a fixture that creates both stacks and empties
// the host models, and undoes this after each test. They push entries, then read the host's
// current workspace or the stored matrix to see what push and pop did.
TEST(HostFields, TextsToFieldsAndBack) {
    char field[8];
    axtx_CStringToFortran("ISO", 8, field);
    EXPECT_EQ(std::string(field, 8), "ISO     ");
    axtx_CStringToFortran("ABCDEFGHIJ", 8, field);
    EXPECT_EQ(std::string(field, 8), "ABCDEFGH");

    const struct {
        std::string field;
        const char* text;
    } cases[] = {{"ISO             ", "ISO"}, {" ISO            ", ""}, {"A B", "A"},
                 {"ABCDEFGH", "ABCDEFGH"}, {"", ""}};
    for (const auto& c : cases) {
        // One byte more than the field, because a field without a blank, such as ABCDEFGH, gives
        // eight characters and a terminator.
        std::vector<char> out(c.field.size() + 1);
        axtx_FortranStringToC(c.field.data(), static_cast<int>(c.field.size()), out.data());
        EXPECT_STREQ(out.data(), c.text) << '"' << c.field << '"';
    }
    // In place: the field's own storage holds the text.
    char same[17] = "GOTHIC          ";
    axtx_FortranStringToC(same, 16, same);
    EXPECT_STREQ(same, "GOTHIC");
}

// The first three words must not count: a has 9s there and still sorts before b, because -5 is
// less than 3, and b equals c although their first words differ. An unsigned comparison would put
// -5 last.
TEST(BlockOrder, FourthWordAsSignedInteger) {
    const std::int32_t a[4] = {9, 9, 9, -5}, b[4] = {0, 0, 0, 3}, c[4] = {1, 2, 3, 3};
    EXPECT_EQ(axtx_CmpBlock(a, b), -1);
    EXPECT_EQ(axtx_CmpBlock(b, a), 1);
    EXPECT_EQ(axtx_CmpBlock(b, c), 0);
}

class StacksTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
        axtx__RegisterVLKGEOError();
        host::model::clear_all();
        // The object sizes fix what each stack holds: 4 bytes for one workspace number, 96 bytes
        // for the twelve doubles of one matrix.
        axtx_DetailStack = olm_CreateList(0, 4, 1, nullptr);
        axtx_DittoStack = olm_CreateList(0, 96, 1, nullptr);
    }
    void TearDown() override {
        olm_DeleteList(0, axtx_DetailStack);
        olm_DeleteList(0, axtx_DittoStack);
        // The stacks are globals, so they are set to null once deleted and no later code can reach
        // a deleted list through them.
        axtx_DetailStack = axtx_DittoStack = nullptr;
        host::model::clear_all();
        ConfigTest::TearDown();
    }
    // Gives 0 when the host reports the master as current, whatever workspace number comes with
    // it, so a test can compare with 0 for the master.
    int CurrentWorkspace() {
        int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0, ier = 0;
        EXPECT_EQ(gircur(&axtx_VlkModel, &ws, &master, &draft, &vref, &view, &layer, &ier), 0);
        return master == 1 ? 0 : ws;
    }
};

TEST_F(StacksTest, PoppingDetailsMakesTheNextCurrentThenTheMaster) {
    std::string why;
    auto m = host::model::build("model 100000 10\ndraft A3\ndetail D1\ndline 0 0 1 1\n"
                                "detail D2\ndline 0 0 2 2\nmaster\n",
                                &why);
    ASSERT_TRUE(m) << why;
    axtx_VlkModel = 1;
    host::model::put(1, std::move(m));
    // The two detail workspaces, in model order.
    std::vector<int> details;
    int ws = 0, kind = 0, end = 0, ier = 0;
    gisfws(&axtx_VlkModel, &ws, &kind, &end, &ier);
    // Stops at the end mark or at the first host error; the size check below then catches a list
    // that was cut short before it is indexed.
    while (end == 0 && ier == 0) {
        if (kind == 2) details.push_back(ws);
        giswsp(&axtx_VlkModel, &ws, &kind, &end, &ier);
    }
    ASSERT_EQ(details.size(), 2u);
    ASSERT_EQ(axtx__PushDetailStack(details[0]), 0);
    ASSERT_EQ(axtx__PushDetailStack(details[1]), 0);
    // The second detail is made current by hand, so the first pop has to change the workspace back
    // to the first detail, and the second pop has to leave the details for the master.
    gicdet(&axtx_VlkModel, &details[1], &ier);
    EXPECT_EQ(CurrentWorkspace(), details[1]);
    EXPECT_EQ(axtx__PopDetailStack(), 0);
    EXPECT_EQ(CurrentWorkspace(), details[0]);
    EXPECT_EQ(axtx_DetailStack->count, 1);
    EXPECT_EQ(axtx__PopDetailStack(), 0);
    EXPECT_EQ(CurrentWorkspace(), 0);
    EXPECT_EQ(axtx_DetailStack->count, 0);
}

// In the scaled quarter turn, scale 2 becomes 0.5 and the translation (10, 20) becomes (5, 10);
// the inverse then moves by -0.5 * 5 = -2.5 and -0.5 * 10 = -5.
TEST_F(StacksTest, DittoStackHoldsTheInverseWorkingMatrix) {
    const struct {
        const char* what;
        double placement[12], expected[12];
    } cases[] = {
        // Working matrix: m00 0.5, m11 0.25, translation (5, 5, 5); its rigid inverse follows.
        {"scaled", {2, 0, 0, 10, 0, 4, 0, 20, 0, 0, 1, 5}, {0.5, 0, 0, -2.5, 0, 0.25, 0, -1.25, 0, 0, 1, -5}},
        // Turned dittos carry their scales without the turn; a quarter turn has none on the
        // diagonal.
        {"quarter turn", {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 0}, {1, 0, 0, -10, 0, 1, 0, -20, 0, 0, 1, 0}},
        {"quarter turn scaled", {0, -2, 0, 10, 2, 0, 0, 20, 0, 0, 1, 0}, {0.5, 0, 0, -2.5, 0, 0.5, 0, -5, 0, 0, 1, 0}},
        {"collapsed", {0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(axtx__PushDittoStack(c.placement), 0);
        ASSERT_EQ(axtx_DittoStack->count, 1);
        const double* top = static_cast<const double*>(olm_GetObject(0, axtx_DittoStack, OLM_FIRST));
        // Exact comparison works because the scales are powers of two; a negative zero also equals
        // 0.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(top[i], c.expected[i]) << i;
        EXPECT_EQ(axtx__PopDittoStack(), 0);
    }
    EXPECT_EQ(axtx_DittoStack->count, 0);
    EXPECT_EQ(axtx__PopDittoStack(), 0);  // popping an empty stack is harmless
}

TEST_F(StacksTest, CurrentStateParameterOfAMissingElementNamesTheHostCall) {
    std::string why;
    auto m = host::model::build("model 100000 10\ndraft A3\ndline 0 0 1 1\n", &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    double values[4] = {};
    int count = -1;
    EXPECT_EQ(axtx_ElemReadDoubleCurStateParam(999, "TXHGHT", values, 4, &count, 1),
              AXTX_VLKGEO_GENERIC_ERROR);
    // The host's message, then the call and the routine (the report wraps at its line width).
    EXPECT_TRUE(Reported("Element 999 does not exist (ERROR: ")) << Reports();
    EXPECT_TRUE(Reported("calling the routine 'GYREPN(TXHGHT)' from the")) << Reports();
    EXPECT_TRUE(Reported("'axtx_ElemReadDoubleCurStateParam'.")) << Reports();
}

}  // namespace
