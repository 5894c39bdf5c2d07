#pragma once
// The checks that stand between a caller's names and values and a statement text: a name passes
// the host's name test, a value is one literal or special register, so neither can end its place
// in the statement or add to it.
#include <cstddef>
#include <string_view>

namespace pdqry {

// A column name of 18 characters; 16410 with the test's code and the name when refused.
bool name_ok(const char* name, int* ier);
// A value text of 512 characters; 16410 with code 3 and the value when refused.
bool value_ok(const char* value, int* ier);
// A table name that goes into a statement as it is: name characters, then blanks only.
bool plain_table(std::string_view s);

}  // namespace pdqry
