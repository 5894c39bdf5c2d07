// Patterns of shapes exported through WG1WRI and read back by ezdxf: colour patterns as solid
// hatches from release 14 and as blocks of fill lines before, patterns of dots as dotted fill
// lines, hatchings as their line families thinned at small view scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/routines.h"
#include "sheet_fixture.h"

namespace {

struct Segment {
    double x1, y1, x2, y2;
};
struct Insert {
    std::string block;
    int colour = 0;
    double at[3], xscale, yscale, rotation;
    std::vector<Segment> lines;
    std::vector<int> line_colours;
    std::vector<std::string> line_types;
    int others = 0;  // entities of the block that are not LINEs
};
struct Hatch {
    std::string pattern;
    int colour = 0, solid = 0;
    std::vector<std::vector<double>> paths;  // x, y, x, y, ...
};
struct Drawing : sheet_test::Printed {
    std::vector<Insert> inserts;
    std::vector<Hatch> hatches;
    std::vector<std::string> others;  // "space kind layer"
};

Drawing ReadPatternDrawing(const std::string& text) {
    Drawing d;
    sheet_test::ReadLines(text, &d, [&d](const std::string& what, std::istringstream& w) {
        std::string space, layer;
        if (what == "INSERT") {
            Insert i;
            w >> space >> i.block >> layer >> i.colour;
            for (double& c : i.at) w >> c;
            w >> i.xscale >> i.yscale >> i.rotation;
            d.inserts.push_back(i);
        } else if (what == "LINE" && !d.inserts.empty()) {
            Segment s;
            int colour = 0;
            std::string type;
            w >> colour >> type >> s.x1 >> s.y1 >> s.x2 >> s.y2;
            d.inserts.back().lines.push_back(s);
            d.inserts.back().line_colours.push_back(colour);
            d.inserts.back().line_types.push_back(type);
        } else if (what == "ENTITY") {
            std::string kind;
            if (w >> space >> kind >> layer) {
                d.others.push_back(space + " " + kind + " " + layer);
            } else if (!d.inserts.empty()) {
                ++d.inserts.back().others;
            }
        } else if (what == "HATCH") {
            Hatch h;
            int paths = 0;
            w >> space >> layer >> h.colour >> h.pattern >> h.solid >> paths;
            d.hatches.push_back(h);
        } else if (what == "PATH" && !d.hatches.empty()) {
            int n = 0;
            w >> n;
            std::vector<double> xy(2 * static_cast<std::size_t>(n));
            for (double& v : xy) w >> v;
            d.hatches.back().paths.push_back(xy);
        }
    });
    return d;
}

// Coordinates pass through the file with six decimals.
constexpr double kFile = 1e-6;

// A square of 2.9 with a square hole from 1 to 2, on a plane seen at scale 2 from (100, 50); and
// the host patterns: a colour fill of colour 5, dots of colour 4 every 0.5, a hatching.
constexpr const char* kShapes = R"(model 100000 1
draft A
bplane 0 0 0 1 0 0 0 1 0
view 2 0 100 50 -500 500 400 -400
pattern FILL 3 5 0
pattern DOTS 2 4 0.5
pattern HATCH 1 2 0
shape 0 0 polygon 1 0 0 2.9 0 2.9 2.9 0 2.9 polygon -1 1 1 2 1 2 2 1 2
)";

// The stretches of a scan line at y inside the square with its hole.
std::vector<Segment> Inside(double y) {
    if (y > 1.0 && y <= 2.0) return {{0, y, 1, y}, {2, y, 2.9, y}};
    return {{0, y, 2.9, y}};
}

class PatternsEndToEnd : public sheet_test::SheetFixture {
  protected:
    PatternsEndToEnd() : SheetFixture("pat") {}
    // Builds the drawing and gives its shapes the host patterns named (the k-th shape the k-th
    // name, by the pattern's number among the model's patterns: 0 FILL, 1 DOTS, 2 HATCH).
    void Patterned(const std::string& text, const std::vector<int>& patterns) {
        Model(text);
        int n = 1;
        const host::model::Model* m = host::model::slot(1);
        std::vector<int> pattern_elements, shapes;
        for (int e = 1; e <= m->elements(); ++e) {
            int type = 0, form = 0, ier = 0;
            if (girtps(&n, &e, &type, &form, &ier) != 0) continue;
            if (type == host::model::kind::kPattern) pattern_elements.push_back(e);
            if (type == host::model::kind::kShape) shapes.push_back(e);
        }
        ASSERT_EQ(shapes.size(), patterns.size());
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            const int pattern = pattern_elements.at(static_cast<std::size_t>(patterns[k]));
            const int mode = patterns[k] == 0 ? 1 : 0, ier0 = 0;
            int ier = ier0;
            ASSERT_EQ(gicpsh(&n, &shapes[k], &pattern, &mode, &ier), 0) << ier;
        }
    }
    Drawing ExportAndRead(const std::string& base) {
        Drawing d = ReadPatternDrawing(ExportAndRun(base, "dxf_patterns.py"));
        EXPECT_EQ(d.audit, 0) << d.text;
        return d;
    }
    // The lines of a fill, scan line by scan line from the bottom: each y one spacing above the
    // last, the stretches those of the square with its hole.
    static void ExpectFill(const Insert& insert, double spacing) {
        std::vector<Segment> lines = insert.lines;
        std::sort(lines.begin(), lines.end(), [](const Segment& a, const Segment& b) {
            return a.y1 < b.y1 || (a.y1 == b.y1 && a.x1 < b.x1);
        });
        std::vector<Segment> expected;
        for (int k = 1; k * spacing < 2.9; ++k) {
            for (const Segment& s : Inside(k * spacing)) expected.push_back(s);
        }
        ASSERT_EQ(lines.size(), expected.size()) << insert.block;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(lines[k].x1, expected[k].x1, kFile);
            EXPECT_NEAR(lines[k].y1, expected[k].y1, kFile);
            EXPECT_NEAR(lines[k].x2, expected[k].x2, kFile);
            EXPECT_NEAR(lines[k].y2, expected[k].y2, kFile);
        }
    }
    static void ExpectPlacedAtTheView(const Insert& i) {
        EXPECT_EQ(i.block.rfind("*HATCH", 0), 0u) << i.block;
        EXPECT_NEAR(i.at[0], 100, kFile);
        EXPECT_NEAR(i.at[1], 50, kFile);
        EXPECT_NEAR(i.xscale, 2, kFile);
        EXPECT_NEAR(i.yscale, 2, kFile);
        EXPECT_NEAR(i.rotation, 0, kFile);
    }
};

TEST_F(PatternsEndToEnd, ColourPatternFromRelease14IsASolidHatchOfThePlacedOutlines) {
    for (const int release : {14, 2000}) {
        SCOPED_TRACE(release);
        Declarations(release, "explode");
        Patterned(kShapes, {0});
        const Drawing d = ExportAndRead("solid" + std::to_string(release));
        ASSERT_EQ(d.hatches.size(), 1u) << d.text;
        const Hatch& h = d.hatches[0];
        EXPECT_EQ(h.pattern, "SOLID");
        EXPECT_EQ(h.solid, 1);
        // Host colour 5 is DXF colour 2 by the shipped table.
        EXPECT_EQ(h.colour, 2);
        // One path per outline, through the view's placement; the outlines leave the drawing.
        const std::vector<std::vector<double>> outlines = {{0, 0, 2.9, 0, 2.9, 2.9, 0, 2.9},
                                                           {1, 1, 2, 1, 2, 2, 1, 2}};
        ASSERT_EQ(h.paths.size(), outlines.size()) << d.text;
        for (std::size_t p = 0; p < outlines.size(); ++p) {
            ASSERT_GE(h.paths[p].size(), outlines[p].size()) << d.text;
            for (std::size_t k = 0; k < outlines[p].size(); ++k) {
                EXPECT_NEAR(h.paths[p][k], outlines[p][k] * 2 + (k % 2 == 0 ? 100 : 50), kFile)
                    << p << " " << k;
            }
        }
        EXPECT_TRUE(d.inserts.empty()) << d.text;
        for (const std::string& e : d.others)
            EXPECT_EQ(e.find("LWPOLYLINE"), std::string::npos) << e;
    }
}

TEST_F(PatternsEndToEnd, FillPatternsBeforeRelease14AreBlocksOfFillLines) {
    const struct {
        const char* what;
        int release, pattern;
        double spacing;
        int colour;
        const char* line_type;
    } cases[] = {
        {"colour pattern", 12, 0, 0.3, 2, nullptr},
        {"colour pattern", 13, 0, 0.3, 2, nullptr},
        // Dots keep their line type through the attribute mapping.
        {"dots", 12, 1, 0.5, 5, "DOT2"},
        {"dots", 2000, 1, 0.5, 5, "DOT2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.release));
        Declarations(c.release, "explode");
        Patterned(kShapes, {c.pattern});
        const Drawing d =
            ExportAndRead("fill" + std::to_string(c.release) + "-" + std::to_string(c.pattern));
        EXPECT_TRUE(d.hatches.empty()) << d.text;
        ASSERT_EQ(d.inserts.size(), 1u)
            << d.text << Log("fill" + std::to_string(c.release) + "-" + std::to_string(c.pattern));
        const Insert& i = d.inserts[0];
        ExpectPlacedAtTheView(i);
        EXPECT_EQ(i.others, 0) << d.text;
        ExpectFill(i, c.spacing);
        for (std::size_t k = 0; k < i.lines.size(); ++k) {
            EXPECT_EQ(i.line_colours[k], c.colour);
            if (c.line_type != nullptr) {
                EXPECT_EQ(i.line_types[k], c.line_type);
            }
        }
        for (const std::string& e : d.others)
            EXPECT_EQ(e.find("LWPOLYLINE"), std::string::npos) << e;
    }
}

// Ten hatch lines of three collinear dashes in colour 2, then a family of colour 126 that ends the
// hatching; and a shape whose hatching has no family.
std::string Hatching(double scale) {
    std::ostringstream s;
    s << "model 100000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview " << scale
      << " 0 10 20 -500 500 400 -400\npattern FILL 3 5 0\npattern DOTS 2 4 0.5\npattern HATCH 1 2 "
         "0\n"
      << "shape 0 0 polygon 1 0 0 6 0 6 11 0 11\nhatching 2";
    for (int line = 1; line <= 10; ++line) {
        for (int dash = 0; dash < 3; ++dash)
            s << " " << 2 * dash << " " << line << " " << 2 * dash + 1 << " " << line;
    }
    s << "\nhatching 126 0 0 1 1\nshape 0 0 polygon 1 0 0 1 0 1 1\n";
    return s.str();
}

TEST_F(PatternsEndToEnd, HatchingIsItsLineFamiliesThinnedAtSmallViewScales) {
    const struct {
        double scale;
        std::vector<int> lines;  // the hatch lines drawn, by their y
    } cases[] = {
        {1.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0.25, {4, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Declarations(2000, "explode");
        Patterned(Hatching(c.scale), {2, 2});
        const Drawing d = ExportAndRead("hatching" + std::to_string(c.scale));
        // The family of colour 126 and the empty hatching add nothing.
        ASSERT_EQ(d.inserts.size(), 1u) << d.text;
        const Insert& i = d.inserts[0];
        EXPECT_EQ(i.block.rfind("*HATCH", 0), 0u) << i.block;
        for (double v : {i.at[0], i.at[1], i.at[2], i.rotation}) EXPECT_NEAR(v, 0, kFile);
        EXPECT_NEAR(i.xscale, 1, kFile);
        EXPECT_EQ(i.others, 0);
        // The dashes through the view's placement, in the order of the definition.
        std::vector<Segment> expected;
        for (int y : c.lines) {
            for (int dash = 0; dash < 3; ++dash) {
                expected.push_back({10 + c.scale * 2 * dash, 20 + c.scale * y,
                                    10 + c.scale * (2 * dash + 1), 20 + c.scale * y});
            }
        }
        ASSERT_EQ(i.lines.size(), expected.size()) << d.text;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(i.lines[k].x1, expected[k].x1, kFile);
            EXPECT_NEAR(i.lines[k].y1, expected[k].y1, kFile);
            EXPECT_NEAR(i.lines[k].x2, expected[k].x2, kFile);
            EXPECT_NEAR(i.lines[k].y2, expected[k].y2, kFile);
            // Host colour 2 is DXF colour 1.
            EXPECT_EQ(i.line_colours[k], 1);
        }
    }
}

}  // namespace

namespace {

TEST_F(PatternsEndToEnd, FamilyClaimingMoreSegmentsThanItHoldsEndsTheHatching) {
    Declarations(2000, "explode");
    Patterned(
        "model 100000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 400 -400\n"
        "pattern FILL 3 5 0\npattern DOTS 2 4 0.5\npattern HATCH 1 2 0\n"
        "shape 0 0 polygon 1 0 0 6 0 6 11 0 11\nhatching 2 0 1 1 1 0 3 1 3\nhatching 3 0 2 1 2\n",
        {2});
    // The second family says it has two segments where its record holds one.
    namespace hm = host::model;
    hm::Model* m = hm::slot(1);
    int family = 0;
    for (int e = 1; e <= m->elements(); ++e) {
        if (hm::is_kind(*m, e, hm::kind::kHatching)) family = e;
    }
    ASSERT_NE(family, 0);
    hm::set32(hm::block(hm::record(*m, family))[0], 0, 2);
    const Drawing d = ExportAndRead("overlong");
    // The first family's two hatch lines, and nothing of the second.
    ASSERT_EQ(d.inserts.size(), 1u) << d.text;
    ASSERT_EQ(d.inserts[0].lines.size(), 2u) << d.text;
    EXPECT_NEAR(d.inserts[0].lines[1].y1, 3, kFile);
}

}  // namespace
