// The lists of the "Del" choice: the views of the current draft that can be deleted, each a row
// of its identification text, and the rows the user chose, in the deletion panel.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Lists a draft's views in VAL1, lets the user move them in and out of LST1, and hands the chosen
// ones to the next step as a stack of elements. A row's 80-character text is its key: choose_row
// compares it and row_element turns it back into an element. a1tiv3 stores CURDRAFT, which a1tiv4
// and a1tiv6 read later. The access block a1sapi is shared by all the look-ups, and the record
// a1tdco keeps the stack and its count from one check to the next.
constexpr int kRowLen = 80;
constexpr int kNotListable = 21178;
constexpr int kLinkedView = 21171;

// A view's row: a blank, then its identification text, blank-filled.
int view_row(int view, std::string* row, int* ier) {
    // The text is cut at 79 characters to leave room for the leading blank. Rows have to come out
    // at exactly 80 characters, because choose_row compares them whole.
    char ident[80];
    int length = 0;
    host::pad(ident, sizeof ident);
    if (giride(&kModel, &view, &length, ident, ier, sizeof ident)) return host::kFailed;
    *row = " " + std::string(ident, std::size_t(std::clamp(length, 0, kRowLen - 1)));
    row->resize(kRowLen, ' ');
    return host::kOk;
}

// Whether a view of the kind can be listed: any kind not above 0, or 2; for the list after a
// deletion only 0 or 2.
bool listable(int kind, bool after_deletion) { return after_deletion ? kind == 0 || kind == 2 : kind <= 0 || kind == 2; }

int view_kind(int view, int* kind, int* ier) { return girvio(&kModel, &view, kind, ier); }

// girvie delivers the whole view record; only the draft is passed on.
int draft_of(int view, int* draft, int* ier) {
    int ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    return girvie(&kModel, &view, draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame, &flag,
                  ier);
}


// The rows of "VAL1" anew from the views of the draft, shown again.
int list_views(int draft, bool after_deletion, int* ier) {
    if (viewgen::has_value("VAL1", ier)) return host::kFailed;
    // Kept in a local, since the block may name another object by the time the rows are appended.
    const int values = viewgen::a1sapi().id;
    // The old rows are cleared only when there are some.
    if (viewgen::a1sapi().integer >= 1 && gmoral(&values, ier)) return host::kFailed;
    const int any_plane = 0;
    int view = 0, end = 0;
    for (;;) {
        int next = 0;
        // Walks the views of the draft on any plane: each call takes the previous view, 0 at the
        // start, and gives the next.
        if (gisvi1(&kModel, &any_plane, &draft, &view, &next, &end, ier)) return host::kFailed;
        if (end == 1 || next == 0) break;
        // Moved on before the filter; otherwise a view that is not listable would be fetched again
        // without end.
        view = next;
        int kind = 0;
        if (view_kind(view, &kind, ier)) return host::kFailed;
        // A view of kind -1 passes for the first list but not for the one after a deletion, where
        // only 0 and 2 pass.
        if (!listable(kind, after_deletion)) continue;
        std::string row;
        if (view_row(view, &row, ier) || viewgen::append_row(values, row, ier)) return host::kFailed;
    }
    const host::Name8 panel("VAL1");
    return hmkhlt(panel.data(), ier, panel.size());
}

// Finds the draft through the current view and stores it in CURDRAFT, so that later steps do not
// depend on that view, which may be gone after a deletion.
int list_of_draft(int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    int draft = 0;
    if (draft_of(viewgen::a1sapi().integer, &draft, ier) || viewgen::write_integer("CURDRAFT", draft, ier))
        return host::kFailed;
    // A placeholder row written and taken out again leaves the chosen list empty.
    const std::string placeholder = "CHAINE BIDON";
    if (viewgen::write_text("LST1", placeholder, host::dialogue::kText, ier) ||
        gmoral(&viewgen::a1sapi().id, ier))
        return host::kFailed;
    return list_views(draft, false, ier);
}

// Switches the selected view's row in LST1: added when absent, taken out when present. A view of
// another draft is ignored without an error.
int choose_row(int* ier) {
    if (viewgen::read_integer("CURDRAFT", ier)) return host::kFailed;
    const int draft = viewgen::a1sapi().integer;
    if (viewgen::look_up("LST1", ier)) return host::kFailed;
    // Saved before VIEW_SUP is looked up, which puts another id in the block.
    const int chosen = viewgen::a1sapi().id;
    int position = 0, count = 0;
    if (gmiptr(&chosen, &position, &count, ier) || viewgen::look_up("VIEW_SUP", ier)) return host::kFailed;
    int view = 0, second = 0;
    if (gmisel(&viewgen::a1sapi().id, &view, &second, ier)) return host::kFailed;
    std::string row;
    int view_draft = 0;
    if (view_row(view, &row, ier) || draft_of(view, &view_draft, ier)) return host::kFailed;
    if (view_draft != draft) return host::kOk;
    int kind = 0;
    if (view_kind(view, &kind, ier)) return host::kFailed;
    // A refused view counts as a failed step, so list_step_end answers 1 and leaves the error
    // pending.
    if (!listable(kind, false)) {
        *ier = kNotListable;
        return host::kFailed;
    }
    bool found = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    // Rows count from 1. The loop ends at the first match, so the shift of the rows after a
    // removal does no harm to the index.
    for (int i = 1; i <= count && !found; ++i) {
        const int one = 1;
        if (gmoptr(&chosen, &i, ier) || gmikch(&chosen, &one, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
        std::string listed(a.text, std::size_t(std::clamp(a.text_len, 0, kRowLen)));
        // Filled up to 80 like the row from view_row, so that texts differing only in trailing
        // blanks compare equal.
        listed.resize(kRowLen, ' ');
        // A view chosen again leaves the list.
        if (listed == row) {
            found = true;
            if (gmoraz(&chosen, ier)) return host::kFailed;
        }
    }
    if (!found && viewgen::append_row(chosen, row, ier)) return host::kFailed;
    const host::Name8 panel("VAL1");
    return hmkhlt(panel.data(), ier, panel.size());
}

// The view a row of "LST1" names through its identification text.
int row_element(int list, int row, int* element, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int one = 1;
    if (gmoptr(&list, &row, ier) || gmikch(&list, &one, &a.text_len, a.text, ier, sizeof a.text)) return host::kFailed;
    std::string name(a.text, std::size_t(std::clamp(a.text_len, 0, kRowLen)));
    // The name is searched at its full length of 80, so it is filled with blanks again after the
    // read.
    name.resize(kRowLen, ' ');
    const int code = 30, len = kRowLen;
    return girad1(&one, &code, &len, name.data(), element, ier, name.size());
}

int highlight(int element, int flag, int* ier) {
    const int mode = 0;
    // The outcome is taken from the error word, not from a return value.
    a1tish(&mode, &element, &flag, ier);
    return *ier != 0 ? host::kFailed : host::kOk;
}

// Whether another view of the view's plane has its callout drawn on that plane: deleting the
// view would take that callout with it.
int linked_to_other(int view, int plane, bool* linked, int* ier) {
    *linked = false;
    // A draft of 0 leaves the draft open: here the plane restricts the search, the reverse of
    // list_views.
    const int any = 0;
    int previous = 0, other = 0, end = 0;
    for (;;) {
        if (gisvi1(&kModel, &plane, &any, &previous, &other, &end, ier)) return host::kFailed;
        if (end != 0 || other == 0) return host::kOk;
        // Has to come before the tests below, as each of their continue statements relies on it to
        // reach the next view.
        previous = other;
        if (other == view) continue;
        int record = 0, list = 0;
        if (a10rjo(&kModel, &other, &record, ier)) return host::kFailed;
        if (record == 0) continue;
        if (a10rca(&kModel, &other, &list, ier)) return host::kFailed;
        if (list == 0) continue;
        int first = 0, kind = 0, on = 0, quiet = 0;
        const int one = 1;
        // Only the first element of the callout's list is read; the plane it lies on stands for
        // the whole callout.
        const int read = host::read_handle(list, one, &first, ier) || girsbw(&kModel, &first, &kind, &on, ier);
        // The list is released on both paths. After a failed read the release reports into quiet,
        // so the first error survives; after a good read its own failure counts.
        gusend(&list, read ? &quiet : ier);
        if (read || *ier != 0) return host::kFailed;
        if (on == plane) {
            *linked = true;
            return host::kOk;
        }
    }
}

// Every element of the hand-over stack not named by the rows (all of them when rows is empty)
// has its highlight switched off.
int stack_highlight_off(const std::vector<int>& rows, bool* any, int* ier) {
    // Works on the stack left by the previous check, and does nothing when there is none. any is
    // set to true once an element has been switched off and is never set back to false here.
    viewgen::ViewHandOver& h = viewgen::a1tdco();
    int size = 0, count = 0;
    if (h.stack == 0) return host::kOk;
    if (gusinf(&h.stack, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int element = 0;
        if (host::read_handle(h.stack, i, &element, ier)) return host::kFailed;
        if (std::find(rows.begin(), rows.end(), element) != rows.end()) continue;
        if (highlight(element, 0, ier)) return host::kFailed;
        *any = true;
    }
    return host::kOk;
}

int free_hand_over(int* ier) {
    viewgen::ViewHandOver& h = viewgen::a1tdco();
    // If the release fails, the record keeps its handle; it is cleared only once the stack is
    // gone.
    if (h.stack != 0 && gusend(&h.stack, ier)) return host::kFailed;
    h = {};
    return host::kOk;
}

// Leaves the list's id and its number of rows; the current position is read but not passed on.
int row_count(const char* key, int* id, int* count, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    *id = viewgen::a1sapi().id;
    int position = 0;
    return gmiptr(id, &position, count, ier);
}

// The views of "LST1" kept highlighted, the view in work refused when another view is linked to
// it, and the listed views handed to the next step. 1 when the list was emptied.
int check_listed_views(int* ier, bool* emptied) {
    // First settles which view is in work: the last row of LST1 when the variable is 1, otherwise
    // the view in VAR_VIEW. Then it updates the highlights, tests the link and rebuilds the
    // hand-over stack from the rows.
    int active = 0;
    if (ravaro("VLK_AUXVIEW2_FR6", &active, ier, 16)) return host::kFailed;
    int chosen = 0, rows = 0, view = 0;
    bool switched_off = false;
    if (active == 1) {
        int values = 0, listed = 0;
        if (row_count("VAL1", &values, &listed, ier) || row_count("LST1", &chosen, &rows, ier)) return host::kFailed;
        viewgen::ViewHandOver& h = viewgen::a1tdco();
        if (rows == 0) {
            *emptied = true;
            // With no rows named, the whole stack loses its highlight. This must come before
            // free_hand_over, which discards the elements to switch off.
            return stack_highlight_off({}, &switched_off, ier) || free_hand_over(ier);
        }
        // Fewer rows than were handed over means that some were taken out. With 3 handed over and
        // 2 rows left, the element no longer named loses its highlight.
        if (h.stack != 0 && rows < h.count) {
            std::vector<int> named;
            for (int i = 1; i <= rows; ++i) {
                int element = 0;
                if (row_element(chosen, i, &element, ier)) return host::kFailed;
                named.push_back(element);
            }
            if (stack_highlight_off(named, &switched_off, ier)) return host::kFailed;
        }
        // With 4 views listed and 4 chosen, the fourth is removed and the step ends here, leaving
        // the previous hand-over as it was.
        if (listed == rows) {
            // Every view listed is chosen: the last choice is taken back.
            return gmoptr(&chosen, &rows, ier) || gmoraz(&chosen, ier) || gmomdr(&chosen, ier);
        }
        // New rows are appended, so the last one is the latest choice and the one to check.
        if (row_element(chosen, rows, &view, ier)) return host::kFailed;
    } else {
        if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
        view = viewgen::a1sapi().integer;
    }

    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame, &flag, ier))
        return host::kFailed;
    // After a removal the last row is an older choice, so it is not highlighted again.
    if (!switched_off && highlight(view, 1, ier)) return host::kFailed;
    bool linked = false;
    if (linked_to_other(view, plane, &linked, ier)) return host::kFailed;
    if (active != 1) {
        // The deletion of the selected view has no list panel: nothing is listed then.
        int quiet = 0;
        // A failed look-up is expected here, so its error goes to quiet, and zero rows make the
        // loops below do nothing.
        if (row_count("LST1", &chosen, &rows, &quiet)) chosen = rows = 0;
    }
    if (linked) {
        // The last row is taken out only if another remains; with one row or none, the error set
        // at the end is the only sign of the link.
        if (rows > 1) {
            const int none = 0;
            if (gmoptr(&chosen, &none, ier) || gmomvi(&chosen, &rows, ier)) return host::kFailed;
            // Lowered together with the list, so the stack below is built without the refused
            // view.
            --rows;
            if (gmoptr(&chosen, &rows, ier) || gmomdr(&chosen, ier)) return host::kFailed;
            // The row taken out no longer names a view to delete: neither does its highlight.
            if (highlight(view, 0, ier)) return host::kFailed;
        }
    }
    // The old stack is released before gusini overwrites its handle, which would otherwise be
    // lost.
    if (free_hand_over(ier)) return host::kFailed;
    viewgen::ViewHandOver& h = viewgen::a1tdco();
    const int element_size = 4;
    if (gusini(&element_size, &h.stack, ier)) return host::kFailed;
    for (int i = 1; i <= rows; ++i) {
        int element = 0, position = 0;
        if (row_element(chosen, i, &element, ier) || host::push_handle(h.stack, element, ier, &position)) return host::kFailed;
    }
    // Set after every push has succeeded; the next check compares its number of rows with this
    // count.
    h.count = rows;
    // Set last and returned with kOk: the hand-over is complete, and a1tid0 reports the error from
    // the word alone.
    if (linked) *ier = kLinkedView;
    return host::kOk;
}

// The step's end: 1 after a failing call, which stays pending; else the error reported when one
// stands, and the host's answer given back.
int list_step_end(int failed, int* ier) {
    if (failed) return 1;
    return *ier != 0 ? gueror(ier) : 0;
}

// Builds the panel once. A DELPAN count of 1 or more means it already exists, and then it is only
// shown again.
int deletion_panel(int* ier) {
    if (viewgen::has_value("DELPAN", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer >= 1) return viewgen::show_object("PNL1", 1, ier);
    bool special = false;
    if (viewgen::special_presentation(&special, ier) || viewgen::create_object("SESSION", "PANEL", "PNL1", ier) ||
        viewgen::set_attribute("PNLLOC", 1, ier) || viewgen::set_attribute("DSPDIR", 0, ier) ||
        viewgen::read_integer("VAR_TRAN", ier))
        return host::kFailed;
    const bool first_type = viewgen::a1sapi().integer == 1;
    // The condition chooses one whole chain of attributes, and either chain fails at its first
    // failing call. The special presentation adds one to the offset: 7 instead of 6, or 9 instead
    // of 8.
    if (first_type ? viewgen::set_attribute("PNLTYPE", 1, ier) || viewgen::set_attribute("PMTWIDTH", 0, ier) ||
                         viewgen::set_attribute("OFFSET", special ? 7 : 6, ier)
                   : viewgen::set_attribute("PNLTYPE", 2, ier) || viewgen::set_attribute("OFFSET", special ? 9 : 8, ier))
        return host::kFailed;
    // DREG0 holds DREG1 with the list and DREG2 with the two command regions. Each set_attribute
    // follows the object it is meant for, and each parent is created before its children, so calls
    // cannot be reordered freely.
    if (viewgen::create_object("PNL1", "REGION", "DREG0", ier) || viewgen::set_attribute("CENTER", 1, ier) ||
        viewgen::set_attribute("DSPDIR", 0, ier) || viewgen::create_object("DREG0", "REGION", "DREG1", ier) ||
        viewgen::create_object("DREG0", "REGION", "DREG2", ier) || viewgen::set_attribute("DSPDIR", 1, ier) ||
        viewgen::create_object("DREG2", "REGION", "DREG3", ier) || viewgen::set_attribute("CENTER", 1, ier) ||
        viewgen::create_object("DREG2", "REGION", "DREG4", ier) || viewgen::set_attribute("CENTER", 1, ier) ||
        viewgen::create_object("DREG1", "LIST", "LST1", ier) || viewgen::set_attribute("LSTWIDTH", 19, ier) ||
        viewgen::set_attribute("PMTWIDTH", 0, ier) || viewgen::create_object("LST1", "COLUMN", "VAL1", ier) ||
        viewgen::set_attribute("PMTWIDTH", 0, ier) || viewgen::create_object("DREG3", "COMMAND", "CMD1", ier) ||
        viewgen::create_object("CMD1", "CHOICE", "CMD1CHO1", ier) || viewgen::create_object("DREG4", "COMMAND", "CMD2", ier) ||
        viewgen::create_object("CMD2", "CHOICE", "CMD1CHO2", ier))
        return host::kFailed;
    // Raised last, so a build that fails on the way does not raise the event that marks the panel
    // as built.
    return viewgen::raise_event("DELPAN", ier);
}

}  // namespace

extern "C" {

int a1tiv3() {
    static int ier;
    ier = 0;
    return list_step_end(list_of_draft(&ier), &ier);
}

// Lists the draft again after a deletion. The draft comes from CURDRAFT, so a1tiv3 must have run
// before; LST1 is not touched.
int a1tiv4() {
    static int ier;
    ier = 0;
    int failed = viewgen::read_integer("CURDRAFT", &ier);
    if (!failed) failed = list_views(viewgen::a1sapi().integer, true, &ier);
    return list_step_end(failed, &ier);
}

int a1tiv6() {
    static int ier;
    ier = 0;
    return list_step_end(choose_row(&ier), &ier);
}

int a1tiv7() {
    static int ier;
    ier = 0;
    int failed = viewgen::read_integer("VAR_VIEW", &ier);
    if (!failed) {
        // Copied out because the look-up of VIEW_SUP reuses the block. The view is then set as the
        // selection of VIEW_SUP, the field from which choose_row takes its view.
        const int view = viewgen::a1sapi().integer;
        failed = viewgen::look_up("VIEW_SUP", &ier) || gmosel(&viewgen::a1sapi().id, &view, &ier);
    }
    return list_step_end(failed, &ier);
}

int a1tid0() {
    static int ier;
    ier = 0;
    bool emptied = false;
    // The return value is not needed: emptied and the error word carry the outcome. Only an
    // emptied list answers 1; an error is reported and still answers 0.
    check_listed_views(&ier, &emptied);
    if (emptied) return 1;
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tav7() {
    static int ier;
    ier = 0;
    // A failed build answers 1 without a report. After a good one, only a positive error word is
    // reported, and the host's answer to it decides the result.
    if (deletion_panel(&ier)) return 1;
    if (ier > 0 && gueror(&ier)) return 1;
    return 0;
}

}  // extern "C"
