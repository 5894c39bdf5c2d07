// Where the parts of a view's identification text stand, and the prefix fields of panel 7.
#include "viewgen/params/view_text_parts.h"

#include <algorithm>
#include <array>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_texts.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Capacity of the character buffers below, also passed to the host as their declared length.
constexpr std::size_t kPrefixTextLen = 80;

// The first row of kViewTextParts that matches, or -1. The subkind is compared only when the row's
// own is not 0: (4, 7) gives part 0, (3, 2) gives part 2 and (3, 5) gives -1.
int view_text_part_of(int kind, int subkind) {
    for (int p = 0; p < 3; ++p) {
        const viewgen::ViewTextPart& v = viewgen::kViewTextParts[p];
        if (v.kind == kind && (v.subkind == 0 || v.subkind == subkind)) return p;
    }
    return -1;
}

// The prompt of a message variable of the segment.
int message_prompt(const char* key, char* text, int* len, int* ier) {
    const host::Name8 message(key);
    const int key_len = 8;
    int message_id = 0;
    if (gmiqid(&key_len, message.data(), &message_id, ier, message.size())) return host::kFailed;
    return gmipro(&message_id, text, len, ier, kPrefixTextLen);
}

// The sub-text before the part, as the user's language shows it when that level is active.
int prefix_from_text(int text, const int* at, viewgen::NlsReference nls, char* chars, int* len, int* ier) {
    const int before[4] = {0, 0, at[0], at[1] - 1};
    if (gyraxa(&kModel, &text, before, len, chars, ier, kPrefixTextLen)) return host::kFailed;
    const host::Fixed<16> feature("VLK_DRAW_NLS_FR4");
    int active = 0;
    if (ravaro(feature.data(), &active, ier, feature.size())) return host::kFailed;
    // With the level inactive, the characters and length that gyraxa gave stand as the result.
    if (active == 0) return host::kOk;
    int reference = 0, rendered_len = 0, extra = 0;
    const int render = 3, none = 0;
    std::array<char, kPrefixTextLen> rendered;
    if (nls(&kModel, &text, before, &reference, ier)) return host::kFailed;
    if (gymacc(&render, len, chars, &reference, &none, &rendered_len, rendered.data(), &extra, ier, kPrefixTextLen,
               rendered.size()))
        return host::kFailed;
    *len = std::clamp(rendered_len, 0, int(kPrefixTextLen));
    crccop(rendered.data(), len, chars, rendered.size(), kPrefixTextLen);
    return host::kOk;
}

}  // namespace

namespace viewgen {

// Two words per part, line then item: part 0 has work[1] and work[2], part 2 has work[5] and
// work[6]. The index is not checked, and writing through the pointer changes the shared block.
int* view_text_position(int part) { return &a1sapi().work[1 + 2 * part]; }

// Writes only the parts it finds and clears nothing, so a caller that must tell a missing part
// from an old position sets the words to 0 first.
int scan_view_text(int text, int only, int* ier) {
    const int one = 1, zero = 0;
    int lines = 0;
    if (gynaxi(&kModel, &text, &one, &zero, &lines, ier)) return host::kFailed;
    for (int line = 1; line <= lines; ++line) {
        int items = 0;
        if (gynaix(&kModel, &text, &one, &zero, &line, &items, ier)) return host::kFailed;
        for (int item = 1; item <= items; ++item) {
            const int position[4] = {0, 0, line, item};
            int kind = 0, subkind = 0;
            if (gyxaxt(&kModel, &text, position, &kind, &subkind, ier)) return host::kFailed;
            const int part = view_text_part_of(kind, subkind);
            if (part < 0 || (only >= 0 && part != only)) continue;
            view_text_position(part)[0] = line;
            view_text_position(part)[1] = item;
        }
    }
    return host::kOk;
}

// The part must be 1 or 2, as the name's prefix_key is null. The text and the reference matter
// only for kText.
int fill_prefix_field(int text, int part, PrefixSource source, NlsReference reference, int* ier) {
    const ViewTextPart& p = kViewTextParts[part];
    if (look_up(p.prefix_key, ier)) return host::kFailed;
    // Kept in a local so that the calls at the end address this field, whatever the calls between
    // leave in the shared block.
    const int id = a1sapi().id;
    std::array<char, kPrefixTextLen> chars;
    host::pad(chars.data(), chars.size());
    int len = 0;
    int available = 0;
    if (source == PrefixSource::kNotDrafting) {
        if (message_prompt("MESSAG01", chars.data(), &len, ier)) return host::kFailed;
    } else if (source == PrefixSource::kSetting) {
        if (a10rst(&kModel, p.length_setting, &len, ier, 8, sizeof len) ||
            a10rst(&kModel, p.chars_setting, chars.data(), ier, 8, chars.size()))
            return host::kFailed;
    } else if (const int* at = view_text_position(part); at[1] >= 2) {
        if (prefix_from_text(text, at, reference, chars.data(), &len, ier)) return host::kFailed;
        // Only a prefix read from the text itself sets this flag; a prompt or a setting leaves it
        // 0.
        available = 1;
    } else if (message_prompt("MESSAG02", chars.data(), &len, ier)) {
        // No part precedes it on its line: nothing to show as a prefix.
        return host::kFailed;
    }
    if (make_available(p.prefix_key, available, ier)) return host::kFailed;
    const int first = 1;
    // A length of 95 becomes 80 and -1 becomes 0, so gmokch never gets more than the buffer holds.
    len = std::clamp(len, 0, int(kPrefixTextLen));
    if (gmokch(&id, &first, &len, chars.data(), ier, chars.size())) return host::kFailed;
    if (highlight_object(p.prefix_key, ier)) return host::kFailed;
    return gmomdr(&id, ier);
}

}  // namespace viewgen
