// The geometry parameters: identifiers, types and defaults after start-up.
#include <set>
#include <string>

#include "kxelib/gdx/tests/gdx_model_fixture.h"
#include "kxelib/gmp/gmp.h"

namespace {

using GeometryParametersTest = GdxModelTest;

const GMP_VALUE* Find(KXX_CODE id, GMP_TYPE* type = nullptr) {
    for (int k = 0; k < kGmpParameters; ++k)
        if (gmp__ParameterDefaults[k].id == id) {
            if (type != nullptr) *type = gmp__ParameterDefaults[k].type;
            return &gmp__Parameters[k];
        }
    return nullptr;
}

TEST_F(GeometryParametersTest, DefaultsAfterStartup) {
    // The fixture's library start ran gmp_Initialize once; run it again on a clean table.
    for (GMP_VALUE& v : gmp__Parameters) v.real = -1.0;
    ASSERT_EQ(gmp_Initialize(), 0);
    const struct {
        KXX_CODE id;
        GMP_TYPE type;
        double value;
    } cases[] = {
        {GMP_METHOD, GMP_KEYWORD, GMP_TOLERANCE},
        {GMP_REDUCE_ALG, GMP_KEYWORD, GMP_EXACT},
        {GMP_TOLER, GMP_REAL, 0.001},
        {GMP_DEVTOL, GMP_REAL, 0.01},
        {GMP_TARGET_COIN_TOL, GMP_REAL, 0.001},
        {GMP_TARGET_GAP_TOL, GMP_REAL, 0.001},
        {GMP_CHECK_LEVEL, GMP_INTEGER, 1},
        {GMP_MAX_CONTROL_POINTS, GMP_INTEGER, 100},
        {GMP_NUM_SPLITS, GMP_INTEGER, 0},
        {GMP_ZERO_TOL, GMP_REAL, 1e-13},
        {GMP_DERIVATIVE_TOL, GMP_REAL, 0.001},
        {GMP_UV_DATA, GMP_BOOLEAN, 0},
        {GMP_NEEDPARMCRV, GMP_BOOLEAN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(mpm_GetMsgName(c.id));
        GMP_TYPE type{};
        const GMP_VALUE* v = Find(c.id, &type);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(type, c.type);
        if (type == GMP_REAL)
            EXPECT_DOUBLE_EQ(v->real, c.value);
        else
            EXPECT_EQ(v->integer, static_cast<std::int32_t>(c.value));
    }
}

TEST_F(GeometryParametersTest, EveryParameterIsANamedMessageOfItsOwn) {
    std::set<KXX_CODE> seen;
    int booleans = 0;
    for (const GMP_PARAMETER_DEFAULT& d : gmp__ParameterDefaults) {
        EXPECT_EQ(d.id >> 16, GMP_ID);
        EXPECT_TRUE(seen.insert(d.id).second) << d.id;
        const int number = d.id & 0xFFFF;
        ASSERT_LE(number, gmp.count);
        // A parameter's text is the marker alone.
        EXPECT_STREQ(gmp.texts[gmp.records[number - 1].text], " ");
        booleans += d.type == GMP_BOOLEAN;
    }
    EXPECT_EQ(seen.size(), 125u);
    EXPECT_EQ(booleans, 86);
    EXPECT_EQ(seen.count(GMP_LOOP_DIRECTIONS), 0u);
}

TEST_F(GeometryParametersTest, ToleranceParametersAreVariablesOfTheirOwn) {
    GMP_VALUE* knot = const_cast<GMP_VALUE*>(Find(GMP_KNOT_TOL));
    ASSERT_NE(knot, nullptr);
    knot->real = 0.5;
    EXPECT_EQ(gdx_Tol(KNOT_TOL), 1e-10);
    gdx__InitTolerances();
    EXPECT_EQ(knot->real, 0.5);
}

}  // namespace
