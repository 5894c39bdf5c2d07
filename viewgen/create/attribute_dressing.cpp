// The six display attributes of an element picked in a view read into the attributes panel, or
// the panel's attributes written onto it, at the level the levels panel chose.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/element_dressing.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/records.h"
#include "host/drafting/view_record_copies.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// A pick either fills the panel from the element or writes the panel to it, depending on the
// option held in PAN18SW1. Reading ends by switching that option to copy, so the next pick can
// write. What passes between picks lives in dialogue variables and in the record copy number
// behind the ALOC_DRE id. After a write, a1tmv6 updates the records from the kept copy, recomputes
// the view, or answers with a level message. The helpers share the a1sapi() record, so a value
// must be used before the next read replaces it.
constexpr int kDressedAndUpdated = 21016;
constexpr int kUpdateAtOnce = 2;
// As an attribute value, -1 means unset; as a row state it means reset the attribute. State -2
// leaves the element's own value alone, and 0 or more takes the panel's value. A colour read as -1
// gives state -2, so copying onto an element with colour 5 keeps the 5.
constexpr int kNotSet = -1, kNoAttribute = -2;
// Rows: colour, line type, thickness, visibility, selectability, blinking.
constexpr const char* kStates[6] = {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"};
// The level messages: element, primitive, surface, edge.
constexpr std::pair<const char*, int> kLevels[4] = {
    {"PAN18SW2", 21150}, {"PAN18SW3", 21151}, {"PAN18SW4", 21152}, {"PAN18SW5", 21153}};

// The name of a row's panel variable or option: PAN19<kind><row> or PAN19C<row><n>.
std::string row_name(const char* kind, int row) { return "PAN19" + std::string(kind) + std::to_string(row); }
std::string option_name(int row, int n) { return "PAN19C" + std::to_string(row) + std::to_string(n); }

// Only the first eight characters count, with trailing blanks dropped, so blank-padded panel text
// matches a literal name.
bool same8(std::string_view a, std::string_view b) {
    return host::rtrim(a.substr(0, std::min<std::size_t>(a.size(), 8))) == host::rtrim(b.substr(0, std::min<std::size_t>(b.size(), 8)));
}

// Takes its id from the shared record rather than an argument, so it has to follow directly the
// write it belongs to.
int mark_dressed_row(int* ier) { return gmomdr(&viewgen::a1sapi().id, ier); }

int write_dressed_value(const char* key, int value, int* ier) {
    return viewgen::write_integer(key, value, ier) || mark_dressed_row(ier);
}
int write_dressed_option(const char* key, std::string_view text, int* ier) {
    return viewgen::write_text(key, text, host::dialogue::kName, ier) || mark_dressed_row(ier);
}

// The attributes read into the panel rows and their states; the levels panel switched to "Copy".
int read_into_panel(const std::array<int, 6>& a, int* ier) {
    for (int i = 0; i < 6; ++i) {
        const int row = i + 1;
        int state = kNoAttribute;
        // An unset attribute changes only the row's state; the row's value variables keep what
        // they held.
        if (a[std::size_t(i)] != kNotSet) {
            state = 0;
            const bool on = a[std::size_t(i)] == 1;
            if (row <= 3) {
                if (write_dressed_value(row_name("VA", row).c_str(), a[std::size_t(i)], ier) ||
                    write_dressed_value(row_name("VK", row).c_str(), a[std::size_t(i)], ier))
                    return host::kFailed;
            } else {
                // Row 6 has its options the other way round: on is PAN19C65 and off PAN19C63,
                // while row 4 uses PAN19C43 for on and PAN19C45 for off.
                const std::string option = row == 6 ? (on ? "PAN19C65" : "PAN19C63") : option_name(row, on ? 3 : 5);
                if (write_dressed_option(row_name("VL", row).c_str(), option, ier)) return host::kFailed;
            }
        }
        if (viewgen::write_integer(kStates[i], state, ier)) return host::kFailed;
    }
    return viewgen::write_text("PAN18SW1", "PAN18C12", host::dialogue::kName, ier) ||
           hmkhlt("PAN18SW1", ier, 8) || a1siv7(ier);
}

// The attributes the panel sets, over those read; *reset when one is reset.
int attributes_from_panel(std::array<int, 6>& a, bool* reset, int* ier) {
    for (int i = 0; i < 6; ++i) {
        const int row = i + 1;
        if (viewgen::read_integer(kStates[i], ier)) return host::kFailed;
        const int state = viewgen::a1sapi().integer;
        if (state == kNotSet) {
            a[std::size_t(i)] = kNotSet;
            *reset = true;
        } else if (state >= 0) {
            // A state of -2 matches neither branch, so the value read from the element stays in
            // the array and is written back unchanged.
            if (row <= 3) {
                if (viewgen::read_integer(row_name("VA", row).c_str(), ier)) return host::kFailed;
                a[std::size_t(i)] = viewgen::a1sapi().integer;
            } else {
                if (viewgen::read_text(row_name("VL", row).c_str(), ier)) return host::kFailed;
                const viewgen::DialogueAccess& d = viewgen::a1sapi();
                const std::string_view chosen(d.text, std::size_t(std::clamp(d.text_len, 0, int(sizeof d.text))));
                const int first = row == 6 ? 5 : 3;
                // Two neighbouring options both count as on: 3 and 4 for rows 4 and 5, 5 and 6 for
                // row 6. Any other text gives 0.
                a[std::size_t(i)] = same8(chosen, option_name(row, first)) || same8(chosen, option_name(row, first + 1)) ? 1 : 0;
            }
        }
    }
    return host::kOk;
}

// The view's record copy that "ALOC_DRE" (an id) holds.
int kept_copy(const int* aloc_dre, int* copy, int* ier) {
    *copy = 0;
    if (viewgen::read_value(aloc_dre, 1, ier)) return host::kFailed;
    *copy = viewgen::a1sapi().integer;
    return host::kOk;
}
// Overwrites the shared record's position, kind and integer, so anything still needed from it must
// be taken out first.
int keep_copy(const int* aloc_dre, int copy, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = copy;
    return gmokey(aloc_dre, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

}  // namespace

extern "C" {

int a1tmv6(const int* selection, const int* aloc_dre) {
    // Static storage outlives the call, so the code is cleared on entry to keep an earlier result
    // from being reported again.
    static int ier;
    ier = 0;
    bool marker_removed = false;
    [&] {
        if (viewgen::read_text("PAN18SW1", &ier)) return;
        const viewgen::DialogueAccess& d = viewgen::a1sapi();
        // Settled now because d refers to the shared record, which the next read overwrites.
        const bool copy = same8(std::string_view(d.text, std::size_t(std::clamp(d.text_len, 0, int(sizeof d.text)))),
                                "PAN18C12");
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        int elem = 0, second = 0;
        if (gmisel(selection, &elem, &second, &ier)) return;
        int lt = 0, thk = 0, col = 0, bli = 0, vis = 0, sel = 0;
        if (a10rda(&kModel, &view, &elem, &lt, &thk, &col, &bli, &vis, &sel, &ier)) return;
        // Reordered from the call's sequence into row order, matching kStates; the a10mda call
        // below undoes this with its indices.
        std::array<int, 6> a = {col, lt, thk, vis, sel, bli};
        if (!copy) {
            read_into_panel(a, &ier);
            return;
        }
        bool reset = false;
        if (attributes_from_panel(a, &reset, &ier)) return;
        if (std::any_of(a.begin(), a.end(), [](int v) { return v != kNotSet; })) {
            // The graphics brought up to date if they can be; a refusal changes nothing here.
            const int quiet = 0, option = 2;
            int previous = 0, failed = 0;
            // The previous error mode is saved here and put back after the attempt; failures go to
            // a separate variable, so ier stays untouched.
            gueact(&quiet, &previous);
            if (gbmvpa(&kModel, &elem, &option, &failed)) guerjo();
            gueact(&previous, &failed);
        }
        a1tg97();
        if (a10mda(&kModel, &view, &elem, &a[1], &a[2], &a[0], &a[5], &a[3], &a[4], &ier)) return;
        int record = 0, state = 0;
        if (a10rjo(&kModel, &view, &record, &ier) || a10mve(&kModel, &record, "READ", &state, &ier, 4)) return;
        bool free = state >= 4;
        // Below state 4, the last three numbers from a10rop must all be zero for the short path;
        // the first is not tested.
        if (!free) {
            int made[4] = {};
            if (a10rop(&kModel, &view, made, &ier)) return;
            free = made[1] == 0 && made[2] == 0 && made[3] == 0;
        }
        // A reset attribute rules out the short path even when the records allow it, leaving
        // recomputation or the level message.
        free = free && !reset;
        if (viewgen::read_integer("VAR_UPDA", &ier)) return;
        const bool immediate = viewgen::a1sapi().integer == kUpdateAtOnce;
        if (free) {
            int kept = 0;
            // With no kept copy there is nothing to bring into line, and the step ends without a
            // message.
            if (kept_copy(aloc_dre, &kept, &ier) || kept == 0) return;
            // The copy goes, and so does its number: left behind it would be ended twice.
            if (a10dre(&kModel, &record, &kept, &ier)) return;
            if (keep_copy(aloc_dre, 0, &ier)) return;
        } else if (immediate) {
            if (viewgen::compute_new_view(view, &marker_removed, &ier)) return;
            const int show = 1;
            if (a1sg07(&show, &ier)) return;
            // Cleared only once a1sg07 has succeeded; if that call fails, the flag is still set
            // and the error exit puts the marker back.
            marker_removed = false;
            if (viewgen::identifier_for_message(view, &ier)) return;
            // A new copy of the records as they now stand; the one it replaces is ended.
            int kept = 0, made = 0, e = 0;
            if (kept_copy(aloc_dre, &kept, &ier) || a10epr(&kModel, &view, &made, &ier)) return;
            // The new number is stored before the old copy is ended. If storing fails, the new
            // copy is ended instead, with e taking its result so that ier keeps the original
            // error.
            if (keep_copy(aloc_dre, made, &ier)) {
                yutend(&made, &e);
                return;
            }
            if (kept != 0) yutend(&kept, &e);
            viewgen::named_message(kDressedAndUpdated, &ier);
            return;
        }
        if (viewgen::read_text("NIVO_DRS", &ier)) return;
        // The reference d now shows the text just read from NIVO_DRS, not the earlier option. A
        // level that matches no entry leaves ier at zero, and nothing is reported.
        const std::string_view level(d.text, std::size_t(std::clamp(d.text_len, 0, int(sizeof d.text))));
        for (const auto& [name, message] : kLevels)
            if (same8(level, name)) ier = message;
    }();
    // Level messages travel in ier like errors, so a positive value does not by itself mean that
    // the attributes were not written.
    if (ier > 0) {
        gueror(&ier);
        if (marker_removed) viewgen::put_marker_back();
    }
    return 0;
}

}  // extern "C"
