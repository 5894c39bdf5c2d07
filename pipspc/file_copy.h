#pragma once
// A plain copy of one file to another through the system's file calls, no command interpreter
// involved: the target is replaced only by a complete copy.
#include <string>

namespace pipspc {

// True when the copy is complete and in place.
bool copy_file(const std::string& from, const std::string& to);

}  // namespace pipspc
