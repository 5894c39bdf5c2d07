// Host texts made by the import: the text state set for several lines, heights the host cannot
// draw, lines cut to the host's limits, kanji texts, overline and underline, graphisms the project
// lacks, and texts carried by space points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/annotation_data.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "import_run_fixture.h"

namespace {

using aimp_test::g_import_said;

// Texts are made through the import's calls and then read back from the host model in slot 1, so
// the checks see what the model holds and not just the return code. What the import reports to the
// user is looked up in g_import_said.
class HostTexts : public aimp_test::ImportRun {
  protected:
    // Looked up on every call, because a test may clear the slots and put a new model into slot 1
    // between two reads.
    static const host::model::Model& Model() { return *host::model::slot(1); }
    static host::model::AnnotationData Text(int element) {
        return host::model::load_annotation(Model(), element);
    }
    // A simple text of the lines at (10, 20), left bottom, graphism SIMPLEX unless given.
    static KXX_CODE Make(std::vector<std::string> lines, int* element, double height = 2.5,
                         int anchor = 3, double spacing = -1.0, const char* graphism = "SIMPLEX") {
        // The pointers lead into the strings of the by-value parameter, which stay in place until
        // the call below has returned. A spacing of -1 leaves the host's own line spacing, and the
        // element is set even in a case where the call returns an error.
        std::vector<const char*> p;
        for (const std::string& l : lines) p.push_back(l.c_str());
        const double at[3] = {10, 20, 0};
        return aicr_SimpleText(at, height, static_cast<int>(p.size()), p.data(), 0.0, height, 0.0,
                               graphism, 1, anchor, 1, 5, spacing, 1, 1, 1, element);
    }
    // A paper-space DXF TEXT; `adjust` changes its fields before it is mapped.
    template <class Adjust>
    static MDA_PTR DxfText(const char* text, Adjust adjust) {
        // The insertion point (10, 20) and the alignment point (30, 40) share no coordinate, so a
        // test can tell from the host text which of them each coordinate was taken from.
        const double at[3] = {10, 20, 0}, aln[3] = {30, 40, 0};
        MDA_PTR ptr = 0;
        EXPECT_EQ(
            dxcr_Text(0, 0, at, 2.5, text, 0, 1, 0, "SIMPLEX", 0, 0, 0, aln, axtx_DXFModel, &ptr),
            0);
        void* e = nullptr;
        // The fields are changed between this lock and the unlock with the modified flag. The
        // reference given to adjust is meant for that span and should not be kept by the caller.
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        auto* t = static_cast<dxf_text*>(e);
        t->dxfhdr.space = 1;
        std::copy_n(aln, 3, t->xyzaln);
        adjust(*t);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    // The simple texts of the model, the last made first.
    static std::vector<host::model::AnnotationData> MadeTexts() {
        std::vector<host::model::AnnotationData> out;
        // Counting down from the highest element puts the newest annotation at the front. Tests
        // that make several texts in one model rely on this and read front() after each one.
        // Numbers without a record are passed over.
        for (int e = Model().elements(); e >= 1; --e) {
            const host::model::Word* r = host::model::record(Model(), e);
            if (r != nullptr && host::model::header(r).type == host::model::kind::kAnnotation) {
                out.push_back(Text(e));
            }
        }
        return out;
    }
};

TEST(MtextCodes, FormattingIsRemovedAndParagraphsAndEscapesKept) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Codes with a value run to their semicolon and vanish with it, a stacked fraction together
    // with its digits: 1\S1/2;3 gives 13. Without a semicolon the code takes the rest of the text,
    // as in "cut \Fno end". Escapes for characters and \P stay, because later steps read them.
    // Braces go whether or not they pair up, unless a backslash precedes them.
    for (const Case& c : {
             Case{"{\\fArial|b1;Line 1}\\PLine 2", "Line 1\\PLine 2"},
             Case{"\\A1;abc", "abc"},
             Case{"\\{x\\} a\\\\b c\\;", "{x} a\\b c;"},
             Case{"\\Lunder\\l \\Oover\\o a\\~b", "under over ab"},
             Case{"1\\S1/2;3 \\H2.5x;\\C1;\\T1.1;\\Q15;\\W0.8;end", "13 end"},
             Case{"unbalanced {\\H2;brace", "unbalanced brace"},
             Case{"}}{{", ""},
             Case{"cut \\Fno end", "cut "},
             Case{"\\A", ""},
             Case{"\\U+00E9 \\M+18341 \\P", "\\U+00E9 \\M+18341 \\P"},
         }) {
        std::string text = c.in;
        // The parser shortens the characters inside the string's own buffer, so the string keeps
        // its old size. The result ends at the new terminator, which is why it is compared as a C
        // string.
        dxfvlk_mtext_parse_in_place(text.data());
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
}

TEST_F(HostTexts, TextJustificationMirroringAndFitReachTheHostText) {
    struct Case {
        const char* what;
        int hjust, vjust, tflag;
        double xscale;
        int anchor, fit;
        double x, y, width;
    };
    // Anchors count down the columns: 1 to 3 are left top, middle and bottom, 4 to 6 centre, 7 to
    // 9 right. Right bottom is 9; backwards swaps right for left and gives 3, upside down swaps
    // bottom for top and gives 7, and both give 1. Fitted and aligned texts keep the left column
    // even when backwards, and stand at the insertion point. The centre bottom row takes its x
    // from the alignment point and its y from the insertion point.
    for (const Case& c : {
             Case{"left", 0, 0, 0, 1.0, 3, 1, 10, 20, 2.5 * 0.68},
             Case{"right", 2, 0, 0, 1.0, 9, 1, 30, 40, 2.5 * 0.68},
             Case{"right, backwards", 2, 0, 2, 1.0, 3, 1, 30, 40, 2.5 * 0.68},
             Case{"right, upside down", 2, 0, 4, 1.0, 7, 1, 30, 40, 2.5 * 0.68},
             Case{"right, backwards upside down", 2, 0, 6, 1.0, 1, 1, 30, 40, 2.5 * 0.68},
             Case{"centre bottom", 1, 1, 0, 1.0, 6, 1, 30, 20, 2.5 * 0.68},
             Case{"middle", 4, 0, 0, 1.0, 5, 1, 30, 40, 2.5 * 0.68},
             Case{"fitted", 5, 0, 0, 100.0, 3, 2, 10, 20, 2.5 * 0.68},
             Case{"fitted, backwards", 5, 0, 2, 100.0, 3, 2, 10, 20, 2.5 * 0.68},
             Case{"aligned, backwards upside down", 3, 0, 6, 1.0, 1, 1, 10, 20, 2.5 * 0.68},
         }) {
        // The name of the case is also the content of the text, so the first check below shows
        // that front() is the text of this case and not one left from an earlier round.
        const MDA_PTR text = DxfText(c.what, [&](dxf_text& t) {
            t.hjust = c.hjust;
            t.vjust = c.vjust;
            t.tflag = c.tflag;
            t.xscale = c.xscale;
        });
        // The width stays 2.5 * 0.68 = 1.7 even for the fitted rows with their scale of 100: there
        // the fit value 2 is what carries the fitting.
        ASSERT_EQ(aimp_DXFTextToSimpleText(text, nullptr), 0) << g_import_said;
        const auto made = MadeTexts();
        ASSERT_FALSE(made.empty());
        const auto& a = made.front();
        EXPECT_EQ(a.texts[0].text, c.what);
        EXPECT_EQ(a.anchor, c.anchor) << c.what;
        EXPECT_EQ(a.texts[0].fit, c.fit) << c.what;
        EXPECT_NEAR(a.texts[0].ax, c.x, 1e-12) << c.what;
        EXPECT_NEAR(a.texts[0].ay, c.y, 1e-12) << c.what;
        EXPECT_NEAR(a.texts[0].width, c.width, 1e-12) << c.what;
    }
}

TEST_F(HostTexts, TextsOffTheDrawingPlaneAreLeftOutAndUpsideDownOnesTaken) {
    // A tilt of 0.01 against a z of 1 is already enough for the text to be left out. Leaving it
    // out is no failure: the call returns 0, and the message is the trace it leaves.
    const MDA_PTR tilted = DxfText("tilted", [](dxf_text& t) {
        t.dxfhdr.extrusion[0] = 0.01;
        t.dxfhdr.extrusion[2] = 1.0;
    });
    ASSERT_EQ(aimp_DXFTextToSimpleText(tilted, nullptr), 0);
    EXPECT_TRUE(MadeTexts().empty());
    EXPECT_NE(g_import_said.find("DXF text that is not parallel to the XY plane"), std::string::npos);
    // An extrusion pointing straight down still has the text parallel to the XY plane, so it is
    // made.
    const MDA_PTR below = DxfText("below", [](dxf_text& t) {
        t.dxfhdr.extrusion[0] = 0.0;
        t.dxfhdr.extrusion[2] = -1.0;
    });
    ASSERT_EQ(aimp_DXFTextToSimpleText(below, nullptr), 0) << g_import_said;
    ASSERT_EQ(MadeTexts().size(), 1u);
    const MDA_PTR blank = DxfText(" \t ", [](dxf_text&) {});
    ASSERT_EQ(aimp_DXFTextToSimpleText(blank, nullptr), 0);
    // The count is still the one text from the step before: the blank one returned 0 without
    // adding an annotation.
    EXPECT_EQ(MadeTexts().size(), 1u);
    EXPECT_NE(g_import_said.find("DXF text contains only blanks."), std::string::npos);
}

TEST_F(HostTexts, TheTextOfADimensionBlockSetsTheTextHeight) {
    // Builds a block from entities that already exist. The vector comes by value, which gives the
    // call a writable array of pointers, and the names are writable arrays as well.
    const auto block = [](std::vector<MDA_PTR> entities) {
        char name[] = "*D1";
        char name2[] = "*D1";
        const double base[3] = {0, 0, 0};
        MDA_PTR b = 0;
        EXPECT_EQ(dxcr_Block(0, 0, 1, name, name2, "", base, "", static_cast<int>(entities.size()),
                             0, entities.data(), nullptr, axtx_DXFModel, &b),
                  0);
        return b;
    };
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    MDA_PTR line = 0;
    ASSERT_EQ(dxcr_Line(0, 0, a, b, z, 0.0, axtx_DXFModel, &line), 0);
    std::string text;
    // A block with no text in it yields "<>", the DXF mark for the measured value, so the
    // dimension shows its measurement.
    ASSERT_EQ(aimp__RetrieveBlockText(block({line}), &text), 0);
    EXPECT_EQ(text, "<>");

    dxf_mtext* m = nullptr;
    ASSERT_EQ(dxcr__New(axtx_DXFModel, DXF_MTEXT_TF, &m), 0);
    // The 16 bytes hold the eight characters of the text and its terminator. Text and height are
    // filled in before the entity is finished, while m may still be written through.
    ASSERT_EQ(mda_Malloc(0, m, 16, &m->text), 0);
    std::strcpy(m->text, "\\A1;12.5");
    m->height = 3.5;
    MDA_PTR mtext = 0;
    ASSERT_EQ(dxcr__Finish(0, m, 0, &mtext, DXCR_NO_REFS, __FILE__, __LINE__), 0);
    ASSERT_EQ(aimp__RetrieveBlockText(block({line, mtext}), &text), 0) << g_import_said;
    EXPECT_EQ(text, "12.5");
    // Besides returning the text, the call leaves the MTEXT's height in the host's text state,
    // where the dimension's own text takes it from. The formatting code \A1; has been removed from
    // the text by then.
    EXPECT_DOUBLE_EQ(host::model::state_real(Model(), "UGEHAU", -1.0), 3.5);
}

TEST_F(HostTexts, SeveralLinesSetJustificationAndSpacingFromTheAnchor) {
    struct Case {
        int anchor;
        double spacing;
        int justification;
        double between;  // -1: the host's own spacing is kept
    };
    // The column of the anchor gives the justification: 2 is in the left one and gives 1, 5 in the
    // centre gives 2, 8 on the right gives 3. The spacing is height * factor * 10 / 6, so a height
    // of 5 gives 8.33 for factor 1 and 16.67 for factor 2.
    for (const Case& c : {Case{2, 1.0, 1, 5 * 10.0 / 6.0}, Case{5, 2.0, 2, 5 * 2 * 10.0 / 6.0},
                          Case{8, -1.0, 3, -1.0}}) {
        // Each round starts from a new model, because the text state lives in it. Otherwise the
        // last case, which sets no spacing, would find the 16.67 of the case before it instead of
        // the default -1 handed to state_real.
        host::model::clear_all();
        std::string why;
        host::model::put(1, host::model::build("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                                               "view 1 0 0 0 -500 500 -400 400\n",
                                               &why));
        int element = 0;
        ASSERT_EQ(Make({"one", "two"}, &element, 5.0, c.anchor, c.spacing), 0) << g_import_said;
        EXPECT_EQ(host::model::state_int(Model(), "SJUSTE", -1), c.justification) << c.anchor;
        EXPECT_EQ(host::model::state_int(Model(), "ULINUM", -1), 0);
        EXPECT_NEAR(host::model::state_real(Model(), "UHAULI", -1.0), c.between, 1e-12) << c.anchor;
        const auto a = Text(element);
        ASSERT_EQ(a.texts.size(), 2u);
        EXPECT_EQ(a.texts[1].text, "two");
        EXPECT_EQ(a.anchor, c.anchor);
    }
}

TEST_F(HostTexts, HeightsTheHostCannotDrawAreWidenedOrReported) {
    int element = 0;
    // A height of zero is replaced by 1 without a word to the user. This has to be checked before
    // the next text, whose message would fill g_import_said.
    ASSERT_EQ(Make({"flat"}, &element, 0.0), 0);
    EXPECT_DOUBLE_EQ(Text(element).texts[0].height, 1.0);
    EXPECT_TRUE(g_import_said.empty()) << g_import_said;
    // Below the host's smallest height in millimetres: said, still made at its height.
    ASSERT_EQ(Make({"tiny"}, &element, 0.1), 0) << g_import_said;
    EXPECT_DOUBLE_EQ(Text(element).texts[0].height, 0.1);
    EXPECT_NE(g_import_said.find("The minimum text height in Velka is 0.2mm."), std::string::npos);
    EXPECT_NE(g_import_said.find("The offending text is : tiny"), std::string::npos) << g_import_said;
}

// A line longer than a host line goes on in a line of its own, lines past the host's number are
// cut, and both are said; an empty line holds its place.
TEST_F(HostTexts, LongLinesGoOnInLinesOfTheirOwnLinesPastTheLimitAreCutAndEmptyLinesHoldTheirPlace) {
    int element = 0;
    // The 303 lines given become 304, because the 200 characters split into 132 and 68. The host
    // takes 254: the two parts, the blank, the c and then 250 numbered lines, l0 to l249. The
    // other 50 are the ones the message counts.
    std::vector<std::string> lines = {std::string(200, 'a'), "", "c"};
    for (int k = 0; k < 300; ++k) lines.push_back("l" + std::to_string(k));
    ASSERT_EQ(Make(lines, &element), 0) << g_import_said;
    const auto a = Text(element);
    ASSERT_EQ(a.texts.size(), static_cast<std::size_t>(AICR_LINES_MAX));
    EXPECT_EQ(a.texts[0].text, std::string(132, 'a'));
    EXPECT_EQ(a.texts[1].text, std::string(68, 'a'));
    EXPECT_EQ(a.texts[2].text, " ");
    EXPECT_EQ(a.texts[3].text, "c");
    EXPECT_EQ(a.texts.back().text, "l249");
    EXPECT_NE(g_import_said.find("holds 200 characters, more\nthan the 132 of a Velka text line"),
              std::string::npos)
        << g_import_said;
    EXPECT_NE(g_import_said.find("has 304 lines, more than the 254 of\na Velka text: its last 50 lines"),
              std::string::npos)
        << g_import_said;
}

TEST_F(HostTexts, AMultibyteEscapeMakesTheWholeTextKanji) {
    int element = 0;
    // The escape stands in the second line, yet the first one changes too: its A becomes the
    // full-width 0x82 0x60. One text needs one font, so SIMPLEX gives way to CHR_KANJ in both
    // lines.
    ASSERT_EQ(Make({"A", "\\M+188A0"}, &element), 0) << g_import_said;
    const auto a = Text(element);
    ASSERT_EQ(a.texts.size(), 2u);
    EXPECT_EQ(a.texts[0].graphism, "CHR_KANJ");
    EXPECT_EQ(a.texts[1].graphism, "CHR_KANJ");
    EXPECT_EQ(a.texts[0].text, "\x82\x60");
    EXPECT_EQ(a.texts[1].text, "\x88\xA0");
}

// A kanji line over the host's limit loses whole characters: a one-byte character ahead of the
// double-byte ones would otherwise leave the last code's lead byte without its trail.
TEST_F(HostTexts, AKanjiLineIsCutBetweenItsCharacters) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += s;
        return out;
    };
    const std::string blank = "\x81\x40", pairs = repeat("\\M+18140", 66);
    struct Case {
        std::string line, want;
    };
    // 66 double-byte characters fill the limit of 132 bytes. With one single byte ahead there are
    // 133, and a cut at 132 would split the last pair, so 1 + 65 * 2 = 131 bytes are kept. Two
    // single bytes ahead make 2 + 130 = 132, which fits exactly. In the last row the single byte
    // at the end is what goes.
    const Case cases[] = {
        {"\\U+00B0" + pairs, "\xB0" + repeat(blank, 65)},
        {"\\U+00B0\\U+00B1" + pairs, "\xB0\xB1" + repeat(blank, 65)},
        {pairs + "\\U+00B0", repeat(blank, 66)},
    };
    for (const Case& c : cases) {
        int element = 0;
        ASSERT_EQ(Make({c.line}, &element), 0) << g_import_said;
        EXPECT_EQ(Text(element).texts.at(0).text, c.want) << c.line.substr(0, 14);
    }
}

TEST_F(HostTexts, ScoringCodesOfTheFirstLineOnly) {
    int element = 0;
    // The overline covers ab, so it starts at 1 and ends at 3, one past the b. The underline codes
    // of the second line are taken out of its text but leave no scoring there.
    ASSERT_EQ(Make({"%%oab%%ocd", "e%%uf%%u"}, &element), 0) << g_import_said;
    const auto a = Text(element);
    EXPECT_EQ(a.texts[0].text, "abcd");
    EXPECT_EQ((std::vector<int>{a.texts[0].scoring, a.texts[0].first, a.texts[0].last}),
              (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(a.texts[1].text, "ef");
    EXPECT_EQ(a.texts[1].scoring, 0);
}

TEST_F(HostTexts, AGraphismTheProjectLacksIsReportedAndTheTextStillMade) {
    int element = 0;
    // A nonzero return does not mean that nothing was made: the element number is still handed
    // back, and a caller that drops it on error would lose track of the text in the model.
    EXPECT_NE(Make({"text"}, &element, 2.5, 3, -1.0, "NOSUCHFONT"), 0);
    EXPECT_NE(g_import_said.find("The specified graphism, NOSUCHFONT, was not found"), std::string::npos)
        << g_import_said;
    ASSERT_NE(element, 0);
    EXPECT_EQ(Text(element).texts[0].text, "text");
}

TEST_F(HostTexts, SpaceTextsSizeTheirCharactersAndSkipEmptyLines) {
    struct Case {
        double height;
        int size;
    };
    // The stored height comes from the character size and not from the height asked for: 5 gives
    // size 2 and a stored height of 4, 20 gives size 4 and 8. Heights of 1 and 0.2 both end at
    // size 1, which is stored as 2.
    for (const Case& c : {Case{5, 2}, Case{20, 4}, Case{1, 1}, Case{0.2, 1}}) {
        const char* lines[] = {"shown", "%%o"};
        const double at[3] = {1, 2, 3};
        int point = 0;
        ASSERT_EQ(aicr_SpaceText(at, c.height, 2, lines, 30.0, "$$OLD", 3, 1, 1, 1, &point), 0)
            << g_import_said;
        int n = 1, count = 0, ier = 0;
        girntx(&n, &point, &count, &ier);
        ASSERT_EQ(count, 1);  // the line of no characters made no point
        const auto a = Text(point);
        EXPECT_DOUBLE_EQ(a.texts[0].height, 2.0 * c.size) << c.height;
        EXPECT_EQ(a.texts[0].text, "shown");
        EXPECT_EQ(a.texts[0].colour, 3);
    }
}

TEST_F(HostTexts, ADrawingInCodePage850IsReadAsISO88591BeforeTheFont) {
    // Runs both import steps as a text creation does. The code page is looked up from the drawing
    // during the call, so the same bytes give other results once the header below has been
    // changed.
    const auto line = [](const char* dxf, const char* font) {
        std::string resolved, out;
        int markers[AICR_MARKERS] = {-1, -1, -1, -1};
        EXPECT_EQ(aicr__ProcessDXFText(dxf, &resolved, font, markers), 0);
        EXPECT_EQ(aicr__ProcessVelkaFont(font, resolved, &out), 0);
        return out;
    };
    // In the Windows code page of other drawings 130 is a low quotation mark, which the host
    // cannot hold.
    EXPECT_EQ(line("\x82", "ISO1"), "_");
    MDA_PTR header = 0;
    ASSERT_EQ(axtx_GetHeaderPtr(&header), 0);
    // The model may come without a header, and the code page is a field of it, so one is allocated
    // first. It is unlocked at once to let both paths meet at the same lock.
    if (header == 0) {
        void* e = nullptr;
        ASSERT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_HEADER_TF, &e, &header), 0);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, header);
    }
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, header, &e), 0);
    dxfi__CopyName(static_cast<dxf_header*>(e)->dwgcodepage, 256, "dos850");
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, header);
    EXPECT_EQ(aicr__IsIBM850CodePage(), 1);
    // e acute of code page 850 is 233 in the file's set, then the German font's 233 stays.
    EXPECT_EQ(line("\x82", "ISO1"), "\xE9");
    EXPECT_EQ(line("\x82%%d", "QFDT"), "\xE9\xEF");
    // Codes and escapes stand for the same characters in every code page: the diameter sign
    // stays the diameter sign and the escape of e acute stays e acute.
    EXPECT_EQ(line("%%c", "QFDT"), "\xF5");
    EXPECT_EQ(line("\\U+00E9\\U+00D8", "ISO1"), "\xE9\xD8");
    // A byte given by its number is a byte of the drawing's code page, like the file's own.
    EXPECT_EQ(line("%%130", "ISO1"), "\xE9");
    // A byte after the percent signs that is no code stands for itself, a byte of the file.
    EXPECT_EQ(line("%%\x82", "ISO1"), "\xE9");
    // 157 is the capital O with stroke in code page 850, which is 216 in ISO 8859-1. The percent
    // signs are dropped, and the byte is converted as if it stood alone.
    EXPECT_EQ(line("%%\x9D", "ISO1"), "\xD8");
}

}  // namespace
