// DXF text characters to host fonts: the file's control codes and escapes resolved, then the
// bytes laid out as the graphism's font has them, or as double-byte codes of the kanji font.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "aimp/aimp_texts.h"
#include "axtx/axtx_codepage.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"
#include "kxelib/mda/mda.h"

namespace {
using ByteMap = axtx__ByteMap;
// Blanks stand for characters the host font cannot draw.
constexpr ByteMap kQFDT = axtx__MakeByteMap(
    {{33, 124},  {64, 32},   {91, 32},   {92, 32},   {93, 32},   {94, 126},  {123, 32},  {124, 32},
     {125, 32},  {126, 32},  {167, 64},  {176, 239}, {177, 240}, {181, 253}, {183, 254}, {196, 213},
     {214, 92},  {216, 245}, {220, 33},  {223, 229}, {228, 123}, {235, 32},  {242, 32},  {243, 32},
     {246, 203}, {247, 47},  {248, 245}, {249, 32},  {252, 125}});
constexpr ByteMap kQFFC = axtx__MakeByteMap(
    {{33, 124},  {35, 32},  {64, 32},   {91, 32},   {92, 32},   {93, 32},  {94, 126},  {96, 32},
     {123, 32},  {124, 32}, {125, 32},  {126, 32},  {163, 35},  {167, 33}, {168, 229}, {176, 213},
     {177, 240}, {181, 96}, {183, 254}, {199, 92},  {203, 32},  {213, 32}, {216, 245}, {224, 64},
     {229, 32},  {231, 92}, {232, 125}, {233, 123}, {235, 32},  {239, 32}, {240, 32},  {242, 32},
     {243, 32},  {245, 32}, {247, 32},  {248, 245}, {249, 203}, {252, 32}, {254, 32}});
constexpr ByteMap kQFIT = axtx__MakeByteMap(
    {{33, 124}, {35, 32},   {64, 32},  {91, 32},   {92, 32},   {93, 32},   {94, 126},  {96, 32},
     {123, 32}, {124, 32},  {125, 32}, {126, 32},  {163, 35},  {167, 64},  {176, 213}, {177, 240},
     {181, 96}, {183, 254}, {199, 92}, {203, 32},  {213, 32},  {216, 245}, {224, 123}, {229, 32},
     {231, 92}, {232, 125}, {233, 33}, {235, 32},  {236, 229}, {239, 32},  {240, 32},  {242, 203},
     {243, 32}, {245, 32},  {247, 32}, {248, 245}, {249, 32},  {252, 32},  {254, 32}});
constexpr ByteMap kQFSD = axtx__MakeByteMap(
    {{33, 124},  {35, 218},  {36, 32},   {64, 219},  {92, 223},  {96, 217},  {123, 220},
     {124, 221}, {125, 222}, {164, 33},  {167, 213}, {176, 239}, {177, 240}, {181, 253},
     {183, 254}, {196, 35},  {197, 36},  {201, 92},  {213, 32},  {214, 64},  {216, 245},
     {217, 32},  {218, 32},  {219, 32},  {220, 154}, {221, 32},  {222, 32},  {223, 225},
     {224, 133}, {225, 32},  {228, 123}, {229, 125}, {233, 96},  {240, 32},  {245, 32},
     {246, 203}, {247, 32},  {248, 245}, {249, 32},  {252, 229}});
constexpr ByteMap kQFHB = axtx__MakeByteMap(
    {{91, 32},   {93, 32},  {94, 32},   {126, 229}, {166, 95}, {172, 126}, {176, 239}, {177, 240},
     {181, 253}, {203, 32}, {216, 245}, {229, 32},  {235, 32}, {239, 32},  {240, 32},  {242, 32},
     {243, 32},  {245, 32}, {247, 32},  {248, 245}, {249, 32}, {252, 32},  {253, 32},  {254, 32}});
constexpr ByteMap kQFUK = axtx__MakeByteMap(
    {{36, 213},  {91, 32},   {93, 32},   {94, 32},  {126, 32},  {163, 36}, {166, 203}, {172, 126},
     {175, 229}, {176, 213}, {177, 240}, {181, 96}, {183, 254}, {203, 32}, {213, 32},  {216, 245},
     {229, 32},  {235, 32},  {239, 32},  {240, 32}, {242, 32},  {243, 32}, {245, 32},  {247, 32},
     {248, 245}, {249, 32},  {252, 32},  {253, 32}, {254, 32}});
constexpr ByteMap kQFUS = axtx__MakeByteMap(
    {{94, 32},  {126, 229}, {162, 213}, {166, 203}, {172, 126}, {176, 239}, {177, 240},
     {181, 96}, {183, 254}, {203, 32},  {213, 32},  {216, 245}, {229, 32},  {235, 32},
     {239, 32}, {240, 32},  {242, 32},  {243, 32},  {245, 32},  {247, 32},  {248, 245},
     {249, 32}, {252, 32},  {253, 32},  {254, 32}});
// The letters of the file's tolerance font onto the host's tolerance glyphs.
constexpr ByteMap kQFFT = axtx__MakeByteMap({{98, 116},
                                             {110, 245},
                                             {111, 98},
                                             {113, 235},
                                             {116, 119},
                                             {117, 110},
                                             {118, 242},
                                             {119, 252},
                                             {120, 243},
                                             {121, 117},
                                             {122, 118}});
constexpr ByteMap kQFIS = axtx__MakeByteMap({{98, 116},
                                             {110, 245},
                                             {111, 98},
                                             {113, 235},
                                             {116, 119},
                                             {117, 110},
                                             {118, 242},
                                             {119, 252},
                                             {120, 243},
                                             {121, 32},
                                             {122, 32}});

KXX_CODE Map(const ByteMap& table, const unsigned char* in, unsigned char* out) {
    *out = table[*in] >= 0 ? static_cast<unsigned char>(table[*in]) : *in;
    return 0;
}

// Up to `digits` hexadecimal digits at text[at]; `value` keeps what it held when none parse.
void ReadHex(const char* text, std::size_t at, int digits, unsigned* value) {
    unsigned parsed = 0;
    int n = 0;
    for (; n < digits && std::isxdigit(static_cast<unsigned char>(text[at + n])) != 0; ++n) {
        const char c = text[at + n];
        parsed = parsed * 16 +
                 static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) != 0
                                           ? c - '0'
                                           : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    if (n > 0) *value = parsed;
}

bool IsEscape(const char* line, std::size_t at, char kind) {
    return line[at] == '\\' && line[at + 1] == kind && line[at + 2] == '+';
}

// At most n characters further, never past the end of the line.
std::size_t Skip(const char* line, std::size_t at, std::size_t n) {
    while (n-- > 0 && line[at] != '\0') ++at;
    return at;
}

void PutByte(std::string* out, unsigned byte) {
    // A NUL would end the host's line and lose the rest of it: nothing to draw, so left out.
    if ((byte & 0xFF) != 0) out->push_back(static_cast<char>(byte & 0xFF));
}

// The two bytes of a multibyte escape (backslash, M, plus, code-page digit, four digits).
void MultibyteEscape(const char* line, std::size_t* at, unsigned* value, std::string* out) {
    const std::size_t digits = Skip(line, *at, 4);
    ReadHex(line, digits, 2, value);
    PutByte(out, *value);
    ReadHex(line, Skip(line, digits, 2), 2, value);
    PutByte(out, *value);
    *at = Skip(line, digits, 4);
}


bool IsSymbolFont(const char* font) {
    for (const char* symbol : {"QFIS", "QFES", "QFFT"}) {
        if (std::strncmp(font, symbol, 4) == 0) return true;
    }
    return false;
}

void SetMarker(int* markers, int start, std::size_t position) {
    if (markers == nullptr) return;
    if (markers[start] == -1) {
        markers[start] = static_cast<int>(position);
    } else if (markers[start + 1] == -1) {
        markers[start + 1] = static_cast<int>(position);
    }
}

// Full-width forms of ASCII 33 to 126 in the kanji font.
constexpr std::array<std::uint16_t, 94> kFullWidth = {
    0x8149, 0x818D, 0x8194, 0x8190, 0x8193, 0x8195, 0x814C, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255,
    0x8256, 0x8257, 0x8258, 0x8146, 0x8147, 0x8171, 0x8181, 0x8172, 0x8148, 0x8197, 0x8260,
    0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B,
    0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x816D, 0x815F, 0x816E, 0x8140, 0x8151, 0x814D, 0x8281, 0x8282,
    0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D,
    0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, 0x8298,
    0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,
};
constexpr std::uint16_t kFullWidthBlank = 0x8140;

void PutCode(std::string* out, unsigned code) {
    out->push_back(static_cast<char>(code >> 8));
    out->push_back(static_cast<char>(code & 0xFF));
}
}  // namespace

int aicr__ProcessSpecialChars(const char* line, std::size_t* in, const std::size_t* out,
                              int symbol_font, int* write, int* markers) {
    std::size_t at = *in + 2;
    const char code = line[at];
    *write = 1;
    int byte = static_cast<unsigned char>(code);
    if (std::isdigit(static_cast<unsigned char>(code)) != 0) {
        int number = 0;
        for (int n = 0; n < 3 && std::isdigit(static_cast<unsigned char>(line[at])) != 0; ++n) {
            number = number * 10 + (line[at++] - '0');
        }
        *in = at;
        return number & 0xFF;
    }
    switch (code) {
        case 'c': case 'C': byte = 216; break;
        case 'd': case 'D': byte = 176; break;
        case 'p': case 'P': byte = 177; break;
        case 'o': case 'O':
            SetMarker(markers, AICR_OVERLINE_START, *out + 1);
            *write = 0;
            break;
        case 'u': case 'U':
            SetMarker(markers, AICR_UNDERLINE_START, *out + 1);
            *write = 0;
            break;
        case 'v':
            if (symbol_font != 0) *write = 0;
            break;
        case '\0':  // two percent signs ending the line
            *write = 0;
            *in = at;
            return 0;
        default:
            break;
    }
    *in = at + 1;
    return byte;
}

int aicr__IsIBM850CodePage() {
    MDA_PTR ptr = 0;
    if (axtx_GetHeaderPtr(&ptr) != 0 || ptr == 0) return 0;
    void* address = nullptr;
    if (mda_LockEntity(0, ptr, &address) != 0) return 0;
    const int dos850 =
        std::strcmp(static_cast<const dxf_header*>(address)->dwgcodepage, "dos850") == 0 ? 1 : 0;
    mda_UnlockEntity(0, ptr);
    return dos850;
}

namespace {
// The ISO 8859-1 byte of a code-page-850 byte where ISO 8859-1 has its character; else the byte.
char FromCp850(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 128 || b > 253) return c;
    const int latin1 = axtx__Cp850ToLatin1(b);
    return latin1 >= 0 ? static_cast<char>(latin1) : c;
}
}  // namespace

KXX_CODE aicr__IBM850ToISO88591(std::string* text) {
    for (char& c : *text) c = FromCp850(c);
    return 0;
}

long aicr__NotHeldCount = 0;
unsigned aicr__NotHeldFirst = 0;

void aicr__NotHeld(unsigned value) {
    if (aicr__NotHeldCount++ == 0) aicr__NotHeldFirst = value;
}

KXX_CODE aicr__ProcessDXFText(const char* line, std::string* result, const char* font,
                              int* markers) {
    result->clear();
    const int symbol = IsSymbolFont(font) ? 1 : 0;
    // The file's own bytes (and %%nnn) are in the drawing's code page; the characters that the
    // other codes and the escapes stand for are the same in every code page.
    const bool dos850 = aicr__IsIBM850CodePage() == 1;
    // In the Windows code page of other drawings the bytes 128 to 159 are characters beyond
    // ISO 8859-1 (the euro sign, "Ÿ" and others): the host holds none of them.
    static constexpr std::uint16_t kCp1252[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    const auto own = [dos850](char c) {
        if (dos850) return FromCp850(c);
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 || b > 0x9F || kCp1252[b - 0x80] == 0) return c;
        aicr__NotHeld(kCp1252[b - 0x80]);
        return '_';
    };
    unsigned value = 0;
    std::size_t i = 0;
    while (line[i] != '\0') {
        if (IsEscape(line, i, 'U')) {
            ReadHex(line, i + 3, 4, &value);
            if (value > 255 && value != 0x2205) aicr__NotHeld(value);
            PutByte(result, value > 255 ? (value == 0x2205 ? 216 : '_') : value);
            i = Skip(line, i, 7);
        } else if (IsEscape(line, i, 'M')) {
            MultibyteEscape(line, &i, &value, result);
        } else if (line[i] == '%' && line[i + 1] == '%') {
            int write = 0;
            const std::size_t out = result->size();
            // Only the diameter, degree and plus-minus signs are not the file's bytes: a number
            // and a byte that is no code both are.
            const bool sign = std::strchr("cCdDpP", line[i + 2]) != nullptr && line[i + 2] != '\0';
            const int byte = aicr__ProcessSpecialChars(line, &i, &out, symbol, &write, markers);
            if (write == 1) {
                PutByte(result, sign ? static_cast<unsigned>(byte)
                                     : static_cast<unsigned char>(own(static_cast<char>(byte))));
            }
        } else {
            result->push_back(own(line[i++]));
        }
    }
    return 0;
}

KXX_CODE aicr__ProcessFontQFDT(const unsigned char* in, unsigned char* out) {
    return Map(kQFDT, in, out);
}
KXX_CODE aicr__ProcessFontQFFC(const unsigned char* in, unsigned char* out) {
    return Map(kQFFC, in, out);
}
KXX_CODE aicr__ProcessFontQFFT(const unsigned char* in, unsigned char* out) {
    return Map(kQFFT, in, out);
}
KXX_CODE aicr__ProcessFontQFHB(const unsigned char* in, unsigned char* out) {
    return Map(kQFHB, in, out);
}
KXX_CODE aicr__ProcessFontQFIS(const unsigned char* in, unsigned char* out) {
    return Map(kQFIS, in, out);
}
KXX_CODE aicr__ProcessFontQFIT(const unsigned char* in, unsigned char* out) {
    return Map(kQFIT, in, out);
}
KXX_CODE aicr__ProcessFontQFSD(const unsigned char* in, unsigned char* out) {
    return Map(kQFSD, in, out);
}
KXX_CODE aicr__ProcessFontQFUK(const unsigned char* in, unsigned char* out) {
    return Map(kQFUK, in, out);
}
KXX_CODE aicr__ProcessFontQFUS(const unsigned char* in, unsigned char* out) {
    return Map(kQFUS, in, out);
}
KXX_CODE aicr__ProcessFontI850(const unsigned char* in, unsigned char* out) {
    *out = *in > 160 ? static_cast<unsigned char>(axtx__Latin1ToCp850(*in)) : *in;
    return 0;
}

KXX_CODE aicr__ProcessVelkaFont(const char* font, const std::string& text, std::string* result) {
    struct Route {
        const char* font;
        KXX_CODE (*map)(const unsigned char*, unsigned char*);
    };
    static constexpr Route kRoutes[] = {
        {"QFDT", aicr__ProcessFontQFDT}, {"QFFC", aicr__ProcessFontQFFC},
        {"QFHB", aicr__ProcessFontQFHB}, {"QFIT", aicr__ProcessFontQFIT},
        {"QFSD", aicr__ProcessFontQFSD}, {"QFUK", aicr__ProcessFontQFUK},
        {"QFUS", aicr__ProcessFontQFUS}, {"I850", aicr__ProcessFontI850},
        {"QFIS", aicr__ProcessFontQFIS}, {"QFFT", aicr__ProcessFontQFFT},
    };
    *result = text;
    for (const Route& route : kRoutes) {
        if (std::strcmp(font, route.font) != 0) continue;
        for (char& c : *result) {
            const auto in = static_cast<unsigned char>(c);
            unsigned char out = in;
            route.map(&in, &out);
            c = static_cast<char>(out);
        }
        break;
    }
    return 0;
}

void aicr__PutKanjiChar(std::string* output, unsigned char byte) {
    PutCode(output, byte >= 33 && byte <= 126 ? kFullWidth[byte - 33] : kFullWidthBlank);
}

namespace {
// The kanji walk, ending before the first character that would take the result past `limit`
// bytes, so that no double-byte code loses its second byte; `starts`, when given, gets the
// offset of each character.
void Kanji(const char* line, std::size_t limit, std::string* result, std::vector<std::size_t>* starts = nullptr) {
    result->clear();
    if (starts != nullptr) starts->clear();
    unsigned value = 0;
    std::size_t i = 0;
    while (line[i] != '\0') {
        const std::size_t whole = result->size();
        if (starts != nullptr) starts->push_back(whole);
        if (IsEscape(line, i, 'U')) {
            ReadHex(line, i + 3, 4, &value);
            if (value == 0x221E) PutCode(result, 0x8187);       // infinity
            else if (value == 0x2264) PutCode(result, 0x8185);  // less or equal
            else {
                if (value > 255) aicr__NotHeld(value);
                PutByte(result, value > 255 ? '_' : value);
            }
            i = Skip(line, i, 7);
        } else if (IsEscape(line, i, 'M')) {
            MultibyteEscape(line, &i, &value, result);
        } else if (line[i] == '%' && line[i + 1] == '%' &&
                   std::strchr("%cCdDoOpPuUvV", line[i + 2]) != nullptr && line[i + 2] != '\0') {
            static constexpr std::pair<char, unsigned> kCodes[] = {
                {'%', 0x8193}, {'c', 0x8140}, {'d', 0x814B}, {'o', 0x8150},
                {'p', 0x817D}, {'u', 0x8151}, {'v', 0x8162}};
            const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i + 2])));
            for (const auto& [c, double_byte] : kCodes) {
                if (c == code) PutCode(result, double_byte);
            }
            i += 3;
        } else {
            aicr__PutKanjiChar(result, static_cast<unsigned char>(line[i++]));
        }
        if (result->size() > limit) {
            result->resize(whole);
            if (starts != nullptr) starts->pop_back();
            break;
        }
    }
}
}  // namespace

KXX_CODE aicr__ProcessKanji(const char* line, std::string* result, const char* /*font*/,
                            int* /*markers*/) {
    Kanji(line, std::string::npos, result);
    return 0;
}

KXX_CODE aicr__ProcessKanjiLine(const char* line, std::string* result, std::vector<std::size_t>* starts) {
    Kanji(line, std::string::npos, result, starts);
    return 0;
}
