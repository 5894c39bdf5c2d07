// Host font characters to the drawing file's character set: the national fonts keep accented
// letters on the places of ASCII punctuation, the tolerance fonts their symbols, the Japanese
// fonts katakana and double-byte kanji, which the file carries as multibyte escapes.
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "aomp/aomp.h"
#include "aomp/aomp_texts.h"
#include "axtx/axtx_codepage.h"
#include "kxelib/mpm/mpm.h"

namespace {
using ByteMap = axtx__ByteMap;
// An empty table: no byte has an entry of its own, so default text goes through the shared rule
// alone.
constexpr ByteMap kFileNone = axtx__MakeByteMap({});
// Each pair is host byte, then file byte: 64 is written as 167. A byte without a pair reads as
// negative, which is how National knows to fall back to the shared rule.
constexpr ByteMap kFileQFDT = axtx__MakeByteMap(
    {{33, 220}, {64, 167}, {92, 214}, {123, 228}, {125, 252}, {203, 246}, {213, 196}, {229, 223}});
constexpr ByteMap kFileQFFC = axtx__MakeByteMap({{33, 167},
                                                 {35, 163},
                                                 {64, 224},
                                                 {92, 231},
                                                 {123, 233},
                                                 {125, 232},
                                                 {203, 249},
                                                 {213, 176},
                                                 {229, 168}});
constexpr ByteMap kFileQFIT = axtx__MakeByteMap({{33, 233},
                                                 {35, 163},
                                                 {64, 167},
                                                 {92, 231},
                                                 {123, 224},
                                                 {125, 232},
                                                 {203, 242},
                                                 {213, 176},
                                                 {229, 236}});
// Some pairs move codes out of the way of others: 96 becomes 233, while 217 is what yields 96.
// This works because each input byte is looked up once and a result is never mapped again.
constexpr ByteMap kFileQFSD = axtx__MakeByteMap(
    {{33, 164},  {35, 196},  {36, 197},  {64, 214},  {92, 201},  {96, 233}, {123, 228},
     {125, 229}, {154, 220}, {203, 246}, {213, 167}, {217, 96},  {218, 35}, {219, 64},
     {220, 123}, {221, 124}, {222, 125}, {223, 92},  {225, 223}, {229, 252}});
constexpr ByteMap kFileQFHB = axtx__MakeByteMap({{95, 166}, {126, 172}, {213, 162}});
constexpr ByteMap kFileQFUK = axtx__MakeByteMap({{36, 163}, {126, 172}, {203, 166}, {229, 175}});
constexpr ByteMap kFileQFUS = axtx__MakeByteMap({{126, 172}, {203, 166}, {213, 162}});
// The host's straightness glyph (110, the glyph "u" comes in as) goes back out as "u".
constexpr ByteMap kTolerances = axtx__MakeByteMap({{98, 111},
                                                   {110, 117},
                                                   {111, 101},
                                                   {113, 107},
                                                   {116, 98},
                                                   {117, 121},
                                                   {118, 122},
                                                   {119, 116},
                                                   {121, 95},
                                                   {122, 95},
                                                   {126, 172},
                                                   {203, 166},
                                                   {213, 162},
                                                   {235, 113},
                                                   {242, 118},
                                                   {243, 120},
                                                   {245, 110},
                                                   {252, 119}});
// Substitutions shared by the fonts that go through Common. A font's own table is asked first and
// can override them: 245 gives 216 here but 110 under kTolerances.
constexpr ByteMap kCommon = axtx__MakeByteMap(
    {{124, 33}, {239, 176}, {240, 177}, {245, 216}, {253, 181}, {254, 183}, {255, 95}});
// Low bytes of the double-byte katakana codes 0x83XX of the single-byte katakana font.
constexpr ByteMap kKatakana = axtx__MakeByteMap(
    {{0x5B, 0x89}, {0x5D, 0x93}, {0x5E, 0x6D}, {0x61, 0x41}, {0x62, 0x43}, {0x63, 0x45},
     {0x64, 0x47}, {0x65, 0x49}, {0x66, 0x4B}, {0x67, 0x4D}, {0x68, 0x4F}, {0x69, 0x51},
     {0x6A, 0x5F}, {0x6B, 0x61}, {0x6C, 0x63}, {0x6D, 0x66}, {0x6E, 0x68}, {0x6F, 0x69},
     {0x70, 0x6A}, {0x71, 0x6B}, {0x72, 0x6C}, {0x73, 0x77}, {0x74, 0x7A}, {0x75, 0x7D},
     {0x76, 0x7E}, {0x77, 0x80}, {0x78, 0x81}, {0x79, 0x82}, {0x7A, 0x84}, {0xA5, 0x92},
     {0xA6, 0x40}, {0xA7, 0x42}, {0xA8, 0x44}, {0xA9, 0x46}, {0xAA, 0x48}, {0xAB, 0x83},
     {0xAC, 0x85}, {0xAD, 0x87}, {0xAE, 0x62}, {0xC4, 0x53}, {0xC6, 0x54}, {0xC7, 0x56},
     {0xC8, 0x58}, {0xC9, 0x5A}, {0xCA, 0x5C}, {0xCE, 0x6E}, {0xCF, 0x71}, {0xD0, 0x74},
     {0xD2, 0x86}, {0xD4, 0x88}, {0xD6, 0x8A}, {0xD7, 0x8B}, {0xE2, 0x8C}, {0xE3, 0x8D},
     {0xE4, 0x8F}});

// One output byte for one host byte under a per-byte rule, the text cut at the output's room.
template <class Rule>
KXX_CODE Bytewise(const char* text, std::string* result, Rule rule) {
    // The result is replaced, not appended to, so a string that is reused keeps nothing of its
    // former text.
    result->clear();
    // Text beyond AOMP_TEXT_MAX bytes is dropped without an error. The byte is made unsigned
    // before the rule sees it, because the rules use it as a table index and a signed char would
    // turn 200 into -56.
    for (const char* p = text; *p != '\0' && result->size() < AOMP_TEXT_MAX; ++p) {
        result->push_back(static_cast<char>(rule(static_cast<unsigned char>(*p))));
    }
    return 0;
}

// The shared substitution of a byte, else `_` for anything the file's set lacks.
int Common(unsigned char b) {
    // The shared function writes at an index into an output buffer; a single char with index 0 is
    // enough for one byte.
    char substitute = 0;
    const int at = 0;
    if (aomp__ProcessCommonChars(b, &substitute, &at) != 0) {
        return static_cast<unsigned char>(substitute);
    }
    // Reached only without a substitute: 65 stays 65, 200 becomes `_`, while 240 has already left
    // above as 177.
    return b >= 128 ? '_' : b;
}

// Own table first, then the shared rule.
KXX_CODE National(const char* text, std::string* result, const ByteMap& own) {
    // An entry of 0 or more wins over the shared rule. The table is captured by reference, which
    // holds because Bytewise uses the rule only during this call.
    return Bytewise(text, result,
                    [&own](unsigned char b) -> int { return own[b] >= 0 ? own[b] : Common(b); });
}

// Appends an escape of eight characters when it fits the output's room; false when not.
bool AppendEscape(std::string* out, const char* format, unsigned a, unsigned b) {
    // Four fixed characters and two bytes of two hex digits make 8, plus the NUL, so 16 is enough
    // as long as a and b are at most 255.
    char escape[16];
    const int n = std::snprintf(escape, sizeof escape, format, a, b);
    // An escape goes in whole or not at all, since a part of one would no longer name a character.
    // With 7 bytes of room left nothing is appended.
    if (out->size() + static_cast<std::size_t>(n) > AOMP_TEXT_MAX) return false;
    out->append(escape, static_cast<std::size_t>(n));
    return true;
}
}  // namespace

// Returns 1 after writing the substitute at output[*position], or 0 with the output untouched when
// the byte has none. The position is not advanced; that is left to the caller.
int aomp__ProcessCommonChars(unsigned char byte, char* output, const int* position) {
    if (kCommon[byte] < 0) return 0;
    output[*position] = static_cast<char>(kCommon[byte]);
    return 1;
}

KXX_CODE aomp__ProcessDefaultText(const char* text, std::string* result) {
    return National(text, result, kFileNone);
}
KXX_CODE aomp__ProcessQFDT(const char* text, std::string* result) {
    return National(text, result, kFileQFDT);
}
KXX_CODE aomp__ProcessQFFC(const char* text, std::string* result) {
    return National(text, result, kFileQFFC);
}
KXX_CODE aomp__ProcessQFHB(const char* text, std::string* result) {
    return National(text, result, kFileQFHB);
}
KXX_CODE aomp__ProcessQFIT(const char* text, std::string* result) {
    return National(text, result, kFileQFIT);
}
KXX_CODE aomp__ProcessQFSD(const char* text, std::string* result) {
    return National(text, result, kFileQFSD);
}
KXX_CODE aomp__ProcessQFUK(const char* text, std::string* result) {
    return National(text, result, kFileQFUK);
}
KXX_CODE aomp__ProcessQFUS(const char* text, std::string* result) {
    return National(text, result, kFileQFUS);
}
// The same two-step lookup as the national fonts: 98 becomes 111 by the font's own table, and 240
// becomes 177 by the shared one.
KXX_CODE aomp__ProcessTolerances(const char* text, std::string* result) {
    return National(text, result, kTolerances);
}

KXX_CODE aomp__ProcessI850(const char* text, std::string* result) {
    return Bytewise(text, result, [](unsigned char b) -> int {
        // 254 and 255 are not looked up at all and become `_`, as does any byte for which the code
        // page lookup gives a negative result.
        const int latin1 = b < 254 ? axtx__Cp850ToLatin1(b) : -1;
        return latin1 >= 0 ? latin1 : '_';
    });
}

KXX_CODE aomp__ProcessISO1(const char* text, std::string* result) {
    // The shared substitutions are not applied here: 245 stays 245, where Common would make it
    // 216. Only 159 is replaced.
    return Bytewise(text, result, [](unsigned char b) -> int { return b == 159 ? '_' : b; });
}

// Single-byte katakana grow from one byte to an escape of eight, so the output can fill up long
// before the input ends. That is why this loop checks the room per character instead of using
// Bytewise.
KXX_CODE aomp__ProcessQFJP(const char* text, std::string* result) {
    result->clear();
    for (const char* p = text; *p != '\0'; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        bool fits = true;
        // The table holds only the low byte, and the lead byte is always 0x83: 0x5B maps to 0x89
        // and comes out as \M+18389.
        if (kKatakana[b] > 0) {
            fits = AppendEscape(result, "\\M+1%02X%02X", 0x83, static_cast<unsigned>(kKatakana[b]));
        } else if (b == '$') {
            // The dollar sign has a double-byte code of its own outside the katakana range and is
            // written as \M+1818F.
            fits = AppendEscape(result, "\\M+1%02X%02X", 0x81, 0x8F);
        } else if (result->size() < AOMP_TEXT_MAX) {
            result->push_back(static_cast<char>(Common(b)));
        } else {
            fits = false;
        }
        // The text is cut at the first character that does not fit. The warning is issued at once,
        // but the function still returns 0 with the part converted so far.
        if (!fits) {
            mpm__SetError(MPM_ISSUENOW, AOMP_KATAKANA_TOO_LONG, MPM_WARNING);
            break;
        }
    }
    return 0;
}

// Reads the text as pairs of lead and trail byte. Full-width digits and Latin letters become plain
// single bytes, and every other pair becomes an escape.
KXX_CODE aomp__ProcessKANK(const char* text, std::string* result) {
    result->clear();
    const std::size_t length = std::strlen(text);
    // Steps by pairs, so a single-byte character in the middle would shift all later pairs. For an
    // odd length the last text[i + 1] is the terminator, still inside the string.
    for (std::size_t i = 0; i < length; i += 2) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // An odd last byte pairs with the terminating NUL.
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        int single = -1;
        // The digits run from 0x824F to 0x8258: 0x4F is 79, less 31 is 48, the ASCII `0`. Capitals
        // start at 0x60, 96 less 31 = 65 for `A`; small letters at 0x81, 129 less 32 = 97 for `a`.
        if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) single = trail - 31;       // digits
        else if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) single = trail - 31;  // capitals
        else if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) single = trail - 32;  // small
        if (single >= 0) {
            // A full output ends the conversion quietly here, and likewise when an escape does not
            // fit: the result is 0 and, unlike in aomp__ProcessQFJP, no warning is issued.
            if (result->size() >= AOMP_TEXT_MAX) break;
            result->push_back(static_cast<char>(single));
        } else if (!AppendEscape(result, "\\M+1%02X%02X", lead, trail)) {
            break;
        }
        if (trail == 0) break;
    }
    return 0;
}

// Picks the converter by font name. The font must be a terminated string, since it goes straight
// to strcmp.
KXX_CODE aomp__ProcessVELKAText(const char* text, std::string* result, const char* font) {
    struct Route {
        const char* font;
        KXX_CODE (*convert)(const char*, std::string*);
    };
    // A new font needs only a line here and a converter with this signature. Several names may
    // share one converter, as QFFT and QFIS do.
    static constexpr Route kRoutes[] = {
        {"QFDT", aomp__ProcessQFDT},       {"QFFC", aomp__ProcessQFFC},
        {"QFFT", aomp__ProcessTolerances}, {"QFIS", aomp__ProcessTolerances},
        {"QFHB", aomp__ProcessQFHB},       {"QFIT", aomp__ProcessQFIT},
        {"QFSD", aomp__ProcessQFSD},       {"QFUK", aomp__ProcessQFUK},
        {"QFUS", aomp__ProcessQFUS},       {"I850", aomp__ProcessI850},
        {"ISO1", aomp__ProcessISO1},       {"QFJP", aomp__ProcessQFJP},
        {"KANK", aomp__ProcessKANK},
    };
    for (const Route& route : kRoutes) {
        // The match is exact and case-sensitive, so "qfdt" finds no route and gets the default
        // conversion.
        if (std::strcmp(font, route.font) == 0) return route.convert(text, result);
    }
    return aomp__ProcessDefaultText(text, result);
}
