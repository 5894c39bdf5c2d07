// Host model access of the translator: unit factors, loading a host model by library and name,
// the overwrite check of both directions and the host error directive.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "axtx/axtx.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// Checks how the translator reaches host models: unit factors, loading a model from a library,
// passing on host errors and the overwrite check. Units outside the known ones, including an
// empty, null or upper-case name, count as 1.0. HostAccessTest keeps a model library in a
// temporary directory; WriteModel stores a model there through slot 2, and the load tests use slot
// 1. Configure parses a text and sets axtx_CfgGeneral and axtx_CfgInitialize, which must happen
// before axtx__CheckOverwrite, as that takes no arguments.
TEST(ModelUnits, FactorsInMillimetres) {
    const struct {
        const char* unit;
        double factor;
    } cases[] = {{"mm", 1.0},   {"cm", 10.0},  {"m", 1000.0},      {"km", 1000000.0},
                 {"in", 25.4},  {"ft", 304.8}, {"mi", 1609344.0}, {"dm", 1.0},
                 {"", 1.0},     {nullptr, 1.0}, {"CM", 1.0}};
    for (const auto& c : cases) {
        // A null unit is a case of its own, and a null char pointer must not be streamed, hence
        // the substitute text.
        EXPECT_EQ(axtx_ModelUnits(c.unit), c.factor) << (c.unit ? c.unit : "(none)");
    }
}

class HostAccessTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
        axtx__RegisterVLKGEOError();
        host::model::clear_all();
        guerjo();
        char tmpl[] = "/tmp/axtxlib-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The two pointers refer to records inside a parsed model and own nothing, so they are
        // cleared before the base class tears down.
        axtx_CfgGeneral = nullptr;
        axtx_CfgInitialize = nullptr;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ConfigTest::TearDown();
    }
    // Writes a model of one line into the test's library under `name`.
    void WriteModel(const char* name) {
        std::string why;
        auto m = host::model::build("model 100000 10\ndraft A3\ndline 0 0 10 10\n", &why);
        ASSERT_TRUE(m) << why;
        // Slot 2 keeps the source model apart from slot 1, so what a test later finds in slot 1
        // was put there by the load.
        host::model::put(2, std::move(m));
        host::Fixed<8> ddn;
        ASSERT_EQ(axtx__ResolveLibrary(dir_.c_str(), ddn), 0);
        const host::Fixed<host::kModelNameLen> n(name);
        const int one = 1, slot = 2;
        int ier = 0;
        // Arguments go by address and the text lengths follow at the end, as in a Fortran call;
        // that is why even the constant 1 needs a variable.
        ASSERT_EQ(gimwri(&slot, ddn.data(), n.data(), &one, &one, &ier, ddn.size(), n.size()), 0);
        ASSERT_EQ(gimdel(&slot, &ier), 0);
    }
    // The configuration records of a parsed text, as the run state holds them.
    void Configure(const std::string& text) {
        // Parse gives 0 on failure. The assertions here leave only Configure, not the calling
        // test.
        const int model = Parse(text.c_str(), nullptr, &vlkcfg_ddf);
        ASSERT_NE(model, 0);
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_GENERAL, &ptr), 0);
        axtx_CfgGeneral = static_cast<VLKCFG_GENERAL*>(cfg__EntityMemory(ptr));
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_INITIALIZE, &ptr), 0);
        axtx_CfgInitialize = static_cast<VLKCFG_INITIALIZE*>(cfg__EntityMemory(ptr));
    }
    std::string All() const {
        std::string all;
        for (const auto& r : g_reports) all += r;
        return all;
    }
    std::string dir_;
};

TEST_F(HostAccessTest, LoadsAModelIntoItsSlot) {
    WriteModel("PLAN");
    ASSERT_EQ(axtx__LoadVELKA(1, dir_.c_str(), "PLAN"), 0);
    EXPECT_NE(host::model::slot(1), nullptr);
}

TEST_F(HostAccessTest, UnreadableModelIsAFileFailureWithTheHostMessage) {
    EXPECT_EQ(axtx__LoadVELKA(1, dir_.c_str(), "MISSING"), AXTX_VELKA_READ_ERR);
    // A failed load must leave the slot empty, not half filled.
    EXPECT_EQ(host::model::slot(1), nullptr);
    // The host's own message lines and the error number with its severity.
    EXPECT_NE(All().find("(ERROR: "), std::string::npos) << All();
    EXPECT_NE(All().find(", SEVERITY: 2)"), std::string::npos) << All();
}

TEST_F(HostAccessTest, AHostMessageOfSeveralLinesIsReportedWhole) {
    // A message that needs a second line of 70 characters: each line must come out in order.
    const int code = host::post_error(host::model::err::kDamagedModel,
                                      {"/a/rather/long/library/path/of/models/PLAN.vlm", "checksum mismatch"});
    mpm__SetError(MPM_ISSUENOW, AXTX_VELKA_READ_ERR, MPM_ERROR, code);
    EXPECT_NE(All().find("is damaged:"), std::string::npos) << All();
    // The number and severity follow the last word of the message, so finding both pieces shows
    // that its beginning and its end came out.
    EXPECT_NE(All().find("mismatch (ERROR: "), std::string::npos) << All();
}

TEST_F(HostAccessTest, LibraryNameLongerThanItsFieldIsRefused) {
    const std::string longer(45, 'a');
    // AXTX_PARAM_ERR and not AXTX_VELKA_READ_ERR: the 45 characters are refused as a value, not
    // cut short and then looked up.
    EXPECT_EQ(axtx__LoadVELKA(1, longer.c_str(), "PLAN"), AXTX_PARAM_ERR);
    EXPECT_NE(All().find("The parameter 'dlname' has an invalid value."), std::string::npos);
}

// Export looks for exchange_file on disk, import for velka_model in the library named by dlname.
// Only an existing target together with overwrite "no" is refused; an import without a model name
// passes.
TEST_F(HostAccessTest, OverwriteCheckOfBothDirections) {
    WriteModel("PLAN");
    const std::string file = dir_ + "/out.dxf";
    std::ofstream(file) << "0\nEOF\n";
    const std::string lib = "velka_initialize_parameters:\n dlname = \"" + dir_ + "\";\n";
    const struct {
        std::string general;
        std::string init;
        KXX_CODE expected;
    } cases[] = {
        {"direction = \"export\"; overwrite = \"no\"; exchange_file = \"" + file + "\";", "",
         AXTX_FILE_OVERWRITE},
        {"direction = \"export\"; overwrite = \"yes\"; exchange_file = \"" + file + "\";", "", 0},
        {"direction = \"export\"; overwrite = \"no\"; exchange_file = \"" + dir_ + "/new.dxf\";",
         "", 0},
        {"direction = \"import\"; overwrite = \"no\";", "velka_model = \"PLAN\";",
         AXTX_FILE_OVERWRITE},
        {"direction = \"import\"; overwrite = \"no\";", "velka_model = \"OTHER\";", 0},
        {"direction = \"import\"; overwrite = \"no\";", "", 0},
        {"direction = \"import\"; overwrite = \"yes\";", "velka_model = \"PLAN\";", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general + c.init);
        g_reports.clear();
        // `lib` leaves the initialize section open, so `c.init` still belongs to it; the general
        // header must come after both.
        Configure(lib + c.init + "\nvelka_general_parameters:\n" + c.general + "\n");
        EXPECT_EQ(axtx__CheckOverwrite(), c.expected);
        // The report must appear exactly when the check refuses, which is why the reports are
        // cleared for each case.
        EXPECT_EQ(All().find("already exists") != std::string::npos, c.expected != 0);
    }
    // "0\nEOF\n" has 6 bytes: the check may look at the file but not truncate it, even when
    // overwriting is allowed.
    EXPECT_EQ(std::filesystem::file_size(file), 6u);
}

}  // namespace
