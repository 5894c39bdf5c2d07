// DXF text characters to host fonts: control codes, Unicode and multibyte escapes, the fonts'
// byte layouts, code page 850 and the kanji font's full-width codes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "aimp/aimp_texts.h"
#include "axtx/axtx_codepage.h"

namespace {

// The values are ints so that bytes above 127 can be listed without a narrowing error; the cast
// keeps the low eight bits, so 0x82 becomes the one byte 0x82 whether char is signed or not.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Markers 0 and 1 are the start and end of the overline, 2 and 3 those of the underline. Positions
// count from 1 in the resolved text, the end is one past the last scored character, and -1 means
// no code has set it.
struct Line {
    std::string text;
    std::array<int, AICR_MARKERS> markers{-1, -1, -1, -1};
};

// The text starts as "stale" so that a step which appends to its output, or leaves it alone for an
// empty result, fails the comparison.
Line Resolve(const std::string& dxf, const char* font = "QFSD") {
    Line line;
    line.text = "stale";
    EXPECT_EQ(aicr__ProcessDXFText(dxf.c_str(), &line.text, font, line.markers.data()), 0);
    return line;
}

// The whole way of a line into a font as the host text creation takes it.
std::string ToFont(const std::string& dxf, const char* font) {
    // The order matters: the first step turns codes and escapes into bytes of the file's character
    // set, and the second moves those bytes to the places the font gives them. For QFDT, %%d
    // becomes 176 first and 239 after that.
    const std::string resolved = Resolve(dxf, font).text;
    std::string out;
    EXPECT_EQ(aicr__ProcessVelkaFont(font, resolved, &out), 0);
    return out;
}

TEST(ImportFontCharacters, ControlCodesAndEscapesResolve) {
    struct Case {
        const char* font;
        std::string in;
        std::string out;
    };
    // The third row reads in pieces: %%123 is byte 123, the opening brace; %%% is one percent
    // sign; %%65 is A; the x follows. In the row for %%300 the low eight bits are 44, a comma,
    // while %%256 leaves 0 and is dropped. A Unicode character without a place, such as U+4E00,
    // becomes 95, the underscore.
    const std::vector<Case> cases = {
        {"QFSD", "45%%d", "45" + Bytes({176})},
        {"QFSD", "%%c10 %%p0.1 %%D %%C %%P", Bytes({216}) + "10 " + Bytes({177}) + "0.1 " +
                                                 Bytes({176, 32, 216, 32, 177})},
        {"QFSD", "%%123%%%%%65x", "{%A" "x"},
        {"QFSD", "%%1234", Bytes({123}) + "4"},  // three digits at most
        {"QFSD", "%%300", Bytes({300 & 0xFF})},  // the low eight bits
        {"QFSD", "a%%0b%%256c\\U+0000d", "abcd"},  // byte 0 would end the host's line
        {"QFSD", "a%%v", "av"},
        {"QFIS", "a%%v", "a"},
        {"QFESX", "%%vb", "b"},  // fonts beginning with a symbol font's code
        {"QFSD", "%%V", "V"},
        {"QFSD", "50%", "50%"},
        {"QFSD", "50%%", "50"},
        {"QFSD", "\\U+00E9t\\U+2205\\U+4E00", Bytes({233}) + "t" + Bytes({216, 95})},
        {"QFSD", "\\U+00e9", Bytes({233})},
        {"QFSD", "\\M+1834100", Bytes({0x83, 0x41}) + "00"},
        {"QFSD", "a\\Pb\\u+0041", "a\\Pb\\u+0041"},  // not escapes of this step
        // Cut short at the end of the line: nothing read past it.
        {"QFSD", "x\\U+4", Bytes({'x', 4})},
        {"QFSD", "x\\M+1", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(c.in, c.font).text, c.out) << c.in << " in " << c.font;
    }
}

TEST(ImportFontCharacters, OverlineAndUnderlineCodesMarkPositions) {
    // The codes leave no characters behind, so positions count in "abcdefg". The underline runs
    // from a at 1 to 4, one past c; the overline opens at f, 6, and closes at 8, one past the end
    // of the line.
    const Line line = Resolve("%%uabc%%ude%%ofg%%o");
    EXPECT_EQ(line.text, "abcdefg");
    EXPECT_EQ(line.markers, (std::array<int, 4>{6, 8, 1, 4}));
    // Once both ends are set a third code changes nothing.
    EXPECT_EQ(Resolve("%%ua%%ub%%uc").markers, (std::array<int, 4>{-1, -1, 1, 2}));
}

TEST(ImportFontCharacters, FontTablesLayTheBytesOutForEachHostFont) {
    struct Case {
        const char* font;
        std::string in;
        std::string out;
    };
    // A font that puts a letter on an ASCII place has to move or lose the sign that stood there.
    // In QFDT the letter 220 takes 33, so the exclamation mark goes to 124; 167 takes 64, and the
    // at sign becomes a blank. KANK and QFES pass the bytes shown unchanged.
    const std::vector<Case> cases = {
        {"QFDT", "45%%d", "45" + Bytes({239})},
        {"ISO1", "45%%d", "45" + Bytes({176})},
        {"QFDT", "%%c", Bytes({245})},
        {"QFDT", Bytes({220, 167, 214, 228, 252, 33, 64}), Bytes({33, 64, 92, 123, 125, 124, 32})},
        {"QFFC", Bytes({163, 167, 224, 231, 233, 232, 249, 35}), Bytes({35, 33, 64, 92, 123, 125, 203, 32})},
        {"QFIT", Bytes({233, 224, 167, 236, 242}), Bytes({33, 123, 64, 229, 203})},
        {"QFSD", Bytes({164, 196, 197, 214, 201, 233, 228, 229, 220, 246, 167, 124, 96}),
         Bytes({33, 35, 36, 64, 92, 96, 123, 125, 154, 203, 213, 221, 217})},
        {"QFHB", Bytes({166, 172, 126, 91}), Bytes({95, 126, 229, 32})},
        {"QFUK", Bytes({163, 36, 166, 175}), Bytes({36, 213, 203, 229})},
        {"QFUS", Bytes({162, 166, 172, 94}), Bytes({213, 203, 126, 32})},
        {"QFFT", "bnoqtuvwxyz", Bytes({116, 245, 98, 235, 119, 110, 242, 252, 243, 117, 118})},
        {"QFIS", "xyz", Bytes({243, 32, 32})},
        // 150 of the Windows code page is a dash that no host font holds.
        {"I850", Bytes({233, 208, 240, 255, 160, 150}), Bytes({130, 209, 208, 152, 160, 95})},
        {"KANK", Bytes({233, 176}), Bytes({233, 176})},
        {"QFES", Bytes({216}), Bytes({216})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToFont(c.in, c.font), c.out) << "font " << c.font;
    }
}

TEST(ImportFontCharacters, NationalLettersComeBackFromTheExportedBytes) {
    // Each national letter the export writes for a host byte finds its host byte again.
    struct Pair {
        const char* font;
        int host;
        int file;
    };
    // The export is not run here: the host bytes are literals, so a change to the export's table
    // needs the same change in these rows. The first one feeds 220 through both import steps for
    // QFDT and expects 33.
    const std::vector<Pair> pairs = {{"QFDT", 33, 220}, {"QFDT", 64, 167}, {"QFDT", 92, 214},
                                     {"QFDT", 203, 246}, {"QFDT", 213, 196}, {"QFDT", 229, 223},
                                     {"QFSD", 154, 220}, {"QFSD", 221, 124}, {"QFSD", 225, 223},
                                     {"QFIT", 203, 242}, {"QFFC", 229, 168}, {"QFUK", 229, 175}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(ToFont(Bytes({p.file}), p.font), Bytes({p.host})) << p.font << " " << p.file;
    }
}

TEST(ImportFontCharacters, CodePage850TablesAreInversesOverTheLatinLetters) {
    int mapped = 0;
    // A negative result means the byte has no Latin-1 counterpart, as with the line-drawing
    // characters. The 95 bytes that do have one match the 95 codes from 161 to 255 which the
    // second loop takes the other way round, so together the loops show that no two bytes share a
    // letter.
    for (int b = 128; b <= 253; ++b) {
        const int latin1 = axtx__Cp850ToLatin1(static_cast<unsigned char>(b));
        if (latin1 < 0) continue;
        ++mapped;
        EXPECT_EQ(axtx__Latin1ToCp850(static_cast<unsigned char>(latin1)), b);
    }
    EXPECT_EQ(mapped, 95);
    for (int b = 161; b < 256; ++b) {
        EXPECT_EQ(axtx__Cp850ToLatin1(static_cast<unsigned char>(
                      axtx__Latin1ToCp850(static_cast<unsigned char>(b)))),
                  b);
    }
    // 130 is e acute and becomes 233. 196 is a line-drawing character in code page 850 and stays
    // as it is, as do 254 and 255, and 65 is the same in both sets.
    std::string text = Bytes({65, 130, 196, 254, 255});
    ASSERT_EQ(aicr__IBM850ToISO88591(&text), 0);
    EXPECT_EQ(text, Bytes({65, 233, 196, 254, 255}));
}

TEST(ImportFontCharacters, KanjiTextsBecomeFullWidthCodes) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Plain characters turn into two-byte codes: A is 0x82 0x60 and B follows at 0x82 0x61. The
    // overline and underline codes come out as characters here, 0x81 0x50 and 0x81 0x51. An escape
    // may still give a single byte: U+0041 stays 0x41, unlike a typed A. Bytes with no full-width
    // form, such as 200 and 127, become the full-width blank 0x81 0x40.
    const std::vector<Case> cases = {
        {"ABC", Bytes({0x82, 0x60, 0x82, 0x61, 0x82, 0x62})},
        {"%%p", Bytes({0x81, 0x7D})},
        {"%%%%%C%%d%%O%%u%%V", Bytes({0x81, 0x93, 0x81, 0x40, 0x81, 0x4B, 0x81, 0x50, 0x81, 0x51,
                                     0x81, 0x62})},
        {"%%x", Bytes({0x81, 0x93, 0x81, 0x93, 0x82, 0x98})},  // no code: both signs stay
        {"0z !\"'-<>^~ ", Bytes({0x82, 0x4F, 0x82, 0x9A, 0x81, 0x40, 0x81, 0x49, 0x81, 0x8D,
                                 0x81, 0x4C, 0x81, 0x7C, 0x81, 0x71, 0x81, 0x72, 0x81, 0x40,
                                 0x81, 0x60, 0x81, 0x40})},
        {"\\U+221E\\U+2264\\U+0041\\U+4E00", Bytes({0x81, 0x87, 0x81, 0x85, 0x41, 0x5F})},
        {"\\M+188A0", Bytes({0x88, 0xA0})},
        {Bytes({200, 127}), Bytes({0x81, 0x40, 0x81, 0x40})},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        int markers[AICR_MARKERS] = {-1, -1, -1, -1};
        ASSERT_EQ(aicr__ProcessKanji(c.in.c_str(), &out, "KANK", markers), 0);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

}  // namespace
