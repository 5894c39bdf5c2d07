// The six geometry message catalogues.
#include <cstdlib>
#include <string>

#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

using GeometryCatalogueTest = GdxModelTest;

TEST_F(GeometryCatalogueTest, EachModuleInstallsItsCatalogue) {
    const struct {
        const KXX_MODULE* module;
        int id;
        int count;
        const char* family;
    } cases[] = {{&gdx, 14, 115, "GDX"}, {&gmp, 20, 144, "GMP"}, {&gcr, 21, 72, "GCR"},
                 {&gcc, 22, 23, "GCC"},  {&gdb, 23, 1, "GDB"},   {&gea, 25, 26, "GEA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(c.module->id, c.id);
        EXPECT_EQ(c.module->count, c.count);
        EXPECT_STREQ(c.module->name, c.family);
        EXPECT_EQ(kxx__Table[c.id].records, c.module->records);
    }
}

TEST_F(GeometryCatalogueTest, CodesAndNamesAgree) {
    const struct {
        KXX_CODE code;
        KXX_CODE value;
        const char* name;
    } cases[] = {
        {GDX_NOMEMORY, 0xe0001, "NOMEMORY"},
        {GDX_INVALIDMODEL, 0xe0013, "INVALIDMODEL"},
        {GDX_PARM_MODEL_CC_CURVES_NOT_EQUAL, 0xe0073, "PARM_MODEL_CC_CURVES_NOT_EQUAL"},
        {GCR_CURVE_MESH_NUM_CURVES, 0x150048, "CURVE_MESH_NUM_CURVES"},
        {GCR_MODIFIED_KNOTS, 0x150042, "MODIFIED_KNOTS"},
        {GMP_METHOD, 0x14000f, "METHOD"},
        {GMP_INVALID_TF, 0x14005e, "INVALID_TF"},
        {GMP_POLYGON_SIDES_WARN, 0x14008f, "POLYGON_SIDES_WARN"},
        {GCC_CCO_INTERNAL_DISCONT, 0x160017, "CCO_INTERNAL_DISCONT"},
        {GDB_NOMEMORY, 0x170001, "NOMEMORY"},
        {GEA_LOOP_PARM_GAP, 0x19001a, "LOOP_PARM_GAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.code, c.value);
        // Texts for any of the markers a message may hold: a post reads them whatever they are.
        EXPECT_EQ(mpm__SetError(0, c.code, MPM_ERROR, "x", "x", "x", "x"), c.code);
        const char* name = mpm_GetMsgName(c.code);
        ASSERT_NE(name, nullptr);
        EXPECT_NE(std::string(name).find(c.name), std::string::npos) << name;
    }
}

TEST_F(GeometryCatalogueTest, TextsAreFormattedByTheirMarker) {
    char* text = nullptr;
    ASSERT_EQ(mpm_GetMessage(MPM_NOBANNER, GDX_MAXDEGEXCEEDED, &text, 30), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("maximum degree of 30 exceeded"), std::string::npos) << text;
    std::free(text);

    text = nullptr;
    ASSERT_EQ(mpm_GetMessage(MPM_NOBANNER, GDX_INVALID_PARM_RANGE, &text, MDA_PTR{0x02000005}), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("The parameter range for entity"), std::string::npos);
    EXPECT_EQ(std::string(text).find("%<PTR>"), std::string::npos) << text;
    std::free(text);
}

// Texts that the routines posting them quote, stored as they are printed.
TEST_F(GeometryCatalogueTest, StoredTextsOfMessagesTheRoutinesQuote) {
    const struct {
        KXX_CODE code;
        const char* stored;
    } cases[] = {
        {GDX_NOCONVERGE, " The approximation does not converge within the requested tolerance\n"},
        {GDX_PARMOUTOFRANGE, " The parameter value is out of range\n"},
        {GDX_DEGEN_PARM, " The parametric range is degenerative.\n"},
        {GDX_NOCOMPOSITE, " The number of curves to composite must be at least 2.\n"},
        {GDX_DEGEN_CURVE, " The GDX entity to process is not a valid curve entity.\n"},
        {GDX_ENTITYNOTCURVE, " The GDX entity to process is not a GDX curve entity.\n"},
        {GDX_INVALID_SCALE, " Scale factor should be greater than zero \n"},
        {GCR_NURB_WEIGHT_ZERO,
         " A nurbs control point weight value is invalid, it's less than or equal to 0.0 \n"},
    };
    for (const auto& c : cases) {
        const KXX_MODULE& module = kxx__Table[c.code >> 16];
        const KXX_MESSAGE& record = module.records[(c.code & 0xFFFF) - 1];
        EXPECT_STREQ(module.texts[record.text], c.stored) << record.name;
    }
}

TEST_F(GeometryCatalogueTest, MemoryMessagesRaiseTheMemoryClass) {
    for (KXX_CODE code : {GDX_NOMEMORY, GDB_NOMEMORY, GMP_MALLOC_ERR, GMP_REALLOC_ERR}) {
        const int module = code >> 16, number = code & 0xFFFF;
        EXPECT_EQ(kxx__Table[module].records[number - 1].exception, KXX_EXC_MEMORY) << code;
    }
    EXPECT_EQ(gcr.records[0].exception, KXX_EXC_NONE);
}

}  // namespace
