// The list fields and value fields of the piping panels (HM030). A list of panel P, number L,
// keeps one dialogue field per column, "Pnn_Llcc", whose values are its lines; its other items
// are the list object "Pnn_Ll00", its prompt "Pnn_LlPR", the panel's title "Pnn_TITL", the
// selection item "Pnn_LlSL" (the selected line, a panel variable, 0 for none) and the list's value
// "Pnn_LlVL". Value fields are the fields "Pnn_Vvvv". The fields live in a segment of their own,
// running while the panels are in use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/piping/piping.h"

namespace {

namespace dlg = host::dialogue;

// The segment in which panel_field declares its fields. ensure_segment enters it and
// reset_panel_lists drops it, so all three must use the same number.
constexpr int kPanelSegment = 9046;

// The code lives in a function-local static and is handed out by reference, so
// set_interaction_code and reset_panel_lists assign through the call and pu7i0c reads the same
// variable.
int& interaction_code() {
    static int code = 0;
    return code;
}

// Enters the segment only if it is not already among the running ones, so repeated calls do not
// enter it twice. The test is made again on each field access, so callers need no separate opening
// step.
void ensure_segment() {
    const auto& r = dlg::fields().running();
    if (std::find(r.begin(), r.end(), kPanelSegment) == r.end()) dlg::fields().enter(kPanelSegment);
}

// Looks the field up by key and, if make is set, declares a missing one. With make set the result
// is never null and callers use it unchecked; without it null means the field is not declared. The
// kind counts only at declaration, so a field that exists already keeps the kind it has.
dlg::Field* panel_field(std::string_view name, bool make, int kind = dlg::kText) {
    ensure_segment();
    dlg::Field* f = dlg::fields().by_key(name);
    if (!f && make) f = &dlg::fields().declare(name, kPanelSegment, {kind});
    return f;
}

// A panel's value field, with its panel object.
dlg::Field* value_field(int panel, int value, int kind) {
    const std::string name = host::piping::value_name(panel, value);
    // The VALUE object is created only if there is none of that name, so writing the same value
    // again does not create a second one.
    if (!dlg::panels().find(name)) dlg::panels().create("P01_SESN", "VALUE", name);
    return panel_field(name, true, kind);
}

// The entry points check this before they build a name, because the name builders clamp: list 12
// would otherwise quietly become list 9 and reach that list's data.
bool list_in_range(int panel, int list) { return panel >= 0 && panel <= 99 && list >= 0 && list <= 9; }

// Posts the error with the two numbers and hands back what fail returns, so a caller can return
// this call directly. pu9uvc passes a value number as the second number.
int bad_list(int* ier, int panel, int list) {
    return host::fail(ier, host::post_error(host::piping::kNoPanelList, {}, {panel, list}));
}

// A selection that was never set, or that is not an integer, reads as 0, which is no line. The
// result is not compared with the length of the list, so callers must check it against the column
// they use.
int selected_line_of(int panel, int list) {
    const auto v = host::piping::panel_value(host::piping::list_item(panel, list, "SL"));
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
}

// The column fields of a list, column 1 first, as far as they are declared.
std::vector<dlg::Field*> columns_of(int panel, int list) {
    std::vector<dlg::Field*> out;
    for (int c = 1; c <= 99; ++c) {
        dlg::Field* f = panel_field(host::piping::column_name(panel, list, c), false);
        // The first gap ends the list: with columns 1, 2 and 4 declared, only 1 and 2 are
        // returned. Columns must therefore be declared without gaps from 1 on, as make_panel_list
        // does.
        if (!f) break;
        out.push_back(f);
    }
    return out;
}

// Gives the value at a line, counted from 1, as text. A line outside the column gives an empty
// text, the same as an empty cell, so callers that must tell the two apart compare the line with
// values.size() first.
std::string cell_text(const dlg::Field& f, int line) {
    if (line < 1 || std::size_t(line) > f.values.size()) return {};
    const dlg::Value& v = f.values[std::size_t(line - 1)];
    if (v.kind == dlg::kText || v.kind == dlg::kName) return v.text;
    if (v.kind == dlg::kInteger) return std::to_string(v.integer);
    if (v.kind == dlg::kReal) {
        char b[40];
        // %g keeps six significant digits, so 2.5 becomes "2.5" but 1234567.0 becomes
        // "1.23457e+06". A caller that needs the exact number must read the value itself, as
        // pu7gvr1 does.
        std::snprintf(b, sizeof b, "%g", v.real);
        return b;
    }
    return {};
}

void set_cell(dlg::Field& f, int line, std::string_view text) {
    if (f.values.size() < std::size_t(line)) f.values.resize(std::size_t(line));
    dlg::Value& v = f.values[std::size_t(line - 1)];
    // The value is reset as a whole so that no number from an earlier integer or real stays behind
    // next to the new text.
    v = dlg::Value();
    v.kind = dlg::kText;
    // Trailing blanks are dropped here, so blank-padded arguments can be passed as they are, and
    // an all-blank text is stored as an empty one.
    v.text = std::string(host::rtrim(text));
}

// A list field name "Pnn_Llcc" split into panel, list and column.
bool parse_column_name(std::string_view name, int* panel, int* list, int* column) {
    // Trailing blanks go first because the name may come from a padded argument. "P12_L305" gives
    // panel 12, list 3, column 5. The last two characters must be digits, so "P12_L3SL" is
    // refused, while the list object "P12_L300" is accepted as column 0. On failure the three
    // outputs are left unchanged.
    name = host::rtrim(name);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.size() != 8 || name[0] != 'P' || name[3] != '_' || name[4] != 'L' || !digit(name[1]) ||
        !digit(name[2]) || !digit(name[5]) || !digit(name[6]) || !digit(name[7]))
        return false;
    *panel = (name[1] - '0') * 10 + (name[2] - '0');
    *list = name[5] - '0';
    *column = (name[6] - '0') * 10 + (name[7] - '0');
    return true;
}

// Replaces the lines of a list's columns from an array of lines of `columns` texts of `width`.
void replace_lines(int panel, int list, int lines, int columns, int width, const char* texts) {
    for (int c = 1; c <= columns; ++c) {
        dlg::Field* f = panel_field(host::piping::column_name(panel, list, c), true);
        // Clearing comes before filling because set_cell only grows a column; otherwise old lines
        // past the new count would remain.
        f->values.clear();
        for (int i = 1; i <= lines; ++i) {
            const char* p = texts + (std::size_t(i - 1) * std::size_t(columns) + std::size_t(c - 1)) * std::size_t(width);
            set_cell(*f, i, std::string_view(p, std::size_t(width)));
        }
    }
    // A selection made in the old lines means nothing in the new ones, so it goes back to none.
    host::piping::set_panel_integer(host::piping::list_item(panel, list, "SL"), 0);
}

}  // namespace

namespace host::piping {

std::string two_digits(int n) {
    char b[8];
    // The clamp keeps the result at exactly two characters, which the fixed eight-character names
    // rely on: 7 gives "07", and 120 gives "99". Different numbers out of range thus share a name,
    // so the range has to be checked before.
    std::snprintf(b, sizeof b, "%02d", std::clamp(n, 0, 99));
    return b;
}
std::string column_name(int panel, int list, int column) {
    return "P" + two_digits(panel) + "_L" + std::to_string(std::clamp(list, 0, 9)) + two_digits(column);
}
std::string list_item(int panel, int list, std::string_view item) {
    return "P" + two_digits(panel) + "_L" + std::to_string(std::clamp(list, 0, 9)) + std::string(item);
}
std::string value_name(int panel, int value) {
    char b[8];
    std::snprintf(b, sizeof b, "%03d", std::clamp(value, 0, 999));
    return "P" + two_digits(panel) + "_V" + b;
}

// Declares the fields of a list and creates a panel object for each of them. The column count must
// not exceed 99, since higher numbers would all be clamped to the name of column 99; pu9lsc checks
// this before it calls.
void make_panel_list(int panel, int list, int columns) {
    ensure_segment();
    for (int c = 1; c <= columns; ++c) {
        panel_field(column_name(panel, list, c), true);
        dlg::panels().create("P01_SESN", "LINE", column_name(panel, list, c));
    }
    for (const char* item : {"00", "PR", "SL", "VL"}) {
        panel_field(list_item(panel, list, item), true);
        dlg::panels().create("P01_SESN", "LIST", list_item(panel, list, item));
    }
    const std::string title = "P" + two_digits(panel) + "_TITL";
    panel_field(title, true);
    dlg::panels().create("P01_SESN", "PANEL", title);
    // The selection is read through panel_value, so it is set as a panel variable here, and a new
    // list starts with no selected line.
    set_panel_integer(list_item(panel, list, "SL"), 0);
}
void set_list_lines(int panel, int list, std::vector<std::vector<std::string>> columns) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        dlg::Field* f = panel_field(column_name(panel, list, int(c) + 1), true);
        f->values.clear();
        for (std::size_t i = 0; i < columns[c].size(); ++i) set_cell(*f, int(i) + 1, columns[c][i]);
    }
}
// Returns the same column-first shape that set_list_lines takes. Numbers come back as text, and a
// list without a declared column 1 gives an empty result.
std::vector<std::vector<std::string>> list_lines(int panel, int list) {
    std::vector<std::vector<std::string>> out;
    for (dlg::Field* f : columns_of(panel, list)) {
        std::vector<std::string> col;
        for (int i = 1; i <= int(f->values.size()); ++i) col.push_back(cell_text(*f, i));
        out.push_back(std::move(col));
    }
    return out;
}
void select_line(int panel, int list, int line) { set_panel_integer(list_item(panel, list, "SL"), line); }
int selected_line(int panel, int list) { return selected_line_of(panel, list); }
void set_prompt(std::string_view field, std::string_view prompt) { panel_field(field, true)->prompt = prompt; }
// Clearing first leaves the field with exactly one value, whatever it held before.
void set_field_text(std::string_view field, std::string_view text) {
    dlg::Field* f = panel_field(field, true);
    f->values.clear();
    set_cell(*f, 1, text);
}
// An undeclared field and an empty one both read as an empty text; the lookup does not declare the
// field.
std::string field_text(std::string_view field) {
    dlg::Field* f = panel_field(field, false);
    return f ? cell_text(*f, 1) : std::string();
}
// A panel whose variable was never set, or is not an integer, counts as closed.
bool panel_open(int panel) {
    const auto v = panel_value("P" + two_digits(panel) + "_OPEN");
    return v && std::holds_alternative<int>(*v) && std::get<int>(*v) != 0;
}
void set_panel_open(int panel, bool open) { set_panel_integer("P" + two_digits(panel) + "_OPEN", open ? 1 : 0); }
std::optional<std::variant<int, std::string>> panel_field_value(std::string_view name) {
    dlg::Field* f = panel_field(name, false);
    if (!f) return std::nullopt;
    // The pointer, set by pu7pvp, chooses the line to read; 0 means it was not set and the first
    // line is used.
    const int line = f->pointer > 0 ? f->pointer : 1;
    // A text field without a value reads as blanks.
    if (line > int(f->values.size()) || f->values[std::size_t(line - 1)].kind == dlg::kNoValue) {
        // Only the text kind gets this treatment. For another kind the caller receives nullopt,
        // the same answer as for a field that is not declared.
        if (f->kind == dlg::kText) return std::string();
        return std::nullopt;
    }
    const dlg::Value& v = f->values[std::size_t(line - 1)];
    // Integers keep their type; other values are passed on as text, so a real of 2.5 arrives as
    // the string "2.5".
    if (v.kind == dlg::kInteger) return v.integer;
    return cell_text(*f, line);
}
// Adds one line at the end of a single column: a column of 3 values gets a fourth, and its
// neighbours are not touched. It returns false if the name does not have the column form or the
// field is not declared, and never declares one itself.
bool append_list_value(std::string_view name, std::string_view text) {
    int panel = 0, list = 0, column = 0;
    if (!parse_column_name(name, &panel, &list, &column)) return false;
    dlg::Field* f = panel_field(name, false);
    if (!f) return false;
    set_cell(*f, int(f->values.size()) + 1, text);
    return true;
}
void set_interaction_code(int code) { interaction_code() = code; }
void reset_panel_lists() {
    interaction_code() = 0;
    dlg::fields().drop_segment(kPanelSegment);
    dlg::panels().clear();
}

}  // namespace host::piping

extern "C" {

// The trailing size_t arguments here and below are the lengths of the character arguments, in
// their order. Such texts are read and written by length and need not end in a null character.
int pu9nxl(const int* panel, const int* list, char* names, int* ier, std::size_t names_len) {
    // The output is blanked before anything can fail, so the caller never finds old text in it
    // after an error.
    host::pad(names, names_len);
    if (int e = host::journal::enter("PU9NXL")) return host::fail(ier, e);
    // Five names of eight characters are written side by side, so the buffer must hold 40
    // characters; a shorter one is refused before anything is copied.
    if (!list_in_range(*panel, *list) || names_len < 5 * 8) return bad_list(ier, *panel, *list);
    const std::string items[5] = {host::piping::list_item(*panel, *list, "00"),
                                  host::piping::list_item(*panel, *list, "PR"),
                                  "P" + host::piping::two_digits(*panel) + "_TITL",
                                  host::piping::list_item(*panel, *list, "SL"),
                                  host::piping::list_item(*panel, *list, "VL")};
    for (int i = 0; i < 5; ++i) host::copy_out(items[i], names + 8 * i, 8);
    return host::succeed(ier);
}

int pu9nxc(const char* field, const int* column, char* name, int* ier, std::size_t field_len, std::size_t name_len) {
    host::pad(name, name_len);
    const host::CharArg f(field, field_len);
    if (int e = host::journal::enter("PU9NXC", f.text())) return host::fail(ier, e);
    int panel = 0, list = 0, c = 0;
    if (!parse_column_name(f.text(), &panel, &list, &c) || *column < 0 || *column > 99)
        return host::fail(ier, host::post_error(host::piping::kNoPanelList, {f.text()}, {*column}));
    // The field name given serves to find the panel and list; its own column is not used. From
    // "P12_L305", column 7 gives "P12_L307" and column 0 gives the list object "P12_L300".
    host::copy_out(*column == 0 ? host::piping::list_item(panel, list, "00") : host::piping::column_name(panel, list, *column),
                   name, name_len);
    return host::succeed(ier);
}

int pu9lstr(const int* panel, const int* list, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("PU9LSTR")) return host::fail(ier, e);
    if (!list_in_range(*panel, *list)) return bad_list(ier, *panel, *list);
    // The length of column 1 stands for the length of the list. A list that is declared but has no
    // lines reports 0 and succeeds, while one without column 1 is an error.
    const auto cols = columns_of(*panel, *list);
    if (cols.empty()) return bad_list(ier, *panel, *list);
    *count = int(cols.front()->values.size());
    return host::succeed(ier);
}

int pu9ldr(const int* panel, const int* list, const int* column, const int* line, int* ier) {
    if (int e = host::journal::enter("PU9LDR")) return host::fail(ier, e);
    if (!list_in_range(*panel, *list)) return bad_list(ier, *panel, *list);
    dlg::Field* f = panel_field(host::piping::column_name(*panel, *list, *column), false);
    if (!f) return bad_list(ier, *panel, *list);
    // A line of 0 or less means the selected line, the convention that pu9clg1 and pu9clu1 follow
    // too.
    const int l = *line > 0 ? *line : selected_line_of(*panel, *list);
    // A line outside the column, including 0 when nothing is selected, is not an error here:
    // nothing is removed and the call succeeds.
    if (l >= 1 && std::size_t(l) <= f->values.size()) f->values.erase(f->values.begin() + (l - 1));
    return host::succeed(ier);
}

int pu9lsu(const char* field, const int* lines, const int* columns, const int* width, const char* texts, int* ier,
           std::size_t field_len, std::size_t texts_len) {
    const host::CharArg f(field, field_len);
    if (int e = host::journal::enter("PU9LSU", f.text())) return host::fail(ier, e);
    int panel = 0, list = 0, c = 0;
    // This check is what lets replace_lines read without looking at the end of texts. The factors
    // are tested for negative values before they are converted to size_t, where a negative number
    // would turn into a huge one.
    if (!parse_column_name(f.text(), &panel, &list, &c) || *lines < 0 || *columns < 0 || *columns > 99 || *width < 0 ||
        std::size_t(*lines) * std::size_t(*columns) * std::size_t(*width) > texts_len)
        return host::fail(ier, host::post_error(host::piping::kNoPanelList, {f.text()}, {*lines}));
    replace_lines(panel, list, *lines, *columns, *width, texts);
    return host::succeed(ier);
}

int pu9lsrc(const int* /*mode*/, const char* /*owner*/, const int* panel, const int* list, const int* /*start*/,
            const int* /*extra*/, const int* /*height*/, const int* lines, const int* columns, const int* widths,
            const char* texts, int* ier, std::size_t /*owner_len*/, std::size_t texts_len) {
    if (int e = host::journal::enter("PU9LSRC")) return host::fail(ier, e);
    // The column count arrives negative: -3 means three columns, and 0 or a positive count is
    // refused.
    const int n = -*columns;
    if (!list_in_range(*panel, *list) || n < 1 || n > 99 || *lines < 0) return bad_list(ier, *panel, *list);
    std::size_t line_width = 0;
    for (int c = 0; c < n; ++c) {
        if (widths[c] < 0) return bad_list(ier, *panel, *list);
        // Here columns have widths of their own, so the length of a line is their sum: 10, 20 and
        // 5 make 35.
        line_width += std::size_t(widths[c]);
    }
    if (std::size_t(*lines) * line_width > texts_len) return bad_list(ier, *panel, *list);
    for (int c = 1; c <= n; ++c) {
        dlg::Field* f = panel_field(host::piping::column_name(*panel, *list, c), true);
        // All columns are emptied before the lines are read, so with 0 lines the columns are still
        // declared and end up empty.
        f->values.clear();
    }
    for (int i = 1; i <= *lines; ++i) {
        std::size_t at = std::size_t(i - 1) * line_width;
        for (int c = 1; c <= n; ++c) {
            dlg::Field* f = panel_field(host::piping::column_name(*panel, *list, c), true);
            set_cell(*f, i, std::string_view(texts + at, std::size_t(widths[c - 1])));
            at += std::size_t(widths[c - 1]);
        }
    }
    host::piping::set_panel_integer(host::piping::list_item(*panel, *list, "SL"), 0);
    return host::succeed(ier);
}

int pu9lsi(const char* field, const int* /*name_length*/, const int* lines, int* ier, std::size_t field_len) {
    const host::CharArg f(field, field_len);
    if (int e = host::journal::enter("PU9LSI", f.text())) return host::fail(ier, e);
    int panel = 0, list = 0, c = 0;
    if (!parse_column_name(f.text(), &panel, &list, &c) || *lines < 0 || *lines > dlg::kMaxValues)
        return host::fail(ier, host::post_error(host::piping::kNoPanelList, {f.text()}, {*lines}));
    // All columns are resized together so that they keep the same length. A smaller count cuts
    // lines off the end, a larger one adds values that have not been set.
    for (dlg::Field* col : columns_of(panel, list)) col->values.resize(std::size_t(*lines));
    return host::succeed(ier);
}

int pu9clg1(const int* panel, const int* list, const int* column, const int* line, char* text, const char* /*key*/,
            int* ier, std::size_t text_len, std::size_t /*key_len*/) {
    host::pad(text, text_len);
    if (int e = host::journal::enter("PU9CLG1")) return host::fail(ier, e);
    dlg::Field* f = list_in_range(*panel, *list) ? panel_field(host::piping::column_name(*panel, *list, *column), false) : nullptr;
    if (!f) return bad_list(ier, *panel, *list);
    const int l = *line > 0 ? *line : selected_line_of(*panel, *list);
    if (l < 1 || std::size_t(l) > f->values.size())
        return host::fail(ier, host::post_error(host::piping::kNoPanelLine, {f->key}, {l}));
    host::copy_out(cell_text(*f, l), text, text_len);
    return host::succeed(ier);
}

int pu9pof(const int* panel, int* status) {
    *status = 0;
    if (int e = host::journal::enter("PU9POF")) {
        *status = e;
        return host::kFailed;
    }
    // Closing a panel that is open tells the caller so.
    if (host::piping::panel_open(*panel)) *status = 1;
    // The earlier state has to be read before this line. A status of 1 goes with a return of kOk,
    // so callers must look at the status to learn that the panel was open; a second call in a row
    // gives 0.
    host::piping::set_panel_open(*panel, false);
    return host::kOk;
}

int pu9pon(const int* panel, int* state) {
    *state = 0;
    if (int e = host::journal::enter("PU9PON")) {
        *state = e;
        return host::kFailed;
    }
    // The title object, which make_panel_list creates, shows whether the panel has been built:
    // state 1 if it is there, 2 if not. The panel is marked open in both cases.
    const std::string title = "P" + host::piping::two_digits(*panel) + "_TITL";
    *state = dlg::panels().find(title) ? 1 : 2;
    host::piping::set_panel_open(*panel, true);
    return host::kOk;
}

int pu9lsdv(const char* name, const int* /*name_length*/, int* ier, std::size_t name_len) {
    const host::CharArg n(name, name_len);
    if (int e = host::journal::enter("PU9LSDV", n.text())) return host::fail(ier, e);
    if (!panel_field(n.text(), false)) return host::fail(ier, host::post_error(host::piping::kNoPanelList, {n.text()}));
    return host::succeed(ier);
}

int pu9uvc(const int* panel, const int* value, const int* /*kind*/, const int* length, const char* text, int* ier,
           std::size_t text_len) {
    if (int e = host::journal::enter("PU9UVC")) return host::fail(ier, e);
    // Without this check value 1000 would be clamped to 999 by value_name and overwrite that
    // field.
    if (*panel < 0 || *panel > 99 || *value < 0 || *value > 999) return bad_list(ier, *panel, *value);
    dlg::Field* f = value_field(*panel, *value, dlg::kText);
    f->values.clear();
    // The given length is held between 0 and the real length of the argument, so a negative length
    // stores an empty text and a too large one does not read past the end.
    set_cell(*f, 1, std::string_view(text, std::min(text_len, std::size_t(std::max(*length, 0)))));
    return host::succeed(ier);
}

int pu9dvv(const int* panel, const int* value, int* ier) {
    if (int e = host::journal::enter("PU9DVV")) return host::fail(ier, e);
    dlg::Field* f = panel_field(host::piping::value_name(*panel, *value), false);
    // A field that holds nothing is told apart by the code 1.
    if (!f || f->values.empty()) {
        *ier = 1;
        return host::kFailed;
    }
    // The field stays declared and only its values go, so a second call finds it empty and answers
    // with code 1.
    f->values.clear();
    return host::succeed(ier);
}

int pu9pvi(const int* panel, const int* value, const int* integer, int* ier) {
    if (int e = host::journal::enter("PU9PVI")) return host::fail(ier, e);
    dlg::Field* f = value_field(*panel, *value, dlg::kInteger);
    // assign leaves exactly one value, whatever was there before. The value carries its own kind,
    // so it is an integer even if the field was first declared with another kind.
    f->values.assign(1, dlg::Value{dlg::kInteger, *integer, 0, {}});
    return host::succeed(ier);
}

int pu9pvr(const int* panel, const int* value, const double* real, int* ier) {
    if (int e = host::journal::enter("PU9PVR")) return host::fail(ier, e);
    dlg::Field* f = value_field(*panel, *value, dlg::kReal);
    f->values.assign(1, dlg::Value{dlg::kReal, 0, *real, {}});
    return host::succeed(ier);
}

int pu9lsg(const int* panel, const int* list, const int* column, const int* /*column2*/, int* line, char* text,
           int* ier, std::size_t text_len) {
    *line = 0;
    host::pad(text, text_len);
    if (int e = host::journal::enter("PU9LSG")) return host::fail(ier, e);
    dlg::Field* f = list_in_range(*panel, *list) ? panel_field(host::piping::column_name(*panel, *list, *column), false) : nullptr;
    if (!f) return bad_list(ier, *panel, *list);
    *line = selected_line_of(*panel, *list);
    if (*line < 1 || std::size_t(*line) > f->values.size())
        return host::fail(ier, host::post_error(host::piping::kNoPanelLine, {f->key}, {*line}));
    host::copy_out(cell_text(*f, *line), text, text_len);
    return host::succeed(ier);
}

int pu7pvp(const char* name, const int* name_length, const int* line, int* ier, std::size_t name_len) {
    // The name is cut to the shortest of the given length, the argument's length and 8, the size
    // of a field name, and then stripped of trailing blanks. The other PU7 routines that take a
    // name do the same.
    const std::string n(host::rtrim(std::string_view(name, std::min(name_len, std::size_t(std::clamp(*name_length, 0, 8))))));
    if (int e = host::journal::enter("PU7PVP", n)) return host::fail(ier, e);
    dlg::Field* f = panel_field(n, false);
    if (!f || *line < 0 || *line > dlg::kMaxValues)
        return host::fail(ier, host::post_error(host::piping::kNoPanelLine, {n}, {*line}));
    // The pointer is kept with the field and used by panel_field_value and pu7gvr1; 0 brings them
    // back to the first line. It is not compared with the values present, so a line past the end
    // shows up only when it is read.
    f->pointer = *line;
    return host::succeed(ier);
}

int pu7gvr1(const char* name, const int* name_length, double* value, int* ier, std::size_t name_len) {
    *value = 0;
    const std::string n(host::rtrim(std::string_view(name, std::min(name_len, std::size_t(std::clamp(*name_length, 0, 8))))));
    if (int e = host::journal::enter("PU7GVR1", n)) return host::fail(ier, e);
    dlg::Field* f = panel_field(n, false);
    const int line = f && f->pointer > 0 ? f->pointer : 1;
    if (!f || line > int(f->values.size()))
        return host::fail(ier, host::post_error(host::piping::kNoPanelValue, {n}));
    const dlg::Value& v = f->values[std::size_t(line - 1)];
    if (v.kind == dlg::kReal) *value = v.real;
    else if (v.kind == dlg::kInteger) *value = v.integer;
    else {
        char* end = nullptr;
        const std::string t(host::trim(v.text));
        *value = std::strtod(t.c_str(), &end);
        // The whole text has to be a number: " 12.5 " is trimmed and gives 12.5, while "12x"
        // leaves the end pointer at the x and is refused. The test for an empty text is needed
        // because there strtod stops at the terminator and would look like a success.
        if (t.empty() || *end != '\0') return host::fail(ier, host::post_error(host::piping::kNoPanelValue, {n}));
    }
    return host::succeed(ier);
}

int pu7pvc1(const char* name, const int* name_length, const char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len) {
    const std::string n(host::rtrim(std::string_view(name, std::min(name_len, std::size_t(std::clamp(*name_length, 0, 8))))));
    if (int e = host::journal::enter("PU7PVC1", n)) return host::fail(ier, e);
    const std::string_view t(text, std::min(text_len, std::size_t(std::max(*text_length, 0))));
    dlg::Field* f = panel_field(n, true);
    set_cell(*f, int(f->values.size()) + 1, t);
    return host::succeed(ier);
}

namespace {
// Appends a typed value, so a later pu7gvr1 reads the number without a detour through text. Unlike
// pu7pvc1 it does not declare a missing field but reports it.
int append_number(const char* routine, const char* name, std::size_t name_len, const dlg::Value& v, int* ier) {
    const std::string n(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter(routine, n)) return host::fail(ier, e);
    dlg::Field* f = panel_field(n, false);
    if (!f) return host::fail(ier, host::post_error(host::piping::kNoPanelValue, {n}));
    f->values.push_back(v);
    return host::succeed(ier);
}
}  // namespace

int ibokr8(const char* name, const double* value, int* ier, std::size_t name_len) {
    return append_number("IBOKR8", name, name_len, dlg::Value{dlg::kReal, 0, *value, {}}, ier);
}


int pu9luvc(const int* panel, const int* list, const int* column, const int* kind, const int* target,
            const int* value, int* ier) {
    if (int e = host::journal::enter("PU9LUVC")) return host::fail(ier, e);
    char text[80];
    int line = 0;
    // pu9lsg takes the text from the selected line and has already filled ier when it fails, so
    // only the return code is passed on. The second column argument is not used there, hence the
    // same pointer twice.
    if (pu9lsg(panel, list, column, column, &line, text, ier, sizeof text)) return host::kFailed;
    // The buffer has no terminator, so the length comes from the text without its trailing blanks.
    const int length = int(host::rtrim(std::string_view(text, sizeof text)).size());
    return pu9uvc(target, value, kind, &length, text, ier, sizeof text);
}

int pu9clu1(const int* panel, const int* list, const int* column, const int* line, const char* text, int* ier,
            std::size_t text_len) {
    if (int e = host::journal::enter("PU9CLU1")) return host::fail(ier, e);
    dlg::Field* f = list_in_range(*panel, *list) ? panel_field(host::piping::column_name(*panel, *list, *column), false) : nullptr;
    if (!f) return bad_list(ier, *panel, *list);
    const int l = *line > 0 ? *line : selected_line_of(*panel, *list);
    // The upper limit is kMaxValues and not the current length, because set_cell extends the
    // column up to the line written. It also keeps a wild line number from growing the column
    // without bound.
    if (l < 1 || l > dlg::kMaxValues) return host::fail(ier, host::post_error(host::piping::kNoPanelLine, {f->key}, {l}));
    set_cell(*f, l, std::string_view(text, text_len));
    return host::succeed(ier);
}

int pu9clu2(const int* target, const int* target_list, const int* target_column, const int* source,
            const int* source_list, const int* source_column, int* ier) {
    if (int e = host::journal::enter("PU9CLU2")) return host::fail(ier, e);
    char text[80];
    int line = 0;
    if (pu9lsg(source, source_list, source_column, source_column, &line, text, ier, sizeof text)) return host::kFailed;
    const int zero = 0;
    return pu9clu1(target, target_list, target_column, &zero, text, ier, sizeof text);
}

int pu9lar(const int* panel, const int* list, const int* column, const int* /*kind*/, const char* text, int* ier,
           std::size_t text_len) {
    if (int e = host::journal::enter("PU9LAR")) return host::fail(ier, e);
    dlg::Field* f = list_in_range(*panel, *list) ? panel_field(host::piping::column_name(*panel, *list, *column), false) : nullptr;
    if (!f) return bad_list(ier, *panel, *list);
    // The limit must be tested before set_cell, which would grow the column past it. The line
    // number reported is the one that could not be added.
    if (f->values.size() >= std::size_t(dlg::kMaxValues))
        return host::fail(ier, host::post_error(host::piping::kNoPanelLine, {f->key}, {int(f->values.size()) + 1}));
    set_cell(*f, int(f->values.size()) + 1, std::string_view(text, text_len));
    return host::succeed(ier);
}

int pu9lsc(const int* /*mode*/, const char* /*title*/, const char* /*prompt*/, const char* list_object,
           const int* columns, const int* /*extra*/, const int* /*height*/, int* ier, std::size_t /*title_len*/,
           std::size_t /*prompt_len*/, std::size_t list_len) {
    const host::CharArg l(list_object, list_len);
    if (int e = host::journal::enter("PU9LSC", l.text())) return host::fail(ier, e);
    int panel = 0, list = 0, c = 0;
    // The list object's name "Pnn_Ll00" passes the parser as column 0. As in pu9lsrc the count is
    // negative: -3 declares columns 1 to 3.
    if (!parse_column_name(l.text(), &panel, &list, &c) || *columns >= 0 || -*columns > 99)
        return host::fail(ier, host::post_error(host::piping::kNoPanelList, {l.text()}, {*columns}));
    host::piping::make_panel_list(panel, list, -*columns);
    return host::succeed(ier);
}

// '*' stands for any run of characters, '?' for any one.
static bool wild_match(std::string_view t, std::string_view p) {
    std::size_t ti = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == t[ti])) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            // The star is first taken as matching nothing; its place in the pattern and the text
            // position are kept so that the match can come back here.
            star = pi++;
            mark = ti;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and the rest is tried again.
            // For "ABCBD" against "A*BD", the first B fits but C is not D, so the star grows to
            // "BC" and "BD" then fits. Going back to the last star is enough, since an earlier
            // star need not take more than it already did.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The text is used up here, so the pattern may have had nothing but stars left: "AB" fits
    // "AB*" but not "AB?".
    return pi == p.size();
}

int gumcst(const char* text, const int* length, const char* pattern, const int* pattern_length, int* result,
           std::size_t text_len, std::size_t pattern_len) {
    *result = 0;
    if (int e = host::journal::enter("GUMCST")) return e != 0;
    const std::string_view t(text, std::min(text_len, std::size_t(std::max(*length, 0))));
    const std::string_view p = host::rtrim(std::string_view(pattern, std::min(pattern_len, std::size_t(std::max(*pattern_length, 0)))));
    *result = wild_match(host::rtrim(t), p) ? 1 : 0;
    return host::kOk;
}

int pu7i0c(int* code, int* ier) {
    *code = 0;
    if (int e = host::journal::enter("PU7I0C")) return host::fail(ier, e);
    *code = interaction_code();
    return host::succeed(ier);
}

int pu7uvc(const int* name_length, const char* name, const int* /*kind*/, const int* length, const char* text,
           int* ier, std::size_t name_len, std::size_t text_len) {
    const std::string n(host::rtrim(std::string_view(name, std::min(name_len, std::size_t(std::clamp(*name_length, 0, 8))))));
    if (int e = host::journal::enter("PU7UVC", n)) return host::fail(ier, e);
    // Does for a field given by name what value_field does for one given by numbers: the object is
    // created once and the field is declared when missing.
    if (!dlg::panels().find(n)) dlg::panels().create("P01_SESN", "VALUE", n);
    dlg::Field* f = panel_field(n, true);
    f->values.clear();
    set_cell(*f, 1, std::string_view(text, std::min(text_len, std::size_t(std::max(*length, 0)))));
    return host::succeed(ier);
}

int pu7gvc1(const int* name_length, const char* name, int* length, char* text, int* ier, std::size_t name_len,
            std::size_t text_len) {
    *length = 0;
    host::pad(text, text_len);
    const std::string n(host::rtrim(std::string_view(name, std::min(name_len, std::size_t(std::clamp(*name_length, 0, 8))))));
    if (int e = host::journal::enter("PU7GVC1", n)) return host::fail(ier, e);
    dlg::Field* f = panel_field(n, false);
    if (!f) return host::fail(ier, host::post_error(host::piping::kNoPanelValue, {n}));
    // The first value is read whatever the pointer says. A declared field without values gives an
    // empty text and length 0, and still succeeds.
    const std::string t = cell_text(*f, 1);
    host::copy_out(t, text, text_len);
    *length = int(std::min(t.size(), text_len));
    return host::succeed(ier);
}

}  // extern "C"
