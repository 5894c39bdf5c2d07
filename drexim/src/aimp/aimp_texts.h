#pragma once
// Texts of the import: DXF TEXT, MTEXT, ATTDEF and ATTRIB as host texts, the characters of a DXF
// line in the bytes of a host font, and the host texts themselves.
#include <string>
#include <vector>

#include "aimp/aimp.h"

// Overline and underline positions in a converted line (1-based, -1 when unset).
enum : int { AICR_OVERLINE_START, AICR_OVERLINE_END, AICR_UNDERLINE_START, AICR_UNDERLINE_END };
inline constexpr int AICR_MARKERS = 4;

// A DXF line with its %% codes, \U+ and \M+ escapes resolved (and code page 850 made ISO 8859-1
// when the drawing declares it); `font` decides only whether %%v is a symbol font's code.
KXX_CODE aicr__ProcessDXFText(const char* line, std::string* result, const char* font,
                              int* markers);
// One %% code at line[*in] (the first percent sign); both positions advanced past what it
// consumed and wrote. Answers the byte to write, with *write 1, or sets *write 0.
int aicr__ProcessSpecialChars(const char* line, std::size_t* in, const std::size_t* out,
                              int symbol_font, int* write, int* markers);
int aicr__IsIBM850CodePage();
KXX_CODE aicr__IBM850ToISO88591(std::string* text);
// The bytes of a line in the layout of a host font; unknown fonts copy.
KXX_CODE aicr__ProcessVelkaFont(const char* font, const std::string& text, std::string* result);
KXX_CODE aicr__ProcessFontQFDT(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFFC(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFFT(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFHB(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFIS(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFIT(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFSD(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFUK(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontQFUS(const unsigned char* in, unsigned char* out);
KXX_CODE aicr__ProcessFontI850(const unsigned char* in, unsigned char* out);
// A DXF line as double-byte codes of the host kanji font.
KXX_CODE aicr__ProcessKanji(const char* line, std::string* result, const char* font, int* markers);
// As aicr__ProcessKanji, with the offset in `result` where each character starts, so that a line
// longer than a host line is broken between characters.
KXX_CODE aicr__ProcessKanjiLine(const char* line, std::string* result, std::vector<std::size_t>* starts);
// The full-width double-byte form of an ASCII byte (a full-width blank for anything else).
void aicr__PutKanjiChar(std::string* output, unsigned char byte);
// The font code (up to 8 characters, no trailing blanks) and spacing factor of a host graphism;
// the factor is left as given when the graphism does not set it.
KXX_CODE aicr__GetGraphismInfo(const char* graphism, std::string* font, double* spacing);
// The same without a word, for callers of other message families: true, or false with the host's
// error and the host routine that gave it.
bool aicr__QueryGraphism(const char* graphism, std::string* font, double* spacing, int* ier,
                         const char** routine);

// Limits of a host text: characters of a line after conversion, and lines.
inline constexpr std::size_t AICR_LINE_MAX = 132;
inline constexpr int AICR_LINES_MAX = 254;

// A host simple text of `count` DXF lines at `position` (x, y): rotation in degrees, slant in
// radians, anchor 1 to 9 down the columns, mirror kind 1 to 4, fit flag 1 or 2 (2 fitted),
// writing direction 5 horizontal or 4 vertical, line spacing factor or -1.0 for the host's own;
// `kind` and `flag` are passed to the host. 0, or the OR of the codes of the steps that failed:
// the text is built as far as it goes, unless its creation itself failed.
// Characters of texts that the host's character set cannot hold (each made "_"): how many since
// the count was set to 0, and the first of them.
extern long aicr__NotHeldCount;
extern unsigned aicr__NotHeldFirst;
void aicr__NotHeld(unsigned value);
// The handle of the DXF/DWG entity whose text is being made, for what the host cannot hold of it:
// a copy, set while that entity's text is made and blank otherwise.
extern std::string aicr__TextHandle;
struct AICR_TEXT_OF {
    explicit AICR_TEXT_OF(const char* handle) { aicr__TextHandle = handle != nullptr ? handle : ""; }
    ~AICR_TEXT_OF() { aicr__TextHandle.clear(); }
    AICR_TEXT_OF(const AICR_TEXT_OF&) = delete;
    AICR_TEXT_OF& operator=(const AICR_TEXT_OF&) = delete;
};
KXX_CODE aicr_SimpleText(const double* position, double height, int count,
                         const char* const* lines, double rotation, double width, double slant,
                         const char* graphism, int mirror, int anchor, int fit, int direction,
                         double spacing, int kind, int flag, int model, int* element);
// A host space point per non-empty line, carrying the line as an associated text; the last point
// made in *element. 0 or the code of the first failure.
KXX_CODE aicr_SpaceText(const double* position, double height, int count,
                        const char* const* lines, double rotation, const char* graphism,
                        int colour, int mirror, int anchor, int model, int* element);
// Overline (kind 4) or underline (kind 2) of characters first to last of a text's first line.
KXX_CODE aicr_SetTextScoring(int element, int kind, int first, int last, int model);

// Mapping routines of DXF texts: (entity, mapping information record) -> 0 or a message code.
KXX_CODE aimp_DXFTextToSimpleText(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFMTextToSimpleText(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFAttrDefinitionToSimpleText(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFAttrInstanceToSimpleText(MDA_PTR entity, OLM_LIST* map_info);
// Removes the formatting codes of an MTEXT in place, keeping its paragraph codes and escapes.
void dxfvlk_mtext_parse_in_place(char* text);
// The text of a dimension's block (its first TEXT or MTEXT; "<>" without one), the host's
// dimension text height set to that entity's height.
KXX_CODE aimp__RetrieveBlockText(MDA_PTR block, std::string* text);
