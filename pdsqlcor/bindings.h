#pragma once
// The routines of the SQL layer that this module calls, bound by name in QDBFRONT.
#include <cstddef>
#include <cstdint>

#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"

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
inline const host::Bound<int(const void*, const int*, const char*, std::size_t)> dbsako{"QDBFRONT", "DBSAKO"};

// Long fields: the steps of a write and of a read, each with its two areas last.
using LfStep = int(const char*, const char*, qdb::Dbca*, qdb::Dbca*, std::size_t, std::size_t);
using LfInit = int(const char*, const char*, const char*, const int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                   std::size_t, std::size_t);
using LfRead = int(const char*, const char*, char*, const int*, int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                   std::size_t, std::size_t);
using LfNewData = int(const char*, const char*, const int*, char*, int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                      std::size_t, std::size_t);
inline const host::Bound<LfInit> dblfiw{"QDBFRONT", "DBLFIW"};
inline const host::Bound<LfStep> dblfow{"QDBFRONT", "DBLFOW"};
inline const host::Bound<LfInit> dblfwr{"QDBFRONT", "DBLFWR"};
inline const host::Bound<LfStep> dblfcw{"QDBFRONT", "DBLFCW"};
inline const host::Bound<LfStep> dblfpw{"QDBFRONT", "DBLFPW"};
inline const host::Bound<int(char*, const char*, const char*, const int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                             std::size_t, std::size_t)>
    dblfir{"QDBFRONT", "DBLFIR"};
inline const host::Bound<LfStep> dblfor{"QDBFRONT", "DBLFOR"};
inline const host::Bound<LfRead> dblfre{"QDBFRONT", "DBLFRE"};
inline const host::Bound<LfStep> dblfcr{"QDBFRONT", "DBLFCR"};
inline const host::Bound<LfStep> dblfpr{"QDBFRONT", "DBLFPR"};
inline const host::Bound<LfNewData> dblfgd{"QDBFRONT", "DBLFGD"};
inline const host::Bound<int(const char*, const char*, const int*, qdb::Dbca*, qdb::Dbca*, std::size_t, std::size_t)>
    dblfde{"QDBFRONT", "DBLFDE"};

// The view macro of a table (PDVARVWS), the last object write (PDQRYOBJ) and the words of the model
// storage (PDMODSTO).
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmgcvu{"PDVARVWS", "DMGCVU"};
inline const host::Bound<int(int*, int*, int*, int*, char*, int*, char*, char*, char*, char*, char*, char*, int*,
                             std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                             std::size_t)>
    dmgric{"PDQRYOBJ", "DMGRIC"};
inline const host::Bound<int(int*, int*, int*, int*, int*)> dmrdrp{"PDMODSTO", "DMRDRP"};

// Pool variables and view overrides (PDVARVWS), and the fixed form of a length-prefixed text.
inline const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS",
                                                                                                  "DMPARR"};
inline const host::Bound<int(const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t)> dbcpvu{
    "PDVARVWS", "DBCPVU"};
inline const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                        "DMPARW"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmgcvv{
    "PDVARVWS", "DMGCVV"};
inline const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
// Doubling a character inside a length-prefixed text, and its length.
inline const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2du{"QDBFRONT", "DBC2DU"};
inline const host::Bound<int(const char*, int*, std::size_t)> dbc2rl{"QDBFRONT", "DBC2RL"};
// A packed decimal as 17 characters.
inline const host::Bound<int(const unsigned char*, const std::int16_t*, const std::int16_t*, char*, std::int32_t*,
                             std::size_t)>
    dbdech{"QDBFRONT", "DBDECH"};

// The session of the SQL layer.
inline const host::Bound<int(int*)> dbquin{"QDBFRONT", "DBQUIN"};
inline const host::Bound<int(char*, qdb::Dbca*, std::size_t)> dbqucn{"QDBFRONT", "DBQUCN"};
inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dbconn{"QDBFRONT", "DBCONN"};
inline const host::Bound<int(qdb::Dbca*)> dbfin{"QDBFRONT", "DBFIN"};
inline const host::Bound<int(qdb::Dbca*)> orinis{"QDBFRONT", "ORINIS"};
inline const host::Bound<int(const char*, const char*, const int*, int*, std::size_t, std::size_t)> dbcopw{
    "QDBFRONT", "DBCOPW"};
inline const host::Bound<int(const char*, char*, int*, int*, std::size_t, std::size_t)> dbcops{"QDBFRONT",
                                                                                               "DBCOPS"};
inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dbsvcr{"QDBFRONT", "DBSVCR"};
inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dbsvdr{"QDBFRONT", "DBSVDR"};
inline const host::Bound<int(const void*, const int*, const int*, int*, int*)> oralte{"QDBFRONT", "ORALTE"};
inline const host::Bound<int(int*)> ordete{"QDBFRONT", "ORDETE"};
inline const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbhxch{"QDBFRONT", "DBHXCH"};
// The driver session and the database driver.
inline const host::Bound<int(int*)> dbqurm{"HM070", "DBQURM"};
inline const host::Bound<int(int*)> ordmin{"HM070", "ORDMIN"};
inline const host::Bound<int(char*, int*, std::size_t)> dbqdb{"HM089", "DBQDB"};

// Writes the recursive-call lines of a routine to standard output: "<name>: UNEXPECTED RECURSIVE
// CALL", then the label and what was asked.
void recursive_call(const char* routine, const char* label, const char* text, std::size_t n);

}  // namespace pdsql
