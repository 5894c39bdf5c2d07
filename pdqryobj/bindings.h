#pragma once
// The statement routines of PDSQLCOR that this module runs its statements through, by name.
#include <cstddef>

#include "host/binder/binder.h"

namespace pdqry {

inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmexc{"PDSQLCOR", "DMEXC"};
inline const host::Bound<int(int*, char*, std::size_t)> dmexqu{"PDSQLCOR", "DMEXQU"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmgcvu{"PDVARVWS", "DMGCVU"};

}  // namespace pdqry
