// Column fields, single values and selections of the smart feature panels.
#include "hulfpdlg/features/panel_columns.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/variable_names.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"

namespace hulfpdlg::features {

// Most list calls here want a field's name while the panel steps hold only its id, so the readers,
// the prepared columns and refresh start with this lookup.
int field_name(int field, std::string& name, int* ier) {
    char raw[8];
    if (gminam(&field, raw, ier, sizeof raw)) return host::kFailed;
    int first = 0, last = 0;
    const int len = sizeof raw;
    // The raw name is blank-padded and has no terminator. gumchn gives the 1-based positions of
    // the first and last character that is not blank.
    if (gumchn(raw, &len, &first, &last, ier, sizeof raw)) return host::kFailed;
    // For "PTEMP" followed by three blanks, first is 1 and last is 5, so characters 0 to 4 are
    // kept. An all-blank name leaves first at 0 and gives an empty string.
    name = first > 0 ? std::string(raw + first - 1, raw + last) : std::string();
    return host::kOk;
}

int read_ints(int field, std::vector<int>& values, int* ier) {
    std::string name;
    if (field_name(field, name, ier)) return host::kFailed;
    const int len = static_cast<int>(name.size());
    HostList list;
    if (ibimi4(&len, name.data(), list.out(), ier, name.size())) return host::kFailed;
    return host::read_handles(list.handle(), values, ier);
}

// Entries come back at the full width of the list, trailing blanks included, so a caller that
// compares them has to pad or trim. A failure in mid-loop leaves the entries read so far in
// values.
int read_texts(int field, std::vector<std::string>& values, int* ier) {
    values.clear();
    std::string name;
    if (field_name(field, name, ier)) return host::kFailed;
    const int len = static_cast<int>(name.size());
    HostList list;
    if (ibimch(&len, name.data(), list.out(), ier, name.size())) return host::kFailed;
    int size = 0, count = 0;
    const int h = list.handle();
    if (gusinf(&h, &size, &count, ier)) return host::kFailed;
    // gusrea writes a whole entry into this buffer, so it is sized from the list itself. A
    // negative size is raised to 0, because the cast would otherwise turn it into a huge length.
    std::string entry(static_cast<std::size_t>(std::max(size, 0)), ' ');
    for (int i = 1; i <= count; ++i) {
        if (gusrea(&h, &i, entry.data(), ier)) return host::kFailed;
        values.push_back(entry);
    }
    return host::kOk;
}

// Touches only the host list and this object; the field stays as it is until write. text_ records
// which append call write must use.
int PreparedColumn::ints(int field, const std::vector<int>& values, int* ier) {
    field_ = field;
    text_ = false;
    if (field_name(field, name_, ier)) return host::kFailed;
    return host::new_handle_list(values, list_.out(), ier);
}

int PreparedColumn::texts(int field, const std::vector<std::string>& values, std::size_t width, int* ier) {
    field_ = field;
    text_ = true;
    if (field_name(field, name_, ier)) return host::kFailed;
    const int size = static_cast<int>(width);
    if (gusini(&size, list_.out(), ier)) return host::kFailed;
    const int h = list_.handle();
    for (const std::string& v : values) {
        std::string entry = v;
        // The list was created for entries of exactly width characters and guspus gets no length,
        // so each text is brought to that size: with width 4, "AB" gains two blanks and "ABCDE" is
        // cut to "ABCD".
        entry.resize(width, ' ');
        int at = 0;
        if (guspus(&h, entry.data(), &at, ier)) return host::kFailed;
    }
    return host::kOk;
}

// Needs a successful ints or texts before it, which set the name and the list. Clearing goes by
// the field's id, appending by its name. If the append fails after the clear, the old values are
// not put back.
int PreparedColumn::write(bool replace, int* ier) const {
    const int h = list_.handle(), len = static_cast<int>(name_.size());
    if (replace && gmoral(&field_, ier)) return host::kFailed;
    return text_ ? ibomch(name_.data(), &h, ier, name_.size()) : ibomi4(&len, name_.data(), &h, ier, name_.size());
}

int PreparedColumn::refresh(int* ier) const { return hmkhlt(name_.data(), ier, name_.size()); }

int write_all(std::span<const PreparedColumn> columns, bool replace, int* ier) {
    // All columns are written before the first refresh, so no column is redrawn while another
    // still waits for its new values. A failure stops at once and leaves the columns already
    // written changed but not refreshed.
    for (const PreparedColumn& c : columns)
        if (c.write(replace, ier)) return host::kFailed;
    for (const PreparedColumn& c : columns)
        if (c.refresh(ier)) return host::kFailed;
    return host::kOk;
}

int write_ints(int field, const std::vector<int>& values, int* ier, bool replace) {
    PreparedColumn c;
    // The chain stops at the first failure, so the field is not cleared if its list could not be
    // built. A failed refresh also counts as failure, although the values are then already in the
    // field.
    return c.ints(field, values, ier) || c.write(replace, ier) || c.refresh(ier) ? host::kFailed : host::kOk;
}

int write_texts(int field, const std::vector<std::string>& values, std::size_t width, int* ier, bool replace) {
    PreparedColumn c;
    return c.texts(field, values, width, ier) || c.write(replace, ier) || c.refresh(ier) ? host::kFailed
                                                                                          : host::kOk;
}

int refresh(int field, int* ier) {
    std::string name;
    if (field_name(field, name, ier)) return host::kFailed;
    return hmkhlt(name.data(), ier, name.size());
}

// An empty field is a success with has false and value 0. Since 0 can also be a stored value,
// callers must test has and not the value.
int field_integer(int field, bool* has, int* value, int* ier) {
    *has = false;
    *value = 0;
    int count = 0;
    if (gmiqva(&field, &count, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    const int first = 1;
    int kind = 0, text_len = 0;
    double real = 0;
    char text[host::dialogue::kTextLen];
    // The host delivers kind, real and text along with the integer; these are dropped and kind is
    // not checked, so the field has to be one that holds integers.
    if (gmikey(&field, &first, &kind, value, &real, &text_len, text, ier, sizeof text)) return host::kFailed;
    *has = true;
    return host::kOk;
}

int selected_element(int field, bool* has, int* element, int* ier) {
    *has = false;
    *element = 0;
    int count = 0;
    if (gmiqva(&field, &count, ier)) return host::kFailed;
    // Asking for the count first makes an empty selection a normal outcome, and gmisel is called
    // only when there is something to return.
    if (count == 0) return host::kOk;
    int second = 0;
    if (gmisel(&field, element, &second, ier)) return host::kFailed;
    *has = true;
    return host::kOk;
}

// The first match wins: in {5, 7, 7} the value 7 gives row 1. Host lists count from 1, so add 1
// before using the row there.
int row_of(const std::vector<int>& column, int value) {
    const auto it = std::find(column.begin(), column.end(), value);
    return it == column.end() ? -1 : static_cast<int>(it - column.begin());
}

}  // namespace hulfpdlg::features
