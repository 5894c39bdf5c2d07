// The callout parameters of panel 9 applied to the current view: representation, arrow type,
// anchor and length of its callout, and the view's identifier. Only the fields the user changed
// are applied; the callout is written once, when a value differs from what it held.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/strings/case.h"
#include "viewgen/params/callout_highlight.h"
#include "viewgen/params/messages.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

constexpr int kCalloutLengthRange = 21100;
constexpr int kIdentifierBorne = 21214;
constexpr int kIdentifierRefused = 21163;

// The callout as read and as it is to be written.
struct CalloutParameters {
    int view = 0;
    int drxe = 0;
    int type = 0;
    std::array<int, 3> old_look{}, look{};  // representation, arrow type, anchor
    double old_length = 0.0, length = 0.0;  // the radius of a detail callout
    std::array<int, 2> work{};              // copies the record's reader made for the step
};

// The option of a choice field the user changed, as its number among `options`; 0 when unchanged
// or none of them. The field is marked handled.
int changed_option(const char* key, std::initializer_list<const char*> options, int* number, int* ier) {
    *number = 0;
    bool changed = false;
    if (viewgen::field_changed(key, &changed, ier)) return host::kFailed;
    if (!changed) return host::kOk;
    std::string option;
    if (viewgen::field_option(key, &option, ier)) return host::kFailed;
    int n = 0;
    for (const char* o : options) {
        ++n;
        if (option == o) *number = n;
    }
    return viewgen::mark_field(key, ier);
}

int put_cursor(const char* key, int* ier) {
    const host::Name8 name(key);
    return hmkcur(name.data(), ier, name.size());
}

// The view of the drawing with drafting records that bears the identifier (0 when none does).
int view_bearing(std::string_view ident, int* bearer, int* ier) {
    *bearer = 0;
    const int any = 0;
    for (int previous = 0;;) {
        int next = 0, end = 0;
        if (gisvi1(&kModel, &any, &any, &previous, &next, &end, ier)) return host::kFailed;
        if (end != 0 || next == 0) return host::kOk;
        previous = next;
        int record = 0;
        if (a10rjo(&kModel, &next, &record, ier)) return host::kFailed;
        if (record == 0) continue;
        char theirs[80];
        int len = 0;
        if (a10ris(&kModel, &next, theirs, &len, ier, sizeof theirs)) return host::kFailed;
        const std::size_t n = std::max(ident.size(), std::size_t(std::clamp(len, 0, int(sizeof theirs))));
        std::string a(ident), b(theirs, std::size_t(std::clamp(len, 0, int(sizeof theirs))));
        a.resize(n, ' ');
        b.resize(n, ' ');
        if (a == b) {
            *bearer = next;
            return host::kOk;
        }
    }
}

// Kind of view the identifier check takes, by callout type.
int identifier_kind(int type) {
    switch (type) {
        case 2: return 1;
        case 3: return 3;
        case 4: return 2;
        default: return 0;
    }
}

// The identifier field: tidied, upper-cased and shown so, then given to the view when the check
// allows it; a refusal is shown at once and the step goes on.
int apply_identifier(const CalloutParameters& c, int* ier) {
    bool changed = false;
    if (viewgen::field_changed("PAN9_IDE", &changed, ier)) return host::kFailed;
    if (!changed) return host::kOk;
    if (viewgen::read_text("PAN9_IDE", ier)) return host::kFailed;
    const viewgen::DialogueAccess& a = a1sapi();
    char text[80];
    host::pad(text, sizeof text);
    int len = std::clamp(a.text_len, 0, int(sizeof text));
    std::memcpy(text, a.text, std::size_t(len));
    const int tidy = 3;
    if (gumkhn(&tidy, text, &len, ier, sizeof text)) return host::kFailed;
    len = std::clamp(len, 0, int(sizeof text));
    // This host's tramin gives lower case (its other callers compare with lower-case names).
    int upper_len = 0;
    if (kjmaju(text, &len, text, &upper_len, ier, sizeof text, sizeof text)) return host::kFailed;
    if (viewgen::write_text("PAN9_IDE", std::string_view(text, std::size_t(len)), host::dialogue::kText, ier))
        return host::kFailed;

    char ident[8];
    std::memcpy(ident, text, sizeof ident);
    int ident_len = len;
    const int kind = identifier_kind(c.type);
    int flag = 0, given_len = 0;
    char given[8];
    // The field holds at most 8 characters; a longer text is refused as the check refuses one.
    // So is a blank one, which the check takes as a request for an automatic identifier, and one
    // with a blank inside, which it checks without its leading blanks.
    const std::string_view significant = host::rtrim(std::string_view(text, std::size_t(len)));
    if (ident_len > int(sizeof ident) || significant.empty() || significant.find(' ') != std::string_view::npos) {
        flag = -2;
    } else if (a10as2(&kModel, ident, &ident_len, &kind, &flag, given, &given_len, ier, sizeof ident, sizeof given)) {
        return host::kFailed;
    }
    const std::string_view shown(ident, std::size_t(std::clamp(ident_len, 0, int(sizeof ident))));
    if (flag == 1) {
        if (a10mis(&kModel, &c.view, ident, &ident_len, ier, sizeof ident)) return host::kFailed;
        return viewgen::mark_field("PAN9_IDE", ier);
    }
    if (flag == -1) {
        int bearer = 0, name_len = 0;
        char name[80];
        host::pad(name, sizeof name);
        if (view_bearing(shown, &bearer, ier)) return host::kFailed;
        if (bearer != 0 && giride(&kModel, &bearer, &name_len, name, ier, sizeof name)) return host::kFailed;
        int report = kIdentifierBorne;
        viewgen::attach_parameters(&report, {},
                                   {shown, std::string_view(name, std::size_t(std::clamp(name_len, 0, 80)))});
        gueror(&report);
    } else {
        int report = kIdentifierRefused;
        viewgen::attach_parameters(&report, {ident_len}, {shown});
        gueror(&report);
    }
    return put_cursor("PAN9_IDE", ier);
}

// Writes the callout when a value it holds changed, and highlights its elements.
int write_callout_parameters(const CalloutParameters& c, int* ier) {
    if (c.drxe != 2 || c.type < 1 || c.type > 4) return host::kOk;
    const bool differs = c.look[0] != c.old_look[0] || c.look[1] != c.old_look[1] ||
                         (c.type != 3 && c.look[2] != c.old_look[2]) || c.length != c.old_length;
    if (!differs) return host::kOk;
    if (a10mcr(&kModel, &c.view, c.look.data(), &c.length, ier)) return host::kFailed;
    int list = 0;
    if (a10rca(&kModel, &c.view, &list, ier)) return host::kFailed;
    if (list == 0) return host::kOk;
    return viewgen::highlight_callout_list(list, ier);
}

int apply_callout_parameters(CalloutParameters& c, int* ier) {
    double curve = 0, point = 0, largest = 0, sag = 0, distance = 0;
    if (girtol(&kModel, &curve, &point, &largest, &sag, &distance, ier)) return host::kFailed;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    c.view = a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    c.drxe = a1sapi().integer;
    if (c.drxe == 2) {
        int list = 0;
        if (a10rca(&kModel, &c.view, &list, ier)) return host::kFailed;
        if (list != 0) {
            if (gusend(&list, ier) || a10rct(&kModel, &c.view, &c.type, ier) ||
                a10rcr(&kModel, &c.view, c.old_look.data(), &c.old_length, c.work.data(), ier))
                return host::kFailed;
        }
    }
    c.look = c.old_look;
    c.length = c.old_length;

    int n = 0;
    if (changed_option("PAN9_RG2", {"PAN9_TS1", "PAN9_TS2", "PAN9_TS3"}, &n, ier)) return host::kFailed;
    if (n != 0) c.look[0] = n;
    if (changed_option("PAN9_FLE",
                       {"PAN9_FL1", "PAN9_FL2", "PAN9_FL3", "PAN9_FL4", "PAN9_FL5", "PAN9_FL6", "PAN9_FL7", "PAN9_FL8"},
                       &n, ier))
        return host::kFailed;
    if (n != 0) c.look[1] = n;
    // A detail callout has no anchor.
    if (c.type != 3) {
        if (changed_option("PAN9_ANC", {"PAN9_AN1", "PAN9_AN2"}, &n, ier)) return host::kFailed;
        if (n != 0) c.look[2] = n;
    }
    bool changed = false;
    if (viewgen::field_changed("PAN9_LNG", &changed, ier)) return host::kFailed;
    if (changed) {
        double v = 0.0;
        int found = 0;
        if (viewgen::read_reals("PAN9_LNG", 1, &v, &found, ier)) return host::kFailed;
        if (!(v > 0.0 && std::fabs(v) < largest)) {
            int cursor = 0;
            put_cursor("PAN9_LNG", &cursor);
            *ier = kCalloutLengthRange;
            viewgen::attach_parameters(ier, {}, {}, {v, 0.0, largest});
            return host::kFailed;
        }
        c.length = v;
        if (viewgen::mark_field("PAN9_LNG", ier)) return host::kFailed;
    }
    if (apply_identifier(c, ier)) return host::kFailed;
    return write_callout_parameters(c, ier);
}

}  // namespace

extern "C" {

int a1tga9() {
    static int ier, second;
    static CalloutParameters c;
    ier = second = 0;
    c = CalloutParameters{};
    const int failed = apply_callout_parameters(c, &ier);
    // The reader's copies go in every case; after a failure theirs does not hide the first, and
    // after success the first failing erasure is the one reported.
    for (int elem : c.work) {
        if (elem == 0) continue;
        if (failed || ier != 0) {
            host::SilentErrors quiet;
            gieras(&kModel, &elem, &second);
        } else {
            gieras(&kModel, &elem, &ier);
        }
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
