#pragma once
// The routines of the SQL layer that this module calls, bound by name in QDBFRONT.
#include <cstddef>

#include "host/binder/binder.h"
#include "qdbfront/dbca.h"

namespace pdsql {

using Exec = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
using Stream = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);

inline const host::Bound<Exec> dbexec{"QDBFRONT", "DBEXEC"};
inline const host::Bound<Exec> dbexc{"QDBFRONT", "DBEXC"};
inline const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
inline const host::Bound<int(char*, std::size_t)> dbsysi{"QDBFRONT", "DBSYSI"};
inline const host::Bound<int(char*, char*, std::size_t, std::size_t)> dbcsta{"QDBFRONT", "DBCSTA"};
inline const host::Bound<int(void*)> dblsrw{"QDBFRONT", "DBLSRW"};
inline const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
inline const host::Bound<Stream> dbxdec{"QDBFRONT", "DBXDEC"};
inline const host::Bound<Stream> dbxfet{"QDBFRONT", "DBXFET"};
inline const host::Bound<Stream> dbxeye{"QDBFRONT", "DBXEYE"};
inline const host::Bound<Stream> dbxexe{"QDBFRONT", "DBXEXE"};
inline const host::Bound<Stream> dbxclo{"QDBFRONT", "DBXCLO"};

// Writes the recursive-call lines of a routine to standard output: "<name>: UNEXPECTED RECURSIVE
// CALL", then the label and what was asked.
void recursive_call(const char* routine, const char* label, const char* text, std::size_t n);

}  // namespace pdsql
