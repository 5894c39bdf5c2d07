// Steps between panels: the callout operation chosen, the drafting records of the current view
// handed to the dialogue, and why a view is not deleted.
#include <algorithm>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/view_record_copies.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kDeletionListed = 21175;
constexpr int kNotTheOnlyView = 21189;
constexpr int kOnlyView = 21174;
constexpr int kPlaneObjects = 2;

bool is_callout_operation(const std::string& name) {
    for (const char* op : {"PGRAP_C0", "PDELC_C0", "PMOVC_C0", "PGAPS_C0"})
        if (name == op) return true;
    return false;
}

}  // namespace

extern "C" {

// Raises at most one event: the one named by the stored choice, or PMODE_C0 when there is no
// usable choice and the mode is 2. With PGAPS_C0 chosen and an answer of 1 from a1sic2, mode 2
// raises PMODE_C0 and mode 1 raises nothing.
int a1tgp0() {
    static int ier;
    ier = 0;
    [] {
        bool by_choice = false;
        std::string chosen;
        if (viewgen::has_value("C0M_VCRE", &ier)) return;
        if (viewgen::a1sapi().integer == 1) {
            if (viewgen::read_text("C0M_VCRE", &ier)) return;
            const auto& a = viewgen::a1sapi();
            // The length is held to 0 to 8, so 12 reads 8 characters and -1 none. The name is
            // copied because the access record is shared with the calls that follow, and trimmed
            // because the operation names are compared without padding.
            chosen = std::string(host::rtrim(std::string_view(a.text, std::size_t(std::clamp(a.text_len, 0, 8)))));
            // The choice is used up here, so the next call goes by the mode unless a new one is
            // stored.
            if (viewgen::reset_variable("C0M_VCRE", &ier)) return;
            by_choice = true;
            // A callout operation on a view whose callout is not the plane's goes by the mode.
            if (is_callout_operation(chosen)) {
                int answer = 0;
                if (a1sic2(&kPlaneObjects, &answer, &ier)) return;
                if (answer == 1) by_choice = false;
            }
        }
        if (by_choice) {
            viewgen::raise_event(chosen.c_str(), &ier);
            return;
        }
        int mode = 1;
        if (viewgen::state_of("PMODE_M0", &mode, &ier) || mode != 2) return;
        viewgen::raise_event("PMODE_C0", &ier);
    }();
    return 0;
}

int a1tgpr(const int* records_id) {
    static int ier;
    ier = 0;
    [records_id] {
        int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
        if (gircur(&kModel, &ws, &master, &draft, &vref, &view, &layer, &ier)) return;
        int value = 0;
        if (a10epr(&kModel, &view, &value, &ier)) return;
        auto& a = viewgen::a1sapi();
        a.position = 1;
        a.kind = host::dialogue::kInteger;
        a.integer = value;
        if (gmokey(records_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text)) {
            // Handed to no one: ended here.
            int quiet = 0;
            // The failure of gmokey stays in ier for the report; the code from ending the records
            // is dropped.
            yutend(&value, &quiet);
        }
    }();
    gueror(&ier);
    return 0;
}

// Ends in a report in every case: a failed call's own code, or one of the three messages. Refused
// entries in the selection take precedence over counting views.
int a1tgms(const int* refused_id) {
    static int ier;
    ier = 0;
    [refused_id] {
        int count = 0;
        if (gmiqva(refused_id, &count, &ier)) return;
        if (count > 0) {
            ier = kDeletionListed;
            return;
        }
        int draft = 0, first = 0, second = 0, end = 1;
        const int any_plane = 0, from_start = 0;
        if (gircdr(&kModel, &draft, &ier)) return;
        if (gisvi1(&kModel, &any_plane, &draft, &from_start, &first, &end, &ier)) return;
        // The search goes on from the first view. With one view in the draft it finds no second
        // and 21174 is reported; with two, 21189. An empty draft leaves first at 0, so the search
        // starts over, finds nothing and also gives 21174.
        if (gisvi1(&kModel, &any_plane, &draft, &first, &second, &end, &ier)) return;
        ier = end == 0 && second != 0 ? kNotTheOnlyView : kOnlyView;
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
