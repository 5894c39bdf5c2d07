// The view texts of panel 7 applied to the current view: the name, scale and rotation parts of its
// text switched on or off, the view renamed (and given the identifier its name shows), and the
// scale and rotation prefixes changed. Only the fields the user changed are applied, in a fixed
// order; a failing call ends the step and what was applied before it stays.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_texts.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "viewgen/create/modification.h"
#include "viewgen/dialogue/scale_messages.h"
#include "viewgen/params/messages.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/params/view_names.h"
#include "viewgen/params/view_text_parts.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

// This number is only reported, and the step goes on; the next two are put in ier and end the
// step.
constexpr int kIdentifierGiven = 21169;
constexpr int kTextIdentifierBorne = 21214;
constexpr int kTextIdentifierRefused = 21163;
// Shorter than the 80-character buffers: the name is cut to 70 so that it fits the length declared
// to gmokch.
constexpr std::size_t kNameFieldLen = 70;
constexpr std::size_t kTextLen = 80;

// What the step reads first and keeps while it works.
struct ViewTextsState {
    int view = 0;
    // The value 2 enables the first scan of the text and the identifier handling of a rename.
    int drxe = 0;
    int text = 0;  // the text element, 0 until known
};

// Asks the host only once: a text already found, or just made by a10ctx, is kept in s.text.
int view_text_element(ViewTextsState& s, int* ier) {
    if (s.text != 0) return host::kOk;
    return a10stx(&kModel, &s.view, &s.text, ier);
}

// Reports an error with its parameters at once; the step goes on.
void report_now(int error, std::initializer_list<int> ints, std::initializer_list<std::string_view> texts) {
    // A local word carries the error, so the step's ier stays 0 and a1tga7 does not take the
    // report for a failure.
    int word = error;
    viewgen::attach_parameters(&word, ints, texts);
    gueror(&word);
}

int report_rotation(const ViewTextsState& s, int* ier) {
    viewgen::ViewDefinition d;
    if (viewgen::read_view(s.view, d, ier)) return host::kFailed;
    int message = 0;
    std::vector<std::string> t;
    if (viewgen::rotation_report(s.view, d, &message, &t, ier)) return host::kFailed;
    // The message takes one text or three: whenever rotation_report does not give exactly one, it
    // must give at least three.
    if (t.size() == 1)
        report_now(message, {}, {t[0]});
    else
        report_now(message, {}, {t[0], t[1], t[2]});
    return host::kOk;
}

// The prefix field of a part shown again after its switch changed.
int refresh_prefix_field(ViewTextsState& s, int part, bool on, int* ier) {
    // A hidden part has no sub-text to read, so its field shows the drawing's setting; the text
    // and a10gy1 go unused on this path.
    if (!on) return viewgen::fill_prefix_field(s.text, part, viewgen::PrefixSource::kSetting, a10gy1, ier);
    int* at = viewgen::view_text_position(part);
    // The scan leaves the words alone when it does not find the part. Cleared first, a missing
    // part reads as (0, 0) and gets the prompt of "MESSAG02" instead of a prefix from an old
    // position.
    at[0] = at[1] = 0;
    if (view_text_element(s, ier) || viewgen::scan_view_text(s.text, part, ier)) return host::kFailed;
    return viewgen::fill_prefix_field(s.text, part, viewgen::PrefixSource::kText, a10gy1, ier);
}

// Step 3: one switch of the view's text, when the user changed it.
int apply_text_switch(ViewTextsState& s, int part, int* ier) {
    const viewgen::ViewTextPart& p = viewgen::kViewTextParts[part];
    bool changed = false;
    if (viewgen::field_changed(p.switch_key, &changed, ier)) return host::kFailed;
    if (!changed) return host::kOk;
    const int id = a1sapi().id;
    if (viewgen::has_value(p.switch_key, ier)) return host::kFailed;
    const bool on = a1sapi().integer == 1;
    int present = 0, shown[3] = {};
    if (a10rtx(&kModel, &s.view, &present, shown, ier)) return host::kFailed;
    // The array holds all three switches, so the other two go back as they were read: {1, 0, 1}
    // with part 1 switched on becomes {1, 1, 1}.
    shown[part] = on ? 1 : 0;
    // A text is made only when the view has none and the part is switched on. An existing text is
    // modified either way; with no text and the switch off there is nothing to change, and only
    // the field is marked below.
    if (present == 0 && on) {
        const int symbol = 1;
        const double x = 0.0, y = 0.0;
        int point = 0;
        if (gcdtpt(&kModel, &symbol, &x, &y, &point, ier)) return host::kFailed;
        double position[2];
        // The point becomes the text's own element: it goes only when the text was not made.
        if (a10ctx(&kModel, &s.view, &shown[0], &shown[1], &shown[2], &point, &s.text, position, ier)) {
            // The cleanup is not given ier, so the error that a1tga7 reports is still the one from
            // a10ctx.
            viewgen::delete_quietly(point);
            return host::kFailed;
        }
    } else if (present != 0) {
        if (a10mtx(&kModel, &s.view, shown, ier)) return host::kFailed;
    }
    if (gmomdr(&id, ier)) return host::kFailed;
    if (p.prefix_key && refresh_prefix_field(s, part, on, ier)) return host::kFailed;
    // The rotation is reported after switching off as well as on.
    if (part == 2) return report_rotation(s, ier);
    return host::kOk;
}

// Trailing blanks do not count, so an 8-character "B       " equals "B".
bool same_identifier(std::string_view a, std::string_view b) { return host::rtrim(a) == host::rtrim(b); }

// Gives the view the identifier its new name shows; kFailed with ier set when the step ends.
int change_view_identifier(const ViewTextsState& s, const char* ident, int n, int* ier) {
    const std::string_view wanted(ident, std::size_t(n));
    char current[8];
    int current_len = 0;
    if (a10ris(&kModel, &s.view, current, &current_len, ier, sizeof current)) return host::kFailed;
    // An identifier that is already right ends the work here, before any check or message.
    if (same_identifier(std::string_view(current, std::size_t(std::clamp(current_len, 0, 8))), wanted))
        return host::kOk;
    int flag = 0, handle = 0, operation[4] = {};
    if (a10aiv(&kModel, ident, &n, &flag, ier, 8)) return host::kFailed;
    if (a10rjo(&kModel, &s.view, &handle, ier)) return host::kFailed;
    if (a10rop(&kModel, &s.view, operation, ier)) return host::kFailed;
    // When both of these operation words are 0, a negative answer is dropped: flag -1 becomes 0,
    // the view keeps its identifier and the rename still goes on. A flag of 1 is left as it is.
    if (operation[1] == 0 && operation[2] == 0 && flag != 1) flag = 0;
    if (flag == 1) {
        // The value read with "READ" is kept, 1 is written for the a10mis call, and the kept value
        // is written back once that call has succeeded.
        int kept = 0, one = 1;
        if (a10mid(&kModel, &handle, "READ", &kept, ier, 4)) return host::kFailed;
        if (a10mid(&kModel, &handle, "WRIT", &one, ier, 4)) return host::kFailed;
        if (a10mis(&kModel, &s.view, ident, &n, ier, 8)) return host::kFailed;
        if (a10mid(&kModel, &handle, "WRIT", &kept, ier, 4)) return host::kFailed;
        report_now(kIdentifierGiven, {}, {wanted});
        return host::kOk;
    }
    if (flag == -1) {
        const int zero = 0;
        int previous = 0, next = 0, end = 0, bearer = 0;
        // Walks the views until one bears the wanted identifier or the host signals the end. The
        // bearer is needed only to name it in the message; if none is found, the message gets an
        // empty name.
        while (bearer == 0) {
            if (gisvi1(&kModel, &zero, &zero, &previous, &next, &end, ier)) return host::kFailed;
            if (end != 0) break;
            // Moved on before the test on records, so that skipping a view without them still
            // advances the walk.
            previous = next;
            int records = 0;
            if (a10rjo(&kModel, &next, &records, ier)) return host::kFailed;
            if (records == 0) continue;
            char held[8];
            int held_len = 0;
            if (a10ris(&kModel, &next, held, &held_len, ier, sizeof held)) return host::kFailed;
            if (same_identifier(std::string_view(held, std::size_t(std::clamp(held_len, 0, 8))), wanted)) bearer = next;
        }
        std::array<char, kTextLen> name;
        host::pad(name.data(), name.size());
        int name_len = 0;
        if (bearer != 0 && giride(&kModel, &bearer, &name_len, name.data(), ier, name.size())) return host::kFailed;
        *ier = kTextIdentifierBorne;
        // The number must be in ier before this call, which attaches the parameters to that word.
        // The clamp keeps the view of the name inside its 80 characters.
        viewgen::attach_parameters(ier, {}, {wanted, std::string_view(name.data(), std::size_t(std::clamp(name_len, 0, 80)))});
        return host::kFailed;
    }
    if (flag == -2) {
        *ier = kTextIdentifierRefused;
        viewgen::attach_parameters(ier, {n}, {wanted});
        return host::kFailed;
    }
    // Any other flag leaves the identifier alone and lets the rename continue.
    return host::kOk;
}

// Step 6: the view renamed, when the user changed its name.
int apply_view_name(ViewTextsState& s, int* ier) {
    bool changed = false;
    if (viewgen::field_changed("PAN7_NOM", &changed, ier)) return host::kFailed;
    if (!changed) return host::kOk;
    if (viewgen::read_text("PAN7_NOM", ier)) return host::kFailed;
    const int id = a1sapi().id;
    std::array<char, kTextLen> name;
    host::pad(name.data(), name.size());
    int len = std::clamp(a1sapi().text_len, 0, int(kNameFieldLen));
    // Copied by length, as the name is handled as a padded buffer with a count and not as a
    // terminated string.
    std::memcpy(name.data(), a1sapi().text, std::size_t(len));
    int upper_len = 0;
    // Converted in place, so the identifier, the field and the view all get the same converted
    // name.
    if (kjmaju(name.data(), &len, name.data(), &upper_len, ier, name.size(), name.size())) return host::kFailed;
    if (s.drxe == 2) {
        char ident[8];
        // A result of 0 or less means that the name shows no identifier, and the view keeps its
        // own. This stands before gicide so that a refused identifier ends the step with the
        // view's name unchanged.
        const int n = viewgen::identifier_of_name(std::string_view(name.data(), std::size_t(len)), false, ident);
        if (n > 0 && change_view_identifier(s, ident, n, ier)) return host::kFailed;
    }
    const int first = 1;
    if (gmokch(&id, &first, &len, name.data(), ier, kNameFieldLen)) return host::kFailed;
    if (gicide(&kModel, &s.view, &len, name.data(), ier, name.size())) return host::kFailed;
    if (s.drxe == 2) {
        int handle = 0;
        const int one = 1;
        if (a10rjo(&kModel, &s.view, &handle, ier)) return host::kFailed;
        if (a10miv(&kModel, &handle, &one, ier)) return host::kFailed;
        const int* at = viewgen::view_text_position(0);
        if (at[0] != 0) {
            if (a10stx(&kModel, &s.view, &s.text, ier)) return host::kFailed;
            const int position[4] = {0, 0, at[0], at[1]};
            if (gyuaxx(&kModel, &s.text, position, ier)) return host::kFailed;
        }
    }
    return gmomdr(&id, ier);
}

// The drawing's prefix settings of a part, as they were before a change for one view.
struct KeptPrefix {
    int length = 0;
    std::array<char, kTextLen> chars{};
};

// The length and the characters are two settings written one after the other, so a failure of the
// second leaves the first changed. The buffer must hold the full 80 characters whatever len is.
int write_prefix_settings(const viewgen::ViewTextPart& p, int len, const char* chars, int* ier) {
    if (a10mst(&kModel, p.length_setting, &len, ier, 8, sizeof len)) return host::kFailed;
    return a10mst(&kModel, p.chars_setting, chars, ier, 8, kTextLen);
}

// Step 7: a prefix changed, for the drawing while its part is hidden, for this view only while
// it is shown.
int apply_prefix(ViewTextsState& s, int part, int* ier) {
    const viewgen::ViewTextPart& p = viewgen::kViewTextParts[part];
    bool changed = false;
    if (viewgen::field_changed(p.prefix_key, &changed, ier)) return host::kFailed;
    if (!changed) return host::kOk;
    if (viewgen::read_text(p.prefix_key, ier)) return host::kFailed;
    const int id = a1sapi().id;
    std::array<char, kTextLen> text;
    host::pad(text.data(), text.size());
    int len = std::clamp(a1sapi().text_len, 0, int(kTextLen));
    std::memcpy(text.data(), a1sapi().text, std::size_t(len));
    const int tidy = 2;
    if (gumkhn(&tidy, text.data(), &len, ier, text.size())) return host::kFailed;
    int present = 0, shown[3] = {};
    if (a10rtx(&kModel, &s.view, &present, shown, ier)) return host::kFailed;
    if (present != 0 && a10stx(&kModel, &s.view, &s.text, ier)) return host::kFailed;
    // While the part is hidden, the new prefix stays in the drawing's settings and the view's text
    // is not touched.
    if (shown[part] == 0) {
        if (write_prefix_settings(p, len, text.data(), ier)) return host::kFailed;
        return gmomdr(&id, ier);
    }
    KeptPrefix kept;
    // Both old values must be read before the lambda below overwrites them, since they are what is
    // written back.
    if (a10rst(&kModel, p.length_setting, &kept.length, ier, 8, sizeof kept.length)) return host::kFailed;
    if (a10rst(&kModel, p.chars_setting, kept.chars.data(), ier, 8, kept.chars.size())) return host::kFailed;
    // Holds a status despite its name: 0 when the text was rebuilt, nonzero when a call failed.
    const int regenerated = [&] {
        if (write_prefix_settings(p, len, text.data(), ier)) return host::kFailed;
        // Switching the part off and on again rebuilds it while the new settings are in place: for
        // part 1, {1, 1, 0} goes to {1, 0, 0} and back.
        shown[part] = 0;
        if (a10mtx(&kModel, &s.view, shown, ier)) return host::kFailed;
        shown[part] = 1;
        return a10mtx(&kModel, &s.view, shown, ier);
    }();
    // The drawing's settings go back as they were, also when the regeneration failed.
    int restored = 0;
    // After a failure, the restoring calls write to a separate word, so that ier still holds the
    // first error for a1tga7 to report.
    int* restore_ier = regenerated ? &restored : ier;
    const int quiet = 0;
    int previous = 0;
    // Error activity is turned down only while restoring after a failure, and the previous state
    // is put back right after.
    if (regenerated) gueact(&quiet, &previous);
    const int back = write_prefix_settings(p, kept.length, kept.chars.data(), restore_ier);
    if (regenerated) {
        gueact(&previous, &previous);
        return host::kFailed;
    }
    // Here the text was rebuilt but the settings could not be restored; ier holds that error, and
    // the field is not marked.
    if (back) return host::kFailed;
    return gmomdr(&id, ier);
}

}  // namespace

extern "C" {

int a1tga7() {
    // Static storage lets the lambda below use it without a capture. It keeps its value between
    // calls, hence the reset.
    static int ier;
    ier = 0;
    ViewTextsState s;
    // Clears work[1] to work[6], the line and item of the three parts, so that positions left from
    // an earlier call are not taken for this view's.
    std::fill_n(&a1sapi().work[1], 6, 0);
    // A lambda gives the step one way out: each return inside it leads to the single gueror call
    // below.
    [&s] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        s.view = a1sapi().integer;
        if (viewgen::read_integer("VAR_DRXE", &ier)) return;
        s.drxe = a1sapi().integer;
        if (s.drxe == 2) {
            int present = 0, shown[3] = {};
            if (a10rtx(&kModel, &s.view, &present, shown, &ier)) return;
            if (present != 0) {
                const int highlight = 1;
                if (a10stx(&kModel, &s.view, &s.text, &ier) || giihlt(&kModel, &s.text, &highlight, &ier) ||
                    viewgen::scan_view_text(s.text, -1, &ier))
                    return;
            }
        }
        // The switches go first because apply_prefix reads the shown flags again: a changed prefix
        // of a part just switched off goes to the drawing's settings, not to this view alone.
        for (int part = 0; part < 3; ++part)
            if (apply_text_switch(s, part, &ier)) return;
        if (apply_view_name(s, &ier)) return;
        // Starts at 1, since the name part has no prefix field.
        for (int part = 1; part < 3; ++part)
            if (apply_prefix(s, part, &ier)) return;
    }();
    // The caller gets 0 even after a failure; the error goes out only through gueror.
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
