// Host texts of an import: a simple text of one or more lines made from the current text state,
// its lines in the bytes of its graphism's font, and space points carrying associated texts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Replaces the caller's graphism for a whole text as soon as one of its lines holds a multibyte
// escape.
constexpr const char* kKanjiGraphism = "CHR_KANJ";

KXX_CODE TextHostError(int ier, const char* routine, const char* function) {
    return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                         function);
}

bool HasMultibyteEscape(const char* line) {
    return std::strstr(line, "\\M+") != nullptr || std::strstr(line, "\\m+") != nullptr;
}

// One DXF line in the bytes the host draws, within a host line; a blank in place of an empty line
// where the host needs a line to hold a place.
KXX_CODE ConvertLine(const char* line, bool kanji, const std::string& font, int* markers,
                     std::string* out, std::vector<std::size_t>* starts) {
    // The two ways fill different outputs: a kanji line gives the character offsets in starts and
    // leaves markers alone, any other line gives the markers and leaves starts alone. The latter
    // goes through two steps, DXF codes resolved first and the result then turned into the font's
    // bytes.
    KXX_CODE code = 0;
    if (kanji) {
        code = aicr__ProcessKanjiLine(line, out, starts);
    } else {
        std::string resolved;
        code = aicr__ProcessDXFText(line, &resolved, font.c_str(), markers);
        if (code == 0) code = aicr__ProcessVelkaFont(font.c_str(), resolved, out);
    }
    return code;
}

// The lines of a converted text as the host holds them: a line longer than a host line goes on
// in lines of its own, broken after a blank in its second half where there is one (a kanji line
// between characters, whose offsets `starts` gives line by line); lines past the host's number
// are cut. Both are named with the text's entity.
KXX_CODE FitLines(std::vector<std::string>& lines, const std::vector<std::vector<std::size_t>>* starts) {
    KXX_CODE status = 0;
    // The count gathers over all lines of a text while they are converted, so it is told once per
    // text and then cleared. Callers set it to zero before converting, or characters of an earlier
    // text would be counted here.
    if (aicr__NotHeldCount > 0) {
        mpm__SetError(MPM_ISSUENOW, AICR_CHARACTERS_NOT_HELD, MPM_WARNING, aicr__TextHandle.c_str(),
                      static_cast<int>(std::min<long>(aicr__NotHeldCount, INT_MAX)), aicr__NotHeldFirst);
        aicr__NotHeldCount = 0;
    }
    std::vector<std::string> out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string& line = lines[n];
        // Lines that fit, empty ones included, pass through unchanged, so every input line gives
        // at least one output line.
        if (line.size() <= AICR_LINE_MAX) {
            out.push_back(std::move(line));
            continue;
        }
        mpm__SetError(MPM_ISSUENOW, AICR_TEXT_LINE_SPLIT, MPM_WARNING, aicr__TextHandle.c_str(),
                      static_cast<int>(line.size()), static_cast<int>(AICR_LINE_MAX));
        std::string_view rest(line);
        std::size_t done = 0;  // the offset of `rest` in the line
        while (rest.size() > AICR_LINE_MAX) {
            std::size_t cut = AICR_LINE_MAX;
            if (starts == nullptr) {
                // A blank in the first half is ignored, as breaking there would leave a very short
                // piece. If the limit were 10, "abcdefg hijk" has its blank at 7, so cut is 8 and
                // the pieces are "abcdefg " and "hijk"; with the only blank at 3 the cut would
                // stay at 10.
                const std::size_t blank = rest.substr(0, AICR_LINE_MAX).rfind(' ');
                if (blank != std::string_view::npos && blank >= AICR_LINE_MAX / 2) cut = blank + 1;
            } else {
                // The last character that starts within the host line ends the piece.
                const std::vector<std::size_t>& at = (*starts)[n];
                // Offsets in starts count from the beginning of the whole line, hence the added
                // done. If the limit were 10 and characters started at 0, 3, 6, 9 and 12, the
                // first cut would fall at 9, keeping the character at 9 whole for the next piece.
                // When no start lies beyond done, the cut stays at the full limit, so the loop
                // still advances.
                const auto next = std::upper_bound(at.begin(), at.end(), done + AICR_LINE_MAX);
                if (next != at.begin() && *std::prev(next) > done) cut = *std::prev(next) - done;
            }
            out.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
            done += cut;
        }
        // Never empty: the loop cuts at most the limit from something longer than it.
        out.emplace_back(rest);
    }
    if (out.size() > static_cast<std::size_t>(AICR_LINES_MAX)) {
        status = mpm__SetError(MPM_ISSUENOW, AICR_TEXT_CUT, MPM_ERROR, aicr__TextHandle.c_str(),
                               static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX)), AICR_LINES_MAX,
                               static_cast<int>(std::min<std::size_t>(out.size() - AICR_LINES_MAX, INT_MAX)));
        out.resize(static_cast<std::size_t>(AICR_LINES_MAX));
    }
    lines = std::move(out);
    // A text that was cut is still made, so the message is issued but AICR_TEXT_CUT is not passed
    // on as a failure.
    return status == AICR_TEXT_CUT ? 0 : status;
}

// The settings that all lines of a text share. aicr_SimpleText fills them once and applies them
// line by line, while aicr_SetTextScoring uses the same fields to read a line back and write it
// again.
struct TextData {
    host::Fixed<16> graphism;
    double height = 0.0;
    double width = 0.0;
    double slant = 0.0;
    int fit = 1;
    int flag = 1;
};

KXX_CODE SetTextData(int model, int element, int line, const TextData& d, int scoring, int first,
                     int last, const char* function) {
    const host::Fixed<16> frame("FRM_RECT");
    double thickness = 0.0;
    axtx__GetVELKAThickness(&thickness);
    // Clamped before rounding so that a huge thickness cannot overflow the int; a half rounds away
    // from zero, 2.5 to 3.
    const int t = static_cast<int>(std::lround(std::clamp(thickness, -1e6, 1e6)));
    const int thicknesses[3] = {t, t, t};
    int ier = 0;
    // The lengths of the character arguments come after ier, in the order of those arguments.
    if (gymaxd(&model, &element, &line, d.graphism.data(), &d.height, &d.width, &d.slant, &scoring,
               &first, &last, &d.fit, &d.flag, frame.data(), thicknesses, &ier, d.graphism.size(),
               frame.size()) != 0 ||
        ier != 0) {
        return TextHostError(ier, "GYMAXD", function);
    }
    return 0;
}

}  // namespace

// On failure *routine names the host call that failed and *ier holds its code, for the caller to
// report. The font is written only once both calls succeed, and *spacing may stay untouched even
// on success, so the caller must give it a value beforehand.
bool aicr__QueryGraphism(const char* graphism, std::string* font, double* spacing, int* ier,
                         const char** routine) {
    const host::Fixed<16> name(graphism);
    const int kind = 2;
    *ier = 0;
    *routine = "gyrpin";
    if (gyrpin(name.data(), &kind, ier, name.size()) != 0 || *ier != 0) return false;
    double reals[5] = {};
    int ints[2] = {};
    host::Fixed<8> code;
    int length = 0;
    *routine = "gyrpds";
    if (gyrpds(name.data(), &kind, reals, ints, code.data(), &length, ier, name.size(),
               code.size()) != 0 ||
        *ier != 0) {
        return false;
    }
    *font = std::string(code.text());
    // Leaves the caller's spacing as it was; aicr_SimpleText relies on this with its factor of
    // 1.0.
    if (ints[0] != 1) return true;
    if (ints[1] == 1) {
        *spacing = reals[4];
    } else if (ints[1] == 2) {
        // Fonts that take 0.68. The result multiplies the text width in aicr_SimpleText: a width
        // of 2.0 in QFSD becomes 1.36, while a font named nowhere here takes 0.47.
        static constexpr const char* kNarrow[] = {"QFSD", "QFUS", "QFUK", "QFFC", "QFDT", "QFHB",
                                                  "QFFT", "QFIS", "QFIT", "QFDC", "QFES"};
        if (*font == "ISO1" || *font == "I850") {
            *spacing = 0.815;
        } else if (std::find(std::begin(kNarrow), std::end(kNarrow), *font) != std::end(kNarrow)) {
            *spacing = 0.68;
        } else {
            *spacing = *font == "KANK" ? 1.0 : 0.47;
        }
    } else {
        *spacing = 1.0;
    }
    return true;
}

KXX_CODE aicr__GetGraphismInfo(const char* graphism, std::string* font, double* spacing) {
    int ier = 0;
    const char* routine = nullptr;
    if (!aicr__QueryGraphism(graphism, font, spacing, &ier, &routine)) {
        return TextHostError(ier, routine, "aicr__GetGraphismInfo");
    }
    return 0;
}

KXX_CODE aicr_SetTextScoring(int element, int kind, int first, int last, int model) {
    TextData d;
    int scoring = 0, old_first = 0, old_last = 0, thickness[3] = {};
    host::Fixed<16> frame;
    const int line = 1;
    int ier = 0;
    if (gyraxd(&model, &element, &line, d.graphism.data(), &d.height, &d.width, &d.slant, &scoring,
               &old_first, &old_last, &d.fit, &d.flag, frame.data(), thickness, &ier,
               d.graphism.size(), frame.size()) != 0 ||
        ier != 0) {
        return TextHostError(ier, "gyraxd", "aicr_SetTextScoring");
    }
    ier = 0;
    if (gymaxd(&model, &element, &line, d.graphism.data(), &d.height, &d.width, &d.slant, &kind,
               &first, &last, &d.fit, &d.flag, frame.data(), thickness, &ier, d.graphism.size(),
               frame.size()) != 0 ||
        ier != 0) {
        return TextHostError(ier, "gymaxd", "aicr_SetTextScoring");
    }
    return 0;
}

// Names the text in the messages of FitLines, which only reads it, so it must be set before a text
// is built.
std::string aicr__TextHandle;

// Sets the current text state, converts and fits the lines, creates the element with its first
// line and then adds the others. Codes are joined with a bitwise or: a nonzero result tells that
// some step failed, not which one, and the text may exist all the same. *element is 0 when there
// was no line or the creation failed.
KXX_CODE aicr_SimpleText(const double* position, double height, int count, const char* const* lines,
                         double rotation, double width, double slant, const char* graphism,
                         int mirror, int anchor, int fit, int direction, double spacing, int kind,
                         int flag, int model, int* element) {
    *element = 0;
    if (count <= 0) return 0;
    // -1 stands for a marker that was not met.
    int markers[AICR_MARKERS] = {-1, -1, -1, -1};
    KXX_CODE status = 0;

    // A height of practically zero is replaced by 1.0; a small one is kept and only warned about.
    if (std::fabs(height) <= axtx_TOLPT) height = 1.0;
    if (height <= 0.2 && std::fabs(axtx__GetVELKAModelUnits() - 1.0) <= axtx_TOLPT) {
        mpm__SetError(MPM_ISSUENOW, AICR_MINIMUM_TEXT_HEIGHT, MPM_WARNING, lines[0]);
    }
    const bool kanji = std::any_of(lines, lines + count, HasMultibyteEscape);
    const char* used = kanji ? kKanjiGraphism : graphism;
    TextData data;
    data.graphism = host::Fixed<16>(used);
    int number = -1;
    {
        const int resource = 3;
        int out = 0, ier = 0;
        if (gyrxfd(&model, data.graphism.data(), &resource, &out, &number, &ier,
                   data.graphism.size()) != 0 ||
            ier != 0) {
            // An unknown graphism does not stop the text: -1 goes into the state and the error
            // stays in the status.
            number = -1;
            status |= mpm__SetError(MPM_ISSUENOW, AICR_GRAPHISM_NOT_FOUND, MPM_ERROR, used);
        }
    }
    const int sechvu = aitx__IsTextScaleLinkOptionSet() ? 2 : 1;
    status |= aicr_SetCurStateParams(mirror, anchor, number, height, sechvu, 1, model);

    std::string font;
    double factor = 1.0;
    if (KXX_CODE code = aicr__GetGraphismInfo(used, &font, &factor); code != 0) status |= code;

    // The lines converted first: a long one may become several.
    aicr__NotHeldCount = 0;
    std::vector<std::string> converted(static_cast<std::size_t>(count));
    std::vector<std::vector<std::size_t>> starts(kanji ? converted.size() : 0);
    for (int i = 0; i < count; ++i) {
        int ignored[AICR_MARKERS] = {-1, -1, -1, -1};  // scoring belongs to the first line only
        status |= ConvertLine(lines[i], kanji, font, i == 0 ? markers : ignored, &converted[std::size_t(i)],
                              kanji ? &starts[std::size_t(i)] : nullptr);
    }
    status |= FitLines(converted, kanji ? &starts : nullptr);
    // From here count is the number of host lines, which can differ from the number of DXF lines,
    // so it no longer fits the lines argument.
    count = static_cast<int>(converted.size());
    // Splitting may have shortened the first line, so an end past it is drawn back to one past its
    // last byte: with 30 bytes left, an end of 45 becomes 31.
    for (int k : {AICR_OVERLINE_END, AICR_UNDERLINE_END})
        if (markers[k] > static_cast<int>(converted[0].size()) + 1) markers[k] = static_cast<int>(converted[0].size()) + 1;
    if (count > 1)
        for (std::string& line : converted)
            if (line.empty()) line.push_back(' ');

    // These settings have to be in the state before the element is created. A single line leaves
    // them as they are.
    if (count > 1) {
        // Anchors up to 3 give 1, 4 to 6 give 2, and 7 upwards give 3.
        const std::int32_t justification = anchor <= 3 ? 1 : (anchor >= 7 ? 3 : 2);
        const std::int32_t zero = 0;
        status |= aicr_SetIntCurStateParam("SJUSTE", &justification, 1, model);
        status |= aicr_SetIntCurStateParam("ULINUM", &zero, 1, model);
        // Exactly -1.0 means that no spacing was given. Otherwise a height of 3 with a spacing of
        // 1 gives 3 x 10 / 6 = 5 between lines.
        if (spacing != -1.0) {
            const double none = 0.0, between = height * spacing * 10.0 / 6.0;
            status |= aicr_SetDoubleCurStateParam("UPACLN", &none, 1, model);
            status |= aicr_SetDoubleCurStateParam("UHAULI", &between, 1, model);
        }
    }

    std::string& line = converted[0];
    {
        const int dir[2] = {0, direction};
        const int zero = 0, length = static_cast<int>(line.size());
        const double none = 0.0;
        int ier = 0;
        // Creates the element with the first line only. Without it the other lines have nothing to
        // be added to, so this failure ends the function.
        if (gycttc(&model, &kind, dir, &zero, &rotation, &zero, position, &none, &zero, &length,
                   line.data(), element, &ier, line.size()) != 0 ||
            ier != 0) {
            *element = 0;
            return status | TextHostError(ier, "GYCTTC", "aicr_SimpleText");
        }
    }
    data.height = height;
    data.width = width * factor;
    data.slant = slant;
    data.fit = fit;
    data.flag = flag;
    status |= SetTextData(model, *element, 1, data, 0, 0, 0, "aicr_SimpleText");
    if (markers[AICR_OVERLINE_START] != -1) {
        status |= aicr_SetTextScoring(*element, 4, markers[AICR_OVERLINE_START],
                                      markers[AICR_OVERLINE_END], model);
    }
    if (markers[AICR_UNDERLINE_START] != -1) {
        status |= aicr_SetTextScoring(*element, 2, markers[AICR_UNDERLINE_START],
                                      markers[AICR_UNDERLINE_END], model);
    }

    for (int i = 2; i <= count; ++i) {
        std::string& next = converted[std::size_t(i - 1)];
        const int sel[4] = {0, 1, i, 1};
        const int zero = 0, length = static_cast<int>(next.size());
        int ier = 0;
        if (gymaxc(&model, element, sel, &zero, &zero, &length, next.data(), &ier, next.size()) !=
                0 ||
            ier != 0) {
            status |= TextHostError(ier, "GYMAXC", "aicr_SimpleText");
            // A line that could not be added gets no data, but the following ones are still tried.
            continue;
        }
        status |= SetTextData(model, *element, i, data, 0, 0, 0, "aicr_SimpleText");
    }
    return status;
}

// Each line that is not empty gets a point of its own at the same position, and *element ends as
// the last point made. The first failure returns at once and leaves the earlier points in the
// model.
KXX_CODE aicr_SpaceText(const double* position, double height, int count, const char* const* lines,
                        double rotation, const char* graphism, int colour, int /*mirror*/,
                        int /*anchor*/, int model, int* element) {
    *element = 0;
    // Half the height, cut to a whole number and held between 1 and 4: 7 gives 3, 1 gives 1, 20
    // gives 4. A height that is not finite gives 1, which keeps the conversion to int defined.
    const double size =
        std::isfinite(height) ? std::clamp(std::trunc(height / 2.0), 1.0, 4.0) : 1.0;
    const int character_size = static_cast<int>(size);
    const host::Fixed<8> old("$$OLD");
    const double direction[3] = {0.0, 1.0, 0.0};
    // A negative count becomes zero here, as it would otherwise turn into an enormous size.
    std::vector<std::string> converted(static_cast<std::size_t>(std::max(count, 0)));
    aicr__NotHeldCount = 0;
    for (int i = 0; i < count; ++i) {
        int markers[AICR_MARKERS] = {-1, -1, -1, -1};
        // All lines are converted before any point is made, so a failure here leaves nothing in
        // the model. The markers are dropped, since space texts are not scored.
        if (KXX_CODE code = aicr__ProcessDXFText(lines[i], &converted[std::size_t(i)], graphism, markers)) return code;
    }
    FitLines(converted, nullptr);
    for (std::string& line : converted) {
        // A text of empty lines alone makes no point and returns 0 with *element still 0.
        if (line.empty()) continue;
        int point = 0;
        if (KXX_CODE code = aicr_Point(position, model, &point); code != 0) return code;
        *element = point;
        const int length = static_cast<int>(line.size());
        int ier = 0;
        // *element already holds the point, so if the text cannot be attached the caller still
        // learns which bare point was left.
        if (giwtxt(&model, &point, old.data(), direction, direction, &colour, &rotation,
                   &character_size, &length, line.data(), &ier, old.size(), line.size()) != 0 ||
            ier != 0) {
            return TextHostError(ier, "giwtxt", "aicr_SpaceText");
        }
    }
    return 0;
}
