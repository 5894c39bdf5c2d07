// Drafting arrows and exploded annotations exported through the module's entry WG1WRI, and their
// blocks read back by ezdxf.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "export_fixture.h"
#include "host/model/routines.h"
#include "vlk_test_paths.h"

namespace {

class ExportArrowsEndToEnd : public export_test::ExportFixture {
  protected:
    ExportArrowsEndToEnd() : ExportFixture("arrows") {}
    void Declarations(const std::string& release) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.GENERAL.MODE STRING \"graphic\"\n" + export_test::kTables +
                          export_test::kStartModel +
                          "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n"
                          "VLKDXF.EXPORT.VIEW_2D STRING \"explode\"\n"
                          "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                          release + "\n");
    }
    static std::string Blocks(const std::string& file) {
        return export_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                   "/dxf_annotation_blocks.py '" + file + "'");
    }
};

// A closed head, an open head with its tail turned a quarter, and a circle head; the pieces in
// drawing coordinates, the blocks placed at the origin in paper space.
TEST_F(ExportArrowsEndToEnd, EachArrowIsABlockOfItsPiecesPlacedAtTheOrigin) {
    Model("model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
          "arrowstyle 0 45 2\n"
          "arrow 0 0 0 0 10 0 0 0 1 1 0 0\n"
          "arrow 0 0 0 0 5 15 5 5 1 3 0 0\n"
          "arrow 0 0 0 0 20 20 20 10 2 8 0 0\n");
    for (const char* release : {"12", "2000"}) {
        SCOPED_TRACE(release);
        Declarations(release);
        const std::string file = dir_ + "/arrows" + release + ".dxf";
        ASSERT_EQ(Export(file), 0) << Slurp(dir_ + "/arrows" + release + ".log");
        std::string out = Blocks(file);
        // Block numbers run on between exports: compare without them.
        for (std::size_t at = out.find("ARROW"); at != std::string::npos;
             at = out.find("ARROW", at + 5)) {
            std::size_t end = at + 5;
            while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) ++end;
            out.replace(at + 5, end - at - 5, "#");
        }
        // Sides of 2 / cos 45 from the head at 45 degrees either side of the way to the tail.
        EXPECT_EQ(out,
                  "INSERT PS ARROW# 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000\n"
                  "  LINE 0.000000 0.000000 2.000000 2.000000\n"
                  "  LINE 0.000000 0.000000 2.000000 -2.000000\n"
                  "  LINE 2.000000 2.000000 2.000000 -2.000000\n"
                  "  LINE 0.000000 0.000000 10.000000 0.000000\n"
                  "  FLAGS 64\n"
                  "INSERT PS ARROW# 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000\n"
                  "  LINE 5.000000 5.000000 3.000000 7.000000\n"
                  "  LINE 5.000000 5.000000 7.000000 7.000000\n"
                  "  LINE 5.000000 5.000000 5.000000 15.000000\n"
                  "  FLAGS 64\n"
                  "INSERT PS ARROW# 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000\n"
                  "  CIRCLE 20.000000 10.000000 2.000000\n"
                  "  LINE 20.000000 10.000000 20.000000 20.000000\n"
                  "  FLAGS 64\n"
                  "AUDIT 0\n");
    }
}

// A horizontal distance between two drafting points in the mode "graphic": its lines and value
// text in one anonymous block placed at the origin.
TEST_F(ExportArrowsEndToEnd, DistanceExplodedIntoAnAnonymousBlock) {
    Model("model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
          "dpoint 0 0\ndpoint 10 0\n");
    const int last = host::model::slot(1)->elements();
    int model = 1, ier = 0, dim = 0, p1 = last - 1, p2 = last, zero = 0;
    const int kind[2] = {4, 3};
    const double angle = 0.0, at[2] = {5, 8}, none[2] = {0, 0};
    ASSERT_EQ(gycdbe(&model, &zero, kind, &zero, &angle, &zero, at, none, &zero, &p1, &p2, none,
                     none, &dim, &ier),
              0)
        << ier;
    Declarations("2000");
    const std::string file = dir_ + "/distance.dxf";
    ASSERT_EQ(Export(file), 0) << Slurp(dir_ + "/distance.log");
    std::string out = Blocks(file);
    // The block's number runs on between exports; where the text stands is the text export's.
    const std::size_t number = out.find("*UDIM") + 5;
    out.erase(number, out.find(' ', number) - number);
    const std::size_t text = out.find("TEXT '10.00'");
    ASSERT_NE(text, std::string::npos) << out;
    out.erase(text + 12, out.find('\n', text) - text - 12);
    // Extension lines, the dimension line, its two closed arrow heads and the value.
    EXPECT_EQ(out,
              "INSERT PS *UDIM 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000\n"
              "  LINE 0.000000 0.000000 0.000000 8.000000\n"
              "  LINE 10.000000 0.000000 10.000000 8.000000\n"
              "  LINE 0.000000 8.000000 10.000000 8.000000\n"
              "  LINE 0.000000 8.000000 2.500000 7.330127\n"
              "  LINE 2.500000 7.330127 2.500000 8.669873\n"
              "  LINE 2.500000 8.669873 0.000000 8.000000\n"
              "  LINE 10.000000 8.000000 7.500000 8.669873\n"
              "  LINE 7.500000 8.669873 7.500000 7.330127\n"
              "  LINE 7.500000 7.330127 10.000000 8.000000\n"
              "  TEXT '10.00'\n"
              "  FLAGS 65\n"
              "AUDIT 0\n");
}

}  // namespace
