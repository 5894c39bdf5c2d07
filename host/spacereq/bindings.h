#pragma once
// The data-management routines the space-request services run their statements through, bound by
// name on their first call.
#include <cstddef>

#include "host/binder/binder.h"

namespace host::spacereq {

inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};

}  // namespace host::spacereq
