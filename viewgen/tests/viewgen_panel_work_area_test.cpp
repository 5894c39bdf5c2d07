// The one-word named areas that the panel builders and other modules read and rewrite.
#include <gtest/gtest.h>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"

namespace {

using AreaRoutine = int (*)(const int*, int*, int*);

// Looks the routine up by name and gives it the signature the three area routines share. The
// lookup status is dropped, so a caller has to check the pointer for null before calling through
// it.
AreaRoutine routine_of(const char* name) {
    int ier = 0;
    return reinterpret_cast<AreaRoutine>(host::binder::resolve("VIEWGEN", name, &ier));
}

struct Area {
    const char* routine;
    const char* area;
    bool cleared_on_failure;  // the value is 0 after a read that failed
};

class PanelWorkArea : public ::testing::TestWithParam<Area> {
protected:
    // The area may be left by a dialogue another test of the program played: each case starts
    // without it.
    void SetUp() override { drop_area(); }
    void TearDown() override { drop_area(); }
    static void drop_area() {
        int ier = 0;
        // The routine's trailing length argument comes from the padded name itself. The status of
        // the deletion is not checked, because the area may well be absent at this point.
        const host::Name8 name(GetParam().area);
        giadel(name.data(), &ier, name.size());
        guerjo();
    }
};

TEST_P(PanelWorkArea, ModeZeroReadsModeOneRewritesOtherModesDoNothing) {
    const AreaRoutine fn = routine_of(GetParam().routine);
    ASSERT_NE(fn, nullptr);
    int ier = 0;
    const host::Name8 name(GetParam().area);
    // The area is created holding 3, which none of the later steps passes or expects, so a 5 read
    // back can come only from the rewrite by mode 1.
    const int length = 4, start = 3;
    ASSERT_EQ(giawri(name.data(), &length, &start, &ier, name.size()), 0);
    const int zero = 0, one = 1, two = 2;
    int value = 5;
    ASSERT_EQ(fn(&one, &value, &ier), 0);
    // Zeroed before the read, otherwise the 5 just passed in would satisfy the check even if
    // nothing were read.
    value = 0;
    ASSERT_EQ(fn(&zero, &value, &ier), 0);
    EXPECT_EQ(value, 5);
    value = 8;
    EXPECT_EQ(fn(&two, &value, &ier), 0);
    EXPECT_EQ(ier, 0);
    value = 0;
    ASSERT_EQ(fn(&zero, &value, &ier), 0);
    EXPECT_EQ(value, 5) << "mode 2 rewrote the area";
}

TEST_P(PanelWorkArea, AnAreaThatDoesNotExistFailsWithTheHostsError) {
    const AreaRoutine fn = routine_of(GetParam().routine);
    ASSERT_NE(fn, nullptr);
    // 9 tells the two failure behaviours apart: it survives where the routine leaves the value
    // alone and becomes 0 where it clears it.
    int ier = 0, value = 9;
    const int zero = 0, one = 1;
    EXPECT_EQ(fn(&zero, &value, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
    EXPECT_EQ(value, GetParam().cleared_on_failure ? 0 : 9);
    // The rewrite has to fail as well: it must not create the area it did not find.
    EXPECT_EQ(fn(&one, &value, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
}

INSTANTIATE_TEST_SUITE_P(Areas, PanelWorkArea,
                         ::testing::Values(Area{"A1SLMO", "MOTIF_EN", false}, Area{"A1SLAR", "CUR_ARTI", true},
                                           Area{"A1SLBO", "YATALMOR", true}),
                         [](const auto& info) { return std::string(info.param.routine); });

}  // namespace
