// What the tests of exported sheets share: the declarations of an export of drafting elements into
// paper space, and the reading of what an ezdxf script prints of the file, line by line.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace sheet_test {

class SheetFixture : public import_test::ImportFixture {
  protected:
    explicit SheetFixture(const char* prefix) : ImportFixture(prefix) {}
    // Drafting elements into paper space in a release, their views as `view_2d` says.
    void Declarations(int release, const char* view_2d) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n" + export_test::kTables +
                          export_test::kStartModel + "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n" +
                          "VLKDXF.EXPORT.VIEW_2D STRING \"" + view_2d + "\"\n" +
                          "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " + std::to_string(release) +
                          "\n");
    }
    // Exports model 1 to `base`.dxf of the test's folder and gives what the script (of the tests'
    // folder) prints of it.
    std::string ExportAndRun(const std::string& base, const std::string& script) {
        const std::string file = dir_ + "/" + base + ".dxf";
        EXPECT_EQ(Export(file), 0) << Log(base);
        return import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/" + script +
                                   " '" + file + "'");
    }
};

// What a script printed, and the number of errors ezdxf's audit found (its line "AUDIT n").
struct Printed {
    std::string text;
    int audit = -1;
};

// Keeps the text and calls f(first word, the rest of the line) for each line but the audit's.
template <class F>
void ReadLines(const std::string& text, Printed* printed, F f) {
    printed->text = text;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "AUDIT") {
            words >> printed->audit;
        } else {
            f(what, words);
        }
    }
}

}  // namespace sheet_test
