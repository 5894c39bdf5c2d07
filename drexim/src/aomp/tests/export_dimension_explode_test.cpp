// Annotations exploded into a block of plain entities: components cut by masks and text frames,
// leader lines clipped, the roughness symbol drawn, the DIMENSION text composed, and the text
// anchor as a justification, on a started translator run with a host model of the test's making.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/tests/export_fixture.h"
#include "aopr/aopr.h"
#include "axtx/axtx_clip.h"
#include "host/model/annotation_data.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

class ExplodeTest : public ExportMappingTest {
  protected:
    void Run(const std::string& drawing, const std::string& general = "") {
        Start(std::string(kHead) + drawing, general, " symbol_scale = 1.0;");
        Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    }
    static int Last() { return hm::slot(1)->elements(); }
    // The last element, an annotation, given the model's current state and the components; its
    // number.
    static int Annotation(const hm::AnnotationData& a) {
        const int element = Last();
        EXPECT_EQ(hm::take_current_state(*hm::slot(1), element), 0);
        EXPECT_EQ(hm::store_annotation(*hm::slot(1), element, a), 0);
        return element;
    }
    static int Counted(MDA_TF kind) {
        const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, kind);
        return mda__Model[axtx_VELKAModel].entity_lists->counts[k];
    }
    // Ends of the LINEs listed from `from` on; any other entity fails.
    static std::vector<std::vector<double>> Lines(const std::vector<MDA_PTR>& made,
                                                  std::size_t from = 0) {
        std::vector<std::vector<double>> out;
        for (std::size_t k = from; k < made.size(); ++k) {
            EXPECT_EQ(KindOf(made[k]), DXF_LINE_TF) << k;
            const auto l = Read<dxf_line>(made[k]);
            out.push_back({l.xyzstr[0], l.xyzstr[1], l.xyzend[0], l.xyzend[1]});
        }
        return out;
    }
    static std::vector<MDA_PTR> BlockEntities(MDA_PTR block) {
        std::vector<MDA_PTR> out;
        void* e = nullptr;
        if (mda_LockEntity(0, block, &e) == 0) {
            const auto* b = static_cast<const dxf_block*>(e);
            out.assign(b->ent_ptr, b->ent_ptr + b->num_ent);
            mda_UnlockEntity(0, block);
        }
        return out;
    }
};

void ExpectLines(const std::vector<std::vector<double>>& got,
                 const std::vector<std::vector<double>>& want, double tol = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(got[k][j], want[k][j], tol) << k << "," << j;
    }
}

// Straight segments of a closed polygon through the corners.
std::vector<VLK_DIM_SEGMENT> Polygon(const std::vector<std::array<double, 2>>& corners) {
    std::vector<VLK_DIM_SEGMENT> out;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % corners.size()];
        out.push_back({1, {a[0], a[1], b[0], b[1], 0, 0}});
    }
    return out;
}

TEST_F(ExplodeTest, LineCutWhereTheMaskLiesOverIt) {
    Run("dpoint 0 0\n");
    const auto box = [](double x0, double x1) { return Polygon({{x0, -1}, {x1, -1}, {x1, 1}, {x0, 1}}); };
    std::vector<VLK_DIM_SEGMENT> three;
    for (double x : {2.0, 5.0, 8.0}) three.push_back({1, {x, -1, x, 1, 0, 0}});
    const struct {
        const char* what;
        std::vector<VLK_DIM_SEGMENT> segments;
        std::vector<std::vector<double>> want;
    } cases[] = {
        {"crossed twice", box(4, 6), {{0, 0, 4, 0}, {6, 0, 10, 0}}},
        {"crossed once", box(4, 12), {{0, 0, 4, 0}}},
        {"not crossed", box(14, 16), {{0, 0, 10, 0}}},
        {"three cuts keep the outer two", three, {{0, 0, 2, 0}, {8, 0, 10, 0}}},
        {"an arc of no radius cuts nothing", [&] {
             auto s = box(4, 6);
             s.push_back({2, {7, 7, 7, 7, 7, 7}});
             return s;
         }(), {{0, 0, 4, 0}, {6, 0, 10, 0}}},
    };
    const double line[6] = {0, 0, 10, 0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VLK_DIM_MASK mask{1, 1, static_cast<MDA_COUNT>(c.segments.size()),
                          const_cast<VLK_DIM_SEGMENT*>(c.segments.data())};
        VLK_DIM_MASK_DATA masks{};
        masks.num_masks = 1;
        masks.masks = &mask;
        const std::size_t before = Made().size();
        ASSERT_EQ(aomp_ApplyMaskToCurve(Last(), axtx_MapInfo, 1, line, &masks, nullptr, 0), 0)
            << g_said;
        ExpectLines(Lines(Made(), before), c.want, 1e-6);
    }
}

TEST_F(ExplodeTest, ArcCutAlongItsWayByAFrame) {
    Run("dpoint 0 0\n");
    // A quarter circle of radius 10 from (10, 0) to (0, 10), a frame across 45 degrees.
    const auto segments = Polygon({{5, 5}, {9, 5}, {9, 9}, {5, 9}});
    VLK_DIM_FRAME frame{};
    frame.num_segments = static_cast<MDA_COUNT>(segments.size());
    frame.segments = const_cast<VLK_DIM_SEGMENT*>(segments.data());
    VLK_DIM_FRAME_DATA frames{};
    frames.num_frames = 1;
    frames.frames = &frame;
    const double arc[6] = {10, 0, 0, 10, 0, 0};
    ASSERT_EQ(aomp_ApplyMaskToCurve(Last(), axtx_MapInfo, 2, arc, nullptr, &frames, 0), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    // The arc leaves the frame's right side at x = 9 and its top at y = 9.
    const double enter = std::asin(5.0 / 10.0) * 180.0 / std::numbers::pi;  // at (8.66, 5)
    const double leave = std::acos(5.0 / 10.0) * 180.0 / std::numbers::pi;  // at (5, 8.66)
    const auto first = Read<dxf_arc>(made[0]);
    const auto second = Read<dxf_arc>(made[1]);
    EXPECT_NEAR(first.radius, 10.0, 1e-9);
    EXPECT_NEAR(first.sang, 0.0, 1e-6);
    EXPECT_NEAR(first.eang, enter, 1e-3);
    EXPECT_NEAR(second.sang, leave, 1e-3);
    EXPECT_NEAR(second.eang, 90.0, 1e-6);
}

// Leader lines of a leader annotation (type 15) under its mask, a square from (4, -1) to (6, 1).
TEST_F(ExplodeTest, LeaderLinesClippedAtTheMask) {
    Run("element 98:2 i:15,0\n");
    const int leader = Annotation({});
    const auto square = Polygon({{4, -1}, {6, -1}, {6, 1}, {4, 1}});
    VLK_DIM_MASK mask{1, 1, 4, const_cast<VLK_DIM_SEGMENT*>(square.data())};
    VLK_DIM_MASK_DATA masks{};
    masks.num_masks = 1;
    masks.masks = &mask;
    const struct {
        const char* what;
        double line[4];
        std::vector<std::vector<double>> want;
    } cases[] = {
        {"across", {0, 0, 10, 0}, {{0, 0, 4, 0}, {6, 0, 10, 0}}},
        {"under it", {4.5, 0, 5.5, 0.5}, {}},
        {"on its edge", {4, 0, 5, 0}, {}},
        {"into it", {0, 0, 5, 0}, {{0, 0, 4, 0}}},
        {"out of it", {5, 0, 5, 3}, {{5, 1, 5, 3}}},
        // An end on the edge meets the mask there as well as where the line leaves it.
        {"from its edge across it", {5, -1, 5, 3}, {{5, 1, 5, 3}}},
        {"across it to its edge", {5, 3, 5, -1}, {{5, 3, 5, 1}}},
        {"in at a corner", {6.5, -2, 4.5, 2}, {{6.5, -2, 6, -1}, {5, 1, 4.5, 2}}},
        {"out at a corner", {4.5, 2, 6.5, -2}, {{4.5, 2, 5, 1}, {6, -1, 6.5, -2}}},
        {"beside it", {0, 5, 10, 5}, {{0, 5, 10, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Made().size();
        ASSERT_EQ(axtx__LeaderClipping(leader, axtx_MapInfo, 1, c.line, &masks), 0) << g_said;
        ExpectLines(Lines(Made(), before), c.want, 1e-12);
    }
}

TEST_F(ExplodeTest, HorizontalLeaderLineEndsAtTheTextFrames) {
    Run("element 98:2 i:15,0\n");
    const int leader = Annotation({});
    const auto box = Polygon({{20, -2}, {30, -2}, {30, 2}, {20, 2}});
    VLK_DIM_FRAME frame{};
    frame.num_segments = 4;
    frame.segments = const_cast<VLK_DIM_SEGMENT*>(box.data());
    VLK_DIM_FRAME_DATA frames{};
    frames.num_frames = 1;
    frames.frames = &frame;
    void* saved = AOMP_DimFrames;
    AOMP_DimFrames = &frames;
    const struct {
        const char* what;
        double line[4], want[4];
    } cases[] = {
        // Less of it before the frames' left side than after: ends at that side; otherwise
        // at their right side.
        {"from the left", {0, 0, 50, 0}, {0, 0, 20, 0}},
        {"into them", {18, 0, 25, 0}, {18, 0, 20, 0}},
        {"mostly before them", {0, 0, 35, 0}, {0, 0, 30, 0}},
        {"from the right", {50, 0, 10, 0}, {50, 0, 30, 0}},
        {"sloped", {0, 0, 50, 1}, {0, 0, 50, 1}},
        {"above them", {0, 5, 50, 5}, {0, 5, 50, 5}},
        {"ending before them", {0, 0, 10, 0}, {0, 0, 10, 0}},
    };
    for (const auto& c : cases) {
        double line[4];
        std::memcpy(line, c.line, sizeof line);
        EXPECT_EQ(axtx__LeaderClipping2(leader, 1, line, axtx_MapInfo), 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(line[k], c.want[k]) << c.what << " " << k;
    }
    // A circular frame counts with its whole circle.
    const VLK_DIM_SEGMENT circle{2, {45, 0, 45, 0, 40, 0}};
    frame.num_segments = 1;
    frame.segments = const_cast<VLK_DIM_SEGMENT*>(&circle);
    double range[4];
    axtx__FrameRange(&frames, range);
    EXPECT_EQ(std::vector<double>(range, range + 4), (std::vector<double>{35, 45, -5, 5}));
    AOMP_DimFrames = saved;
}

TEST(ExplodeDimensionText, TextsComposedInTheirOrder) {
    const auto record = [](const std::vector<std::pair<int, const char*>>& texts) {
        static std::vector<VLK_DIM_TEXT> store;
        store.assign(texts.size(), VLK_DIM_TEXT{});
        for (std::size_t k = 0; k < texts.size(); ++k) {
            store[k].text_type = texts[k].first;
            std::strcpy(store[k].text, texts[k].second);
        }
        VLK_DIM_TEXT_DATA r{};
        r.num_texts = static_cast<MDA_COUNT>(store.size());
        r.texts = store.empty() ? nullptr : store.data();
        return r;
    };
    const struct {
        std::vector<std::pair<int, const char*>> texts;
        const char* want;
    } cases[] = {
        {{}, " "},
        {{{1, "12.5"}}, "<>"},
        {{{6, "R"}}, "R"},
        {{{7, "A"}, {6, "B"}, {1, "12"}, {11, "C"}}, "AB<>C"},
        // Texts of type 6 after the value are not taken; the first of each other type is.
        {{{8, "Z"}, {1, "9"}, {6, "late"}, {16, "Y"}, {15, "X"}, {7, "W"}, {7, "V"}}, "WX<>YZ"},
        // Texts that come out empty, which the reader would take for the measure: a blank.
        {{{11, ""}}, " "},
        {{{11, ""}, {8, ""}}, " "},
    };
    for (const auto& c : cases) {
        const VLK_DIM_TEXT_DATA r = record(c.texts);
        char* text = nullptr;
        ASSERT_EQ(aomp_GetDimensionText(&r, &text), 0);
        EXPECT_STREQ(text, c.want);
        std::free(text);
    }
    // Longer than the text of a DIMENSION can be: cut, not overrun.
    std::vector<std::pair<int, const char*>> many(3, {6, ""});
    static char big[1000];
    std::memset(big, 'x', sizeof big - 1);
    for (auto& m : many) m.second = big;
    const VLK_DIM_TEXT_DATA r = record(many);
    char* text = nullptr;
    ASSERT_EQ(aomp_GetDimensionText(&r, &text), 0);
    EXPECT_EQ(std::strlen(text), 1023u);
    std::free(text);
}

TEST_F(ExplodeTest, TextAnchorGivesTheJustification) {
    Run("dpoint 0 0\n");
    int model = 1, ier = 0;
    const struct {
        int anchor, horizontal, vertical;
    } cases[] = {{1, 0, 3}, {2, 0, 2}, {3, 0, 0}, {5, 1, 2}, {7, 2, 3}, {9, 2, 0}};
    for (const auto& c : cases) {
        const int size = 4, count = 1;
        ASSERT_EQ(gymcpn(&model, "SPTACT  ", &size, &count, &c.anchor, &ier, 8), 0);
        const int kind = 1, dir[2] = {0, 5}, zero = 0, length = 2;
        const double rotation = 0.0, at[2] = {0, 0}, none = 0.0;
        int text = 0;
        ASSERT_EQ(gycttc(&model, &kind, dir, &zero, &rotation, &zero, at, &none, &zero, &length,
                         "AB", &text, &ier, 2),
                  0)
            << ier;
        int h = -1, v = -1;
        ASSERT_EQ(aomp__GetAnchorPoint(text, &h, &v), 0);
        EXPECT_EQ(h, c.horizontal) << c.anchor;
        EXPECT_EQ(v, c.vertical) << c.anchor;
    }
    // An element without the anchor: centre and middle.
    int h = -1, v = -1;
    ASSERT_EQ(aomp__GetAnchorPoint(1, &h, &v), 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, 2);
}

// A horizontal distance between two drafting points, exploded: one anonymous block of its lines
// and text, placed at the origin; named by the mode.
TEST_F(ExplodeTest, DimensionExplodedIntoABlockPlacedAtTheOrigin) {
    for (const char* mode : {"graphic", "concept"}) {
        SCOPED_TRACE(mode);
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run("dpoint 0 0\ndpoint 10 0\n", std::string(" mode = \"") + mode + "\";");
        int model = 1, ier = 0, dim = 0, p1 = Last() - 1, p2 = Last(), zero = 0;
        const int kind[2] = {4, 3};
        const double angle = 0.0, at[2] = {5, 8}, none[2] = {0, 0};
        ASSERT_EQ(gycdbe(&model, &zero, kind, &zero, &angle, &zero, at, none, &zero, &p1, &p2,
                         none, none, &dim, &ier),
                  0)
            << ier;
        ASSERT_EQ(aomp_DimensionExplode(dim, axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(KindOf(made[0]), DXF_INSERT_TF);
        const auto insert = Read<dxf_insert>(made[0]);
        EXPECT_EQ(std::vector<double>(insert.xyzloc, insert.xyzloc + 3),
                  (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(insert.xscale, 1.0);
        EXPECT_EQ(insert.rang, 0.0);
        const auto block = Read<dxf_block>(insert.block);
        EXPECT_EQ(block.bflag, 65);
        const std::string prefix = std::strcmp(mode, "graphic") == 0 ? "*UDIM" : "*D";
        EXPECT_EQ(std::string(block.bname).rfind(prefix, 0), 0u) << block.bname;
        int lines = 0, texts = 0;
        for (MDA_PTR e : BlockEntities(insert.block)) {
            lines += KindOf(e) == DXF_LINE_TF;
            texts += KindOf(e) == DXF_TEXT_TF;
        }
        EXPECT_GE(lines, 3);  // two extension lines and the dimension line at least
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(Counted(ddf_MakeTF(99, 1)), 1);
        // Its block, for a DIMENSION: the INSERT is taken off again.
        MDA_PTR taken = 0;
        ASSERT_EQ(aomp_GetDimensionBlock(dim, axtx_MapInfo, &taken), 0) << g_said;
        EXPECT_NE(taken, 0u);
        EXPECT_EQ(Made().size(), 1u);
    }
}

TEST_F(ExplodeTest, AnnotationWithoutComponentsGivesNoBlock) {
    Run("element 98:2 i:11,0\n");
    const int empty = Annotation({});
    ASSERT_EQ(aomp_DimensionExplode(empty, axtx_MapInfo), 0) << g_said;
    EXPECT_TRUE(Made().empty());
    MDA_PTR block = 0;
    // The entity before it belongs to another element: it is not taken for the block.
    ASSERT_EQ(aomp__CreateDXFEntity(empty, 1, std::vector<double>{0, 0, 1, 1, 0, 0}.data(),
                                    axtx_MapInfo),
              0);
    EXPECT_EQ(aomp_GetDimensionBlock(empty, axtx_MapInfo, &block), -1);
    EXPECT_EQ(Made().size(), 1u);
}

// A roughness symbol of five texts at (100, 50), the fifth of height 2.5: the check mark about
// the last text's base point (95, 51.25).
hm::AnnotationData Roughness(const char* code, double rotation) {
    hm::AnnotationData a;
    for (int k = 0; k < 5; ++k) {
        hm::TextLine t;
        t.text = k == 0 ? code : "T";
        t.cx = 100, t.cy = 50, t.ax = 100, t.ay = 50;
        t.height = 2.5;
        t.rotation = k == 4 ? rotation : 0.0;
        a.texts.push_back(t);
    }
    return a;
}

TEST_F(ExplodeTest, RoughnessSymbolByItsCodeLetter) {
    const std::vector<double> ba{91.3, 51.25, 93.15, 47.8275}, ac{93.15, 47.8275, 97.5, 55.3325},
        ce{97.5, 55.3325, 95.8, 55.3325}, bd{91.3, 51.25, 95, 51.25};
    const struct {
        const char* code;
        std::vector<std::vector<double>> lines;
        std::vector<std::vector<double>> circles;  // centre and radius
    } cases[] = {
        {"A", {ba, ac}, {}},
        {"D", {ba, ac, bd}, {}},
        {"E", {ba, ac}, {{93.15, 50.25, 1.25}}},
        {"G", {ba, ac, ce, bd}, {}},
        {"K", {ba, ac, ce}, {{97.5, 55.3325, 1.25}, {93.15, 50.25, 1.25}}},
        {"z", {ba, ac, ce}, {{97.5, 55.3325, 1.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run("element 98:2 i:16,0\n");
        const int element = Annotation(Roughness(c.code, 0.0));
        ASSERT_EQ(aomp__ProcessRoughnessSymbol(element, axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), 5 + c.lines.size() + c.circles.size());
        for (int k = 0; k < 5; ++k) ASSERT_EQ(KindOf(made[k]), DXF_TEXT_TF) << k;
        std::vector<std::vector<double>> lines, circles;
        for (std::size_t k = 5; k < made.size(); ++k) {
            if (KindOf(made[k]) == DXF_CIRCLE_TF) {
                const auto ci = Read<dxf_circle>(made[k]);
                circles.push_back({ci.xyzloc[0], ci.xyzloc[1], ci.radius});
            } else {
                lines.push_back(Lines({made[k]})[0]);
            }
        }
        ExpectLines(lines, c.lines, 1e-9);
        ASSERT_EQ(circles.size(), c.circles.size());
        for (std::size_t k = 0; k < circles.size(); ++k) {
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(circles[k][j], c.circles[k][j], 1e-9);
        }
    }
}

TEST_F(ExplodeTest, RoughnessSymbolTurnsWithItsFifthText) {
    Run("element 98:2 i:16,0\n");
    const int element = Annotation(Roughness("A", 90.0));
    ASSERT_EQ(aomp__ProcessRoughnessSymbol(element, axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 7u);
    // The base points move with the turned offset (-2h, h/2): all at (98.75, 45); the figure
    // turned a quarter about that point.
    const auto lines = Lines(made, 5);
    const double px = 100 - 1.25, py = 50 - 5;
    const auto turn = [&](double x, double y) {
        // (x, y) relative to D before turning, D = (95, 51.25) in the unturned figure
        return std::vector<double>{px - (y - 51.25), py + (x - 95)};
    };
    const auto b = turn(91.3, 51.25), a = turn(93.15, 47.8275), c = turn(97.5, 55.3325);
    ExpectLines(lines, {{b[0], b[1], a[0], a[1]}, {a[0], a[1], c[0], c[1]}}, 1e-6);
}

// Texts laid out about (100, 50) and the whole symbol turned: its lines, the bar over the texts
// among them, are those of the unturned symbol turned about that point.
TEST_F(ExplodeTest, RoughnessSymbolLaidOutAndTurnedDrawsItsLinesTurned) {
    const auto symbol = [this](double degrees) {
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run("element 98:2 i:16,0\n");
        const double r = degrees * std::numbers::pi / 180.0, co = std::cos(r), si = std::sin(r);
        const double across[5][2] = {{0, 0}, {6, 4}, {6, 8}, {-10, 1}, {5, 1}};
        hm::AnnotationData a = Roughness("G", degrees);
        for (int k = 0; k < 5; ++k) {
            a.texts[k].cx = a.texts[k].ax = 100 + co * across[k][0] - si * across[k][1];
            a.texts[k].cy = a.texts[k].ay = 50 + si * across[k][0] + co * across[k][1];
            a.texts[k].rotation = degrees;
        }
        const int element = Annotation(a);
        EXPECT_EQ(aomp__ProcessRoughnessSymbol(element, axtx_MapInfo), 0) << g_said;
        return Lines(Made(), 5);
    };
    const auto flat = symbol(0.0);
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_GT(flat[2][2], flat[2][0]);  // the bar runs from the leg's top towards the texts
    for (double degrees : {90.0, 30.0, -135.0}) {
        SCOPED_TRACE(degrees);
        const double r = degrees * std::numbers::pi / 180.0, co = std::cos(r), si = std::sin(r);
        std::vector<std::vector<double>> want;
        for (const auto& l : flat) {
            std::vector<double> w(4);
            for (int e = 0; e < 4; e += 2) {
                const double u = l[e] - 100, v = l[e + 1] - 50;
                w[e] = 100 + co * u - si * v, w[e + 1] = 50 + si * u + co * v;
            }
            want.push_back(w);
        }
        // The exchange's own value of pi turns by a few 1e-9 degrees less.
        ExpectLines(symbol(degrees), want, 1e-6);
    }
}

TEST_F(ExplodeTest, RoughnessLeaderWithItsHeadAndFrameLine) {
    Run("element 98:2 i:17,0\n");
    hm::AnnotationData a = Roughness("A", 0.0);
    hm::ExtLine leader;
    leader.d = {0, 0, 10, 0, 0, 0};
    a.ext.push_back(leader);
    const int element = Annotation(a);
    ASSERT_EQ(aomp__ProcessRoughnessSymbol(element, axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 5u + 2u + 4u);
    const auto lines = Lines(made, 7);
    ExpectLines({lines[0], lines[1], lines[2]},
                {{0, 0, 10, 0}, {0, 0, std::cos(0.2), std::sin(0.2)},
                 {0, 0, std::cos(0.2), -std::sin(0.2)}},
                1e-12);
    EXPECT_EQ(lines[3][2], 10.0);
    EXPECT_EQ(lines[3][3], 0.0);
    // A symbol without the leader draws none, whatever extension lines it holds.
    if (started_) {
        aotx_Terminate();
        axtx_Terminate();
        started_ = false;
    }
    Run("element 98:2 i:16,0\n");
    const int plain = Annotation(a);
    ASSERT_EQ(aomp__ProcessRoughnessSymbol(plain, axtx_MapInfo), 0) << g_said;
    EXPECT_EQ(Made().size(), 7u);
}


// A dimension set in the concept mode: each member exported on its own, the set remembered only
// while its members are.
TEST_F(ExplodeTest, DimensionSetExportedMemberByMember) {
    const std::string state =
        "param SPELRB real 2\nparam SDEPLR real 1\nparam SINNEN real 1 2\nparam UNBWHO int 0\n"
        "param SPLCLB real 1\nparam SMODO6 int 1\nparam SMODO5 int 0\nparam SVALO5 real 0\n"
        "param UVAPRE real 0.05 0.05 0.5 0.05 0.05 0.05\nparam SCHOA2 int 2 2 2 2 2 2 2 2\n"
        "param SECHE1 real 1 1 1 1 1 1 1 1\nparam UGEHAU real 3.5\n"
        "param SSYLO1 real 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5\ndpoint 0 0\ndpoint 10 0\n";
    // The members are made after the set; a first run tells their numbers.
    std::string members = "i:0,0\n";
    int dims[2] = {}, set = 0;
    for (int run = 0; run < 2; ++run) {
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run(state + "element 98:3 i:0,0 " + members, " mode = \"concept\";");
        set = Last();
        int model = 1, ier = 0, zero = 0, p1 = set - 2, p2 = set - 1;
        const int kind[2] = {4, 3};
        const double angle = 0.0, none[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const double at[2] = {5, 8.0 + 4.0 * k};
            ASSERT_EQ(gycdbe(&model, &zero, kind, &zero, &angle, &zero, at, none, &zero, &p1, &p2,
                             none, none, &dims[k], &ier),
                      0)
                << ier;
        }
        members = "i:2,0 i:" + std::to_string(dims[0]) + ",0 i:" + std::to_string(dims[1]) + ",0\n";
        if (run == 0) continue;
        ASSERT_EQ(aotx_DispatchEntity(set, axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), 2u);
        for (MDA_PTR m : made) EXPECT_EQ(KindOf(m), DXF_DIMENSION_TF);
        // The two dimension lines, 4 apart.
        const auto a = Read<dxf_dimension>(made[0]), b = Read<dxf_dimension>(made[1]);
        EXPECT_NEAR(b.xyzdef[1] - a.xyzdef[1], 4.0, 1e-9);
        EXPECT_EQ(aotx_Current_Dimension_System, 0);
    }
    // A set listing itself is walked once: within itself it is said to be unsupported.
    aotx_Terminate();
    axtx_Terminate();
    started_ = false;
    Run(state + "element 98:3 i:0,0 i:1,0 i:" + std::to_string(set) + ",0\n",
        " mode = \"concept\";");
    ASSERT_EQ(Last(), set);
    g_said.clear();
    aotx_DispatchEntity(set, axtx_MapInfo);
    EXPECT_NE(g_said.find("not supported"), std::string::npos) << g_said;
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(aotx_Current_Dimension_System, 0);
}

}  // namespace
