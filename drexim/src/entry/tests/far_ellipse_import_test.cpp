// An ellipse lying so far from the origin that its points carry no length: the import of model
// space into views, which projects it and measures it, still comes to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "import_fixture.h"

namespace {

class FarEllipseImport : public import_test::ImportFixture {
  protected:
    FarEllipseImport() : ImportFixture("farell") {}
};

// Centre z of 30 digits, extrusion (0.6, 0, 0.8): measuring its curve split every piece down to
// the deepest level, 2^60 of them.
constexpr const char* kFarEllipse =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nELLIPSE\n  5\n1190\n100\nAcDbEntity\n  8\n1\n 62\n1\n100\nAcDbEllipse\n"
    " 10\n3.7456086747736705\n 20\n0.0\n 30\n123456789012345678901234567890\n"
    " 11\n-3.815938043126308\n 21\n2.0\n 31\n1.3869131915208799\n"
    "210\n0.6\n220\n0\n230\n0.8\n 40\n0.6303103846890168\n 41\n0\n 42\n6.283185307179586\n"
    "  0\nENDSEC\n  0\nEOF\n";

TEST_F(FarEllipseImport, EllipseFarAlongItsExtrusionIsImportedIntoViews) {
    const std::string file = dir_ + "/far.dxf";
    std::ofstream(file, std::ios::binary) << kFarEllipse;
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"view\"\n");
    EmptyModel();
    testing::internal::CaptureStdout();
    const int ier = Import(file);
    testing::internal::GetCapturedStdout();
    const std::string log = Log("far");
    EXPECT_EQ(ier, 0) << log;
    // The run ends with its report, and the ellipse is counted there, made or left out.
    const std::size_t spaces = log.find("DXF/DWG Entities of the Spaces:");
    ASSERT_NE(spaces, std::string::npos) << log;
    EXPECT_NE(log.find("Ellipse entity", spaces), std::string::npos) << log;
}

}  // namespace
