/*
 * Exercises the model table through its public calls: taking and freeing slots, switching the
 * current model, tolerances, model information and the life of paging files. Several tests expect
 * the first model to be number 1, so each must start with an empty table. The two recording
 * callbacks write to globals that outlive a test, so a test that reads them has to trigger its own
 * callback first.
 */
#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "store_fixture.h"

namespace {
// Starts at -1, which is no model number, so a callback that never ran differs from one that ran
// with no current model (0).
int g_current_at_allocation = -1;
int g_became_current = 0;
KXX_CODE RecordAllocation(int, int) {
    g_current_at_allocation = mda__CurModelNum;
    return 0;
}
KXX_CODE RecordCurrent(int model) {
    g_became_current = model;
    return 0;
}
}  // namespace

using ModelTable = StoreTest;

TEST_F(ModelTable, SixtyFourModelsThenNoMoreModel) {
    for (int expect = 1; expect <= kMdaMaxModels; ++expect)
        EXPECT_EQ(NewModel(MDA_MEMORY_ONLY), expect);
    MDA_MODEL_INFO info = Info();
    int model = 0;
    // The table is full here; the refusal is both returned and left in mpm__LastError.
    EXPECT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model), MDA_NO_MORE_MODEL);
    EXPECT_EQ(mpm__LastError, MDA_NO_MORE_MODEL);
}

TEST_F(ModelTable, FreedSlotIsTakenAgainAndFreeingCurrentLeavesNone) {
    for (int i = 0; i < 5; ++i) NewModel(MDA_MEMORY_ONLY);
    EXPECT_EQ(mda_FreeModel(0, 3), 0);
    // Slots 1, 2, 4 and 5 are still in use, so the gap at 3 is filled before slot 6 is touched.
    EXPECT_EQ(NewModel(MDA_MEMORY_ONLY), 3);
    EXPECT_EQ(mda__CurModelNum, 3);
    EXPECT_EQ(mda_FreeModel(0, 3), 0);
    // No other live model takes over when the current one is freed; the number drops to 0.
    EXPECT_EQ(mda__CurModelNum, 0);
}

TEST_F(ModelTable, NoDictionaryTakesNoSlot) {
    MDA_MODEL_INFO info = Info();
    info.ddf = nullptr;
    int model = 0;
    EXPECT_EQ(mda_AllocateModel(0, &info, &model), MDA_NO_DDF);
    // Getting 1 here shows that the refused call left the first slot free.
    EXPECT_EQ(NewModel(MDA_MEMORY_ONLY), 1);
}

TEST_F(ModelTable, NewModelIsCurrentUnlessAskedToRestore) {
    const int first = NewModel(MDA_MEMORY_ONLY);
    EXPECT_EQ(mda__CurModelNum, first);
    EXPECT_EQ(ddf__Current, &tst::kDict);
    const int second = NewModel(MDA_MEMORY_ONLY);
    // Makes the current model differ from the newest one, so the check after the next allocation
    // can tell restoring from merely keeping the last allocated.
    mda_SetCurModel(first);

    MDA_MODEL_INFO info = Info();
    info.callbacks.after_allocation = RecordAllocation;
    int third = 0;
    ASSERT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY | MDA_RESTORE_CURRENT, &info, &third), 0);
    // The callback runs while the new model is still current; the earlier one is restored only
    // afterwards.
    EXPECT_EQ(g_current_at_allocation, third);
    EXPECT_EQ(mda__CurModelNum, first);
    EXPECT_NE(second, third);
}

TEST_F(ModelTable, SwitchingToTheCurrentModelCallsNothing) {
    MDA_MODEL_INFO info = Info();
    info.callbacks.on_current = RecordCurrent;
    int model = 0;
    ASSERT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model), 0);
    EXPECT_EQ(g_became_current, model);
    g_became_current = 0;
    mda_SetCurModel(model);
    EXPECT_EQ(g_became_current, 0);
    // Leaving the model first makes the next call a real switch, which must notify again.
    mda_SetCurModel(0);
    mda_SetCurModel(model);
    EXPECT_EQ(g_became_current, model);
}

TEST_F(ModelTable, TolerancesDefaultSetAndReplace) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    EXPECT_EQ(mda_GetTol2(model, "TANGENT_TOL"), std::ldexp(1.0, -52));
    mda_SetTol2(model, "TANGENT_TOL", 0.001);
    EXPECT_EQ(mda_GetTol2(model, "TANGENT_TOL"), 0.001);
    mda_SetTol2(model, "TANGENT_TOL", 0.5);
    EXPECT_EQ(mda_GetTol2(model, "TANGENT_TOL"), 0.5);
    // Setting one name leaves another at the default of 2^-52.
    EXPECT_EQ(mda_GetTol2(model, "CURVATURE_TOL"), std::ldexp(1.0, -52));
}

TEST_F(ModelTable, NumbersOutsideTheTableOrFreedAreRefused) {
    const int freed = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_FreeModel(0, freed), 0);
    // The last number lies inside the table, but its slot is no longer in use.
    for (int model : {0, -1, kMdaMaxModels + 1, 127, freed}) {
        SCOPED_TRACE(model);
        mda_SetTol2(model, "TANGENT_TOL", 0.5);
        EXPECT_EQ(mda_GetTol2(model, "TANGENT_TOL"), std::ldexp(1.0, -52));
        MDA_MODEL_INFO info{};
        EXPECT_EQ(mda_GetModelInfo(model, &info), MDA_INVALID_MODEL);
        EXPECT_EQ(mda_FreeModel(0, model), MDA_INVALID_MODEL);
    }
}

TEST_F(ModelTable, ModelInfoGivesNamesVersionAndCount) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &p), 0);
    EXPECT_EQ(mda_PtrNumber(p), 1u);  // number 0 is reserved
    MDA_MODEL_INFO info{};
    mda_GetModelInfo(model, &info);
    EXPECT_STREQ(info.name, "test");
    EXPECT_STREQ(info.ddf_name, "tst");
    EXPECT_EQ(info.ddf_version, 301);
    // The reserved number 0 is not counted as an entity.
    EXPECT_EQ(info.entity_count, 1);
    EXPECT_NE(info.entity_lists, nullptr);
}

TEST_F(ModelTable, PagingFileLivesInKxelibTmpAsLongAsItsModel) {
    const int model = NewModel();
    EXPECT_EQ(TempFiles(), 1u);
    EXPECT_EQ(mda_FreeModel(0, model), 0);
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(ModelTable, UnwritableTemporaryDirectoryFailsCleanly) {
    // This directory is never created, so the paging file cannot be opened in it.
    const std::string missing = tmp_ + "/missing";
    ::setenv("KXELIB_TMP", missing.c_str(), 1);
    MDA_MODEL_INFO info = Info();
    int model = 0;
    EXPECT_EQ(mda_AllocateModel(0, &info, &model), DOF_OPEN_ERR);
    EXPECT_EQ(mpm__LastError, DOF_OPEN_ERR);
    // The slot tried first must be given back, so that the next allocation gets 1 again.
    EXPECT_EQ(mda__Model[1].in_use, 0);
    ::setenv("KXELIB_TMP", tmp_.c_str(), 1);
    EXPECT_EQ(NewModel(), 1);
}

TEST_F(ModelTable, TerminateFreesEveryModelAndItsFiles) {
    NewModel();
    NewModel();
    EXPECT_EQ(TempFiles(), 2u);
    EXPECT_EQ(mda_Terminate(), 0);
    EXPECT_EQ(TempFiles(), 0u);
    // Leaves the store initialised again for whatever runs next.
    mda_Initialize();
}
