// Panel lists filled with the file names of a set-up directory.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "pipspc/tests/project_fixture.h"

namespace pipspc {
// Creates files in temporary directories, lets pfilel fill a panel list from them and compares the
// lines the panel then holds. The function declared here lies in the code under test and tells
// whether the last fill needed an array of its own, which the lines alone cannot show. Messages
// that start with three asterisks are caught by a sink, so the tests can also count the reported
// errors.
bool file_list_allocated();
}

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class FileLists : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        tables_ = dir_ + "/tables";
        fs::create_directories(tables_);
        // PRO reads from the tables subdirectory and ARW from the directory above it, so the two
        // sources can be told apart.
        host::piping::set_setup_directories("PRO", "TABLE", {{tables_, "PROAREA"}});
        host::piping::set_setup_directories("ARW", "TABLE", {{dir_, "ELCAREA"}});
        host::piping::set_catalogue_names(0, {"CATAL001", "CATAL002"});
        host::piping::make_panel_list(10, 1, 1);
        // The sink holds a pointer to this fixture, so TearDown has to put the previous one back
        // before the object is gone.
        previous_ = host::set_message_sink([this](std::string_view l) {
            if (l.starts_with("***")) reported_.emplace_back(l);
        });
    }
    void TearDown() override {
        host::set_message_sink(previous_);
        ProjectFixture::TearDown();
    }
    void touch(const std::string& name) { std::ofstream(tables_ + "/" + name) << "x\n"; }
    int fill(int mode, const char* application = "PRO", int* ier = nullptr) {
        const int panel = 10, list = 1, number = 2;
        int e = -1;
        const host::Fixed<8> app(application), kind("TABLE");
        // The application is passed with length 3 although its buffer has 8 characters. If the
        // caller gives no ier, a local one takes the code.
        const int r = pfilel(&mode, &panel, &list, &number, app.data(), kind.data(), ier ? ier : &e, 3, 8);
        return r;
    }
    Lines shown() { return host::piping::list_lines(10, 1).empty() ? Lines{} : host::piping::list_lines(10, 1)[0]; }

    std::string tables_;
    std::vector<std::string> reported_;
    host::MessageSink previous_;
};

TEST_F(FileLists, EveryFileIsListedAndThePanelsObjectsMade) {
    // Uppercase sorts before lowercase, which puts CATAL007 ahead of ratings although it was
    // created last.
    for (const char* f : {"sizes", "ratings", "CATAL007"}) touch(f);
    host::piping::set_field_text("P10_V001", "old filter");
    EXPECT_EQ(fill(0), 0);
    EXPECT_EQ(shown(), (Lines{"CATAL007", "ratings", "sizes"}));
    for (const char* o : {"P10_V001", "P10_C1PR", "P10_C101"}) EXPECT_NE(host::dialogue::panels().find(o), nullptr) << o;
    EXPECT_EQ(host::piping::field_text("P10_V001"), "");
    EXPECT_TRUE(reported_.empty());
}

TEST_F(FileLists, CatalogueModeListsTheNumberedFilesByTheirNumber) {
    // Three digits must follow CATAL, and number 000 is left out. What comes after the digits is
    // ignored, so CATAL999x is listed as 999.
    for (const char* f : {"CATAL001", "CATAL012", "CATAL000", "CATALabc", "CATAX003", "CATAL999x", "CATAL"}) touch(f);
    EXPECT_EQ(fill(10), 0);
    EXPECT_EQ(shown(), (Lines{"001", "012", "999"}));
}

TEST_F(FileLists, NothingIsShownForAnEmptyDirectory) {
    // An empty directory still gives 0 and leaves the old lines in place, so a caller cannot take
    // the list as refreshed.
    host::piping::set_list_lines(10, 1, {{"stale"}});
    EXPECT_EQ(fill(0), 0);
    EXPECT_EQ(shown(), (Lines{"stale"}));
}

TEST_F(FileLists, MoreThanAHundredNamesTakeAnArrayOfTheirOwn) {
    for (int i = 0; i < 100; ++i) touch("f" + std::to_string(1000 + i));
    EXPECT_EQ(fill(0), 0);
    EXPECT_FALSE(pipspc::file_list_allocated());
    EXPECT_EQ(shown().size(), 100u);
    // This is file 101, one more than the limit at which no array was allocated. It sorts behind
    // f1099 and so must be the last line.
    touch("g");
    EXPECT_EQ(fill(0), 0);
    EXPECT_TRUE(pipspc::file_list_allocated());
    EXPECT_EQ(shown().size(), 101u);
    EXPECT_EQ(shown().back(), "g");
}

TEST_F(FileLists, ElementTablesComeFromTheirOwnDirectory) {
    std::ofstream(dir_ + "/elements") << "x\n";
    // ELC has no directory under its own name here; the file is found in the one registered for
    // ARW.
    EXPECT_EQ(fill(0, "ELC"), 0);
    const Lines s = shown();
    EXPECT_NE(std::find(s.begin(), s.end(), "elements"), s.end());
}

TEST_F(FileLists, AFailureIsReportedAndGivesTrue) {
    touch("sizes");
    for (const char* routine : {"GJ0FRD", "CSFDIR", "PU9LSRC", "HMKCRE"}) {
        // Cleared in every round, because the check below expects exactly one reported line for
        // each failure.
        reported_.clear();
        host::journal::reset();
        host::journal::fail(routine, 4711);
        int ier = 0;
        EXPECT_EQ(fill(0, "PRO", &ier), 1) << routine;
        EXPECT_EQ(ier, 4711) << routine;
        ASSERT_EQ(reported_.size(), 1u) << routine;
        EXPECT_NE(reported_[0].find("4711"), std::string::npos);
    }
}

}  // namespace
