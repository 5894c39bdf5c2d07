/*
 * Checks the directives that read the store: entity counts, the fields of a configuration entity
 * and the origin of a translated one. The helpers make models on a small test dictionary and
 * entities in them. The directives for counts and fields are given no model, so the results depend
 * on which model is current, and the order in which models are made matters.
 */
#include <gtest/gtest.h>
#include <string>

#include "kxelib/cfg/cfg.h"
#include "kxelib/cfg/tests/config_dictionary.h"
#include "kxelib/fmt/fmt.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mda/tests/store_fixture.h"
#include "kxelib/mpm/tests/message_fixture.h"

namespace {

// The whole library, with the directives of the DXF layer, and models of a small dictionary.
class ModelDirectiveTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Comes after the base set-up, because registering directives does nothing while the
        // message table does not exist.
        zfmt_Initialize();
    }
    static int NewModel() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        info.ddf = &cfgt::kDict;
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model), 0);
        return model;
    }
    static MDA_PTR NewEntity(int model, int kind) {
        void* entity = nullptr;
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, model, cfgt::kTF[kind], &entity, &ptr), 0);
        // The allocation hands the entity over locked; only its handle is needed here, so the lock
        // is given back at once.
        mda_UnlockEntity(0, ptr);
        return ptr;
    }
    static std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
};

TEST_F(ModelDirectiveTest, EntityCountsOfTheCurrentModel) {
    EXPECT_EQ(Format("%<ModelList>"), "No model active.\n");
    EXPECT_EQ(Format("%<GenericEntitySummary>"), "No model active.\n");
    const int model = NewModel();
    // A model without entities gets no description header, only the closing line with total 0.
    EXPECT_EQ(Format("%<GenericEntitySummary>"),
              Dashes(60) + "\n" + std::string(47, ' ') + "Total       0\n");
    NewEntity(model, cfgt::kGrid);
    NewEntity(model, cfgt::kGeneral);
    NewEntity(model, cfgt::kGeneral);
    // The grid is made first but listed second: the list does not follow the order of creation,
    // and kinds without entities are left out.
    EXPECT_EQ(Format("%<ModelList>"),
              " Name" + std::string(68, ' ') + "Count\n" + Dashes(78) + "\n" + " general" +
                  std::string(62, ' ') + "       2\n" + " grid" + std::string(65, ' ') +
                  "       1\n" + Dashes(78) + "\n" + std::string(62, ' ') + "Total          3\n");
    // The name is padded to 50 columns, then come five blanks and a count five wide: "general" is
    // followed by 43 + 9 blanks and the 2.
    EXPECT_EQ(Format("%<GenericEntitySummary>"),
              "Description" + std::string(44, ' ') + "Count\n" + Dashes(60) + "\n" + "general" +
                  std::string(43, ' ') + "         2\n" + "grid" + std::string(46, ' ') +
                  "         1\n" + Dashes(60) + "\n" + std::string(47, ' ') + "Total       3\n");
}

TEST_F(ModelDirectiveTest, FieldsOfAConfigurationEntity) {
    std::int32_t model = 0;
    ASSERT_EQ(cfg_ParseFile(CFG_TEXT, &cfgt::kDict,
                            "general: max_error = 12; direction = \"export\";\n"
                            "arrays: values = 4, 5;\n",
                            nullptr, &model),
              0);
    // Fields that the parsed text does not mention are printed too, and a string without a value
    // shows as <NULL>.
    EXPECT_EQ(Format("%<GenericEntityFields>", cfgt::kTF[cfgt::kGeneral]),
              "general:\n\n"
              "max_error                     : 12\n"
              "curve_tol                     : 1.000000000000000\n"
              "direction (-d)                : \"export\"\n"
              "log_file (-lf)                : \"<NULL>\"\n"
              "ratio                         : 0.000000000000000\n");  // left as the store made it
    // The text gives only the two values, yet n prints as 2; arrays without elements keep their
    // label and print nothing after it.
    EXPECT_EQ(Format("%<GenericEntityFields>", cfgt::kTF[cfgt::kArrays]),
              "arrays:\n\n"
              "n                             : 2\n"
              "values                        : 4, 5\n"
              "list                          : \n"
              "reals                         : \n"
              "names                         : \n");
    // No entity of the kind: nothing, and no entity read.
    EXPECT_EQ(Format("%<GenericEntityFields>", cfgt::kTF[cfgt::kGrid]), "");
}

TEST_F(ModelDirectiveTest, OriginOfATranslatedEntity) {
    const int source = NewModel();
    const MDA_PTR original = NewEntity(source, cfgt::kGrid);
    const int target = NewModel();
    const MDA_PTR copy = NewEntity(target, cfgt::kGeneral);
    EXPECT_EQ(Format("[%<OrigDesc>]", copy), "[]");  // its own origin
    void* entity = nullptr;
    // The origin is stored in the entity's header, so the change is made under a write lock,
    // released before the directive locks the entity again.
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, copy, &entity), 0);
    mda_SetOrigDbptr(0, entity, original);
    mda_UnlockEntity(0, copy);
    // The number after the colon is the low 25 bits of the handle, the entity number without its
    // model.
    EXPECT_EQ(Format("%<OrigDesc>", copy), "MDA grid model:entity #" + std::to_string(source) +
                                               ":" + std::to_string(original & 0x1FFFFFF));
    // The lookup makes the origin's model current for a while; the target, made last, must be
    // current again afterwards.
    EXPECT_EQ(mda__CurModelNum, target);
    EXPECT_EQ(Format("[%<OrigDesc>]", 0u), "[]");
}

}  // namespace
