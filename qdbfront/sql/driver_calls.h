#pragma once
// The database driver modules as the SQL interface calls them: each routine bound by name in its
// host module (HM070 session, HM089 statements, HM115 describe service, HM141 long fields, HM287
// user, HM347 buffers) on its first call.
#include <cstddef>

#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::sql::drv {

using std::size_t;

// HM070
inline const host::Bound<int(int*)> orsini{"HM070", "ORSINI"};
inline const host::Bound<int(const int*, int*)> orsend{"HM070", "ORSEND"};
inline const host::Bound<int(const char*, const int*, int*, size_t)> dbcopt{"HM070", "DBCOPT"};
inline const host::Bound<int(Dbca*)> dbcodb{"HM070", "DBCODB"};
inline const host::Bound<int(int*)> dbdedb{"HM070", "DBDEDB"};
inline const host::Bound<int(char*, size_t)> orgnid{"HM070", "ORGNID"};
inline const host::Bound<int(int*)> dbqurm{"HM070", "DBQURM"};
inline const host::Bound<int(const char*, const char*, const int*, size_t, size_t)> dbcotg{"HM070", "DBCOTG"};
// HM089
inline const host::Bound<int(const int*, int*)> orgtcr{"HM089", "ORGTCR"};
inline const host::Bound<int(void*, int*, int*)> drstln{"HM089", "DRSTLN"};
inline const host::Bound<int(void*, const int*, const char*, int*, char*, int*, size_t, size_t)> drstid{
    "HM089", "DRSTID"};
inline const host::Bound<int(const int*, const char*, Dbca*)> dbldpr{"HM089", "DBLDPR"};
inline const host::Bound<int(const int*, const char*, Dbca*)> dbldpp{"HM089", "DBLDPP"};
inline const host::Bound<int(const int*, Dbca*)> dblddc{"HM089", "DBLDDC"};
inline const host::Bound<int(const int*, Sqlda*)> dbldds{"HM089", "DBLDDS"};
inline const host::Bound<int(const int*, const Sqlda*, Dbca*)> dbldop{"HM089", "DBLDOP"};
inline const host::Bound<int(const int*, Dbca*)> dblduo{"HM089", "DBLDUO"};
inline const host::Bound<int(const int*, Sqlda*)> dbldfe{"HM089", "DBLDFE"};
inline const host::Bound<int(const int*, Dbca*)> dbldcl{"HM089", "DBLDCL"};
inline const host::Bound<int(const int*, const Sqlda*, Dbca*)> dbldex{"HM089", "DBLDEX"};
inline const host::Bound<int(const int*, Dbca*)> dbldue{"HM089", "DBLDUE"};
inline const host::Bound<int(const char*, Dbca*)> dbldei{"HM089", "DBLDEI"};
inline const host::Bound<int(Dbca*)> dbldcw{"HM089", "DBLDCW"};
inline const host::Bound<int(Dbca*)> dbldrw{"HM089", "DBLDRW"};
inline const host::Bound<int(char*, int*, size_t)> dbqdb{"HM089", "DBQDB"};
// HM115
inline const host::Bound<int(Dbca*)> dbdsc3{"HM115", "DBDSC3"};
inline const host::Bound<int(const char*, const char*, Dbca*, size_t, size_t)> dbosc3{"HM115", "DBOSC3"};
inline const host::Bound<int(char*, char*, char*, char*, Dbca*, size_t, size_t, size_t, size_t)> dbfsc3{
    "HM115", "DBFSC3"};
inline const host::Bound<int(Dbca*)> dbcsc3{"HM115", "DBCSC3"};
// HM287, HM347
inline const host::Bound<int(char*, size_t)> dbuser{"HM287", "DBUSER"};
inline const host::Bound<int(Dbca*)> orbfin{"HM347", "ORBFIN"};

}  // namespace qdb::sql::drv

namespace qdb::sql {

// The front end's area that the driver last received: FETCH and DESCRIBE report into it.
Dbca*& handed_area() noexcept;
// An area handed to a statement routine of the driver.
inline Dbca* hand(Dbca* dbca) noexcept { return handed_area() = dbca; }
// After FETCH or DESCRIBE: what the driver wrote (number and SQLCA) into the caller's area.
void take_outcome(Dbca* dbca) noexcept;

}  // namespace qdb::sql
