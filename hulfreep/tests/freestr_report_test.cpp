// The FREESTR report of a conversion, written into the file area its declaration names.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/strings/strings.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace fs = std::filesystem;

class FreestrReport : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // A folder of this run's own: another run of the same test (another build) may be at work.
        std::string tmpl = (fs::path(::testing::TempDir()) / "freestr_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("VELKA_DATE", "2026-05-04 09:30:15", 1);
        declare_area(dir_.string());
    }
    void TearDown() override {
        unsetenv("VELKA_DATE");
        fs::remove_all(dir_);
        ShipFixture::TearDown();
    }
    static void declare_area(const std::string& directory) {
        host::decl::reset();
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + directory + "\"\n"));
    }
    // A list of 72-character names.
    static int names_of(std::initializer_list<const char*> names, int width = 72) {
        int list = 0, ier = 0;
        gusini(&width, &list, &ier);
        for (const char* n : names) {
            std::string field(std::size_t(width), ' ');
            field.replace(0, std::min<std::size_t>(std::string(n).size(), field.size()), n);
            int at = 0;
            guspus(&list, field.data(), &at, &ier);
        }
        return list;
    }
    std::vector<std::string> report() const {
        std::ifstream in(dir_ / "FREESTR");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static std::string padded(std::string s) {
        s.resize(80, ' ');
        return s;
    }
    static std::vector<std::string> header() {
        char date[20], time[8];
        const int four = 4;
        dater(date, time, &four, sizeof date, sizeof time);
        return {padded("/ " + std::string(77, '-')),
                padded("/  "),
                padded("/                             FREESTR REPORT "),
                padded("/  "),
                padded("/ FREESTR Process executed : " + std::string(date, 20) + " at " + std::string(time, 8)),
                padded("/  "),
                padded("/  ")};
    }
    static std::vector<std::string> footer(const char* count) {
        return {padded("/  "), padded("/  "), padded("/ " + std::string(52, '-')), padded("/  "),
                padded(std::string("/ ") + count + " part(s) failed during conversion"), padded("/  ")};
    }
    int rcf(int result, int names, int failed) {
        int ier = -1;
        const int r = sh2rcf(&kModel, &result, &names, &failed, &ier);
        last_ier_ = ier;
        return r;
    }
    fs::path dir_;
    int last_ier_ = -1;
};

TEST_F(FreestrReport, NothingConvertedNothingFailed) {
    EXPECT_EQ(rcf(0, 0, 0), 0);
    EXPECT_EQ(last_ier_, 0);
    std::vector<std::string> expected = header();
    for (auto& l : footer("    0")) expected.push_back(l);
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(header()[4], padded("/ FREESTR Process executed : MONDAY 04 MAY 2026   at 09:30:15"));
    EXPECT_FALSE(fs::exists(dir_ / "TEST"));
}

TEST_F(FreestrReport, PartsAloneReplacedAndSplitThenTheFailures) {
    const int plate = object("F2BPLATE", "  DECK 2 PLATE 7  ");
    int result = list_of({deck, -1, stiffener, -3, bracket, -1, plate, -2, deck, bulkhead, -1, -1});
    int names = names_of({"DECK 2", "", "   DECK 2 L1", "", "BRACKET 1", "", "PLATE 7", "", "PLATE 7/1",
                          "PLATE 7/2", "", ""});
    int failed = list_of({pillar, plate});
    EXPECT_EQ(rcf(result, names, failed), 0);
    EXPECT_EQ(last_ier_, 0);
    std::vector<std::string> expected = header();
    for (const char* l : {"/ Part :  ", "/       DECK 2", "/       ----> Correctly converted to Free Part  ", "/  ",
                          "/ Part :  ", "/       DECK 2 L1", "/       was a KVF part converted into a PNX part  : ",
                          "/       BRACKET 1", "/       ----> Correctly converted to Free Part  ", "/  ",
                          "/ Part :  ", "/       PLATE 7", "/       was a functional part converted in part(s): ",
                          "/       PLATE 7/1", "/       PLATE 7/2", "/       end of functional part conversion ",
                          "/  ", "/ Part :  ", "/       ----> Correctly converted to Free Part  ", "/  ", "/ Part :  "})
        expected.push_back(padded(l));
    for (auto& l : footer("    2")) expected.push_back(l);
    for (const char* l : {"/ Part :  ", "/       PILLAR 1", "/       ----> Failed ", "/ Part :  ",
                          "/       DECK 2 PLATE 7", "/       ----> Failed "})
        expected.push_back(padded(l));
    EXPECT_EQ(report(), expected);
    free_list(&result);
    free_list(&names);
    free_list(&failed);
}

TEST_F(FreestrReport, WithoutItsDeclarationNothingIsWritten) {
    host::decl::reset();
    host::decl::load_files();
    EXPECT_EQ(rcf(0, 0, 0), 0);
    EXPECT_EQ(last_ier_, 0);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(FreestrReport, AnAreaThatIsNotThereWritesNothing) {
    declare_area((dir_ / "missing").string());
    EXPECT_EQ(rcf(0, 0, 0), 0);
    EXPECT_EQ(last_ier_, 0);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(FreestrReport, NamesOfOtherWidthAreRefused) {
    int result = list_of({deck, -1});
    int names = names_of({"DECK 2", ""}, 16);
    EXPECT_EQ(rcf(result, names, 0), 1);
    EXPECT_EQ(last_ier_, 593);
    EXPECT_FALSE(fs::exists(dir_ / "FREESTR"));
    free_list(&result);
    free_list(&names);
}

TEST_F(FreestrReport, LinesOfOtherWidthOrNoListWriteNothing) {
    int lines = names_of({"A LINE"});
    for (int list : {lines, 0}) {
        int ier = -1;
        EXPECT_EQ(j70xwfe(&list, "VLKKEEL ", "COPY_OUT", "OTHER   ", &ier, 8, 8, 8), 1);
        EXPECT_EQ(ier, 20003);
        guerjo();
    }
    EXPECT_FALSE(fs::exists(dir_ / "OTHER"));
    free_list(&lines);
}

TEST_F(FreestrReport, AFailedWriteKeepsTheOldReport) {
    {
        std::ofstream old(dir_ / "FREESTR");
        old << "the report of the last run\n";
    }
    int result = list_of({deck, -1});
    int names = names_of({"DECK 2", ""});
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const int r = rcf(result, names, 0);
        call_made();
        const std::vector<std::string> lines = report();
        if (routine.empty()) {
            EXPECT_EQ(lines.size(), 18u);
        }
        if (r == 0) {
            EXPECT_EQ(last_ier_, 0);
            // A run either writes its whole report or leaves the old one.
            EXPECT_TRUE(lines.size() == 18u || lines == std::vector<std::string>{"the report of the last run"})
                << lines.size();
        } else {
            EXPECT_EQ(last_ier_, 9100);
            EXPECT_TRUE(lines.size() == 18u || lines == std::vector<std::string>{"the report of the last run"});
        }
        EXPECT_FALSE(fs::exists(dir_ / "FREESTR.part"));
        // The trial file goes unless its deletion is what failed.
        EXPECT_EQ(fs::exists(dir_ / "TEST"), routine == "GUFSDE");
        EXPECT_FALSE(fs::exists(dir_ / "TEST.part"));
        fs::remove(dir_ / "TEST");
        std::ofstream old(dir_ / "FREESTR");
        old << "the report of the last run\n";
    });
    free_list(&result);
    free_list(&names);
}

}  // namespace
}  // namespace hulfreep_test
