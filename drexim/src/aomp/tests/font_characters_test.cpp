// Host font characters rewritten for the drawing file: national letters, tolerance glyphs, code
// page 850 and the Japanese fonts' multibyte escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aomp/aomp.h"
#include "aimp/aimp_texts.h"
#include "aomp/aomp_texts.h"
#include "kxelib/mpm/mpm.h"

namespace {

std::string BytesFontCharacters(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string Convert(const std::string& text, const char* font) {
    std::string out = "stale";
    EXPECT_EQ(aomp__ProcessVELKAText(text.c_str(), &out, font), 0);
    return out;
}

struct Case {
    const char* font;
    std::string in;
    std::string out;
};

TEST(ExportFontCharacters, EachFontFamilyMapsItsOwnBytesThenTheSharedOnes) {
    const std::vector<Case> cases = {
        // National letters on the places of ASCII punctuation.
        {"QFDT", BytesFontCharacters({33, 64, 92, 123, 125, 203, 213, 229}),
         BytesFontCharacters({220, 167, 214, 228, 252, 246, 196, 223})},
        {"QFFC", BytesFontCharacters({33, 35, 64, 92, 123, 125, 203, 213, 229}),
         BytesFontCharacters({167, 163, 224, 231, 233, 232, 249, 176, 168})},
        {"QFIT", BytesFontCharacters({33, 35, 64, 92, 123, 125, 203, 213, 229}),
         BytesFontCharacters({233, 163, 167, 231, 224, 232, 242, 176, 236})},
        // The font's own 221 gives back the bar, while its 124 follows the shared rule.
        {"QFSD", BytesFontCharacters({33, 35, 36, 96, 154, 217, 218, 219, 220, 221, 222, 223, 225, 124}),
         BytesFontCharacters({164, 196, 197, 233, 220, 96, 35, 64, 123, 124, 125, 92, 223, 33})},
        {"QFHB", BytesFontCharacters({95, 126, 213, 239}), BytesFontCharacters({166, 172, 162, 176})},
        {"QFUK", BytesFontCharacters({36, 126, 203, 229}), BytesFontCharacters({163, 172, 166, 175})},
        {"QFUS", BytesFontCharacters({126, 203, 213, 36}), BytesFontCharacters({172, 166, 162, 36})},
        // Tolerance glyphs as the letters of the file's tolerance font; 245 is its own, not the
        // shared diameter.
        {"QFIS", BytesFontCharacters({98, 110, 111, 113, 116, 117, 118, 119, 121, 122, 235, 242, 243, 245, 252}),
         BytesFontCharacters({111, 117, 101, 107, 98, 121, 122, 116, 95, 95, 113, 118, 120, 110, 119})},
        {"QFFT", BytesFontCharacters({98, 120, 239}), BytesFontCharacters({111, 120, 176})},
        // No routine of its own: ASCII kept, the shared symbols, `_` for the rest.
        {"QFES", BytesFontCharacters({65, 239, 240, 245, 253, 254, 255, 124, 200}),
         BytesFontCharacters({65, 176, 177, 216, 181, 183, 95, 33, 95})},
        {"", BytesFontCharacters({97, 239}), BytesFontCharacters({97, 176})},
        // Code page 850: letters that ISO 8859-1 has, `_` for box drawing and the last two.
        {"I850", BytesFontCharacters({65, 130, 154, 159, 196, 213, 242, 248, 253, 254, 255, 239}),
         BytesFontCharacters({65, 233, 220, 95, 95, 95, 95, 176, 178, 95, 95, 180})},
        {"ISO1", BytesFontCharacters({65, 159, 233, 239, 255}), BytesFontCharacters({65, 95, 233, 239, 255})},
        // Katakana and the yen sign as multibyte escapes, the rest by the shared rule.
        {"QFJP", BytesFontCharacters({97, 98, 36}), "\\M+18341\\M+18343\\M+1818F"},
        {"QFJP", BytesFontCharacters({166, 65, 239, 192}), "\\M+18340A" + BytesFontCharacters({176, 95})},
        // Full-width digits and letters come back to ASCII; a kanji stays an escape.
        {"KANK", BytesFontCharacters({0x82, 0x50, 0x82, 0x60, 0x82, 0x81, 0x88, 0xA0}), "1Aa\\M+188A0"},
        {"KANK", BytesFontCharacters({0x82, 0x58, 0x82, 0x79, 0x82, 0x9A}), "9Zz"},
        // An odd last byte pairs with the end of the text.
        {"KANK", BytesFontCharacters({0x82, 0x60, 0x41}), "A\\M+14100"},
        {"QFDT", "", ""},
        {"KANK", "", ""},
        {"QFJP", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.in, c.font), c.out) << "font '" << c.font << "'";
    }
}

TEST(ExportFontCharacters, SharedSubstitutionsWriteOnlyWhatTheyHandle) {
    char out[4] = {'x', 'x', 'x', 'x'};
    const int at = 2;
    EXPECT_EQ(aomp__ProcessCommonChars(245, out, &at), 1);
    EXPECT_EQ(static_cast<unsigned char>(out[2]), 216);
    EXPECT_EQ(aomp__ProcessCommonChars(65, out, &at), 0);
    EXPECT_EQ(aomp__ProcessCommonChars(200, out, &at), 0);
    EXPECT_EQ(std::string(out, 4), std::string("xx") + static_cast<char>(216) + "x");
}

TEST(ExportFontCharacters, EveryByteOfCodePage850HasAnOutput) {
    // The 31 characters without an ISO 8859-1 equivalent and the last two bytes become `_`; every
    // other byte has an image of its own, so none is lost but to `_`.
    std::string all;
    for (int b = 128; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string out = Convert(all, "I850");
    ASSERT_EQ(out.size(), 128u);
    int lost = 0;
    std::vector<bool> seen(256, false);
    for (char c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '_') {
            ++lost;
            continue;
        }
        EXPECT_GE(b, 160) << "a control byte in the file";
        EXPECT_FALSE(seen[b]) << "two host bytes on " << int(b);
        seen[b] = true;
    }
    EXPECT_EQ(lost, 31 + 2);
}

class KatakanaLimit : public ::testing::Test {
  protected:
    void SetUp() override {
        said_.clear();
        kxx__Register(aomp);
        saved_ = mpm__Output;
        mpm__Output = [](const char* text, std::FILE*) {
            said_ += text;
            return 0;
        };
    }
    void TearDown() override { mpm__Output = saved_; }
    MPM_OUTPUT saved_ = nullptr;
    static std::string said_;
};
std::string KatakanaLimit::said_;

TEST_F(KatakanaLimit, TooLongATextIsCutAtTheLastWholeEscapeWithOneWarning) {
    const std::string text(132, 'a');
    const std::string out = Convert(text, "QFJP");
    EXPECT_EQ(out.size(), 127u * 8u);
    EXPECT_EQ(out.substr(out.size() - 8), "\\M+18341");
    EXPECT_NE(said_.find("A katakana string is too long to translate to DXF."), std::string::npos);
    EXPECT_EQ(said_.find("katakana", said_.find("katakana") + 1), std::string::npos);
}

TEST_F(KatakanaLimit, AFullTextOfEscapesAtTheLimitPassesWithoutWarning) {
    // 127 escapes fill 1016 bytes; seven plain bytes after them still fit.
    const std::string out = Convert(std::string(127, 'a') + "1234567", "QFJP");
    EXPECT_EQ(out.size(), AOMP_TEXT_MAX);
    EXPECT_EQ(out.substr(1016), "1234567");
    EXPECT_TRUE(said_.empty()) << said_;
}

TEST(ExportFontCharacters, LongTextsStayWithinTheRecordField) {
    EXPECT_EQ(Convert(std::string(2000, 'x'), "QFSD").size(), AOMP_TEXT_MAX);
    std::string kanji;
    for (int i = 0; i < 400; ++i) kanji += BytesFontCharacters({0x88, 0xA0});
    const std::string out = Convert(kanji, "KANK");
    EXPECT_EQ(out.size(), 127u * 8u);  // whole escapes only
}

// A letter of the file's tolerance font that comes in as a host tolerance glyph goes out as the
// same letter: a symbol keeps its meaning over a round trip.
TEST(FontCharacters, ToleranceLettersComeBackThemselves) {
    for (const char* font : {"QFIS", "QFFT"}) {
        for (char letter = 'a'; letter <= 'x'; ++letter) {
            std::string glyph;
            ASSERT_EQ(aicr__ProcessVelkaFont(font, std::string(1, letter), &glyph), 0);
            EXPECT_EQ(Convert(glyph, font), std::string(1, letter)) << font << " " << letter;
        }
    }
}

}  // namespace
