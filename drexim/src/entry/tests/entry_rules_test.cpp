// The rules of the entry routines that a caller sees: the unit table, the overwrite flag, the log
// name, the customer pre-processing's symbol scale and the batch export of listed members.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/batch/batch.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "export_fixture.h"

namespace {

// The trailing size_t is the length of the character argument, passed by value after the pointers,
// so a call has to give the name's length twice: through the int pointer and at the end.
const host::Bound<int(const char*, const int*, double*, std::size_t)> dxfuni{"DREXIM", "DXFUNI"};

TEST(UnitEntry, MillimetresPerUnitName) {
    // Names are two characters wide, so metres are "M" and a blank. Case does not matter, and a
    // name outside the table ("yd") or a blank one counts as millimetres with 1.0.
    const struct {
        const char* name;
        double mm;
    } cases[] = {{"mm", 1.0},  {"MM", 1.0},       {"mM", 1.0},     {"cm", 10.0},
                 {"M ", 1000.0}, {"km", 1000000.0}, {"in", 25.4},     {"ft", 304.8},
                 {"mi", 1609344.0}, {"yd", 1.0},    {"  ", 1.0}};
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves the factor unset fails the comparison.
        double factor = -1;
        const int length = 2;
        dxfuni(c.name, &length, &factor, 2);
        EXPECT_EQ(factor, c.mm) << c.name;
    }
}

class EntryRules : public export_test::ExportFixture {
  protected:
    EntryRules() : ExportFixture("entry") {}
    // Runs after a failed assertion too, so the batch input and the working folder, both shared by
    // the whole process, do not reach the next test. The folder is put back before the base
    // fixture tears down.
    void TearDown() override {
        host::batch::reset();
        if (!cwd_.empty()) std::filesystem::current_path(cwd_);
        ExportFixture::TearDown();
    }
    void Declarations(const std::string& extra) {
        WriteDeclarations("VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel + extra);
    }
    // WG1WRI with what it says on the console kept in console_.
    int Export(const std::string& file, int overwrite) {
        // Each capture has to be ended by its GetCaptured call, so nothing may return in between.
        // The text is stdout followed by stderr, not interleaved, and replaces that of the
        // previous export.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int ier = ExportFixture::Export(file, overwrite);
        console_ = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return ier;
    }
    // cwd_ stays empty unless a test changes the working folder; TearDown relies on that.
    std::string cwd_, console_;
};

constexpr const char* kPlan = "model 100000 10\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                              "view 4 0 0 0 -500 500 -400 400\ndline 0 0 10 10\n";

TEST_F(EntryRules, OverwriteFlagOtherThanOneKeepsTheFile) {
    Declarations("");
    Model(kPlan);
    const std::string file = dir_ + "/kept.dxf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // export looks at the file.
    std::ofstream(file) << "kept";
    EXPECT_EQ(Export(file, 2), 286) << console_;
    EXPECT_EQ(Slurp(file), "kept");
}

TEST_F(EntryRules, NameWithoutAFolderGivesTheLogItsBaseName) {
    Declarations("");
    Model(kPlan);
    // Saved before the change of folder, since TearDown can only return to what is stored here.
    cwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_);
    EXPECT_EQ(Export("plain.dxf", 0), 0) << console_;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/plain.dxf"));
    // LOG_DIRECTORY is this folder as well, so the check is about the name: "plain.dxf" has to
    // give "plain.log" without any folder part to cut at.
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/plain.log"));
}

TEST_F(EntryRules, CustomerPreprocessingPassesTheSymbolScale) {
    // The current view's scale 4 is the master scale: the translator gets 1/4.
    const struct {
        const char* flag;
        const char* logged;
    } cases[] = {{"VLKDXF.CUSTOM.FLAG STRING \"CONFIG1\"\n", "symbol_scale (-sos)           : 0.25"},
                 {"VLKDXF.CUSTOM.FLAG STRING \"OTHER\"\n", "symbol_scale (-sos)           : 1.0"},
                 {"", "symbol_scale (-sos)           : 1.0"}};
    // Gives each case its own file, s0 to s2, because an export with overwrite flag 0 is expected
    // to succeed only on a new name.
    int k = 0;
    for (const auto& c : cases) {
        Declarations(c.flag);
        Model(kPlan);
        const std::string file = dir_ + "/s" + std::to_string(k++) + ".dxf";
        ASSERT_EQ(Export(file, 0), 0) << console_;
        // Dropping the four characters of ".dxf" turns s0.dxf into s0.log.
        const std::string log = Slurp(file.substr(0, file.size() - 4) + ".log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // Compares two truth values: the console banner has to appear for CONFIG1 and stay away
        // for OTHER and for no flag at all.
        EXPECT_EQ(console_.find("SPECIFIC KARVEN PREPROCESSING") != std::string::npos,
                  std::string(c.flag).find("CONFIG1") != std::string::npos);
    }
}

TEST_F(EntryRules, BatchExportRunsEveryListedMember) {
    Declarations("");
    // Members m1 and m3 in the library; m2 is missing and fails alone.
    const std::string library = dir_ + "/lib", out = dir_ + "/out";
    std::filesystem::create_directories(library);
    std::filesystem::create_directories(out);
    int ier = 0, info = 0;
    const host::Fixed<8> type("MODEL");
    const host::Fixed<44> lib(library);
    host::Fixed<8> ddn;
    // The trailing 8, 44 and 8 are the lengths of the three character arguments in their order and
    // have to match the Fixed sizes. The name returned in ddn is what gimwri writes the members
    // under.
    ASSERT_EQ(gifddn(type.data(), lib.data(), ddn.data(), &info, &ier, 8, 44, 8), 0);
    for (const char* member : {"m1", "m3"}) {
        Model(kPlan);
        const int n = 1, one = 1;
        const host::Fixed<80> name(member);
        ASSERT_EQ(gimwri(&n, ddn.data(), name.data(), &one, &one, &ier, 8, 80), 0) << member;
        // The models in memory are cleared after each write, so the job has to take its members
        // from the library.
        host::model::clear_all();
    }
    std::string why;
    // M1 is listed in upper case although it was written as m1, and the output is still expected
    // as m1.dxf.
    ASSERT_TRUE(host::batch::load_text("DXFDWG DXF\nVERSION V13\nPICK Y\nSHOW n\nUNUSED \"\"\n"
                                       "DXFILE \"" + out + "\"\nVLKFILE \"" + library + "\"\n"
                                       "MEMBER M1 m2 m3\n",
                                       &why))
        << why;
    // The job is looked up by name in the module and takes no arguments: all its input comes from
    // the batch text loaded above.
    auto* wg1job = reinterpret_cast<int (*)()>(ModuleSymbol("wg1job"));
    ASSERT_NE(wg1job, nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    wg1job();
    const std::string console =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::exists(out + "/m1.dxf")) << console;
    EXPECT_FALSE(std::filesystem::exists(out + "/m2.dxf"));
    // m3 stands after the missing m2 in the list, so its file shows that the run went on past the
    // failure.
    EXPECT_TRUE(std::filesystem::exists(out + "/m3.dxf")) << console;
    // Release 13 from "V13".
    EXPECT_NE(Slurp(out + "/m3.dxf").find("AC1012"), std::string::npos);
}

}  // namespace
