// The current panel's list written to a comma-separated file of the project's set-up directory,
// in the form the value-file readers take back, and the current row of the list deleted.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "pipspc/file_copy.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Message numbers that export_list returns and ptbexp shows. Success has a number as well, so a
// nonzero code does not by itself mean failure.
constexpr int kNameUnreadable = 20040;
constexpr int kNoArea = 20041;
constexpr int kNoRows = 20042;
constexpr int kExported = 20043;
constexpr int kCopyFailed = 20044;

// Lines are written at this full length, padded with blanks. Cell and prompt buffers have the same
// size, so a single value can fill a whole line.
constexpr std::size_t kRecordLen = 500;
constexpr std::size_t kPromptLen = 496;
// Serves both as the width in which the directory is read and as the limit for directory, slash
// and file name together.
constexpr std::size_t kExportPathLen = 80;

// Name of the field in which the user types the export name; panels without a field of their own
// share P00_VEXP.
const char* export_field(int panel) {
    switch (panel) {
        case 8: return "P08_VEXP";
        case 9: return "P09_VEXP";
        case 16: return "P16_VEXP";
        case 75: return "P75_V003";
        default: return "P00_VEXP";
    }
}

// The length is fixed at 8, so only names of exactly eight characters may be passed, such as
// PNL_NUMB and PNUMCOLS.
int panel_integer(const char* name, int* value, int* ier) {
    const int eight = 8;
    return pu7gvi1(name, &eight, value, ier, 8);
}

// A record of fixed length filled from the left; what does not fit is left out.
class Record {
  public:
    Record() { text_.assign(kRecordLen, ' '); }
    bool fits(std::size_t n) const { return at_ + n <= kRecordLen; }
    // A piece goes in whole or not at all. With 495 characters used, a piece of 5 still fits and
    // one of 6 is dropped, leaving the position unchanged.
    void add(std::string_view s) {
        if (!fits(s.size())) return;
        std::copy(s.begin(), s.end(), text_.begin() + long(at_));
        at_ += s.size();
    }
    std::size_t size() const { return at_; }
    // Overwrites the last character added, which the export uses to turn a trailing comma into
    // something else; an empty record is left alone.
    void set_last(char c) {
        if (at_ > 0) text_[at_ - 1] = c;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t at_ = 0;
};

// The first word of a prompt: up to its first blank after a non-blank.
std::string_view first_word(std::string_view prompt) {
    // Leading blanks stay in the result: "  Nominal size" gives "  Nominal". The view points into
    // the prompt, which must outlive it.
    bool seen = false;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] != ' ') seen = true;
        else if (seen) return prompt.substr(0, i);
    }
    return host::rtrim(prompt);
}

// The lists are owned here and released with the object. Directories and areas belong together by
// position; the third list is taken only because the query delivers it.
struct ExportArea {
    pipspc::OwnedList directories, areas, third;
    std::string directory;
    host::Fixed<8> area;
};

// Panels 25 and 27 ask gj0fra under "ARW", the others gj0frd under "PRO". Only the first entry of
// each list is used, and a blank area name counts as no area.
int find_area(int panel, ExportArea* a, int* ier) {
    const host::Fixed<8> setup("SETUP"), table("TABLE"), blank;
    const bool element = panel == 25 || panel == 27;
    const host::Fixed<8> application(element ? "ARW" : "PRO");
    const auto ask = element ? gj0fra : gj0frd;
    if (ask(application.data(), setup.data(), table.data(), blank.data(), a->directories.out(), a->areas.out(),
            a->third.out(), ier, 8, 8, 8, 8))
        return host::kFailed;
    host::Fixed<kExportPathLen> directory;
    if (pipspc::read_entry(a->directories.get(), 1, directory.data(), directory.size(), ier) ||
        pipspc::read_entry(a->areas.get(), 1, a->area.data(), a->area.size(), ier))
        return host::kFailed;
    if (a->area.text().empty()) return host::fail(ier, kNoArea);
    a->directory = std::string(directory.text());
    return host::kOk;
}

// The value of a list field on a row, its leading blanks dropped.
int cell(const std::string& field, int row, std::string* value, int* ier) {
    const int eight = 8, one = 1;
    int id = 0;
    // The field is set to the row before its text is read, because gmikch is given no row itself.
    if (gmiqid(&eight, field.data(), &id, ier, 8) || gmoptr(&id, &row, ier)) return host::kFailed;
    char text[kRecordLen];
    int length = 0;
    if (gmikch(&id, &one, &length, text, ier, sizeof text)) return host::kFailed;
    // The buffer is blank-padded to its full size, so leading blanks are removed in place and
    // trailing ones cut when the string is made.
    sulbrm(text, sizeof text);
    *value = std::string(host::rtrim(std::string_view(text, sizeof text)));
    return host::kOk;
}

int prompt_of(const std::string& field, std::string* prompt, int* ier) {
    const int eight = 8, room = int(kRecordLen);
    char text[kRecordLen];
    int length = 0;
    if (gmiprp(&eight, field.data(), &room, text, &length, ier, 8, sizeof text)) return host::kFailed;
    *prompt = std::string(std::string_view(text, kPromptLen));
    return host::kOk;
}

// Writes the list to "TEMPDATA" in the area and copies it under the name; the code to report.
int export_list(int* ier) {
    // Returns a message number, or the host's own error code when a call fails. The checks on
    // name, rows and area come before the file is opened, so an export that is refused leaves an
    // earlier TEMPDATA as it was.
    int panel = 0;
    if (panel_integer("PNL_NUMB", &panel, ier)) return *ier;
    host::Fixed<8> field(export_field(panel));
    std::string name;
    {
        const int eight = 8, one = 1;
        int id = 0, length = 0;
        char text[80];
        if (gmiqid(&eight, field.data(), &id, ier, 8) || gmikch(&id, &one, &length, text, ier, sizeof text)) {
            guerjo();
            return kNameUnreadable;
        }
        // Trailing blanks must go before the replacement, or they would become underscores. "PIPE
        // LIST 2" turns into "PIPE_LIST_2".
        name = std::string(host::rtrim(std::string_view(text, 40)));
        if (name.empty()) return kNameUnreadable;
        std::replace(name.begin(), name.end(), ' ', '_');
    }
    int columns = 0, rows = 0;
    const int list = 1;
    if (panel_integer("PNL_NUMB", &panel, ier) || panel_integer("PNUMCOLS", &columns, ier) ||
        pu9lstr(&panel, &list, &rows, ier))
        return *ier;
    if (rows <= 0) return kNoRows;
    ExportArea area;
    if (find_area(panel, &area, ier)) {
        guerjo();
        return kNoArea;
    }
    // The name typed in the panel names a file of the area, nothing outside it.
    if (name.find('/') != std::string::npos || name == "." || name == "..") return kCopyFailed;

    int unit = 0;
    const int write = 2;
    const host::Fixed<8> temp("TEMPDATA");
    if (gufsop(area.area.data(), temp.data(), &write, &unit, ier, 8, 8)) return *ier;
    // Uses an error variable of its own, so the code of the step that failed survives in ier for
    // the return. Zeroing unit makes a second call harmless.
    const auto close = [&] {
        int e = 0;
        if (unit) gufscl(&unit, &e);
        unit = 0;
    };
    for (int r = 1; r <= rows; ++r) {
        // The title line is gathered while the first row is read, since both walk the same
        // columns; on later rows it is not written.
        Record record, title;
        title.add("/*");
        for (int c = 1; c <= columns; ++c) {
            const std::string f = host::piping::column_name(panel, 1, c);
            std::string value;
            if (cell(f, r, &value, ier)) {
                close();
                return *ier;
            }
            // A value that does not fit together with its comma is left out, but the comma is
            // still added while there is room, so later values keep their column. At position 490
            // a value of 12 characters would need 13 places up to 503, so only the comma is
            // written.
            if (record.fits(value.size() + 1)) record.add(value);
            record.add(",");
            if (r == 1) {
                std::string prompt;
                if (prompt_of(f, &prompt, ier)) {
                    close();
                    return *ier;
                }
                const std::string_view word = first_word(prompt);
                // Columns with a blank prompt add nothing to the title, which can therefore name
                // fewer columns than the rows hold.
                if (!host::rtrim(word).empty() && title.fits(word.size() + 1)) {
                    title.add(word);
                    title.add(",");
                }
            }
        }
        if (r == 1) {
            title.set_last('*');
            title.add("/");
            if (gufswr(&unit, title.text().data(), ier, kRecordLen)) {
                close();
                return *ier;
            }
        }
        // The comma after the last column becomes a blank, so "A,B," is written as "A,B ".
        if (record.size() > 0 && record.text()[record.size() - 1] == ',') record.set_last(' ');
        if (gufswr(&unit, record.text().data(), ier, kRecordLen)) {
            close();
            return *ier;
        }
    }
    // The regular close reports its error, unlike the lambda, and must come before the copy so
    // that TEMPDATA is complete when it is read.
    const int u = unit;
    unit = 0;
    if (gufscl(&u, ier)) return *ier;
    const auto path = [&](std::string_view file) {
        std::string p = area.directory + "/" + std::string(file);
        if (p.size() > kExportPathLen) p.resize(kExportPathLen);
        return std::string(host::rtrim(p));
    };
    return pipspc::copy_file(path("TEMPDATA"), path(name)) ? kExported : kCopyFailed;
}

}  // namespace

extern "C" {

// Shows whatever code the export gives, the success message included, and returns kOk in each
// case.
int ptbexp() {
    int ier = 0;
    int code = export_list(&ier);
    if (code != 0) gueror(&code);
    return host::kOk;
}

// The row is removed from each column in turn, since the columns are separate lists that must stay
// level with one another. The single pclluv call follows once all columns are done.
int ptbdelr() {
    int ier = 0, panel = 0, columns = 0;
    panel_integer("PNL_NUMB", &panel, &ier);
    panel_integer("PNUMCOLS", &columns, &ier);
    const int list = 1, line = 0;
    for (int c = 1; c <= columns; ++c) pu9ldr(&panel, &list, &c, &line, &ier);
    pclluv(&panel, &list, &ier);
    return host::kOk;
}

}  // extern "C"
