#pragma once
// Entries that several test files call, bound by name.
#include <cstddef>

#include "host/binder/binder.h"

namespace pdqtest {
inline const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
inline const host::Bound<int(const int*)> dmexon{"PDSQLCOR", "DMEXON"};
inline const host::Bound<decltype(dmggwr)> gwr{"PDQRYOBJ", "DMGGWR"};
inline const host::Bound<decltype(dmgwz)> gwz{"PDQRYOBJ", "DMGWZ"};
inline const host::Bound<decltype(dmbins)> ins{"PDQRYOBJ", "DMBINS"};
inline const host::Bound<decltype(dmmlib)> mlib{"PDQRYOBJ", "DMMLIB"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t,
                             std::size_t)>
    gcvu{"PDVARVWS", "DMGCVU"};

}  // namespace pdqtest
