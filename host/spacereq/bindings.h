#pragma once
// The data-management routines the space-request services run their statements through, bound by
// name on their first call.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"

namespace host::spacereq {

inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
inline const host::Bound<int(const void*, host::A32*)> dbaddr{"QDBFRONT", "DBADDR"};

// Pieces of the statements these services build: a name that may stand in a statement (letters,
// digits, "_", "$", "#"; trailing blanks cut), the literal X'..' of an 8-byte identifier, and a
// text as a quoted literal with its quotes doubled (trailing blanks cut).
bool link_name(std::string_view name);
std::string link_hex(const char* id);
std::string link_literal(std::string_view text);

}  // namespace host::spacereq
