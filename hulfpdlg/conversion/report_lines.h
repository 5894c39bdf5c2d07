#pragma once
// What the conversion, flip and validation steps share: the 80-character report lines, the check
// of the report's file area, the columns they fill and the closing message.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "hulfpdlg/host_list.h"

namespace hulfpdlg::conversion {

inline constexpr int kModel = 1;
inline constexpr std::size_t kLineLen = 80;
inline constexpr std::size_t kIdentLen = 72;

// HULFREEP's services, bound by name.
inline const host::Bound<int(const int*, int*, const int*, const int*, const char*, int*, int*, int*, std::size_t)>
    free_sh2rssp{"HULFREEP", "SH2RSSP"};
inline const host::Bound<int(const int*, const int*, int*)> free_sh2fsp{"HULFREEP", "SH2FSP"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> free_sh2grc{"HULFREEP", "SH2GRC"};
inline const host::Bound<int(const int*, const char*, const char*, const char*, int*, std::size_t, std::size_t,
                             std::size_t)>
    free_j70xwfe{"HULFREEP", "J70XWFE"};

// Reports the pending error of a failed step and gives the step's failure.
int step_failed(int* ier);

// A number right-aligned in a field of width columns (stars when it does not fit).
std::string number(long value, std::size_t width);
// The text blank-padded (or cut) to exactly width columns.
std::string padded(std::string_view text, std::size_t width);

// The report: 80-character lines on a host list.
class Report {
public:
    int open(int* ier);
    int add(std::string_view text, int* ier);
    // The seven header lines: rule, title, and lead (in its own columns) with the date and time.
    int header(std::string_view title, std::string_view lead, int* ier);
    // "/   Number of Selected parts: " with the count as I6, and "/".
    int selected(int count, int* ier);
    // lead, then "i/n" with i as I4 in columns 32-35 and n as I4 in columns 37-40.
    int counted(std::string_view lead, int i, int n, int* ier);
    // Writes every line so far as a member of "COPY_OUT" for the product "VLKKEEL ".
    int write_member(std::string_view member, int* ier) const;
    HostList lines;
};

// Whether the report may go to the file area: the declaration of "COPY_OUT" is there and the area
// takes a trial member. Its errors are dropped.
bool report_file_wanted();

// The values of a column field replaced by the texts of a list, the field then redisplayed.
int replace_column(const int* field, const HostList& texts, int* ier);
// The field's name cut to its significant characters, and the 8-character key made of it.
int field_name(const int* field, std::string* name, int* ier);
int field_key(const int* field, host::Name8* key, int* ier);
// A column's values read by the column's name as a new list: integers (4-byte handles) or
// 80-character texts; list 0 when it holds none.
int read_column(const int* field, bool integers, HostList* list, int* ier);

// The count right-aligned in 5 columns and the text, shown as the dialogue's 35-character line.
int show_count(int count, std::string_view text, int* ier);

// Identifier texts: of an element (giride) and of a structure object (gj0rid), blank-padded to
// width.
int element_text(int element, std::size_t width, std::string* text, int* ier);
int object_text(int object, std::string* text, int* ier);

// The structure parts of model 1: instances of "F8MEMPHY" then "F2BPLATE".
int structure_parts(std::vector<int>* parts, int* ier);
// Removes the highlight of every structure part's geometry; failures are rolled back and skipped.
int unhighlight_parts(int* ier);
// The parts to work on: the pick list that "STSE_PIL" holds when "MODE_SEL" is 0, otherwise every
// structure part whose geometry is shown. mode_sel receives "MODE_SEL".
int chosen_parts(std::vector<int>* parts, int* mode_sel, bool shade_all, int* ier);
// An integer dialogue variable by name (0 when unset).
int named_integer(std::string_view name, int* value, int* ier);
// Drops a failure that the step survives: object layer changes rolled back, error cleared.
void roll_back(int* ier);

}  // namespace hulfpdlg::conversion
