#pragma once
// The panel fields the smart feature steps work on, reached through the ids the monitor passes:
// list columns read and written whole by their names, single values and selections.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "hulfpdlg/host_list.h"

namespace hulfpdlg::features {

// The field's name, blanks cut (gminam, gumchn).
int field_name(int field, std::string& name, int* ier);
// All integers / texts of a column (ibimi4, ibimch; texts blank-padded as the host gives them).
int read_ints(int field, std::vector<int>& values, int* ier);
int read_texts(int field, std::vector<std::string>& values, int* ier);
// A column's new values made ready in a host list, so that writing them is the host's clear and
// append alone: a step prepares all the columns it changes before it writes any.
class PreparedColumn {
public:
    int ints(int field, const std::vector<int>& values, int* ier);
    int texts(int field, const std::vector<std::string>& values, std::size_t width, int* ier);
    // Appends the values (ibomi4, ibomch); with replace the column is cleared first (gmoral).
    int write(bool replace, int* ier) const;
    int refresh(int* ier) const;

private:
    int field_ = 0;
    bool text_ = false;
    std::string name_;
    HostList list_;
};

// Writes the prepared columns, then refreshes them.
int write_all(std::span<const PreparedColumn> columns, bool replace, int* ier);

// Appends the values to a column (ibomi4, ibomch; texts of the given width) and refreshes it;
// with replace the column's values are cleared first (gmoral), once nothing else can fail before
// the write.
int write_ints(int field, const std::vector<int>& values, int* ier, bool replace = false);
int write_texts(int field, const std::vector<std::string>& values, std::size_t width, int* ier,
                bool replace = false);
// Refreshes the field's display (hmkhlt).
int refresh(int field, int* ier);

// The first integer a field holds; false in has when it holds none.
int field_integer(int field, bool* has, int* value, int* ier);
// The element selected in a field; false in has when it holds no selection.
int selected_element(int field, bool* has, int* element, int* ier);

// The row (0-based) of a value in a column, -1 when absent.
int row_of(const std::vector<int>& column, int value);

}  // namespace hulfpdlg::features
