// Table names of an imported file compare without case, as DXF compares them: line types spelled
// "ByLayer", "ByBlock" and "Continuous", as current files spell them. Entries a file leaves out
// are DXF's defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

class ImportTableNames : public import_test::ImportFixture {
  protected:
    ImportTableNames() : ImportFixture("impn") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
        EmptyModel();
    }
};

TEST_F(ImportTableNames, LineTypesByLayerAndByBlockTakeTheLayersAndTheInsertsLineType) {
    const std::string file = dir_ + "/case.dxf";
    const std::string command =
        std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_losses.py case '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(Import(file), 0) << Log("case");
    // Layer 9 is DASHED (host 2); the block's line is "ByBlock" under an insert "ByLayer" on
    // layer 17 of CENTER (host 5); "Continuous" is the table's CONTINUOUS (host 1).
    import_test::ExpectSame({{"line", {0, 0, 0, 1, 1, 0}, 1, 2, 9, 1, 1},
                             {"line", {0, 0, 0, 2, 1, 0}, 1, 1, 9, 1, 1},
                             {"line", {0, 0, 0, 1, 0, 0}, 1, 5, 9, 1, 1}},
                            Imported(), 1e-12);
    const std::string log = Log("case");
    EXPECT_EQ(log.find("linetype"), std::string::npos) << log;
}

TEST_F(ImportTableNames, AFileWithoutTablesTakesTheDefaultLineTypeAndStyle) {
    // An ENTITIES section alone, as R12 writers leave it: layer 0 without a LAYER table, a text
    // without a STYLE table.
    const std::string file = dir_ + "/bare.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                           "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nHello\n"
                           "0\nENDSEC\n0\nEOF\n";
    testing::internal::CaptureStdout();
    ASSERT_EQ(Import(file), 0);
    testing::internal::GetCapturedStdout();
    const std::string log = Log("bare");
    for (const char* absent : {"Item not found", "The DXF linetype", "The DXF font"}) {
        EXPECT_EQ(log.find(absent), std::string::npos) << absent << "\n" << log;
    }
}

}  // namespace
