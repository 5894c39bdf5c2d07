// Texts that ezdxf writes, imported through WG2REA: TEXT, MTEXT, constant ATTDEF and visible
// ATTRIB of paper space become host simple texts with the same characters in their graphism's
// font, position, height, rotation, anchor and mirroring; TEXT of model space becomes a space point
// carrying the text. Blank, tilted and invisible texts are left out with their warnings, and the
// rest of the drawing still comes in. Exported through WG1WRI, the texts are read by ezdxf with
// their characters and placement, and come back into the host as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/model/annotation_data.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

struct HostText {
    int anchor = 0;
    host::model::TextLine first;
    std::vector<std::string> lines;
};

// The simple texts of a model by the characters of their first line.
std::map<std::string, HostText> Texts(const host::model::Model& m) {
    using namespace host::model;
    std::map<std::string, HostText> out;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (r == nullptr) continue;
        const Header h = header(r);
        if (h.type != kind::kAnnotation || h.form != 1) continue;
        const AnnotationData a = load_annotation(m, e);
        if (a.texts.empty()) continue;
        HostText t{a.anchor, a.texts.front(), {}};
        for (const TextLine& line : a.texts) t.lines.push_back(line.text);
        out[a.texts.front().text] = t;
    }
    return out;
}

class TextsImport : public import_test::ImportFixture {
  protected:
    TextsImport() : ImportFixture("timp") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
        EmptyModel();
    }
    void MakeTexts(const std::string& release, const std::string& format, const std::string& file) {
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_texts.py make " + release + " " + format + " '" + file +
                                    "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(TextsImport, EveryKindComesInWithItsPlacementAndCharacters) {
    constexpr double kRad = std::numbers::pi / 180.0;
    struct Want {
        std::string text;
        double x, y, height, rotation;
        int anchor, hmirror, vmirror;
        const char* graphism;
    };
    // Anchors down the columns: 1 left top, 3 left bottom, 5 centre middle, 9 right bottom.
    const std::vector<Want> want = {
        {"A0 left", 10, 10, 2.5, 0, 3, 1, 1, "ROMAN"},
        {"A1 right", 60, 10, 3.5, 15, 9, 1, 1, "ROMAN"},
        {"A2 bottom_center", 30, 20, 4.5, 30, 6, 1, 1, "ROMAN"},
        {"A3 middle_left", 10, 30, 5.5, 45, 2, 1, 1, "ROMAN"},
        {"A4 top_right", 60, 40, 6.5, 60, 7, 1, 1, "ROMAN"},
        {"A5 middle_center", 30, 50, 7.5, 75, 5, 1, 1, "ROMAN"},
        {"A6 middle", 30, 60, 8.5, 90, 5, 1, 1, "ROMAN"},
        // Mirrored about the file's point: a backwards text (about the vertical) has its anchor
        // in the other column, an upside-down one (about the horizontal) in the other row.
        {"backwards", 80, 10, 3, 0, 9, 1, 2, "SIMPLEX"},
        {"backwards right", 60, 70, 3, 0, 3, 1, 2, "SIMPLEX"},
        {"upside down", 60, 80, 3, 0, 1, 2, 1, "STANDARD"},
        {"slanted", 80, 20, 3, 0, 3, 1, 1, "GOTHIC"},
        {Bytes({216}) + "10 " + Bytes({177}) + "0.1 45" + Bytes({176}) + " 50% " +
             Bytes({233, 't', 233}),
         80, 30, 2.5, 0, 3, 1, 1, "STANDARD"},
        {"unknown style", 80, 40, 2.5, 0, 3, 1, 1, "STANDARD"},
        {std::string(132, 'x'), 80, 60, 2.5, 0, 3, 1, 1, "STANDARD"},
        // MTEXT: bottom left, turned a quarter by its direction, the font's own braces.
        {"Line 1", 100, 10, 4, 90, 3, 1, 1, "SIMPLEX"},
        {"unbalanced brace", 100, 40, 2, 0, 5, 1, 1, "STANDARD"},
        {"turned", 100, 70, 2, 30, 1, 1, 1, "STANDARD"},  // by its rotation alone
        {"fixed", 0, 2, 2, 0, 3, 1, 1, "STANDARD"},  // in the block's detail
        {"value", 120, 65, 2, 0, 3, 1, 1, "STANDARD"},
    };
    for (const char* release : {"R2000"}) {  // MTEXT needs R2000
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            const std::string base = std::string("texts-") + release + "-" + format;
            const std::string file = dir_ + "/" + base + ".dxf";
            MakeTexts(release, format, file);
            EmptyModel();
            ASSERT_EQ(Import(file), 0) << Log(base);
            const std::map<std::string, HostText> got = Texts(*host::model::slot(1));
            EXPECT_EQ(got.size(), want.size());
            for (const Want& w : want) {
                const auto it = got.find(w.text);
                ASSERT_NE(it, got.end()) << w.text;
                const HostText& t = it->second;
                EXPECT_NEAR(t.first.ax, w.x, 1e-12) << w.text;
                EXPECT_NEAR(t.first.ay, w.y, 1e-12) << w.text;
                EXPECT_NEAR(t.first.height, w.height, 1e-12) << w.text;
                EXPECT_NEAR(t.first.rotation, w.rotation, 1e-9) << w.text;
                EXPECT_EQ(t.anchor, w.anchor) << w.text;
                EXPECT_EQ(t.first.hmirror, w.hmirror) << w.text;
                EXPECT_EQ(t.first.vmirror, w.vmirror) << w.text;
                EXPECT_EQ(t.first.graphism, w.graphism) << w.text;
            }
            // Several lines of an MTEXT, each in the font's bytes (braces at 220 and 222).
            const HostText& mtext = got.at("Line 1");
            EXPECT_EQ(mtext.lines,
                      (std::vector<std::string>{"Line 1", "Line " + Bytes({220, '2', 222}), "xy"}));
            // The slanted text: width factor 0.8 of its height by the font's spacing, slant in
            // radians.
            const HostText& slanted = got.at("slanted");
            EXPECT_NEAR(slanted.first.slant, 15.0 * kRad, 1e-12);
            EXPECT_NEAR(slanted.first.width, 0.8 * 3 * 0.68, 1e-12);
            const std::string log = Log(base);
            EXPECT_NE(log.find("DXF text contains only blanks."), std::string::npos) << log;
            EXPECT_NE(log.find("The DXF font NOSUCH was not found in the table."),
                      std::string::npos)
                << log;
            EXPECT_NE(
                log.find("DXF text that is not parallel to the XY plane cannot be processed."),
                std::string::npos)
                << log;
        }
    }
}

TEST_F(TextsImport, ModelSpaceTextIsASpacePointCarryingTheText) {
    const std::string file = dir_ + "/space.dxf";
    MakeTexts("R2000", "text", file);
    ASSERT_EQ(Import(file), 0) << Log("space");
    const host::model::Model& m = *host::model::slot(1);
    int found = 0;
    for (int e = 1; e <= m.elements(); ++e) {
        const host::model::Word* r = host::model::record(m, e);
        if (r == nullptr || host::model::header(r).type != host::model::kind::kPoint) continue;
        int n = 1, count = 0, ier = 0;
        girntx(&n, &e, &count, &ier);
        if (ier != 0 || count == 0) continue;
        char text[140];
        double at[3];
        int i = 1, length = 0, a = 0, b = 0;
        ASSERT_EQ(girtex(&n, &e, &i, &length, text, at, &a, &b, &ier, sizeof text), 0);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), "space text");
        EXPECT_EQ((std::vector<double>{at[0], at[1], at[2]}), (std::vector<double>{1, 2, 3}));
        ++found;
    }
    EXPECT_EQ(found, 1);  // the tilted one is left out
}

}  // namespace

namespace {

// A TEXT of the exported file as ezdxf reads it.
struct FileText {
    double x = 0, y = 0, height = 0, rotation = 0, width = 1;
    int halign = 0, valign = 0;
    std::string style, text;
};

std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    }
    return out;
}

class TextsRoundTrip : public TextsImport {
  protected:
    // One TEXT in each text style of the character-font table (FontTexts).
    void MakeFonts(const std::string& file) {
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_texts.py fonts R2000 '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The TEXTs ezdxf reads from a file by their characters, and its audit's error count.
    std::map<std::string, FileText> View(const std::string& file, int* audit) {
        const std::string out = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                                    "/dxf_texts.py view '" + file + "'");
        std::map<std::string, FileText> texts;
        std::istringstream in(out);
        *audit = -1;
        for (std::string row; std::getline(in, row);) {
            std::istringstream w(row);
            std::string kind, hex;
            w >> kind;
            if (kind == "AUDIT") w >> *audit;
            if (kind != "TEXT") continue;
            FileText t;
            w >> t.x >> t.y >> t.height >> t.rotation >> t.halign >> t.valign >> t.style >> t.width >>
                hex;
            t.text = hex == "-" ? "" : Unhex(hex);
            texts[t.text] = t;
        }
        return texts;
    }
};

TEST_F(TextsRoundTrip, ExportedTextsAreReadByEzdxfWithTheirCharactersAndPlacement) {
    const std::string file = dir_ + "/in.dxf", out = dir_ + "/out.dxf";
    MakeTexts("R2000", "text", file);
    ASSERT_EQ(Import(file), 0) << Log("in");
    ASSERT_EQ(Export(out), 0) << Slurp(dir_ + "/out.log");
    int audit = -1;
    const std::map<std::string, FileText> got = View(out, &audit);
    EXPECT_EQ(audit, 0);
    struct Want {
        std::string text;
        double x, y, height, rotation;
        int halign, valign;
    };
    // Bottom is written as the baseline, the middle of a "middle" text as centre middle.
    const std::vector<Want> want = {
        {"A0 left", 10, 10, 2.5, 0, 0, 0},
        {"A1 right", 60, 10, 3.5, 15, 2, 0},
        {"A2 bottom_center", 30, 20, 4.5, 30, 1, 0},
        {"A3 middle_left", 10, 30, 5.5, 45, 0, 2},
        {"A4 top_right", 60, 40, 6.5, 60, 2, 3},
        {"A5 middle_center", 30, 50, 7.5, 75, 1, 2},
        {"A6 middle", 30, 60, 8.5, 90, 1, 2},
        // Mirrored one way, justified from the other end of the box: as the file had them.
        {"backwards", 80, 10, 3, 0, 0, 0},
        {"backwards right", 60, 70, 3, 0, 2, 0},
        {"upside down", 60, 80, 3, 0, 0, 0},
        {Bytes({216}) + "10 " + Bytes({177}) + "0.1 45" + Bytes({176}) + " 50% " +
             Bytes({233, 't', 233}),
         80, 30, 2.5, 0, 0, 0},
        // 200 characters: a host line holds 132, the rest goes on in the line below.
        {std::string(132, 'x'), 80, 63.75, 2.5, 0, 0, 0},
        {std::string(68, 'x'), 80, 60, 2.5, 0, 0, 0},
        // The lines of an MTEXT one spacing (4 x 10 / 6) apart, the last at its insertion point.
        {"Line 1", 100 - 2 * 20.0 / 3.0, 10, 4, 90, 0, 0},
        {"Line {2}", 100 - 20.0 / 3.0, 10, 4, 90, 0, 0},
        {"xy", 100, 10, 4, 90, 0, 0},
        {"unbalanced brace", 100, 40, 2, 0, 1, 2},
        {"value", 120, 65, 2, 0, 0, 0},
    };
    for (const Want& w : want) {
        const auto it = got.find(w.text);
        ASSERT_NE(it, got.end()) << w.text;
        const FileText& t = it->second;
        EXPECT_NEAR(t.x, w.x, 1e-6) << w.text;  // the view prints 12 digits
        EXPECT_NEAR(t.y, w.y, 1e-6) << w.text;
        EXPECT_NEAR(t.height, w.height, 1e-9) << w.text;
        EXPECT_NEAR(t.rotation, w.rotation, 1e-9) << w.text;
        EXPECT_EQ(t.halign, w.halign) << w.text;
        EXPECT_EQ(t.valign, w.valign) << w.text;
    }
}

// The box of a host text on the box of its capitals that ezdxf gives a file's TEXT: the same
// rows, and the same edge (or middle) in the host anchor's column, where both lengths start.
void ExpectBoxOn(const HostText& t, const std::string& file_box, const std::string& what) {
    std::istringstream in(file_box);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(in >> x0 >> x1 >> y0 >> y1) << what;
    const host::model::TextLine& l = t.first;
    EXPECT_NEAR(y0, l.cy - l.height / 2, 1e-9) << what;
    EXPECT_NEAR(y1, l.cy + l.height / 2, 1e-9) << what;
    switch ((t.anchor - 1) / 3) {
        case 0:
            EXPECT_NEAR(x0, l.cx - l.length / 2, 1e-9) << what;
            break;
        case 1:
            EXPECT_NEAR((x0 + x1) / 2, l.cx, 1e-9) << what;
            break;
        default:
            EXPECT_NEAR(x1, l.cx + l.length / 2, 1e-9) << what;
    }
}

TEST_F(TextsRoundTrip, MirroredTextsLieWhereEzdxfPlacesThemInAndOut) {
    const std::string file = dir_ + "/in.dxf", out = dir_ + "/out.dxf";
    const std::string command =
        std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_texts.py mirrors '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto boxes = [](const std::string& path) {
        std::map<std::string, std::string> by_text;
        std::istringstream in(import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                                  "/dxf_texts.py boxes '" + path + "'"));
        for (std::string row; std::getline(in, row);) {
            const auto bar = row.find('|');
            if (bar != std::string::npos) by_text[row.substr(0, bar)] = row.substr(bar + 1);
        }
        return by_text;
    };
    // Each generation flag (0, backwards 2, upside down 4, both 6) by justification.
    const std::map<std::string, std::string> in = boxes(file);
    ASSERT_EQ(in.size(), 4u * 10u);
    ASSERT_EQ(Import(file), 0) << Log("in");
    const std::map<std::string, HostText> host = Texts(*host::model::slot(1));
    for (const auto& [text, box] : in) {
        const auto it = host.find(text);
        ASSERT_NE(it, host.end()) << text;
        ExpectBoxOn(it->second, box, "in " + text);
    }
    ASSERT_EQ(Export(out), 0) << Slurp(dir_ + "/out.log");
    const std::map<std::string, std::string> back = boxes(out);
    for (const auto& [text, t] : host) {
        const auto it = back.find(text);
        ASSERT_NE(it, back.end()) << text;
        ExpectBoxOn(t, it->second, "out " + text);
    }
}

TEST_F(TextsRoundTrip, HostToFileToHostKeepsEveryText) {
    const std::string file = dir_ + "/in.dxf", out = dir_ + "/out.dxf";
    MakeTexts("R2000", "text", file);
    ASSERT_EQ(Import(file), 0) << Log("in");
    const std::map<std::string, HostText> before = Texts(*host::model::slot(1));
    ASSERT_EQ(Export(out), 0) << Slurp(dir_ + "/out.log");
    EmptyModel();
    ASSERT_EQ(Import(out), 0) << Log("out");
    const std::map<std::string, HostText> after = Texts(*host::model::slot(1));
    for (const auto& [text, t] : before) {
        if (t.lines.size() > 1) {
            // Each line of a text of several lines comes back as a text of its own, in its font.
            for (const std::string& line : t.lines) EXPECT_EQ(after.count(line), 1u) << line;
            continue;
        }
        const auto it = after.find(text);
        ASSERT_NE(it, after.end()) << text;
        const HostText& u = it->second;
        EXPECT_NEAR(u.first.ax, t.first.ax, 1e-9) << text;
        EXPECT_NEAR(u.first.ay, t.first.ay, 1e-9) << text;
        EXPECT_NEAR(u.first.height, t.first.height, 1e-12) << text;
        EXPECT_NEAR(u.first.rotation, t.first.rotation, 1e-9) << text;
        EXPECT_EQ(u.first.hmirror, t.first.hmirror) << text;
        EXPECT_EQ(u.first.vmirror, t.first.vmirror) << text;
        EXPECT_EQ(u.anchor, t.anchor) << text;
    }
}

// The texts of the file of fonts: style, graphism, characters, width factor, and the spacing
// factor of the graphism's font (its characters' own width over their height).
struct FontText {
    const char *style, *graphism;
    std::string text;
    double width, spacing;
};
const std::vector<FontText>& FontTexts() {
    static const std::vector<FontText> texts = {
        {"STANDARD", "STANDARD", "std " + Bytes({233, 223, 176}), 0.75, 0.815},
        {"ISO", "ISO", "iso " + Bytes({241, 199, 177}), 1.3, 0.815},
        {"ROMANS", "ROMAN", "roman " + Bytes({162, 166, 172, 176, 177, 216}), 0.9, 0.68},
        {"SIMPLEX", "SIMPLEX", "simplex " + Bytes({228, 229, 214, 196, 197, 233, 252}), 1.0, 0.68},
        {"GOTHICE", "GOTHIC", "gothic " + Bytes({220, 167, 214, 228, 252, 246, 196, 223}), 1.15, 0.68},
        {"ITALICC", "ITALIC", "italic " + Bytes({233, 163, 167, 231, 224, 232, 242, 176, 236}), 0.6,
         0.68},
    };
    return texts;
}

// The text of a graphism among texts by their characters.
std::map<std::string, HostText>::const_iterator ByGraphism(const std::map<std::string, HostText>& texts,
                                                           const char* graphism) {
    return std::find_if(texts.begin(), texts.end(),
                        [&](const auto& t) { return t.second.first.graphism == graphism; });
}

// A text in each font family of the character-font table, of letters and signs its font holds in
// places of its own: written in its table style, which the file defines, read by ezdxf with the
// same characters, and back in the host in the same graphism with the same bytes.
TEST_F(TextsRoundTrip, EachFontFamilyKeepsItsCharactersThroughTheFile) {
    const std::string file = dir_ + "/fonts.dxf", out = dir_ + "/fonts-out.dxf";
    MakeFonts(file);
    ASSERT_EQ(Import(file), 0) << Log("fonts");
    const std::map<std::string, HostText> before = Texts(*host::model::slot(1));
    ASSERT_EQ(before.size(), 6u);
    ASSERT_EQ(Export(out), 0) << Slurp(dir_ + "/fonts-out.log");
    int audit = -1;
    const std::map<std::string, FileText> got = View(out, &audit);
    EXPECT_EQ(audit, 0);
    const std::string styles = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                                   "/dxf_texts.py view '" + out + "'");
    for (const FontText& w : FontTexts()) {
        SCOPED_TRACE(w.style);
        EXPECT_NE(styles.find(std::string("STYLE ") + w.style + " "), std::string::npos) << styles;
        const auto it = got.find(w.text);
        ASSERT_NE(it, got.end()) << styles;
        EXPECT_EQ(it->second.style, w.style);
    }
    EmptyModel();
    ASSERT_EQ(Import(out), 0) << Log("fonts-out");
    const std::map<std::string, HostText> after = Texts(*host::model::slot(1));
    EXPECT_EQ(after.size(), before.size());
    for (const FontText& w : FontTexts()) {
        SCOPED_TRACE(w.style);
        const auto was = ByGraphism(before, w.graphism);
        ASSERT_NE(was, before.end());
        const auto it = after.find(was->first);
        ASSERT_NE(it, after.end());
        EXPECT_EQ(it->second.first.graphism, w.graphism);
    }
}

// A text comes in as wide as the file's width factor makes its font's own characters; it goes out
// with that width factor again and comes back in as wide as it was, in fonts of different spacing.
TEST_F(TextsRoundTrip, WidthKeepsThroughTheFileAndBack) {
    const std::string file = dir_ + "/widths.dxf", out = dir_ + "/widths-out.dxf";
    MakeFonts(file);
    ASSERT_EQ(Import(file), 0) << Log("widths");
    const std::map<std::string, HostText> before = Texts(*host::model::slot(1));
    for (const FontText& w : FontTexts()) {
        SCOPED_TRACE(w.style);
        const auto it = ByGraphism(before, w.graphism);
        ASSERT_NE(it, before.end());
        const double width = w.width * 2.5 * w.spacing;
        EXPECT_NEAR(it->second.first.width, width, 1e-12 * width);
    }
    ASSERT_EQ(Export(out), 0) << Slurp(dir_ + "/widths-out.log");
    int audit = -1;
    const std::map<std::string, FileText> got = View(out, &audit);
    EXPECT_EQ(audit, 0);
    for (const FontText& w : FontTexts()) {
        SCOPED_TRACE(w.style);
        const auto it = got.find(w.text);
        ASSERT_NE(it, got.end());
        EXPECT_NEAR(it->second.width, w.width, 1e-12 * w.width);
    }
    EmptyModel();
    ASSERT_EQ(Import(out), 0) << Log("widths-out");
    const std::map<std::string, HostText> after = Texts(*host::model::slot(1));
    for (const FontText& w : FontTexts()) {
        SCOPED_TRACE(w.style);
        const auto was = ByGraphism(before, w.graphism), is = ByGraphism(after, w.graphism);
        ASSERT_NE(was, before.end());
        ASSERT_NE(is, after.end());
        EXPECT_NEAR(is->second.first.width, was->second.first.width,
                    1e-12 * was->second.first.width);
    }
}

// A text longer than a host line goes on in lines of its own; lines past the host's number are
// cut; both are named with the text's handle.
TEST_F(TextsImport, ALongTextKeepsWhatTheHostHoldsAndEveryCutIsNamed) {
    const std::string file = dir_ + "/long.dxf";
    ASSERT_EQ(std::system((std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_texts.py long '" + file + "'").c_str()), 0);
    std::map<std::string, std::string> handles;
    {
        std::ifstream in(file + ".handles");
        for (std::string name, handle; in >> name >> handle;) handles[name] = handle;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Import(file), 0) << Log("long");
    testing::internal::GetCapturedStdout();
    const auto texts = Texts(*host::model::slot(1));
    std::string words;
    for (int k = 0; k < 30; ++k) words += (k ? " w" : "w") + std::string(8 - std::to_string(k).size(), '0') + std::to_string(k);
    const auto text = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first.starts_with("w0000"); });
    ASSERT_NE(text, texts.end());
    std::string joined;
    for (const std::string& line : text->second.lines) {
        EXPECT_LE(line.size(), 132u);
        joined += line;
    }
    EXPECT_EQ(text->second.lines.size(), 3u);
    EXPECT_EQ(joined, words);
    const auto mtext = texts.find("p0");
    ASSERT_NE(mtext, texts.end());
    ASSERT_EQ(mtext->second.lines.size(), 254u);
    EXPECT_EQ(mtext->second.lines.back(), "p253");
    const std::string log = Log("long");
    EXPECT_NE(log.find("A line of the text of the DXF/DWG entity with handle " + handles["TEXT"] +
                       " holds 299 characters, more than the 132 of a Velka text line"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The text of the DXF/DWG entity with handle " + handles["MTEXT"] +
                       " has 260 lines, more than the 254 of a Velka text: its last 6 lines were left out."),
              std::string::npos)
        << log;
    // A kanji line is broken between characters: the one of a single byte puts every boundary
    // after it on an odd byte, so the first line ends at 131.
    const auto kanji = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first.starts_with("\x81\x40"); });
    ASSERT_NE(kanji, texts.end());
    const std::vector<std::string>& cut = kanji->second.lines;
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 131u);
    EXPECT_EQ(cut[1].size(), 72u);
    // The second line goes on with the letter of the first line's 64th: "M", as its 12th.
    EXPECT_EQ(cut[1].substr(0, 2), cut[0].substr(3 + 2 * 12, 2));
    EXPECT_NE(log.find("A line of the text of the DXF/DWG entity with handle " + handles["KANJI"] + " holds "),
              std::string::npos)
        << log;
}

// Texts of files of release 2007 on are UTF-8, those of release 2000 in the drawing's code page
// with escapes for the characters beyond it: either way a character of ISO 8859-1 comes in as
// itself, and one the host's character set cannot hold becomes "_", named with its text's handle.
TEST_F(TextsImport, CharactersComeInFromTheFilesCodePageAndThoseTheHostCannotHoldAreNamed) {
    for (const char* release : {"R2000", "R2007", "R2010"}) {
        SCOPED_TRACE(release);
        const std::string file = dir_ + "/unicode.dxf";
        ASSERT_EQ(std::system((std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_texts.py unicode " + release +
                               " '" + file + "'")
                                  .c_str()),
                  0);
        std::map<std::string, std::string> handles;
        {
            std::ifstream in(file + ".handles");
            for (std::string name, handle; in >> name >> handle;) handles[name] = handle;
        }
        EmptyModel();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Import(file), 0) << Log("unicode");
        testing::internal::GetCapturedStdout();
        const auto texts = Texts(*host::model::slot(1));
        std::vector<std::string> got;
        for (const auto& [first, t] : texts) got.push_back(first);
        // The host's fonts take ISO 8859-1 as it is.
        EXPECT_EQ(got, (std::vector<std::string>{"Gr" + Bytes({0xFC, 0xDF}) + "e", "_", "____", "____."})) << Log("unicode");
        const std::string log = Log("unicode");
        for (const auto& [name, n, first] : {std::tuple{"CYRILLIC", 4, "041F"}, std::tuple{"MCYRILLIC", 4, "0414"},
                                             std::tuple{"Y", 1, "0178"}}) {
            const std::string named = "The text of the DXF/DWG entity with handle " + handles[name] + " holds " +
                                      std::to_string(n) + " characters that the Velka character set cannot hold, "
                                      "the first U+" + first + ": each became \"_\".";
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        EXPECT_EQ(log.find("handle " + handles["LATIN"] + " holds"), std::string::npos) << log;
    }
}

}  // namespace
