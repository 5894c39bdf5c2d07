// Host leaders and geometric tolerance symbols exported through WG1WRI: each an anonymous block of
// its lines, arrow and texts placed by one INSERT, read back by ezdxf; and the file imported again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/model.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

constexpr const char* kLeadersDrawing = R"(model 100000 1
draft A
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
param SPTACT int 2
param IAFHAU real 3.5
param SSYLO1 real 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5
)";

class LeadersTolerancesEndToEnd : public import_test::ImportFixture {
  protected:
    LeadersTolerancesEndToEnd() : ImportFixture("ldrtol") {}
    // A text at (x, y) carrying a leader through the points, with its arrow or none.
    static void Leader(const std::string& line, double x, double y, std::vector<double> points,
                       bool arrow) {
        const int n = 1, kind = 1, dir[3] = {4, 5, 2}, zero = 0, ones[2] = {1, 1},
                  length = static_cast<int>(line.size());
        const double at[2] = {x, y}, none = 0.0, rotation = 0.0;
        int text = 0, ier = 0;
        ASSERT_EQ(gycttc(&n, &kind, dir, &zero, &rotation, ones, at, &none, &zero, &length,
                         line.data(), &text, &ier, line.size()),
                  0)
            << ier;
        const int two = 2, count = static_cast<int>(points.size() / 2), side = 3, one = 1;
        ASSERT_EQ(gymtyp(&n, &text, &two, &zero, &ier), 0) << ier;
        int leader = 0;
        ASSERT_EQ(gyatlp(&n, &text, &count, points.data(), &side, &one, &two, &leader, &ier), 0)
            << ier;
        if (!arrow) {
            const double small = 0.1, unit = 1.0;
            ASSERT_EQ(gymayn(&n, &text, &points[points.size() - 2], &zero, &zero, &small, &unit,
                             &ier),
                      0)
                << ier;
        }
    }
    // A tolerance symbol at (x, y) turned by the angle: its symbols and values, row by row.
    struct Cell {
        int row, code;
        std::string value;
    };
    static void Tolerance(double x, double y, double angle, const std::vector<Cell>& cells) {
        const int n = 1, kind[3] = {1, 3, 1}, zero = 0, place[2] = {1, 0}, none = 1;
        const double at[2] = {x, y}, nothing = 0.0;
        int symbol = 0, ier = 0;
        ASSERT_EQ(gyctgn(&n, kind, &zero, &angle, place, at, &nothing, &zero, &cells[0].code,
                         &symbol, &ier),
                  0)
            << ier;
        for (std::size_t k = 1; k < cells.size(); ++k) {
            const Cell& c = cells[k];
            const int length = static_cast<int>(c.value.size()), one = 1;
            if (c.value.empty()) {
                ASSERT_EQ(gyatgs(&n, &symbol, &c.code, &ier), 0) << ier;
            } else {
                ASSERT_EQ(gyatgt(&n, &symbol, &c.row, &one, &length, c.value.data(), &none, &zero,
                                 &ier, c.value.size()),
                          0)
                    << ier;
            }
        }
    }
    void Declare(const std::string& release) {
        Declarations("VLKDXF.GENERAL.MODE STRING \"concept\"\n"
                     "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n"
                     "VLKDXF.EXPORT.DRAFT STRING \"model\"\n"
                     "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                     release + "\n");
    }
    static std::string Blocks(const std::string& file) {
        return import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                   "/dxf_annotation_blocks.py '" + file + "'");
    }
};

// The entity lines of each block ezdxf reads, block by block, without the blocks' own lines
// (their names run on between exports).
std::vector<std::vector<std::string>> Entities(const std::string& out) {
    std::vector<std::vector<std::string>> blocks;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("INSERT ", 0) == 0) blocks.emplace_back();
        else if (line.rfind("  ", 0) == 0 && line.rfind("  FLAGS", 0) != 0 && !blocks.empty())
            blocks.back().push_back(line.substr(2));
    }
    return blocks;
}

std::vector<std::string> Texts(const std::vector<std::string>& block) {
    std::vector<std::string> out;
    for (const std::string& e : block)
        if (e.rfind("TEXT ", 0) == 0) out.push_back(e);
    return out;
}

// Two leaders, with an arrow and without, and two tolerance symbols, one of two rows and one
// turned a quarter: each written as a block of its lines, arrow and texts, symbols as the letters
// of the tolerance font in the style "TOLERANCE"; imported again, the drawing exports the same.
TEST_F(LeadersTolerancesEndToEnd, ExportedAsBlocksAndImportedBack) {
    Model(kLeadersDrawing);
    Leader("NOTE", 50, 50, {45, 50, 40, 40, 30, 40}, true);
    Leader("PLAIN", 50, 100, {45, 100, 30, 90}, false);
    Tolerance(100, 0, 0.0, {{1, 13, ""}, {1, 0, "0.05"}, {1, 0, "A"}, {1, 12, ""}, {2, 0, "0.01"}});
    Tolerance(200, 0, 90.0, {{1, 20, ""}, {1, 0, "0.2"}, {1, 4, ""}, {1, 0, "0.1"}});
    if (HasFatalFailure()) return;
    Declare("2000");
    const std::string file = dir_ + "/ldrtol.dxf", again = dir_ + "/again.dxf";
    ASSERT_EQ(Export(file), 0) << Slurp(dir_ + "/ldrtol.log");
    const std::string out = Blocks(file);
    EXPECT_NE(out.find("AUDIT 0\n"), std::string::npos) << out;
    const auto blocks = Entities(out);
    ASSERT_EQ(blocks.size(), 4u) << out;
    // The leader's lines from the arrow point to the text, its shoulder to the text's box, the
    // open arrow's sides along the first line, and the text.
    EXPECT_EQ(blocks[0], (std::vector<std::string>{
                             "LINE 30.000000 40.000000 40.000000 40.000000",
                             "LINE 40.000000 40.000000 45.000000 50.000000",
                             "LINE 45.000000 50.000000 50.000000 50.000000",
                             "LINE 30.000000 40.000000 32.500000 39.330127",
                             "LINE 30.000000 40.000000 32.500000 40.669873",
                             "TEXT 'NOTE' 50.000000 48.250000 3.500000 STANDARD 0.000000",
                         }));
    EXPECT_EQ(blocks[1], (std::vector<std::string>{
                             "LINE 30.000000 90.000000 45.000000 100.000000",
                             "LINE 45.000000 100.000000 50.000000 100.000000",
                             "TEXT 'PLAIN' 50.000000 98.250000 3.500000 STANDARD 0.000000",
                         }));
    // A frame of four lines a compartment; the symbols' letters as the file's tolerance font
    // draws them.
    EXPECT_EQ(blocks[2].size(), 5u * 4u + 5u);
    EXPECT_EQ(Texts(blocks[2]), (std::vector<std::string>{
                                    "TEXT 'j' 102.310000 -1.750000 3.500000 TOLERANCE 0.000000",
                                    "TEXT '0.05' 108.750000 -1.750000 3.500000 STANDARD 0.000000",
                                    "TEXT 'A' 123.660000 -1.750000 3.500000 STANDARD 0.000000",
                                    "TEXT 'b' 130.572500 -1.750000 3.500000 TOLERANCE 0.000000",
                                    "TEXT '0.01' 101.750000 -8.750000 3.500000 STANDARD 0.000000",
                                }));
    EXPECT_EQ(blocks[3].size(), 4u * 4u + 4u);
    EXPECT_EQ(Texts(blocks[3]), (std::vector<std::string>{
                                    "TEXT 't' 201.750000 2.310000 3.500000 TOLERANCE 90.000000",
                                    "TEXT '0.2' 201.750000 8.750000 3.500000 STANDARD 90.000000",
                                    "TEXT 'u' 201.750000 21.367500 3.500000 TOLERANCE 90.000000",
                                    "TEXT '0.1' 201.750000 27.807500 3.500000 STANDARD 90.000000",
                                }));

    EmptyModel();
    ASSERT_EQ(Import(file), 0) << Log("ldrtol");
    ASSERT_EQ(Export(again), 0) << Slurp(dir_ + "/again.log");
    const std::string back = Blocks(again);
    EXPECT_NE(back.find("AUDIT 0\n"), std::string::npos) << back;
    auto sorted = [](std::vector<std::vector<std::string>> b) {
        for (auto& entities : b) std::sort(entities.begin(), entities.end());
        return b;
    };
    EXPECT_EQ(sorted(Entities(back)), sorted(blocks)) << back;
}

}  // namespace
