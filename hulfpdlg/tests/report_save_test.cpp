// "Save" of a report column: the lines as a plain text file without trailing blanks, the file
// replaced only once whole, the name taken as a plain path, and "FILE SAVED" whatever happened.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "hulfpdlg/tests/conversion_fixture.h"

namespace conversion_test {
namespace {

// Fills the FILENAME and COL_LINE fields, runs the save step fetched in SetUp, and then looks at
// three results: the file on disk, the captured standard output and the last message. Most tests
// write under dir_, where the count of entries shows whether a temporary stayed behind. The answer
// of the step is no proof of a written file: several cases answer 0 and show the message with
// nothing written, so the tests read the folder as well.
class ReportSave : public ConversionFixture {
protected:
    // The program is registered before any output is captured (its start prints).
    void SetUp() override {
        ConversionFixture::SetUp();
        save_ = step<Step2>("SHHSREP");
        // A fatal failure in SetUp keeps the test body from running, so save() never calls through
        // a null pointer.
        ASSERT_NE(save_, nullptr);
    }
    int save() {
        const int name = id("FILENAME"), lines = id("COL_LINE");
        return save_(&name, &lines);
    }
    Step2 save_ = nullptr;
    // Puts the rows straight into the field's values, in place of those it had. An empty list
    // leaves the column without a value, which is the "no lines" case.
    static void report(const std::vector<std::string>& lines) {
        auto& f = field("COL_LINE");
        f.values.clear();
        for (const auto& l : lines) f.values.push_back(dlg::Value{dlg::kText, 0, 0, line80(l)});
    }
    // Binary mode compares the line ends byte for byte. A missing file reads as an empty string,
    // just like an empty one, so absence is checked with fs::exists or files().
    static std::string content(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Compares the last message alone, over 35 characters, and answers false when there is no
    // message.
    bool saved_shown() const {
        const auto& m = messages();
        return !m.empty() && m.back() == line80("FILE SAVED").substr(0, 35);
    }
    // Entries in the test's folder, to see that no temporary is left.
    std::size_t files() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
};

TEST_F(ReportSave, LinesAreWrittenWithoutTrailingBlanksOverAnOlderFile) {
    const fs::path out = dir_ / "report.txt";
    // The unnamed stream closes at the end of the statement, so the older text is on disk before
    // the save.
    std::ofstream(out) << "an older report\nof two lines\n";
    // The blanks before the x are kept, because text follows them; the empty third row becomes an
    // empty line of the file.
    report({"/ FIRST", "/", "", "/   ->  SOLID A    x"});
    set_text("FILENAME", out.string());
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(content(out), "/ FIRST\n/\n\n/   ->  SOLID A    x\n");
    EXPECT_TRUE(saved_shown());
    EXPECT_EQ(files(), 1u);
}

TEST_F(ReportSave, WhatIsNotWrittenStillSaysFileSaved) {
    struct Case {
        const char* what;
        std::string name;
        bool lines;
        bool shown;
        std::string printed;
    };
    // A blank name and a missing folder still show the message, while an empty list ends the step
    // without it.
    const Case cases[] = {
        {"a blank name", "", true, true, ""},
        {"no lines", (dir_ / "none.txt").string(), false, false, ""},
        {"a folder that is not there", (dir_ / "missing" / "r.txt").string(), true, true,
         "Couldn't open " + (dir_ / "missing" / "r.txt").string() + " for writing\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The second case expects no message right after a case that showed one, so the earlier
        // state must be gone.
        host::dm::reset();
        report(k.lines ? std::vector<std::string>{"/ LINE"} : std::vector<std::string>{});
        // The blank name is a field without a value, not a value made of blanks.
        if (k.name.empty())
            field("FILENAME").values.clear();
        else
            set_text("FILENAME", k.name);
        testing::internal::CaptureStdout();
        ASSERT_EQ(save(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed);
        EXPECT_EQ(saved_shown(), k.shown);
        EXPECT_EQ(files(), 0u);
    }
}

TEST_F(ReportSave, AListThatCannotBeReadLeavesTheOlderFileAsItWas) {
    const fs::path out = dir_ / "report.txt";
    std::ofstream(out) << "kept\n";
    // With three rows, a failure at the second read comes when one line has been read and the
    // report is not yet whole.
    report({"/ ONE", "/ TWO", "/ THREE"});
    set_text("FILENAME", out.string());
    // The writer reads the lines back one by one: the second read fails.
    host::journal::fail("GUSREA", 9100, 2);
    testing::internal::CaptureStdout();
    // The failed read is printed but not returned: the step still answers 0.
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " error in stack 9100\n");
    EXPECT_EQ(content(out), "kept\n");
    EXPECT_EQ(files(), 1u);
    EXPECT_TRUE(saved_shown());
    guerjo();
}

TEST_F(ReportSave, TheNameIsAPlainPathAndOnlyItsCharactersAreUsed) {
    // Characters a shell would read are part of the file's name (relative to the folder: a
    // name has 80 characters at most).
    const fs::path home = fs::current_path();
    // The current folder belongs to the whole process, so it is put back at the end for later
    // tests.
    fs::current_path(dir_);
    const std::string odd = "a;b $(touch x) `y`.txt";
    report({"/ LINE"});
    set_text("FILENAME", odd);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(content(dir_ / odd), "/ LINE\n");
    // Had a shell run the name, its touch command would have left a second entry.
    EXPECT_EQ(files(), 1u);

    // The writer takes the number of characters it is told, at most the field's.
    const std::string name = "short.txtIGNORED";
    // Both direct calls of the writer read this one-line list, so it is ended only after them.
    const int stack_list = [] {
        int list = 0, ier = 0;
        const int size = 80;
        gusini(&size, &list, &ier);
        const std::string l = line80("/ X");
        int at = 0;
        guspus(&list, l.data(), &at, &ier);
        return list;
    }();
    const Writer write = symbol<Writer>("sh2srep");
    ASSERT_NE(write, nullptr);
    // The name has 16 characters: 16 - 7 = 9 gives "short.txt", and 1000 is cut back to the 16
    // that are there.
    const int cut = int(name.size()) - 7, beyond = 1000;
    EXPECT_EQ(write(&stack_list, &cut, name.data(), name.size()), 0);
    EXPECT_EQ(content(dir_ / "short.txt"), "/ X\n");
    EXPECT_EQ(write(&stack_list, &beyond, name.data(), name.size()), 0);
    EXPECT_EQ(content(dir_ / name), "/ X\n");
    int list = stack_list, ier = 0;
    gusend(&list, &ier);
    fs::current_path(home);
}

TEST_F(ReportSave, AFailingHostCallIsReportedAndWritesNothing) {
    const fs::path out = dir_ / "report.txt";
    report({"/ ONE"});
    set_text("FILENAME", out.string());
    for (const char* routine : {"GMIQVA", "GMINAM", "IBIKCH", "IBIMCH"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 9100);
        // These failures end the step with 1, unlike a failed read of the lines, and no error
        // stays pending.
        EXPECT_EQ(save(), 1);
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(host::live_lists(), lists_before_);
        host::journal::reset();
    }
}

TEST_F(ReportSave, ReplacingAFileKeepsItsPermissionsAndAFolderIsNotReplaced) {
    report({"/ LINE"});
    struct Case {
        const char* what;
        fs::perms older;
        bool folder;
    };
    for (const Case& k : {Case{"a private report", fs::perms(0600), false}, Case{"a shared report", fs::perms(0664), false},
                          Case{"a folder of the name", fs::perms(0755), true}}) {
        SCOPED_TRACE(k.what);
        const fs::path out = dir_ / "report.txt";
        // The entry of the previous case would otherwise still hold the name, with its
        // permissions.
        fs::remove_all(out);
        if (k.folder)
            fs::create_directory(out);
        else
            std::ofstream(out) << "older\n";
        // Set explicitly, because the process's umask decides the permissions of a new file.
        fs::permissions(out, k.older);
        set_text("FILENAME", out.string());
        testing::internal::CaptureStdout();
        ASSERT_EQ(save(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.folder ? "Error unable to file " + out.string() + "\n" : "");
        // The mask is 0777, so owner, group and other bits are compared and the set-id and sticky
        // bits are not.
        EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, k.older);
        EXPECT_EQ(fs::is_directory(out), k.folder);
        if (!k.folder) {
            EXPECT_EQ(content(out), "/ LINE\n");
        }
        // The folder itself is the one entry in the last case, so the failed replacement left no
        // temporary either.
        EXPECT_EQ(files(), 1u);
        EXPECT_TRUE(saved_shown());
    }
}

}  // namespace
}  // namespace conversion_test
