// The part-data field dictionary: descriptors by field number, labels by number, and the label
// number of a choice field's value.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "hulparts/field_tables.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

namespace {

using hulparts::kLabelLen;

inline constexpr int kBadField = 100010;
inline constexpr std::size_t kFormatLen = 16;
inline constexpr std::size_t kChoiceLen = 48;

// Where the structure application's settings area keeps its labels.
constexpr char kSettingsArea[] = "J70PBLD ";
constexpr int kSettingsOffset = 369;

// The label buffer every label lookup answers from.
std::array<char, hulparts::kLabelBufferBytes> g_labels{};

using hulparts::failed;
using hulparts::report;

// The words of a field's descriptor (count 0 for one without).
struct Words {
    // One block holds the words in slots of kWordLen characters: word i starts at i * kWordLen,
    // and lengths[i] says how much of its slot is used.
    std::array<char, host::ship::kMaxWords * host::ship::kWordLen> text{};
    std::array<int, host::ship::kMaxWords> lengths{};
    int count = 0;
    // The view points into this Words object, so it must not outlive it; i has to be below count
    // for the length to mean anything.
    std::string_view word(int i) const {
        return {text.data() + std::size_t(i) * host::ship::kWordLen, std::size_t(lengths[std::size_t(i)])};
    }
};

// Splits field's descriptor; false, with ier set and the error reported, when the field is out of range.
bool descriptor_words(int field, Words& w, int* ier, const char* name, int* result) {
    *ier = 0;
    // The check must come before the table is indexed: field 266 reads entry 265, while field 0
    // would turn into a huge unsigned index.
    if (field < 1 || field > hulparts::kFields) {
        *ier = host::post_error(kBadField, {}, {field});
        *result = report(ier, name);
        return false;
    }
    // The descriptor is widened to its full 36 characters because j70xgw is told that length; an
    // empty table entry goes in as blanks.
    host::Fixed<hulparts::kDescriptorLen> d(hulparts::kDescriptors[std::size_t(field - 1)]);
    const int len = static_cast<int>(d.size());
    if (j70xgw(d.data(), &len, w.text.data(), w.lengths.data(), &w.count, ier, d.size(), host::ship::kWordLen)) {
        *result = failed(ier, name);
        return false;
    }
    return true;
}

void first_char(std::string_view word, char* out, std::size_t out_len) {
    host::CharOut(out, out_len).assign(word.substr(0, std::min<std::size_t>(word.size(), 1)));
}

}  // namespace

extern "C" {

// The type is the first letter of the descriptor's second word. It is cleared first, so an
// out-of-range field or one without a descriptor leaves no old letter behind; the latter still
// succeeds.
int j70xft(const int* field, char* type, int* ier, std::size_t type_len) {
    host::CharOut(type, type_len).clear();
    Words w;
    int result = 0;
    if (!descriptor_words(*field, w, ier, "J70XFT  ", &result)) return result;
    if (w.count >= 2) first_char(w.word(1), type, type_len);
    return host::succeed(ier);
}

// The descriptor's words are, in order: title label number, type, length, three flags and an
// optional format. The first and third are converted to integers, and the label number is then
// looked up through j70xlt.
int j70xff(const int* field, char* label, char* type, int* length, char* flag1, char* flag2, char* flag3,
           char* format, int* ier, std::size_t label_len, std::size_t type_len, std::size_t flag1_len,
           std::size_t flag2_len, std::size_t flag3_len, std::size_t format_len) {
    *length = 0;
    // The label is not cleared here. It keeps the caller's content when the routine returns before
    // the lookup, and also when the title label is blank.
    for (auto [p, n] : {std::pair{type, type_len}, {flag1, flag1_len}, {flag2, flag2_len}, {flag3, flag3_len},
                        {format, format_len}})
        host::CharOut(p, n).clear();
    Words w;
    int result = 0;
    if (!descriptor_words(*field, w, ier, "J70XFF  ", &result)) return result;
    // A field without a descriptor has no title and no type.
    if (w.count < 6) return host::succeed(ier);
    int number = 0;
    int wl = w.lengths[0];
    if (j70xti(&wl, w.word(0).data(), &number, ier, std::size_t(wl))) return failed(ier, "J70XFF  ");
    wl = w.lengths[2];
    if (j70xti(&wl, w.word(2).data(), length, ier, std::size_t(wl))) return failed(ier, "J70XFF  ");
    // This takes the title's text length, which is dropped; the length argument keeps the field
    // length from the third word.
    int text_length = 0;
    if (j70xlt(&number, label, &text_length, ier, label_len)) return failed(ier, "J70XFF  ");
    first_char(w.word(1), type, type_len);
    first_char(w.word(3), flag1, flag1_len);
    first_char(w.word(4), flag2, flag2_len);
    first_char(w.word(5), flag3, flag3_len);
    // Six words are a complete descriptor without a format, and the format then stays cleared.
    // With seven, at most 16 characters are written even to a longer buffer: of 20, the last 4
    // keep their cleared state.
    if (w.count == 7) {
        const std::string_view f = w.word(6);
        host::CharOut(format, std::min(format_len, kFormatLen)).assign(f.substr(0, std::min(f.size(), kFormatLen)));
    }
    return host::succeed(ier);
}

// Refills the shared label buffer on each call, from the settings area or else from the built-in
// table, then leaves range check, trimming and copying to j70xlt2.
int j70xlt(const int* number, char* text, int* length, int* ier, std::size_t text_len) {
    *ier = 0;
    // The fill has its own error word, so a settings area that cannot be read does not show up in
    // the caller's ier.
    int own = 0;
    const int size = static_cast<int>(g_labels.size());
    const int offset = kSettingsOffset;
    bool read = false;
    {
        // The silence covers just this block; errors of the label lookup below are reported in the
        // usual way.
        host::SilentErrors quiet;
        read = giarea(kSettingsArea, &size, &offset, g_labels.data(), &own, 8) == host::kOk;
    }
    if (!read) {
        // No settings area: the labels of the table, and the read's error is no error.
        guerjo();
        j70xnls(g_labels.data(), &own, kLabelLen);
    }
    if (j70xlt2(number, g_labels.data(), text, length, ier, kLabelLen, text_len)) return failed(ier, "J70XLT  ");
    return report(ier, "J70XLT  ");
}

int j70xlt2(const int* number, const char* buffer, char* text, int* length, int* ier, std::size_t buffer_len,
            std::size_t text_len) {
    (void)buffer_len;
    *ier = 0;
    *length = 0;
    // The range check guards the offset below: label 350 starts at 349 * 80 = 27920 and ends
    // exactly at the buffer's 28000 bytes.
    if (*number < 1 || *number > hulparts::kLabels) {
        hulparts::set_code(ier, hulparts::kErrBadRequest);
        return report(ier, "J70XLT2 ");
    }
    // Zero bytes count as blanks: an empty entry has no text.
    std::array<char, kLabelLen> entry;
    // The entry is copied because the caller's buffer is const and the zero bytes have to be
    // replaced before the blanks are measured.
    std::memcpy(entry.data(), buffer + std::size_t(*number - 1) * kLabelLen, kLabelLen);
    std::replace(entry.begin(), entry.end(), '\0', ' ');
    const int n = static_cast<int>(kLabelLen);
    int first = 0, last = 0;
    if (gumchn(entry.data(), &n, &first, &last, ier, kLabelLen)) return failed(ier, "J70XLT2 ");
    // The length is last itself, not the distance from first, so leading blanks count. It is not
    // cut to text_len either: a text ending at 55 gives 55 even when the caller has room for 40.
    // For a blank entry the caller's text is left alone.
    if (last > 0) {
        *length = last;
        host::CharOut(text, text_len).assign({entry.data(), std::min(text_len, kLabelLen)});
    }
    return report(ier, "J70XLT2 ");
}

// The buffer must hold all 350 labels of 80 characters; buffer_len is not checked. Label n goes to
// byte (n - 1) * 80, the layout j70xlt2 reads, so label 3 starts at 160.
int j70xnls(char* buffer, int* ier, std::size_t buffer_len) {
    (void)buffer_len;
    for (std::size_t i = 0; i < hulparts::kLabelTable.size(); ++i) {
        const hulparts::Label& l = hulparts::kLabelTable[i];
        char* at = buffer + i * kLabelLen;
        // Zero entries are kept as zero bytes in the buffer; j70xlt2 turns them into blanks when
        // it reads them.
        if (l.kind == hulparts::Label::kZero)
            std::memset(at, 0, kLabelLen);
        else
            host::CharOut(at, kLabelLen).assign(l.text);
    }
    return host::succeed(ier);
}

// The label result tells three cases apart: 0 for a field that is no choice field, -1 for a choice
// field whose value matches nothing, otherwise the matching label number.
int j70rmod(const int* field, const char* text, int* label, int* ier, std::size_t text_len) {
    *ier = 0;
    *label = 0;
    // Shorter lists are filled up with zeros by the initialisation. The list of field 172 uses all
    // 16 places and has no ending 0, so the loop over it stops at the end of the array; a longer
    // list needs a larger array.
    struct Choice {
        int field;
        std::array<int, 16> labels;
    };
    // The accepted labels of each choice field, in the order they are tried (0 ends a list).
    static constexpr Choice kChoices[] = {
        {171, {211, 212, 213}},
        {172, {4, 5, 6, 7, 21, 22, 23, 24, 25, 26, 27, 28, 121, 122, 123, 124}},
        {174, {214, 215, 216}},
        {173, {220, 221}},
        {125, {224, 225}},
        {198, {273, 274}},
        {116, {277, 278, 279}},
        {196, {298, 299}},
    };
    const auto* choice =
        std::find_if(std::begin(kChoices), std::end(kChoices), [&](const Choice& c) { return c.field == *field; });
    if (choice == std::end(kChoices)) {
        // The code is set without being reported, so the caller gets kOk with a non-zero ier and
        // has to look at ier to notice.
        if (hulparts::set_code(ier, hulparts::kErrBadRequest)) return failed(ier, "J70RMOD ");
        return host::kOk;
    }
    // Compared over all 48 characters, both sides blank-padded.
    host::Fixed<kChoiceLen> value(std::string_view(text, std::min(text_len, kChoiceLen)));
    for (int n : choice->labels) {
        if (n == 0) break;
        // Candidates come from the built-in table, not from the settings area j70xlt prefers, so a
        // label text changed there is not accepted here.
        host::Fixed<kChoiceLen> candidate(hulparts::kLabelTable[std::size_t(n - 1)].text);
        if (candidate == value) {
            *label = n;
            return host::succeed(ier);
        }
        // Label 299 of field 196 is also accepted on its first nine characters, with a blank or an
        // underscore between the words: "FLAME_BURNT" gives 299 whatever follows "FLAME_BUR". The
        // exact comparisons with 298 and 299 have already failed by then.
        if (choice->field == 196 && n == 299) {
            const std::string_view head = value.raw().substr(0, 9);
            if (head == "FLAME BUR" || head == "FLAME_BUR") {
                *label = n;
                return host::succeed(ier);
            }
        }
    }
    *label = -1;
    return host::succeed(ier);
}

}  // extern "C"
