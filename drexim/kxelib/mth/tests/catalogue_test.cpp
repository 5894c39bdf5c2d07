// The MTH catalogue as the message manager sees it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "mth_fixture.h"

namespace {

class MthCatalogue : public MthTest {};

// The count equals the highest message number, 13 for MTH_DEGENERATE_LINE, so a message added to
// the catalogue changes this test too.
TEST_F(MthCatalogue, RegisteredInSlotEleven) {
    const KXX_MODULE& slot = kxx__Table[MTH_ID];
    EXPECT_EQ(slot.id, 11);
    EXPECT_EQ(slot.count, 13);
    EXPECT_STREQ(slot.name, "MTH");
    EXPECT_STREQ(mpm_GetMsgName(MTH_SINGULAR_MATRIX), "MTH_SINGULAR_MATRIX");
    EXPECT_STREQ(mpm_GetMsgName(MTH_DEGENERATE_LINE), "MTH_DEGENERATE_LINE");
}

// The texts come back raw, with the leading blank or plus sign and the %<PFID> field unexpanded.
// Among these rows, running out of memory alone carries an exception.
TEST_F(MthCatalogue, TextsMarkersAndExceptions) {
    struct Row {
        KXX_CODE code;
        const char* text;
        KXX_CODE exception;
    };
    const Row rows[] = {
        {MTH_COLINEARPLANEPNTS,
         " All the plane points are collinear - plane matrix can not be defined\n", KXX_EXC_NONE},
        {MTH_NOMEMORY, " No more memory available\n", KXX_EXC_MEMORY},
        {MTH_PARALLELLINES, " Intersection lines are parallel\n", KXX_EXC_NONE},
        {MTH_SINGULAREQS, " A singular system of equations occurred.\n", KXX_EXC_NONE},
        {MTH_ORIGIN_POINT, " The point is at the origin or on an axis.\n", KXX_EXC_NONE},
        {MTH_DEGENERATE_LINE, "+The line (%<PFID>) is degenerate.\n", KXX_EXC_NONE},
    };
    for (const Row& row : rows) {
        // The low 16 bits of a code are its message number, counted from 1. That is why the table
        // below is indexed with the number less one.
        char* text = mpm__GetText(0, MTH_ID, row.code & 0xFFFF);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.text);
        // The text is allocated for the caller, who frees it with std::free.
        std::free(text);
        EXPECT_EQ(mth___Message[(row.code & 0xFFFF) - 1].exception, row.exception);
    }
}

// These two codes are return values only: the message manager refuses them, whereas a catalogue
// code splits into its module and number.
TEST_F(MthCatalogue, UnpostedStatusesLieOutsideTheCatalogue) {
    std::int16_t module = 0, number = 0;
    EXPECT_NE(mpm__ValidateMessage(0, MTH_ZERO_VECTOR, &module, &number), 0);
    EXPECT_NE(mpm__ValidateMessage(0, MTH_ZERO_DIVISOR, &module, &number), 0);
    EXPECT_EQ(mpm__ValidateMessage(0, MTH_DEGENERATE_LINE, &module, &number), 0);
    EXPECT_EQ(module, 11);
    EXPECT_EQ(number, 13);
}

TEST(MthConstants, AxisVectors) {
    EXPECT_EQ(mth__XNormal[0], 1.0);
    EXPECT_EQ(mth__XNormal[1] + mth__XNormal[2], 0.0);
    EXPECT_EQ(mth__ZNormal[2], 1.0);
    EXPECT_EQ(mth__ZNormal[0] + mth__ZNormal[1], 0.0);
}

}  // namespace
