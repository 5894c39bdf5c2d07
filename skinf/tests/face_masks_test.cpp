// Faces hidden while the mask standard applies to the running command, and their supports shown
// again.
#include "skinf_fixture.h"

using namespace skinf_test;
namespace se = skinf::area::settings;
namespace sl = skinf::area::selection;

namespace {
void set_mask(host::model::Model& m, int second) {
    host::model::set_model_standard(m, host::model::kind::kFace, "MASK", 0, second);
}
}  // namespace

TEST_F(SkinfTest, APickedFaceIsHiddenWhenTheMaskAppliesToTheCommand) {
    struct Case {
        int command, nsel, mask;
        bool hidden;
    };
    const Case cases[] = {
        {31, 0, 1, true},  {31, 2, 1, true},  {11, 1, 1, true},   // TRIM ALL: always
        {32, 1, 1, true},  {32, 2, 1, false}, {12, 0, 1, false},  // TRIM EL1: while the first is given
        {21, 1, 1, true},  {33, 1, 1, false}, {41, 1, 1, false},  // BREAK; NO TRIM and EDGE never
        {31, 1, 0, false},                                        // no mask
    };
    const int one = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.nsel << " " << c.mask);
        set(skinf::area::kSettings, se::kCommandCode, c.command);
        set(skinf::area::kSelection, sl::kNsel, c.nsel);
        set_mask(model(), c.mask);
        int ier = -1;
        const int shown_again = 1;
        ASSERT_EQ(gicsho(&one, &s_.a1, &shown_again, &ier), 0);
        EXPECT_EQ(skstsf(&one, &s_.a1, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(shown(s_.a1), !c.hidden);
    }
}

TEST_F(SkinfTest, AFailingCallOfTheFaceMaskTracesItsStatus) {
    set(skinf::area::kSettings, se::kCommandCode, 31);
    set_mask(model(), 1);
    struct Case {
        const char* routine;
        const char* key;
        int status;
    };
    const int one = 1;
    for (const Case& c : {Case{"GIAREA", "SKMBDF", 6}, Case{"GIAREA", "SKMBDS", 7}, Case{"GIUSTV", "", 1},
                          Case{"GIUCNZ", "", 3}, Case{"MODHEA", "", 4}, Case{"GIUREC", "", 5},
                          Case{"GICSHO", "", 2}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 77, 1, c.key);
        int ier = 0;
        EXPECT_EQ(skstsf(&one, &s_.a1, &ier), 1);
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(host::error_trace().back().code, c.status);
        EXPECT_EQ(host::error_trace().back().text, " SKSTSF;");
        EXPECT_TRUE(shown(s_.a1));
        host::journal::reset();
    }
}

TEST_F(SkinfTest, SupportsOfListedFacesAreShownAgainOnlyUnderTheMask) {
    const int one = 1, hidden = 0;
    int ier = 0, list = 0;
    for (int e : {s_.surface_a, s_.surface_b}) ASSERT_EQ(gicsho(&one, &e, &hidden, &ier), 0);
    const int four = 4;
    ASSERT_EQ(gusini(&four, &list, &ier), 0);
    // A curve, an element that cannot be read, and a face: only the face's support is shown.
    for (int e : {s_.curve, 9999, s_.a1}) push_handle(list, e);
    set_mask(model(), 0);
    EXPECT_EQ(skstsh(&one, &list, &ier), 0);
    EXPECT_FALSE(shown(s_.surface_a));
    set_mask(model(), 1);
    EXPECT_EQ(skstsh(&one, &list, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(shown(s_.surface_a));
    EXPECT_FALSE(shown(s_.surface_b));
    // Nothing was reported: the routine runs with the error action off.
    EXPECT_TRUE(lines_.empty());
    host::journal::fail("GIRBAS", 31);
    EXPECT_EQ(skstsh(&one, &list, &ier), 1);
    EXPECT_EQ(host::error_trace().back().code, 5);
    EXPECT_EQ(host::error_trace().back().text, " SKSTSH;");
    free_list(list);
}
