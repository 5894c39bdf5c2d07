// The geometry parameters: identifiers, types and defaults after start-up.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "kxelib/gdx/tests/gdx_model_fixture.h"
#include "kxelib/gmp/gmp.h"
#include "kxelib/map/map.h"
#include "kxelib/otm/otm.h"

namespace {

using GeometryParametersTest = GdxModelTest;

// Scans the defaults table for the id and returns the variable at the same index, since the two
// arrays run in parallel. An id that is not a parameter gives null and leaves *type as it was.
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
    // Each real checked below expects a positive value, so a leftover -1.0 would fail its
    // comparison.
    ASSERT_EQ(gmp_Initialize(), 0);
    // One double column serves every type: integers, keyword codes and booleans fit in it exactly
    // and are cast back before comparing.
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
        // The type selects the union member to read; the other one would not hold the parameter's
        // value.
        if (type == GMP_REAL)
            EXPECT_DOUBLE_EQ(v->real, c.value);
        else
            EXPECT_EQ(v->integer, static_cast<std::int32_t>(c.value));
    }
}

// What the registry's dump prints.
std::string DumpParameters() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    std::FILE* const saved = map__TraceFile;
    map__TraceFile = out;
    // A failed expectation does not return, so the trace stream is still restored below.
    EXPECT_EQ(map_DbgDumpParameters(0), 0);
    map__TraceFile = saved;
    // Closing flushes the stream and settles text and size, so the copy has to come after it. The
    // buffer is malloc'd and is freed here.
    std::fclose(out);
    std::string dump(text, size);
    std::free(text);
    return dump;
}

TEST_F(GeometryParametersTest, StartupRegistersEveryParameterWithItsVariable) {
    // A fresh registry, whatever earlier start-ups of this process registered.
    map_Terminate();
    ASSERT_EQ(map_Initialize(), 0);
    ASSERT_EQ(gmp_Initialize(), 0);
    for (int k = 0; k < kGmpParameters; ++k) {
        const GMP_PARAMETER_DEFAULT& d = gmp__ParameterDefaults[k];
        SCOPED_TRACE(mpm_GetMsgName(d.id));
        const MAP_PARAMETER key{d.id, 0, nullptr};
        const auto* p =
            static_cast<const MAP_PARAMETER*>(otm_GetObject(OTM_QUIET, map__Parameters, &key));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, d.type);
        // Comparing addresses shows that the entry refers to the module's own variable, not to a
        // copy.
        EXPECT_EQ(p->variable, &gmp__Parameters[k]);
    }
    const std::string dump = DumpParameters();
    // The trailing space ends the value: "GMP_CHECK_LEVEL = 1 " does not match a dump line with
    // 10.
    for (const char* line :
         {"GMP_METHOD = GMP_TOLERANCE ", "GMP_DEVTOL = 0.01 ", "GMP_CHECK_LEVEL = 1 ",
          "GMP_UV_DATA = false ", "GMP_REDUCE_ALG = GMP_EXACT "})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    EXPECT_EQ(dump.find("GMP_LOOP_DIRECTIONS"), std::string::npos);

    // The registry holds the variables themselves: a value set there is what the dump shows.
    gmp__Parameters[0].integer = GMP_NUM_OF_POINTS;
    EXPECT_NE(DumpParameters().find("GMP_METHOD = GMP_NUM_OF_POINTS "), std::string::npos);

    // A second registration is refused by the registry and does not fail the start-up.
    mpm__Option |= MPM_NOCOUNT;
    // Defaults are written before registration is tried, and its result is ignored. So variable 0
    // returns from GMP_NUM_OF_POINTS to GMP_TOLERANCE.
    EXPECT_EQ(gmp_Initialize(), 0);
    EXPECT_EQ(gmp__Parameters[0].integer, GMP_TOLERANCE);
}

TEST_F(GeometryParametersTest, EveryParameterIsANamedMessageOfItsOwn) {
    std::set<KXX_CODE> seen;
    int booleans = 0;
    for (const GMP_PARAMETER_DEFAULT& d : gmp__ParameterDefaults) {
        // The high half of a code is the module id and the low 16 bits the message number:
        // 0x140001 is module 20, message 1.
        EXPECT_EQ(d.id >> 16, GMP_ID);
        EXPECT_TRUE(seen.insert(d.id).second) << d.id;
        const int number = d.id & 0xFFFF;
        // Message numbers start at 1 and index the records below, so one past the count must stop
        // the test.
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
    // Resetting the modelling tolerances must leave the 0.5 in place, as the earlier write left
    // KNOT_TOL at 1e-10.
    gdx__InitTolerances();
    EXPECT_EQ(knot->real, 0.5);
}

}  // namespace
