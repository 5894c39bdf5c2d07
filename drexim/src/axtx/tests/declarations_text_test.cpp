// The exchange declarations written as configuration text and parsed back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "axtx/axtx.h"
#include "host/decl/decl.h"
#include "kxelib/cfg/tests/config_fixture.h"
#include "kxelib/dof/tests/write_limit.h"

namespace {

// Turns declaration text into configuration text with axtx_GetDclsParameters and checks the return
// code, the text and the reports. Declare writes a declaration file, names it in VELKA_DECL and
// resets the host declarations; Written then runs the conversion and reads the result back, so
// Declare has to come first. Both use one temporary directory, made in SetUp and removed in
// TearDown. Two tests go further and parse the written file with cfg_ParseFile, to show that the
// configuration reader accepts it and yields the declared values.
class DeclarationsTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
        // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
        // literal.
        char tmpl[] = "/tmp/axtxdecl-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        ::unsetenv("VELKA_DECL");
        // Comes after the variable is gone and before the directory is removed, so the next test
        // does not start with declarations taken from this one.
        host::decl::reset();
        std::filesystem::remove_all(dir_);
        ConfigTest::TearDown();
    }
    // Declares `text` as the only declaration file.
    void Declare(const std::string& text) {
        const std::string file = dir_ + "/test.decl";
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before VELKA_DECL names the file.
        std::ofstream(file) << "# velka-decl v1\n" << text;
        ::setenv("VELKA_DECL", file.c_str(), 1);
        // The file name is the same on each call, so the reset is what makes a second Declare
        // within one test count.
        host::decl::reset();
    }
    // Does not assert on failure: without an output file the result is an empty string, and the
    // code goes out through `rc`. After a failed call an older config.txt could still be read
    // here, so check the code before the text.
    std::string Written(KXX_CODE* rc = nullptr) {
        const std::string out = dir_ + "/config.txt";
        const KXX_CODE code = axtx_GetDclsParameters(out.c_str());
        if (rc) *rc = code;
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

// VLKDXF.GENERAL.MAX_ERROR INTEGER 50 becomes `max_error = 50;` under velka_general_parameters.
// The order of the output is fixed and not that of the declarations: initialize comes before
// export, and direction before max_error. LOG_DIRECTORY, LINE_WIDTH_TABLE and the OTHER root must
// leave no line.
TEST_F(DeclarationsTest, KeysBecomeLinesOfTheirSections) {
    Declare("[VLKDXF]\n"
            "VLKDXF.EXPORT.DRAFT STRING \"model\"\n"
            "VLKDXF.INITIALIZE.DLNAME STRING \"/lib/a\"\n"
            "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \".\"\n"
            "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n"
            "VLKDXF.GENERAL.DIRECTION STRING \"export\"\n"
            "VLKDXF.IMPORT.CURVE_TOL REAL 0.25\n"
            "VLKDXF.GENERAL.LINE_WIDTH_TABLE STRING \"w.tab\"\n"
            "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER 14\n"
            "[OTHER]\n"
            "OTHER.GENERAL.MODE STRING \"concept\"\n");
    // Starts at a value other than 0, so the check below passes only if the code was really
    // stored.
    KXX_CODE rc = -1;
    EXPECT_EQ(Written(&rc),
              "velka_initialize_parameters:\n"
              "    dlname = \"/lib/a\";\n"
              "\nvelka_general_parameters:\n"
              "    direction = \"export\";\n"
              "    max_error = 50;\n"
              "\nvelka_import_parameters:\n"
              "    curve_tol = 0.25;\n"
              "\nvelka_export_parameters:\n"
              "    draft = \"model\";\n"
              "    autocad_version = 14;\n");
    EXPECT_EQ(rc, 0);
}

// The text goes into a file of its own: a link planted under the temporary name is replaced, not
// followed, and a text the disk cannot hold is reported.
TEST_F(DeclarationsTest, TextIsWrittenIntoAFileOfItsOwn) {
    Declare("[VLKDXF]\nVLKDXF.GENERAL.MAX_ERROR INTEGER 50\n");
    const std::string victim = dir_ + "/victim";
    std::ofstream(victim) << "keep";
    // The link lies at the very path Written hands over, so writing through it would overwrite
    // "keep".
    ASSERT_EQ(::symlink(victim.c_str(), (dir_ + "/config.txt").c_str()), 0);
    KXX_CODE rc = -1;
    EXPECT_NE(Written(&rc).find("max_error = 50;"), std::string::npos);
    EXPECT_EQ(rc, 0);
    // is_symlink looks at the path itself without following it, which tells a replaced link from
    // one that was written through.
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ + "/config.txt"));
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    EXPECT_EQ(axtx_GetDclsParameters((dir_ + "/missing/config.txt").c_str()), AXTX_FOPEN_ERR);

    // Set up last so that the files above are written without it. The first header alone has 28
    // characters.
    WriteLimit limit(16);  // less than the four section headers
    Written(&rc);
    EXPECT_EQ(rc, AXTX_FILEIO_ERROR);
}

TEST_F(DeclarationsTest, EmptyRootStillWritesEverySection) {
    // A root without keys still loads, unlike the absent root in the next test, and gives four
    // bare headers.
    Declare("[VLKDXF]\n");
    EXPECT_EQ(Written(),
              "velka_initialize_parameters:\n\nvelka_general_parameters:\n"
              "\nvelka_import_parameters:\n\nvelka_export_parameters:\n");
}

TEST_F(DeclarationsTest, MissingRootCannotBeLoaded) {
    Declare("[OTHER]\nOTHER.A STRING \"x\"\n");
    KXX_CODE rc = 0;
    Written(&rc);
    EXPECT_EQ(rc, AXTX_POOL_LOADING_ERROR);
    std::string all;
    for (const auto& r : g_reports) all += r;
    EXPECT_NE(all.find("The VLKDXF pool cannot be loaded."), std::string::npos);
    // The failure must not leave an empty configuration behind that a later step could take for a
    // real one.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/config.txt"));
}

TEST_F(DeclarationsTest, ShippedDeclarationsParseIntoCheckedSections) {
    ::unsetenv("VELKA_DECL");
    // With no VELKA_DECL set, the reset makes the host go back to its own declarations.
    host::decl::reset();
    const std::string out = dir_ + "/config.txt";
    ASSERT_EQ(axtx_GetDclsParameters(out.c_str()), 0);
    std::int32_t model = 0;
    ASSERT_EQ(cfg_ParseFile(0, &vlkcfg_ddf, out.c_str(), nullptr, &model), 0);
    MDA_PTR ptr = 0;
    ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_GENERAL, &ptr), 0);
    // static_cast checks nothing, so the section kind asked for and the record type must be paired
    // by hand.
    auto* g = static_cast<VLKCFG_GENERAL*>(cfg__EntityMemory(ptr));
    ASSERT_EQ(axtx__InitializeGeneralParams(g), 0);
    EXPECT_STREQ(g->direction, "export");
    EXPECT_EQ(g->max_error, 50);
    const char* data = std::getenv("VLKDXF_DATA");
    // Must be fatal: building a std::string from a null pointer below would be undefined.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(g->color_table), std::string(data) + "/color.tab");
    ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_EXPORT, &ptr), 0);
    auto* e = static_cast<VLKCFG_EXPORT*>(cfg__EntityMemory(ptr));
    ASSERT_EQ(axtx__InitializeExportParams(ptr, e), 0);
    EXPECT_EQ(e->autocad_version, 12);
    EXPECT_EQ(std::string(e->dxf_start_model), std::string(data) + "/start.dxf");
    EXPECT_TRUE(std::filesystem::exists(e->dxf_start_model));
}

}  // namespace

namespace {

// 4294967297 is 2^32 + 1 and would wrap to 1; -2147483649 is one below the smallest 32-bit value
// and would wrap to 2147483647; 1e999 is beyond a double. 2147483647 is the largest value that
// fits and must be kept.
TEST_F(DeclarationsTest, NumbersOutOfRangeAreReportedNotWrapped) {
    Declare("[VLKDXF]\n"
            "VLKDXF.GENERAL.MAX_ERROR INTEGER 4294967297\n"
            "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER -2147483649\n"
            "VLKDXF.GENERAL.WARNING_COLOR INTEGER 2147483647\n"
            "VLKDXF.IMPORT.CURVE_TOL REAL 1e999\n");
    KXX_CODE rc = 0;
    const std::string text = Written(&rc);
    EXPECT_EQ(rc, 0);  // the sections' returns are not the file's
    EXPECT_EQ(text.find("max_error"), std::string::npos) << text;
    EXPECT_EQ(text.find("autocad_version"), std::string::npos) << text;
    EXPECT_EQ(text.find("curve_tol"), std::string::npos) << text;
    EXPECT_NE(text.find("    warning_color = 2147483647;\n"), std::string::npos) << text;
    std::string all;
    for (const auto& r : g_reports) all += r;
    // A dropped setting must be named by its full key, or the user could not tell why it has no
    // effect.
    for (const char* key : {"VLKDXF.GENERAL.MAX_ERROR", "VLKDXF.EXPORT.AUTOCAD_VERSION",
                            "VLKDXF.IMPORT.CURVE_TOL"}) {
        EXPECT_NE(all.find(key), std::string::npos) << key << "\n" << all;
    }
}

}  // namespace

namespace {

// With each doubled quote read as one quote, the first text would be written as `direction =
// "export"; overwrite = "yes";` and so add a setting of its own. The second ends in a backslash,
// which would escape the closing quote. A backslash inside a text, as in a\b, does no harm and is
// written unchanged.
TEST_F(DeclarationsTest, TextsThatWouldEndTheirQuotesAreReported) {
    Declare("[VLKDXF]\n"
            "VLKDXF.GENERAL.DIRECTION STRING \"export\"\"; overwrite = \"\"yes\"\n"
            "VLKDXF.GENERAL.LOG_FILE STRING \"run\\\"\n"
            "VLKDXF.GENERAL.MODE STRING \"a\\b\"\n");
    const std::string text = Written();
    EXPECT_EQ(text.find("overwrite"), std::string::npos) << text;
    EXPECT_EQ(text.find("direction"), std::string::npos) << text;
    EXPECT_EQ(text.find("log_file"), std::string::npos) << text;
    EXPECT_NE(text.find("    mode = \"a\\b\";\n"), std::string::npos) << text;
    std::string all;
    for (const auto& r : g_reports) all += r;
    EXPECT_NE(all.find("VLKDXF.GENERAL.DIRECTION"), std::string::npos) << all;
    EXPECT_NE(all.find("VLKDXF.GENERAL.LOG_FILE"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST_F(DeclarationsTest, CurveToleranceReadsBackWithAllItsDigits) {
    // Whole values and large ones keep a point: without one the configuration takes the number
    // for an integer, or refuses its exponent.
    for (const char* value : {"1e-7", "0.1", "0.000123456789", "2.5e3", "1.0", "1e20"}) {
        Declare(std::string("[VLKDXF]\nVLKDXF.IMPORT.CURVE_TOL REAL ") + value + "\n");
        const std::string out = dir_ + "/config.txt";
        ASSERT_EQ(axtx_GetDclsParameters(out.c_str()), 0);
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find("curve_tol = ");
        ASSERT_NE(at, std::string::npos) << text;
        // 12 is the length of "curve_tol = ". For `curve_tol = 0.1;` the semicolon is 15 past the
        // start, which leaves 3 characters, "0.1".
        const std::string written = text.substr(at + 12, text.find(';', at) - at - 12);
        EXPECT_NE(written.find('.'), std::string::npos) << value << " as " << written;
        std::int32_t model = 0;
        ASSERT_EQ(cfg_ParseFile(0, &vlkcfg_ddf, out.c_str(), nullptr, &model), 0) << value;
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_IMPORT, &ptr), 0);
        const auto* i = static_cast<VLKCFG_IMPORT*>(cfg__EntityMemory(ptr));
        // Compared exactly and not within a tolerance, so a writer that drops digits of
        // 0.000123456789 fails here.
        EXPECT_EQ(i->curve_tol, std::strtod(value, nullptr)) << value;
    }
}

}  // namespace
