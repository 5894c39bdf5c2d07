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
// A length-prefixed text back to its fixed form, and a character doubled inside one.
inline const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
inline const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2du{"QDBFRONT", "DBC2DU"};
// The nickname pair the model storage keeps for the next storing of a model.
inline const host::Bound<int(const int*, const int*, const char*, const char*, int*, std::size_t, std::size_t)>
    dmnick{"PDMODSTO", "DMNICK"};
inline const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
inline const host::Bound<int(int*)> dmqurm{"PDSQLCOR", "DMQURM"};
inline const host::Bound<int(char*, std::size_t)> dmsysi{"PDSQLCOR", "DMSYSI"};
inline const host::Bound<int(const char*, int*, std::size_t)> gdienv{"PDHOSTIF", "GDIENV"};

}  // namespace pdqry
