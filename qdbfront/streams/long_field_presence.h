#pragma once
// What stands under a long field's name: a row of the information table and a file the driver
// keeps. A long field is written only under a name at which neither stands.
#include <string>
#include <string_view>

#include "host/dbdriver/dbca.h"

namespace qdb::streams {

struct Presence {
    bool row = false;   // the information table holds a row of this access method and data
    bool file = false;  // something stands at the file the data names
    std::string file_name;  // that file, every link resolved: one name for every spelling
    bool stands() const noexcept { return row || file; }
};

// Looks the long field up: true, or false with the failure (the driver's refusal of the name or
// method, or the information table's) in dbca. `rows` false looks for the file alone.
bool presence(std::string_view accmet, std::string_view data, Presence* out, Dbca* dbca, bool rows = true);

}  // namespace qdb::streams
