#pragma once
// The routines of other modules that the model storage calls, by name.
#include <cstddef>

#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"

namespace pdmod {

// Statements, labels and long fields of the statement core.
inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmexc{"PDSQLCOR", "DMEXC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmbiwf{"PDSQLCOR", "DMBIWF"};
inline const host::Bound<int(const int*, const int*, int*)> dmbwlf{"PDSQLCOR", "DMBWLF"};
inline const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
inline const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmbdlf{"PDSQLCOR", "DMBDLF"};
inline const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                             std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};
inline const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf{
    "PDSQLCOR", "DMRVLF"};

// Views and pool variables.
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmgcvu{"PDVARVWS", "DMGCVU"};
inline const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{
    "PDVARVWS", "DMPARW"};
inline const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS",
                                                                                                  "DMPARR"};

// The global identifier of a stored object: object and component identifiers, environment and
// table (42).
inline const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t,
                             std::size_t, std::size_t, std::size_t, std::size_t)>
    dmugid{"PDSQLCOR", "DMUGID"};

// The project of an environment.
inline const host::Bound<int(const char*, int*, int*, std::size_t)> gpiqpt{"PDHOSTIF", "GPIQPT"};

// The write request the object API prepared, and the statements it deferred.
inline const host::Bound<int(int*, int*, int*, int*, char*, int*, char*, char*, char*, char*, char*, char*, int*,
                             std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                             std::size_t)>
    dmgric{"PDQRYOBJ", "DMGRIC"};
inline const host::Bound<int(const int*, void*, int*)> dmgrop{"PDQRYOBJ", "DMGROP"};

// Texts of the front end, and the information row of a long field.
inline const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
inline const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
inline const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const int*, const int*,
                             const int*, const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t,
                             std::size_t)>
    orwrif{"QDBFRONT", "ORWRIF"};

// The space requests' selection into host stacks, with the condition's markers bound from an input
// descriptor, and without.
inline const host::Bound<int(const int*, const char*, const char*, const char*, const int*, const char*, const int*,
                             int*, const int*, int*, int*, int*, int*, const void*, const int*, std::size_t,
                             std::size_t, std::size_t, std::size_t, std::size_t)>
    csbtsel1{"SPACEOPS", "CSBTSEL1"};
inline const host::Bound<int(const int*, const char*, const char*, const char*, const int*, const char*, const int*,
                             int*, const int*, int*, int*, int*, int*, std::size_t, std::size_t, std::size_t,
                             std::size_t)>
    csbtsel{"SPACEOPS", "CSBTSEL"};

}  // namespace pdmod
