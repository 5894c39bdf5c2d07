// Start-up of the geometry modules, the tolerance block and GDX model allocation.
#include <cstdlib>
#include <string>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"
#include "kxelib/gmp/gmp.h"
#include "kxelib/map/map.h"

namespace {

using GdxStartupTest = GdxModelTest;

TEST_F(GdxStartupTest, RepeatedStartupOnlyCountsAndKeepsChangedTolerances) {
    const std::int32_t count = gdx__StartupCount();
    // Both the address and a changed value are watched. A second start-up that refilled the block
    // would undo the 1e-6, and one that allocated again would move the pointer.
    double* const block = gdx__Tolerances;
    gdx__Tolerances[KNOT_TOL] = 1e-6;
    EXPECT_EQ(gdx_Initialize(), 0);
    EXPECT_EQ(gdx__StartupCount(), count + 1);
    EXPECT_EQ(gdx__Tolerances, block);
    EXPECT_EQ(gdx_Tol(KNOT_TOL), 1e-6);
}

TEST_F(GdxStartupTest, StartupAfterALibraryRestartBringsBackCataloguesAndParameters) {
    // A second translation in the same process: the library stops and starts again.
    mda_FreeModel(0, model_);
    gmp__Parameters[0].integer = GMP_NUM_OF_POINTS;  // METHOD, as a mapping set it
    double* const block = gdx__Tolerances;
    ASSERT_EQ(kxx_Terminate(), 0);
    ASSERT_EQ(kxx_Initialize(), 0);
    mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    // The restart has put the module's count back to zero while its tolerance block is still
    // allocated. The next gdx_Initialize must therefore register everything again without taking
    // the path that allocates.
    ASSERT_EQ(kxx__Table[GDX_ID].count, 0);
    ASSERT_EQ(gdx_Initialize(), 0);
    EXPECT_EQ(gdx__Tolerances, block);  // nothing allocated again
    // A code whose catalogue was not loaded again would come back as "UNKNOWN". The failing code
    // is printed in hex, matching the literals in the list.
    for (const KXX_CODE code :
         {GDX_NOMEMORY, GMP_METHOD, GCR_INVALID_MODEL, 0x160008, 0x170001, 0x190001})
        EXPECT_NE(std::string(mpm_GetMsgName(code)), "UNKNOWN") << std::hex << code;
    // The key's variable is null, so the address compared below can only come from the record
    // registered in map__Parameters.
    const MAP_PARAMETER key{GMP_METHOD, 0, nullptr};
    const auto* method =
        static_cast<const MAP_PARAMETER*>(otm_GetObject(OTM_QUIET, map__Parameters, &key));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->variable, &gmp__Parameters[0]);
    EXPECT_EQ(gmp__Parameters[0].integer, GMP_NUM_OF_POINTS);  // the value is kept
    // The parameter is a global that outlives this test, so GMP_NUM_OF_POINTS must not be left in
    // it for later ones.
    gmp__Parameters[0].integer = GMP_TOLERANCE;
    // The fixture's model was freed at the top, so model_ gets a live one again before the body
    // ends.
    model_ = NewGdxModel();
}

TEST_F(GdxStartupTest, NewModelResetsBlockAndRegistersEveryTolerance) {
    // The planted 0.5 differs from the default, so reading 0.001 afterwards proves that making a
    // model resets the block.
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.5;
    const int model = NewGdxModel();
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    const struct {
        const char* name;
        GDX_TOLERANCE position;
        double value;
    } cases[] = {
        {"ZERO_TOL", ZERO_TOL, 1e-13},
        {"MODEL_SPACE_PNT_TOL", MODEL_SPACE_PNT_TOL, 0.001},
        {"PARM_SPACE_PNT_TOL", PARM_SPACE_PNT_TOL, 1e-08},
        {"ISO_PARM_TOL", ISO_PARM_TOL, 1e-08},
        {"CONVERGE_TOL", CONVERGE_TOL, 1e-12},
        {"KNOT_TOL", KNOT_TOL, 1e-10},
        {"INTERSECT_TOL", INTERSECT_TOL, 1e-12},
        {"PARALLEL_LINES_TOL", PARALLEL_LINES_TOL, 1e-07},
        {"ANGLE_TOL", ANGLE_TOL, 1e-07},
        {"PNT_PROJ_TOL", PNT_PROJ_TOL, 1e-10},
        {"COLLINEAR_TOL", COLLINEAR_TOL, 1e-07},
        {"COPLANAR_TOL", COPLANAR_TOL, 1e-08},
        {"NORMAL_MAG_TOL", NORMAL_MAG_TOL, 1e-06},
        {"SINGULAR_TOL", SINGULAR_TOL, 1e-10},
        {"TANGENT_TOL", TANGENT_TOL, 0.0001},
        {"CURVATURE_TOL", CURVATURE_TOL, 0.0001},
        {"DERIVATIVE_TOL", DERIVATIVE_TOL, 0.001},
    };
    // Ties the table to the number of tolerances: adding one without a row here stops the build
    // instead of leaving it untested.
    static_assert(std::size(cases) == kGdxTolerances);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gdx_Tol(c.position), c.value);
        // The same value is reached a second way, by name through the model, so a name registered
        // against the wrong position shows up wherever the two values differ.
        EXPECT_EQ(mda_GetTol2(model, c.name), c.value);
    }
    mda_FreeModel(0, model);
}

TEST_F(GdxStartupTest, ModelInfoMakesAGdxModelWithBackPointers) {
    MDA_MODEL_INFO info{};
    // The general defaults go in first, and gdx_InitModelInfo then sets the GDX fields on the same
    // structure.
    mda_GetModelDefaults(0, &info);
    ASSERT_EQ(gdx_InitModelInfo(0, &info), 0);
    EXPECT_STREQ(info.name, "GDX");
    EXPECT_EQ(info.ddf, &gdx_ddf);
    EXPECT_EQ(info.backptrs, 1);
    EXPECT_EQ(info.callbacks.after_allocation, gdx__AllocateModel);
    EXPECT_EQ(info.callbacks.before_freeing, gdx__FreeModel);
    EXPECT_EQ(info.callbacks.parse_file, nullptr);
    EXPECT_TRUE(gdx__IsGdxModel(model_));
    const int freed = NewGdxModel();
    mda_FreeModel(0, freed);
    EXPECT_FALSE(gdx__IsGdxModel(freed));
    // This model is live but allocated with another dictionary, so being allocated is not enough
    // to count as a GDX model.
    MDA_MODEL_INFO other{};
    mda_GetModelDefaults(0, &other);
    other.ddf = &tst::kDict;
    int foreign = 0;
    ASSERT_EQ(mda_AllocateModel(0, &other, &foreign), 0);
    EXPECT_FALSE(gdx__IsGdxModel(foreign));
    mda_FreeModel(0, foreign);
}

TEST_F(GdxStartupTest, AskingAboutAModelLeavesTheMessagesAsTheyWere) {
    // A message the caller has on the stack already.
    mpm__SetError(0, GDX_INVALIDMODEL, MPM_WARNING);
    // The baselines are taken after the warning is posted, so they include it.
    const int depth = mpm__ErrorStack->count;
    const int errors = mpm__ErrorLevelCount[MPM_ERROR - MPM_INFO];
    const int freed = NewGdxModel();
    mda_FreeModel(0, freed);
    const struct {
        const char* name;
        int model;
        int option;
    } cases[] = {{"freed", freed, 0},
                 {"freed, messages issued at once", freed, MPM_ISSUENOW},
                 {"number 0", 0, 0},
                 {"beyond the table", kMdaMaxModels + 1, 0},
                 {"negative", -3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The option word is global. Saving it for each row keeps MPM_ISSUENOW out of the rows
        // that follow, and EXPECT failures do not return early, so the restore is always reached.
        const int option = mpm__Option;
        mpm__Option |= c.option;
        EXPECT_FALSE(gdx__IsGdxModel(c.model));
        mpm__Option = option;
        EXPECT_EQ(mpm__ErrorStack->count, depth);
        EXPECT_EQ(mpm__ErrorLevelCount[MPM_ERROR - MPM_INFO], errors);
        // The code alone would not reveal a fresh GDX_INVALIDMODEL posted as an error, because the
        // planted message has the same code. The level on the next line tells them apart.
        EXPECT_EQ(mpm__LastError, GDX_INVALIDMODEL);
        EXPECT_EQ(mpm__LastErrorLevel, MPM_WARNING);
    }
    EXPECT_TRUE(gdx__IsGdxModel(model_));
    EXPECT_EQ(mpm__ErrorStack->count, depth);
    // A routine that refuses the model posts its own message, alone.
    mpm_ClearStack(0);
    EXPECT_EQ(gdx_DeleteEntity(0, mda_MakePtr(freed, 1)), GDX_INVALIDMODEL);
    ASSERT_EQ(mpm__ErrorStack->count, 1);
    EXPECT_EQ(
        static_cast<const MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, OLM_FIRST))->code,
        GDX_INVALIDMODEL);
}

TEST_F(GdxStartupTest, AttributeInfoAndTreeOrder) {
    EAM_ATTR_INFO info{};
    ASSERT_EQ(gdx_InitAttrInfo(0, &info), 0);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.size, 4u);
    EXPECT_EQ(info.procedure, gdx__NullAttrFunc);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(info.default_attr), 0u);
    ASSERT_NE(gdx__attr_tree, nullptr);
    // The order is descending: the result is 1 when the first value is the smaller, as with 1 and
    // 2. The last row needs an unsigned comparison, since 0x80000000 read as signed would be
    // negative and give -1.
    const struct {
        std::uint32_t a, b;
        int expected;
    } cases[] = {{1, 2, 1}, {2, 1, -1}, {7, 7, 0}, {1, 0x80000000u, 1}};
    for (const auto& c : cases) {
        // The value compared is the second word. The first words differ on purpose, 99 against 0,
        // so a comparison that read them would fail the row with equal values.
        const std::uint32_t x[2] = {99, c.a}, y[2] = {0, c.b};
        EXPECT_EQ(gdx__CompareAttrObject(x, y), c.expected) << c.a << " " << c.b;
    }
}

// Fails the n-th allocation of the start-up.
int gdx_test_fail_at = 0;
int gdx_test_calls = 0;
void* FailingAlloc(std::size_t bytes) {
    // The counter goes up before the test, so the first call is number 1 and a gdx_test_fail_at of
    // 0 never matches.
    return ++gdx_test_calls == gdx_test_fail_at ? nullptr : std::malloc(bytes);
}

TEST_F(GdxStartupTest, FailedBufferFreesTheOthersAndALaterStartupBeginsAgain) {
    // Forget the fixture's start-up so that the next call starts over.
    for (double* p : {gdx__surf_derivs_left, gdx__surf_derivs_rght, gdx__surf_proj_derivs,
                      gdx__off_surf_derivs, gdx__Tolerances})
        std::free(p);
    otm_DeleteTree(0, gdx__attr_tree);
    gdx__Initialized = false;

    gdx__StartupAlloc = FailingAlloc;
    gdx_test_calls = 0;
    // Three allocations succeed and the fourth returns null. A call count of 4 shows that the
    // start-up stops there, and the null pointers and false flag show that no half-built state is
    // kept.
    gdx_test_fail_at = 4;
    EXPECT_EQ(gdx_Initialize(), GDX_NOMEMORY);
    EXPECT_EQ(gdx_test_calls, 4);
    EXPECT_EQ(gdx__Tolerances, nullptr);
    EXPECT_EQ(gdx__surf_derivs_left, nullptr);
    EXPECT_EQ(gdx__off_surf_derivs, nullptr);
    EXPECT_FALSE(gdx__Initialized);

    gdx_test_calls = 0;
    gdx_test_fail_at = 0;
    EXPECT_EQ(gdx_Initialize(), 0);
    // The real allocator goes back before the ASSERT below, which could leave the test early with
    // FailingAlloc still installed.
    gdx__StartupAlloc = std::malloc;
    // Five calls match the five buffers freed at the top: four for derivatives and the tolerance
    // block.
    EXPECT_EQ(gdx_test_calls, 5);
    ASSERT_NE(gdx__Tolerances, nullptr);
    EXPECT_EQ(gdx_Tol(ANGLE_TOL), 1e-07);
    // A count of 1 means that neither the fixture's start-up nor the failed attempt is included.
    EXPECT_EQ(gdx__StartupCount(), 1);
}

}  // namespace
