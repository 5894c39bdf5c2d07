// Host patterns of a model and the patterns of shapes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelPatterns = R"(model 10000 1
pattern HATCH45 1 0 2.5                   # 2
pattern RED 3 1 0                         # 3
pattern CELLS 4 0 0                       # 4
pattern BLUE 3 5 0                        # 5
bplane 0 0 0 1 0 0 0 1 0                  # 6
shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1   # 7
shape 0 0 polygon 1 0 0 2 0 2 2 material 1 0 domain 1   # 8
dpoint 1 1                                # 9
)";

class PatternTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModelHostModelPatterns);
    }
    std::array<int, 2> pattern_of(int shape) {
        std::array<int, 2> kp{-1, -1};
        int ier = -1;
        EXPECT_EQ(girpsh(&n_, &shape, &kp[0], &kp[1], &ier), 0) << ier;
        return kp;
    }
    const int n_ = 1;
};

TEST_F(PatternTest, HostPatternsWalkedWithTheirKindsColoursAndNames) {
    std::vector<std::array<int, 3>> seen;
    int at = 0, next = 0, type = 0, end = 0, ier = -1;
    while (gispat(&at, &next, &type, &end, &ier) == 0 && !end) {
        int colour = -1;
        EXPECT_EQ(girpac(&next, &colour, &ier), 0);
        seen.push_back({next, type, colour});
        at = next;
    }
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{2, 1, 0}, {3, 3, 1}, {4, 4, 0}, {5, 3, 5}}));
    const host::Fixed<16> blue("BLUE"), none("GREEN");
    int p = 0;
    ASSERT_EQ(girpan(blue.data(), &p, &ier, blue.size()), 0);
    EXPECT_EQ(p, 5);
    p = -7;
    EXPECT_EQ(girpan(none.data(), &p, &ier, none.size()), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    EXPECT_EQ(p, -7);
    const int shape = 7;
    int colour = -1;
    EXPECT_EQ(girpac(&shape, &colour, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(PatternTest, ShapeTakesAPatternAndKeepsItThroughAFile) {
    EXPECT_EQ(pattern_of(7), (std::array<int, 2>{0, 0}));
    int ier = -1;
    const int shape = 7, hatch = 2, cells = 4, zero = 0;
    ASSERT_EQ(gicpsh(&n_, &shape, &cells, &zero, &ier), 0);
    EXPECT_EQ(pattern_of(7), (std::array<int, 2>{4, 4}));
    // Replaced, not added to: one pattern record per shape.
    const int before = hm::slot(n_)->elements();
    ASSERT_EQ(gicpsh(&n_, &shape, &hatch, &zero, &ier), 0);
    EXPECT_EQ(hm::slot(n_)->elements(), before);
    EXPECT_EQ(pattern_of(7), (std::array<int, 2>{1, 2}));
    EXPECT_EQ(pattern_of(8), (std::array<int, 2>{0, 0}));
    // The shape's block stays as the export reads it, but for its pattern word.
    ASSERT_EQ(write(n_, "PAT", &ier), 0);
    ASSERT_EQ(read(2, "PAT", &ier), 0);
    const int two = 2;
    int k = 0, p = 0;
    ASSERT_EQ(girpsh(&two, &shape, &k, &p, &ier), 0);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(p, 2);
}

// The listing shows the host patterns, the pattern record of a shape and the shape's word naming it.
TEST_F(PatternTest, ListingShowsPatternsAndTheirShapes) {
    int ier = -1;
    const int shape = 7, hatch = 2, zero = 0;
    const double size = 2.5, units[2] = {0.5, 4};
    ASSERT_EQ(gicpsh(&n_, &shape, &hatch, &zero, &ier), 0);
    ASSERT_EQ(gicpgd(&n_, &shape, &size, units, &ier), 0);
    const std::string text = hm::print(*hm::slot(n_));
    const auto line_of = [&text](int elem) {
        const std::string head = "\n" + std::to_string(elem) + " ";
        const std::size_t at = text.find(head);
        if (at == std::string::npos) return std::string();
        return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    EXPECT_EQ(line_of(2).substr(0, 17), "2 1004:1 pattern ");
    EXPECT_NE(line_of(2).find("| HATCH45 kind 1 colour 0 spacing 2.5"), std::string::npos) << line_of(2);
    EXPECT_NE(line_of(5).find("| BLUE kind 3 colour 5 spacing 0"), std::string::npos) << line_of(5);
    EXPECT_NE(line_of(10).find(" shapepattern "), std::string::npos) << line_of(10);
    EXPECT_NE(line_of(10).find("| pattern 2 size 2.5 units 0.5 4"), std::string::npos) << line_of(10);
    EXPECT_NE(line_of(7).find("topology=0 pattern=10"), std::string::npos) << line_of(7);
    EXPECT_EQ(line_of(8).find("pattern="), std::string::npos) << line_of(8);
}

TEST_F(PatternTest, ScalablePatternSizeReadAndWritten) {
    int ier = -1;
    const int shape = 7, plain = 8, hatch = 2, red = 3, zero = 0, one = 1;
    double size = -1, units[2] = {-1, -1};
    EXPECT_EQ(girpgd(&n_, &plain, &size, units, &ier), 1);
    EXPECT_EQ(ier, err::kNoPatternData);
    EXPECT_EQ(size, -1);
    ASSERT_EQ(gicpsh(&n_, &shape, &red, &one, &ier), 0);
    EXPECT_EQ(girpgd(&n_, &shape, &size, units, &ier), 1);  // a colour fill has no size
    EXPECT_EQ(ier, err::kNoPatternData);
    ASSERT_EQ(gicpsh(&n_, &shape, &hatch, &zero, &ier), 0);
    ASSERT_EQ(girpgd(&n_, &shape, &size, units, &ier), 0);
    EXPECT_EQ(std::vector<double>({size, units[0], units[1]}), std::vector<double>({1, 1, 1}));
    const double twice = 2.0, nan = std::nan(""), u[2] = {0.5, 4};
    ASSERT_EQ(gicpgd(&n_, &shape, &twice, u, &ier), 0);
    ASSERT_EQ(girpgd(&n_, &shape, &size, units, &ier), 0);
    EXPECT_EQ(std::vector<double>({size, units[0], units[1]}), std::vector<double>({2, 0.5, 4}));
    EXPECT_EQ(gicpgd(&n_, &shape, &nan, u, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gicpgd(&n_, &plain, &twice, u, &ier), 1);
    EXPECT_EQ(ier, err::kNoPatternData);
    ASSERT_EQ(girpgd(&n_, &shape, &size, units, &ier), 0);
    EXPECT_EQ(size, 2);
}

TEST_F(PatternTest, RefusedPatternLeavesTheShapeAlone) {
    int ier = -1;
    const int shape = 7, point = 9, red = 3, hatch = 2, two = 2, zero = 0;
    const auto before = hm::slot(n_)->data;
    EXPECT_EQ(gicpsh(&n_, &shape, &point, &zero, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(gicpsh(&n_, &point, &red, &zero, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(gicpsh(&n_, &shape, &hatch, &two, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(hm::slot(n_)->data, before);
    // A shape too short to hold a pattern word has none and takes none.
    put(2, "pattern P 1 0 1\nbplane 0 0 0 1 0 0 0 1 0\nelement 102:1 s:0,0,0,0 0 0\n");
    const int slot2 = 2, p2 = 2, s2 = 4;
    int k = -1, p = -1;
    ASSERT_EQ(girpsh(&slot2, &s2, &k, &p, &ier), 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(gicpsh(&slot2, &s2, &p2, &zero, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    // A pattern word that names no pattern record reads as no pattern.
    hm::Model& m = *hm::slot(n_);
    hm::set32(hm::block(hm::record(m, shape))[3], 0, point);
    EXPECT_EQ(pattern_of(7), (std::array<int, 2>{0, 0}));
    double size = 0, units[2];
    EXPECT_EQ(girpgd(&n_, &shape, &size, units, &ier), 1);
    EXPECT_EQ(ier, err::kNoPatternData);
}

TEST_F(PatternTest, PatternRoutinesWithoutAModelFail) {
    hm::clear_all();
    int ier = -1, next = 0, type = 0, end = 0;
    const int start = 0;
    EXPECT_EQ(gispat(&start, &next, &type, &end, &ier), 1);
    EXPECT_EQ(ier, err::kBadSlot);
}

// A shape's hatching as the host gives it: the family count, then each family's record (its
// segment count and colour, a cell not used, four reals a segment).
TEST_F(PatternTest, HatchingDefinitionReadInCellsWithinTheRoomGiven) {
    put(2, "bplane 0 0 0 1 0 0 0 1 0\n"
           "shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1\n"
           "hatching 7 0 0 1 1 0.5 0 1 0.5\nhatching 9 0 1 1 0\n");
    const int slot = 2, shape = 3;
    int ier = -1, cells = 0;
    std::vector<std::uint64_t> buf(1);
    ASSERT_EQ(girvpa(&slot, &shape, &cells, buf.data(), &ier), 0) << ier;
    ASSERT_EQ(cells, 1 + (2 + 8) + (2 + 4));
    // Room for less than the whole: what fits is filled, the size is still the whole.
    buf.assign(cells, 0);
    int room = 3;
    ASSERT_EQ(girvpa(&slot, &shape, &room, buf.data(), &ier), 0);
    EXPECT_EQ(room, cells);
    EXPECT_EQ(buf[3], 0u);
    ASSERT_EQ(girvpa(&slot, &shape, &cells, buf.data(), &ier), 0);
    hm::Word w[16];
    std::memcpy(w, buf.data(), sizeof w);
    EXPECT_EQ(hm::get32(w[0], 0), 2);
    EXPECT_EQ(hm::get32(w[1], 0), 2);
    EXPECT_EQ(hm::get32(w[1], 4), 7);
    EXPECT_EQ(hm::get_real(w[5]), 1.0);
    EXPECT_EQ(hm::get_real(w[10]), 0.5);
    EXPECT_EQ(hm::get32(w[11], 0), 1);
    EXPECT_EQ(hm::get32(w[11], 4), 9);
    int negative = -1;
    EXPECT_EQ(girvpa(&slot, &shape, &negative, buf.data(), &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(PatternTest, MalformedHatchingStatementsAreRefused) {
    const char* head = "bplane 0 0 0 1 0 0 0 1 0\nshape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1\n";
    for (const char* bad : {"hatching 7\n",                 // a family without segments
                            "hatching 7 0 0 1\n",           // a segment short of a coordinate
                            "hatching 7 0 0 1 nan\n",       // not a number
                            "hatching 7 0 0 1 1e999\n",     // out of range
                            "hatching x 0 0 1 1\n",         // a colour that is no integer
                            "hatching 99999999999 0 0 1 1\n"}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_EQ(hm::build(std::string(head) + bad, &why), nullptr);
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_EQ(hm::build("hatching 7 0 0 1 1\n", &why), nullptr);
    EXPECT_NE(why.find("hatching without a shape"), std::string::npos) << why;
}

TEST_F(PatternTest, ShapeStatementNamesItsPattern) {
    put(n_, std::string(kModelHostModelPatterns) + "shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1 pattern=3\n");
    EXPECT_EQ(pattern_of(10), (std::array<int, 2>{3, 3}));
    EXPECT_EQ(pattern_of(7), (std::array<int, 2>{0, 0}));
    // Only a host pattern may be named: a point or an element past the end is refused.
    for (const char* bad : {"pattern=9", "pattern=99", "pattern=-1"}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_EQ(hm::build(std::string(kModelHostModelPatterns) + "shape 0 0 polygon 1 0 0 1 0 1 1 " + bad + "\n", &why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(PatternTest, DotPatternGivesItsSpacingAndColour) {
    int ier = -1, colour = -1, unused2 = -1;
    double spacing = 0, unused = -1;
    const int dots = 2;
    put(n_, "pattern DOTS 2 6 0.75\n");
    ASSERT_EQ(girpad(&dots, &spacing, &unused, &colour, &unused2, &ier), 0) << ier;
    EXPECT_EQ(spacing, 0.75);
    EXPECT_EQ(colour, 6);
    const int shape = 7;
    put(n_, std::string(kModelHostModelPatterns));
    EXPECT_EQ(girpad(&shape, &spacing, &unused, &colour, &unused2, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
