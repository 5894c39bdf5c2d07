// The piping panels' callbacks: chooser panels handing a value back to the panel that opened them,
// the encoding table of a standard, lists of entries, and the names of a project table. Callbacks
// take no arguments, find their panel in named dialogue values and report their own error.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Serves chooser panels 6 and 4, entry panels 30 and 26 and the table-name panel 16. A chooser
// finds its caller in SPCPNLNB and its target in SPCVALNB: a positive number is a value field,
// anything else means column 2 of the caller's list 1. encoding_table fills a chooser,
// choose_value hands the pick back and clear_value empties the target. pcl16c opens panel 16 and
// stores the table name in TBL_NAME, from which pcl16f later reloads the names. Helpers pass
// errors up in ier, while callbacks without arguments return success whatever happened.
constexpr int kEight = 8;
constexpr std::size_t kLineLen = 40;
constexpr std::size_t kEntryLen = 16;
constexpr std::size_t kFilterLen = 20;
constexpr int kNoNames = 20002;

int named_integer(const char* name, int* value, int* ier) { return pu7gvi1(name, &kEight, value, ier, 8); }

// Code 0 shows nothing, so callbacks can call this on every way out.
void report(int ier) {
    if (ier != 0) gueror(&ier);
}

int redraw_field(const std::string& name, int* ier) {
    int id = 0;
    // Redrawing works on an id, so the field name is looked up first.
    if (gmiqid(&kEight, name.data(), &id, ier, name.size())) return host::kFailed;
    return gmomdr(&id, ier);
}

int reset_list(int panel, int list, int* ier) {
    // pclluv returns success on all its paths, so ier is the only sign of a failure.
    pclluv(&panel, &list, ier);
    return *ier != 0 ? host::kFailed : host::kOk;
}

int close_panel(int panel) {
    // The status stays local: callers learn that the close failed, but their ier does not get the
    // reason.
    int status = 0;
    return pu9pof(&panel, &status);
}

// The selected cell of a list, 40 characters.
int selected_cell(int panel, int list, int column, host::Fixed<kLineLen>* text, int* ier) {
    int line = 0;
    return pu9lsg(&panel, &list, &column, &column, &line, text->data(), ier, text->size());
}

int write_selected(int panel, int list, int column, std::string_view text, int* ier) {
    const int line = 0;
    return pu9clu1(&panel, &list, &column, &line, text.data(), ier, text.size());
}

// Panel 6 adds the chosen value to up to three already in the target cell.
int add_to_cell(int panel, int caller, int* ier) {
    host::Fixed<kLineLen> existing, chosen;
    if (selected_cell(caller, 1, 2, &existing, ier)) return host::kFailed;
    const int mode = 0, most = 4;
    int parts = 0, starts[4], lengths[4];
    // The cell is split at commas into at most four parts, which is also the size of the two
    // arrays.
    if (pu6ptx(&mode, existing.data(), ",", &most, &parts, starts, lengths, ier, existing.size(), 1))
        return host::kFailed;
    const int one = 1, two = 2;
    // An empty cell or one with four parts gets the chosen value by the same plain copy that
    // choose_value uses. With one to three parts the value is appended: A,B and the choice C give
    // A,B,C.
    if (parts == 0 || parts == 4) return pu9clu2(&caller, &one, &two, &panel, &one, &one, ier);
    if (selected_cell(panel, 1, 1, &chosen, ier)) return host::kFailed;
    // The joined text has to fit in 40 characters, commas included.
    const host::Fixed<kLineLen> combined(std::string(existing.text()) + "," + std::string(chosen.text()));
    return write_selected(caller, 1, 2, combined.raw(), ier);
}

// Panel 4 marks the evaluated line of panel 3.
int mark_evaluated(int* ier) {
    const int panel = 3, list = 1, column = 3;
    host::Fixed<42> text;
    int line = 0;
    if (pu9lsg(&panel, &list, &column, &column, &line, text.data(), ier, text.size())) return host::kFailed;
    // A line with nothing in column 3 has no evaluation to mark.
    if (text.text().empty()) return host::kOk;
    // The mark replaces the first 12 characters in place and leaves the other 30 as they were.
    std::copy_n("* EVALUATED ", 12, text.data());
    return write_selected(panel, list, column, text.raw(), ier);
}

// Copies the selected line of the chooser to the place its caller named, then resets the
// selections. Several steps read the selected line, so the resets must come after the copying and
// marking.
int choose_value(int panel, int* ier) {
    int caller = 0, value = 0;
    if (named_integer("SPCPNLNB", &caller, ier) || named_integer("SPCVALNB", &value, ier)) return host::kFailed;
    const int one = 1, four = 4, two = 2;
    if (value > 0) {
        if (pu9luvc(&panel, &one, &one, &four, &caller, &value, ier) ||
            redraw_field(host::piping::value_name(caller, value), ier))
            return host::kFailed;
        // After a pick into a value field panel 6 closes, while panel 4 stays open for another
        // pick.
        if (panel == 6 && close_panel(panel)) return host::kFailed;
        return reset_list(panel, 1, ier);
    }
    // On panel 6 a number of -2 or less collects several values in the cell. With 0 or -1, or on
    // panel 4, the pick is copied plainly.
    if (panel == 6 && value <= -2) {
        if (add_to_cell(panel, caller, ier)) return host::kFailed;
    } else if (pu9clu2(&caller, &one, &two, &panel, &one, &one, ier)) {
        return host::kFailed;
    }
    if (panel == 4) {
        // The mark must be set before the caller's list is reset, because it goes to the line
        // still selected on panel 3.
        if (caller == 3 && mark_evaluated(ier)) return host::kFailed;
        if (close_panel(panel) || reset_list(caller, 1, ier)) return host::kFailed;
        return reset_list(panel, 1, ier);
    }
    if (reset_list(caller, 1, ier) || close_panel(panel)) return host::kFailed;
    return reset_list(panel, 1, ier);
}

// Undoes what choose_value stored, using the same test on the value number to tell a field from a
// list cell.
int clear_value(int panel, int* ier) {
    int caller = 0, value = 0;
    if (named_integer("SPCPNLNB", &caller, ier) || named_integer("SPCVALNB", &value, ier)) return host::kFailed;
    if (value > 0) {
        // A field that held nothing is no error here.
        if (pu9dvv(&caller, &value, ier) && *ier == 1) *ier = 0;
        return *ier != 0 ? host::kFailed : host::kOk;
    }
    const host::Fixed<kLineLen> blank;
    host::Fixed<kLineLen> current;
    // The old text is not used, but if it cannot be read, nothing is blanked.
    if (selected_cell(caller, 1, 2, &current, ier) || write_selected(caller, 1, 2, blank.raw(), ier))
        return host::kFailed;
    // On panel 3 the evaluation in column 3 belongs to the value just removed, so it is blanked
    // too, at the 42 characters mark_evaluated works with.
    if (panel == 4 && caller == 3) return write_selected(caller, 1, 3, host::Fixed<42>().raw(), ier);
    return host::kOk;
}

void close_chooser(int panel) {
    int ier = 0, value = 0, caller = 0;
    // The panel closes first, so it goes away even if the dialogue values below cannot be read.
    close_panel(panel);
    // A positive number means a value field was the target, so the caller has no list selection to
    // reset. Errors here are dropped without a message.
    if (named_integer("SPCVALNB", &value, &ier) || value > 0) return;
    if (named_integer("SPCPNLNB", &caller, &ier)) return;
    reset_list(caller, 1, &ier);
}

// The encoding table of a standard's attribute in list 1 of panel 6 or 4.
int encoding_table(int panel, const char* standard, const char* attribute, int* ier, std::size_t standard_len,
                   std::size_t attribute_len) {
    *ier = 0;
    const pipspc::Code8 std8(std::string_view(standard, standard_len)), att(std::string_view(attribute, attribute_len));
    pipspc::OwnedList encoded, decoded;
    // No such standard (1) or nothing for a role (2) is an answer, not a failure.
    if (pclenv(std8.data(), att.data(), encoded.out(), ier, 8, 8)) return host::kFailed;
    // Success is returned with the code still in ier, and the panel is not touched, so the caller
    // has to test ier before expecting a filled list.
    if (*ier) return host::kOk;
    if (pcldev(std8.data(), att.data(), decoded.out(), ier, 8, 8)) return host::kFailed;
    if (*ier) return host::kOk;
    int rows = 0;
    if (pipspc::list_count(encoded.get(), &rows, ier)) return host::kFailed;
    // Each row takes 80 characters, the encoded text in the first 40 and the decoded text in the
    // next 40. Row 3 starts at offset 160 and its decoded half at 200.
    std::vector<char> lines(std::size_t(rows) * 2 * kLineLen, ' ');
    for (int r = 1; r <= rows; ++r) {
        char* line = lines.data() + std::size_t(r - 1) * 2 * kLineLen;
        int count = 0;
        if (pipspc::read_entry(encoded.get(), r, line, kLineLen, ier) || pipspc::list_count(decoded.get(), &count, ier))
            return host::kFailed;
        // The encoded list sets the number of rows. If the decoded list is shorter, the second
        // half of the remaining rows stays blank.
        if (r <= count && pipspc::read_entry(decoded.get(), r, line + kLineLen, kLineLen, ier)) return host::kFailed;
    }
    const host::Fixed<8> session("P01_SESN");
    const int mode = 2, list = 1, start = 1, extra = 2, height = 10, columns = -2;
    const int widths[2] = {int(kLineLen), int(kLineLen)};
    if (pu9lsrc(&mode, session.data(), &panel, &list, &start, &extra, &height, &rows, &columns, widths, lines.data(),
                ier, session.size(), lines.size()))
        return host::kFailed;
    // The item names carry the panel number, so panel 6 gets P06_TITL and panel 4 gets P04_TITL.
    const std::string p = "P" + host::piping::two_digits(panel) + "_";
    const host::Fixed<8> title(p + "TITL"), group(p + "C1PR"), first(p + "C101"), second(p + "C102");
    const host::Fixed<8> command("COMMAND"), choice("CHOICE");
    // Parents are created before their children: the group hangs on the title and both choices
    // hang on the group.
    if (hmkcre(title.data(), command.data(), group.data(), ier, 8, 8, 8) ||
        hmkcre(group.data(), choice.data(), first.data(), ier, 8, 8, 8) ||
        hmkcre(group.data(), choice.data(), second.data(), ier, 8, 8, 8))
        return host::kFailed;
    return host::kOk;
}

// Panels 30 and 26 and their item names.
int entry_panel(int* panel, int* ier) {
    if (named_integer("PNL_NUMB", panel, ier)) return host::kFailed;
    // Any other panel number fails without setting a code of its own, so the callbacks then do
    // nothing and have no error to show.
    return *panel == 30 || *panel == 26 ? host::kOk : host::kFailed;
}

// The names of a table as lines of 40 into list 1 of panel 16.
int show_names(int names, int* ier) {
    int count = 0;
    if (pipspc::list_count(names, &count, ier)) return host::kFailed;
    // All names are read into one block before the panel list is touched, so a failed read leaves
    // the list as it was.
    std::vector<char> lines(std::size_t(count) * kLineLen, ' ');
    for (int i = 1; i <= count; ++i)
        if (pipspc::read_entry(names, i, lines.data() + std::size_t(i - 1) * kLineLen, kLineLen, ier))
            return host::kFailed;
    const host::Fixed<8> field("P16_L101");
    const int one = 1, width = int(kLineLen);
    return pu9lsu(field.data(), &count, &one, &width, lines.data(), ier, field.size(), lines.size());
}

int panel_table_names(const char* table, int* names, int* ier) {
    if (ptbtnam(table, names, ier)) return host::kFailed;
    // Any code from a call that itself succeeded becomes the single no-names code; a call that
    // failed keeps its own code.
    if (*ier != 0) {
        *ier = kNoNames;
        return host::kFailed;
    }
    return host::kOk;
}

// Writes 20 blanks, the full width of the filter, so nothing of an earlier entry remains.
int blank_filter(int* ier) {
    const int panel = 16, value = 1, four = 4, length = int(kFilterLen);
    const host::Fixed<kFilterLen> blanks;
    if (pu9uvc(&panel, &value, &four, &length, blanks.data(), ier, blanks.size())) return host::kFailed;
    return redraw_field("P16_V001", ier);
}

int create_table_panel(int* ier) {
    const host::Fixed<8> session("P01_SESN"), panel_class("PANEL"), title("P16_TITL"), location("PNLLOC");
    const host::Fixed<8> prompt("P16_L1PR"), list("P16_L100"), value_class("VALUE"), value("P16_V001");
    const host::Fixed<8> command_class("COMMAND"), group("P16_C1PR"), choice_class("CHOICE"), second("P16_C102"),
        first("P16_C101");
    const int two = 2, four = 4, columns = -1, zero = 0, height = 10;
    // The calls are chained so that the first failure stops the rest. The title item comes first
    // because the list, the value and the command group are attached to it.
    return hmkcre(session.data(), panel_class.data(), title.data(), ier, 8, 8, 8) ||
           hmkati(location.data(), &two, ier, 8) ||
           pu9lsc(&four, title.data(), prompt.data(), list.data(), &columns, &zero, &height, ier, 8, 8, 8) ||
           hmkcre(title.data(), value_class.data(), value.data(), ier, 8, 8, 8) ||
           hmkcre(title.data(), command_class.data(), group.data(), ier, 8, 8, 8) ||
           hmkcre(group.data(), choice_class.data(), second.data(), ier, 8, 8, 8) ||
           hmkcre(group.data(), choice_class.data(), first.data(), ier, 8, 8, 8);
}

}  // namespace

extern "C" {

// Forgets the selection of a list by storing 0 in the fourth of its five names, then refreshes and
// redraws that item. It returns success on every path, so only ier shows whether it worked.
int pclluv(const int* panel, const int* list, int* ier) {
    *ier = 0;
    char names[5 * 8];
    if (pu9nxl(panel, list, names, ier, sizeof names)) return host::kOk;
    const char* selection = names + 3 * 8;
    const int none = 0;
    if (pu7pvi1(selection, &kEight, &none, ier, 8)) return host::kOk;
    if (hmkhlt(selection, ier, 8)) return host::kOk;
    int id = 0;
    if (gmiqid(&kEight, selection, &id, ier, 8)) return host::kOk;
    gmomdr(&id, ier);
    return host::kOk;
}

int ptb6l1() {
    int ier = 0;
    choose_value(6, &ier);
    report(ier);
    return host::kOk;
}
int pcl4l1() {
    int ier = 0;
    choose_value(4, &ier);
    report(ier);
    return host::kOk;
}
// Clearing leaves the chooser open; closing it is the job of the callback that runs close_chooser.
int ptb6c1() {
    int ier = 0;
    clear_value(6, &ier);
    report(ier);
    return host::kOk;
}
int pcl4c1() {
    int ier = 0;
    clear_value(4, &ier);
    report(ier);
    return host::kOk;
}
int ptb6c2() {
    close_chooser(6);
    return host::kOk;
}
int pcl4c2() {
    close_chooser(4);
    return host::kOk;
}

// Codes 1 and 2 pass through unchanged when there is no table to show, and the return value is
// success then.
int ptb06c(const char* standard, const char* attribute, int* ier, std::size_t standard_len, std::size_t attribute_len) {
    return encoding_table(6, standard, attribute, ier, standard_len, attribute_len);
}
int pcl04c(const char* standard, const char* attribute, int* ier, std::size_t standard_len, std::size_t attribute_len) {
    return encoding_table(4, standard, attribute, ier, standard_len, attribute_len);
}

// Moves the text typed into value 3 to list 2 of the same panel. A blank entry is ignored without
// a message.
int ptb30v3() {
    int ier = 0, panel = 0;
    if (entry_panel(&panel, &ier)) {
        report(ier);
        return host::kOk;
    }
    const std::string p = "P" + host::piping::two_digits(panel) + "_";
    const std::string value = p + "V003";
    host::Fixed<kEntryLen> text;
    const int length = int(text.size());
    if (pu7gvt1(value.data(), &kEight, text.data(), &length, &ier, value.size(), text.size()) == 0 &&
        !text.text().empty()) {
        const int two = 2, one = 1, four = 4, three = 3;
        int count = 0, id = 0;
        const std::string line = p + "L201", prompt = p + "L2PR";
        // Each step uses what the one before it delivered, such as the line count and the item id.
        // The first failure skips the rest, and the typed text then stays in its field.
        if (!pu9lstr(&panel, &two, &count, &ier) && !gmiqid(&kEight, line.data(), &id, &ier, line.size()) &&
            !gmoptr(&id, &count, &ier) && !pu9lar(&panel, &two, &one, &four, text.data(), &ier, text.size()) &&
            !hmkhlt(prompt.data(), &ier, prompt.size())) {
            // The entry is already in the list at this point, so a failure to empty the field goes
            // to a separate status and is not reported.
            int own = 0;
            pu9dvv(&panel, &three, &own);
        }
    }
    report(ier);
    return host::kOk;
}

// Copies the picked line of list 1 to list 2. Line number 0 is passed instead of a real one, as in
// write_selected.
int ptb30l1() {
    int ier = 0, panel = 0;
    if (!entry_panel(&panel, &ier)) {
        const std::string line = "P" + host::piping::two_digits(panel) + "_L201";
        host::Fixed<kEntryLen> text;
        const host::Fixed<8> key;
        const int one = 1, two = 2, chosen = 0;
        int count = 0, id = 0;
        if (!pu9clg1(&panel, &one, &one, &chosen, text.data(), key.data(), &ier, text.size(), key.size()) &&
            !pu9lstr(&panel, &two, &count, &ier) && !gmiqid(&kEight, line.data(), &id, &ier, line.size()) &&
            !gmoptr(&id, &count, &ier)) {
            const int length = int(text.text().size());
            // List 1 loses its selection only after the text has arrived and been refreshed; after
            // a failure the pick stays selected.
            if (!gmokch(&id, &one, &length, text.data(), &ier, text.size()) && !hmkhlt(line.data(), &ier, line.size()))
                reset_list(panel, 1, &ier);
        }
    }
    report(ier);
    return host::kOk;
}

int ptb30l2() {
    int ier = 0, panel = 0;
    if (!entry_panel(&panel, &ier)) {
        const int two = 2, one = 1, zero = 0;
        // The selection of list 2 is reset only when the row call succeeded.
        if (!pu9ldr(&panel, &two, &one, &zero, &ier)) reset_list(panel, 2, &ier);
    }
    report(ier);
    return host::kOk;
}

// Returns success on all paths, so callers must look at ier. The names are read before the panel
// is opened, so a table without names never brings up an empty panel.
int pcl16c(const char* table_name, int* ier, std::size_t table_len) {
    *ier = 0;
    const pipspc::Code8 table(host::CharArg(table_name, table_len).raw());
    pipspc::OwnedList names;
    if (ptbtnam(table.data(), names.out(), ier)) return host::kOk;
    if (*ier != 0) {
        *ier = kNoNames;
        return host::kOk;
    }
    const int panel = 16;
    int state = 0;
    // The same variable has two meanings: after a failed call it holds the error code, after a
    // successful one the state of the panel.
    if (pu9pon(&panel, &state)) {
        *ier = state;
        return host::kOk;
    }
    // States 0 and 1 need no construction; any other state means that the items of the panel must
    // be created now.
    if (state != 0 && state != 1 && create_table_panel(ier)) return host::kOk;
    const int one = 1;
    // The table name has to be stored because the later callbacks receive no arguments, and pcl16f
    // reads it from here to show all names again.
    if (pu7pvi1("P16_STAT", &kEight, &one, ier, 8) ||
        pu7pvt1("TBL_NAME", &kEight, table.data(), &kEight, ier, 8, table.size()) || show_names(names.get(), ier) || blank_filter(ier))
        return host::kOk;
    // The list is freed explicitly so that a failure shows up in ier.
    names.free(ier);
    return host::kOk;
}

// Mode 1 narrows the list to the lines that match the filter; any other mode reloads all names of
// the stored table.
int pcl16f(const int* mode, int* ier) {
    *ier = 0;
    if (*mode == 1) {
        int present = 0;
        if (pu7cvv("P16_V001", &kEight, &present, ier, 8)) return host::kFailed;
        host::Fixed<kFilterLen> filter;
        const int length = int(filter.size());
        // A filter value that does not exist is no error; the list simply stays as it is.
        if (!present || pu7gvt1("P16_V001", &kEight, filter.data(), &length, ier, 8, filter.size()))
            return *ier ? host::kFailed : host::kOk;
        // A blank filter also leaves the list alone. It does not bring back names removed earlier;
        // that takes the other mode.
        if (filter.text().empty()) return host::kOk;
        const int panel = 16, list = 1, column = 1;
        int count = 0;
        // The filter searches the lines now on the panel, not the table. If a first filter leaves
        // 3 of 10 names, a second one searches only those 3.
        if (pu9lstr(&panel, &list, &count, ier)) return host::kFailed;
        pipspc::OwnedList kept;
        if (pipspc::new_list(int(kLineLen), kept.out(), ier)) return host::kFailed;
        const host::Fixed<8> key;
        for (int line = 1; line <= count; ++line) {
            host::Fixed<kLineLen> text;
            if (pu9clg1(&panel, &list, &column, &line, text.data(), key.data(), ier, text.size(), key.size()))
                return host::kFailed;
            // Trimmed lengths are passed so that the padding of the name and the filter takes no
            // part in the comparison.
            const int text_length = int(text.text().size()), filter_length = int(filter.text().size());
            int match = 0;
            gumcst(text.data(), &text_length, filter.data(), &filter_length, &match, text.size(), filter.size());
            if (match > 0 && pipspc::append_entry(kept.get(), text.data(), text.size(), ier)) return host::kFailed;
        }
        // If nothing matched, the kept list is empty and the panel shows no lines.
        return show_names(kept.get(), ier);
    }
    pipspc::Code8 table;
    const int length = int(table.size());
    if (pu7gvt1("TBL_NAME", &kEight, table.data(), &length, ier, 8, table.size())) return host::kFailed;
    pipspc::OwnedList names;
    // The names are fetched before the filter is blanked, so a failed fetch leaves both the filter
    // and the shown list unchanged.
    if (panel_table_names(table.data(), names.out(), ier) || blank_filter(ier) || show_names(names.get(), ier))
        return host::kFailed;
    return names.free(ier);
}

int pcl16v1() {
    int ier = 0;
    const int mode = 1;
    pcl16f(&mode, &ier);
    report(ier);
    return host::kOk;
}

int pcl16c2() {
    int ier = 0;
    const int mode = 2;
    pcl16f(&mode, &ier);
    report(ier);
    return host::kOk;
}

int pcl16c1() {
    // Only the panel is closed; the stored table name and filter are not touched here.
    close_panel(16);
    return host::kOk;
}

int pcl16l1() {
    int ier = 0, caller = 0, value = 0;
    const int panel = 16, one = 1, four = 4;
    // This panel finds its target under other dialogue names than the choosers do. The number goes
    // on without a test of its sign, so it has to be that of a value field, and the panel stays
    // open after the pick.
    if (!named_integer("PNLNUMBR", &caller, &ier) && !named_integer("VALNUMBR", &value, &ier) &&
        !pu9luvc(&panel, &one, &one, &four, &caller, &value, &ier))
        reset_list(panel, 1, &ier);
    report(ier);
    return host::kOk;
}

}  // extern "C"
