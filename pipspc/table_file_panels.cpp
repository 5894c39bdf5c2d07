// The table file panels 10 and 11: the file list filtered or shown whole, and a chosen file handed
// to the calling panel as a name or loaded into its list.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Length of a panel field name, kept as a constant object because the panel services take it by
// address.
constexpr int kName = 8;
// Width of a line in the file list and also of a text column's entries when a file is loaded.
constexpr std::size_t kFileLineLen = 40;
constexpr std::size_t kFilePathLen = 80;
// Upper limit for the column count that panel 31 states itself.
constexpr int kMaxColumns = 50;

// How a calling panel takes a table file: the value field for its name, and per column a type
// (1 real, 2 integer, else text) and a unit kind (1 length, 2 angle, 3 line mass).
struct Layout {
    int value = 0;
    int columns = 0;
    // Both are indexed by column number less 1 and hold one entry per column. A text column has
    // type 4, and a kind of 0 means no unit.
    std::vector<int> types, kinds;
};

// Returns false for a panel without a row, which load_file treats as nothing to do. True does not
// yet mean success: on panel 31 the column count is read from a field, and a failure there returns
// true with ier set, so the caller must test ier next.
bool layout_of(int panel, Layout* l, int* ier) {
    struct Row {
        int panel, value, columns;
        std::vector<int> reals, integers, lengths;
        std::vector<std::pair<int, int>> other_kinds;  // column, kind
    };
    // Columns are numbered from 1 and those not named are texts. Panel 27, for example, has its
    // value in field 4 and three columns: types 4, 1, 1 and kinds 0, 1, 3, the last one from
    // other_kinds.
    static const Row rows[] = {
        {7, 1, 2, {}, {}, {}, {}},
        {8, 1, 2, {2}, {}, {2}, {}},
        {9, 1, 3, {}, {}, {}, {}},
        {16, 1, 2, {}, {}, {}, {}},
        {20, 14, 9, {4, 5, 6, 8, 9}, {7}, {4, 5, 6, 8, 9}, {}},
        {21, 6, 4, {3, 4}, {}, {3, 4}, {}},
        {25, 1, 2, {}, {}, {}, {}},
        {27, 4, 3, {2, 3}, {}, {2}, {{3, 3}}},
        {31, 1, 0, {}, {}, {}, {}},
        {40, 8, 7, {}, {}, {}, {}},
        {50, 8, 4, {}, {}, {}, {}},
        {55, 3, 2, {}, {}, {}, {}},
        {56, 7, 4, {}, {}, {}, {}},
        {60, 5, 3, {3}, {}, {3}, {}},
        {70, 6, 5, {}, {}, {}, {}},
        {75, 3, 2, {}, {}, {}, {}},
        {80, 8, 6, {}, {}, {}, {}},
        {81, 8, 6, {3, 4}, {}, {3, 4}, {}},
        {82, 6, 3, {}, {}, {}, {}},
        {83, 7, 4, {}, {}, {}, {}},
        {90, 8, 6, {4, 5, 6}, {}, {5, 6}, {{4, 2}}},
        {91, 6, 4, {}, {}, {}, {}},
        {93, 3, 3, {}, {1}, {}, {}},
        {95, 2, 2, {}, {}, {}, {}},
    };
    const auto it = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.panel == panel; });
    if (it == std::end(rows)) return false;
    l->value = it->value;
    l->columns = it->columns;
    if (panel == 31) {
        // Its columns are as many as the panel says; 7 to 9 and 10 on are reals, 7 and 10 on lengths.
        if (pu7gvi1("NUM_COLS", &kName, &l->columns, ier, 8)) return true;
        // The count comes from a panel field and sizes the vectors below; a negative one would
        // turn into a huge size. Counts below 7 give text columns alone, as the loop then does not
        // run.
        l->columns = std::clamp(l->columns, 0, kMaxColumns);
        l->types.assign(std::size_t(l->columns), 4);
        l->kinds.assign(std::size_t(l->columns), 0);
        for (int c = 7; c <= l->columns; ++c) {
            l->types[std::size_t(c - 1)] = 1;
            if (c == 7 || c >= 10) l->kinds[std::size_t(c - 1)] = 1;
        }
        return true;
    }
    // Text without a unit is the default that the lists of the row then overwrite. Each column
    // number in a row must be between 1 and its column count, or the writes below go past the end
    // of the vectors.
    l->types.assign(std::size_t(l->columns), 4);
    l->kinds.assign(std::size_t(l->columns), 0);
    for (int c : it->reals) l->types[std::size_t(c - 1)] = 1;
    for (int c : it->integers) l->types[std::size_t(c - 1)] = 2;
    for (int c : it->lengths) l->kinds[std::size_t(c - 1)] = 1;
    for (auto [c, k] : it->other_kinds) l->kinds[std::size_t(c - 1)] = k;
    return true;
}

// Decides three things that have to agree: the application and the service that table_directory
// asks, and the kind that load_file gives to ptbatv2.
bool element_panel(int panel) { return panel == 25 || panel == 27; }

// The first set-up directory of the tables of an application.
int table_directory(bool element, std::string* directory, int* ier) {
    const host::Fixed<8> setup("SETUP"), table("TABLE"), blank, application(element ? "ARW" : "PRO");
    pipspc::OwnedList first, second, third;
    const auto ask = element ? gj0fra : gj0frd;
    if (ask(application.data(), setup.data(), table.data(), blank.data(), first.out(), second.out(), third.out(), ier,
            8, 8, 8, 8) ||
        third.free(ier))
        return host::kFailed;
    host::Fixed<kFilePathLen> d;
    // The directory is entry 1 of the first list; further entries are not looked at, and the other
    // two lists are just freed.
    if (pipspc::read_entry(first.get(), 1, d.data(), d.size(), ier)) return host::kFailed;
    *directory = std::string(d.text());
    return host::kOk;
}

int replace_file_list(int panel, const std::vector<std::string>& names, int* ier) {
    // One block of 40-character cells: name 0 starts at 0, name 1 at 40. The blanks fill up short
    // names. Without names the block is empty and the count handed on is 0.
    std::vector<char> lines(names.size() * kFileLineLen, ' ');
    for (std::size_t i = 0; i < names.size(); ++i) host::copy_out(names[i], lines.data() + i * kFileLineLen, kFileLineLen);
    const std::string field = host::piping::column_name(panel, 1, 1);
    const int count = int(names.size()), one = 1, width = int(kFileLineLen);
    return pu9lsu(field.data(), &count, &one, &width, lines.data(), ier, field.size(), lines.size());
}

// The redraw goes by a field's id, so the id is looked up from the 8-character name first.
int redraw_file_field(const std::string& name, int* ier) {
    int id = 0;
    if (gmiqid(&kName, name.data(), &id, ier, name.size())) return host::kFailed;
    return gmomdr(&id, ier);
}

// Reads the directory afresh and blanks the filter field, so this is the way back from a filtered
// list to the whole one.
int list_files(int panel, bool element, int* ier) {
    std::string directory;
    if (table_directory(element, &directory, ier)) return host::kFailed;
    pipspc::OwnedList files;
    const int length = int(directory.size());
    if (csfdir(directory.data(), &length, files.out(), ier, directory.size())) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(files.get(), &count, ier)) return host::kFailed;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        host::Fixed<kFileLineLen> name;
        if (pipspc::read_entry(files.get(), i, name.data(), name.size(), ier)) return host::kFailed;
        names.emplace_back(name.text());
    }
    const int value = 1, four = 4, twenty = 20;
    const host::Fixed<20> blanks;
    if (pu9uvc(&panel, &value, &four, &twenty, blanks.data(), ier, blanks.size()) ||
        redraw_file_field(host::piping::value_name(panel, 1), ier))
        return host::kFailed;
    return replace_file_list(panel, names, ier);
}

// Filters the lines that the list shows now, not the directory. A second filter therefore narrows
// the result of the first, and names dropped earlier come back only through list_files.
int filter_files(int panel, int* ier) {
    const std::string value = host::piping::value_name(panel, 1);
    int present = 0;
    if (pu7cvv(value.data(), &kName, &present, ier, value.size())) return host::kFailed;
    if (!present) return host::kOk;
    host::Fixed<20> filter;
    const int length = int(filter.size());
    if (pu7gvt1(value.data(), &kName, filter.data(), &length, ier, value.size(), filter.size())) return host::kFailed;
    // A blank filter, like a panel without the field, leaves the list as it is; it does not bring
    // back all files.
    if (filter.text().empty()) return host::kOk;
    const int list = 1, column = 1;
    int count = 0;
    if (pu9lstr(&panel, &list, &count, ier)) return host::kFailed;
    std::vector<std::string> kept;
    const host::Fixed<8> key;
    for (int line = 1; line <= count; ++line) {
        host::Fixed<kFileLineLen> text;
        if (pu9clg1(&panel, &list, &column, &line, text.data(), key.data(), ier, text.size(), key.size()))
            return host::kFailed;
        // The filter goes in without its trailing blanks, which would otherwise count as
        // characters to match; the line goes in at its full 40.
        const int full = int(text.size()), filter_length = int(filter.text().size());
        int match = 0;
        gumcst(text.data(), &full, filter.data(), &filter_length, &match, text.size(), filter.size());
        if (match > 0) kept.emplace_back(text.text());
    }
    return replace_file_list(panel, kept, ier);
}

// Panels 8, 9 and 16 have a field of their own for the export name; every other caller shares
// P00_VEXP.
const char* export_name_field(int panel) {
    switch (panel) {
        case 8: return "P08_VEXP";
        case 9: return "P09_VEXP";
        case 16: return "P16_VEXP";
        default: return "P00_VEXP";
    }
}

// Code 2: the chosen name is where the calling panel exports to.
int hand_name(int* ier) {
    const int panel = 10, list = 1, column = 1;
    host::Fixed<kFilePathLen> name;
    int line = 0, caller = 0;
    // Panel 10 serves several callers, and PNL_NUMB tells which of them receives the name. The
    // selected line is read at the same time, before pu9pof is called for the panel.
    if (pu9lsg(&panel, &list, &column, &column, &line, name.data(), ier, name.size()) ||
        pu7gvi1("PNL_NUMB", &kName, &caller, ier, 8))
        return host::kFailed;
    const host::Fixed<8> field(export_name_field(caller));
    const int four = 4, length = int(name.text().size());
    if (pu7uvc(&kName, field.data(), &four, &length, name.data(), ier, field.size(), name.size()) ||
        hmkhlt(field.data(), ier, field.size()))
        return host::kFailed;
    // The status of pu9pof goes into a variable of its own, so that ier speaks for pclluv alone.
    int status = 0;
    pu9pof(&panel, &status);
    pclluv(&panel, &list, ier);
    return *ier ? host::kFailed : host::kOk;
}

// Any other code: the chosen file loaded into the calling panel's list.
int load_file(int* ier) {
    int caller = 0;
    if (pu7gvi1("PNL_NUMB", &kName, &caller, ier, 8)) return host::kFailed;
    Layout layout;
    if (!layout_of(caller, &layout, ier)) return host::kOk;
    if (*ier) return host::kFailed;
    const int panel = 10, list = 1, one = 1, four = 4;
    // Puts the chosen line into the caller's value field. The file name is read back from that
    // field further down, so this call has to come first.
    if (pu9luvc(&panel, &list, &one, &four, &caller, &layout.value, ier)) return host::kFailed;
    pclluv(&panel, &list, ier);
    const std::string value = host::piping::value_name(caller, layout.value);
    if (*ier || redraw_file_field(value, ier)) return host::kFailed;
    // columns owns the lists, while handles repeats the same numbers as the plain array that
    // ptbatv2 takes. columns must therefore live as long as handles is used.
    std::vector<pipspc::OwnedList> columns(std::size_t(layout.columns));
    std::vector<int> handles;
    for (int c = 0; c < layout.columns; ++c) {
        const int t = layout.types[std::size_t(c)];
        // The entry width follows the type: 8 bytes for a real, 4 for an integer, 40 characters
        // for a text.
        if (pipspc::new_list(t == 1 ? 8 : t == 2 ? 4 : int(kFileLineLen), columns[std::size_t(c)].out(), ier))
            return host::kFailed;
        handles.push_back(columns[std::size_t(c)].get());
    }
    std::string directory;
    if (table_directory(element_panel(caller), &directory, ier)) return host::kFailed;
    host::Fixed<kFilePathLen> file;
    int length = 0;
    if (pu7gvc1(&kName, value.data(), &length, file.data(), ier, value.size(), file.size())) return host::kFailed;
    const std::string_view name = file.text();
    // The file is one of the directory's, not a path that leads out of it.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return host::fail(ier, host::post_error(host::piping::kBadFile, {name}, {1}));
    std::string source = directory + "/" + std::string(name);
    if (source.size() > kFilePathLen) source.resize(kFilePathLen);
    // Whatever file is chosen, it is read under this one name: ptbatv2 further down is given
    // TEMPDATA, not the chosen name. The copy has to be made before that call.
    const std::string target = directory + "/TEMPDATA";
    // A copy that fails must not leave the last file loaded in its place; the working copy
    // chosen itself is what is read.
    if (source != target) std::remove(target.c_str());
    const int source_len = int(source.size()), target_len = int(target.size());
    cscopy(source.data(), &source_len, target.data(), &target_len, ier);
    const host::Fixed<8> kind(element_panel(caller) ? "ELC" : "PRO"), temp("TEMPDATA");
    if (ptbatv2(kind.data(), temp.data(), layout.types.data(), layout.kinds.data(), handles.data(), &layout.columns,
                ier, kind.size(), temp.size()))
        return host::kFailed;
    int rows = 0;
    // With no columns there is no handles[0], so the column count is tested first and the routine
    // ends there. The length of the first column stands for the number of rows.
    if (layout.columns == 0 || pipspc::list_count(handles[0], &rows, ier)) return *ier ? host::kFailed : host::kOk;
    // A file without rows leaves the caller's list as it was, though its value field already shows
    // the new name.
    if (rows < 1) return host::kOk;
    const std::string caller_list = host::piping::column_name(caller, 1, 1);
    char list_field[8];
    const int zero = 0, width = int(kFileLineLen);
    // pu9nxc with number 0 gives the name of the list field, and with c that of column c. The list
    // is set up here with 0 lines, and the loop then fills it column by column.
    if (pu9nxc(caller_list.data(), &zero, list_field, ier, caller_list.size(), sizeof list_field) ||
        pu9lsu(list_field, &zero, &layout.columns, &width, "", ier, sizeof list_field, 0))
        return host::kFailed;
    for (int c = 1; c <= layout.columns; ++c) {
        char field[8];
        const int t = layout.types[std::size_t(c - 1)], kind_of_value = t == 1 || t == 2 ? t : 4;
        if (pu9nxc(caller_list.data(), &c, field, ier, caller_list.size(), sizeof field) ||
            ptblsu(field, &handles[std::size_t(c - 1)], &kind_of_value, ier, sizeof field))
            return host::kFailed;
    }
    // The row count is given to the list last, when all its columns have been filled.
    return pu9lsi(list_field, &kName, &rows, ier, sizeof list_field);
}

}  // namespace

extern "C" {

// Serves panels 10 and 11 with one routine: mode 1 filters the shown list, any other mode lists
// the directory again.
int ptb10f(const int* mode, int* ier) {
    *ier = 0;
    int present = 0;
    // The presence of this field tells the panels apart: with it the panel is 10, without it 11.
    if (pu7cvv("I1_FLAG ", &kName, &present, ier, 8)) return host::kOk;
    int panel = 10;
    if (!present) {
        panel = 11;
        gj0rjo();
    }
    bool element = false;
    // Panel 10 has a calling panel, and that decides which directory is listed. Panel 11 asks for
    // none and keeps the PRO directory.
    if (panel == 10) {
        int caller = 0;
        if (pu7gvi1("PNL_NUMB", &kName, &caller, ier, 8)) return host::kOk;
        element = element_panel(caller);
    }
    if (*mode == 1 ? filter_files(panel, ier) : list_files(panel, element, ier)) return host::kOk;
    return *ier == 0 ? host::kFailed : host::kOk;
}

// Runs the filter. The return value of ptb10f is not used; ier alone decides whether an error is
// shown, and the routine itself answers kOk.
int ptb10v1() {
    int ier = 0;
    const int mode = 1;
    ptb10f(&mode, &ier);
    if (ier) gueror(&ier);
    return host::kOk;
}

// The same with mode 2, which shows the whole directory again.
int ptb10c1() {
    int ier = 0;
    const int mode = 2;
    ptb10f(&mode, &ier);
    if (ier) gueror(&ier);
    return host::kOk;
}

int ptb10l() {
    int ier = 0, code = 0;
    // The code of the panel chooses between handing over the name and loading the file. If the
    // code cannot be read neither is done, and the ier of that call is what gueror gets.
    if (!pu7i0c(&code, &ier)) {
        if (code == 2) hand_name(&ier);
        else load_file(&ier);
    }
    if (ier) gueror(&ier);
    return host::kOk;
}

}  // extern "C"
