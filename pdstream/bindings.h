#pragma once
// The front end's and PDSQLCOR's routines that several files of this module call, by name.
#include <cstddef>

#include "host/binder/binder.h"

namespace qdb {
struct Dbca;
}

namespace pdstream {

inline const host::Bound<int(const char*, const int*, const int*, qdb::Dbca*, std::size_t)> oopen2{"QDBFRONT",
                                                                                                   "OOPEN2"};
inline const host::Bound<int(const char*, int*, qdb::Dbca*, std::size_t)> oclos{"QDBFRONT", "OCLOS"};
inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
// A row identifier in hexadecimal.
inline const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};

}  // namespace pdstream
