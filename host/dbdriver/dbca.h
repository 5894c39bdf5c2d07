#pragma once
// The database communication area DBCA and the SQL communication area copied into it.
//
// A DBCA is a 720-byte host-style record owned by the caller of every database routine: big-endian
// integers, one byte per character, no alignment. Callers read the error number `dbcod` and the SQL
// code of the SQLCA copy (byte 596). The SQLCA follows the published DB2 layout (136 bytes).
#include <cstddef>
#include <cstdint>

#include "host/endian.h"

namespace qdb {

inline constexpr std::size_t kDbcaSize = 720;
inline constexpr std::size_t kSqlcaSize = 136;
inline constexpr std::size_t kDbcaTextCap = 254;  // capacity of DBPARM and DBOR
inline constexpr unsigned char kParmSeparator = 0xFF;

// SQL communication area, DB2 layout.
struct Sqlca {
    char sqlcaid[8];          // "SQLCA   "
    host::be_i32 sqlcabc;     // 136
    host::be_i32 sqlcode;
    host::be_i16 sqlerrml;    // length of the message tokens
    char sqlerrmc[70];        // message tokens separated by X'FF'
    char sqlerrp[8];
    host::be_i32 sqlerrd[6];
    char sqlwarn[11];
    char sqlext[5];           // SQLSTATE
};
static_assert(sizeof(Sqlca) == kSqlcaSize);
static_assert(offsetof(Sqlca, sqlcode) == 12 && offsetof(Sqlca, sqlerrml) == 16);
static_assert(offsetof(Sqlca, sqlerrp) == 88 && offsetof(Sqlca, sqlerrd) == 96);
static_assert(offsetof(Sqlca, sqlwarn) == 120 && offsetof(Sqlca, sqlext) == 131);

// A VARCHAR of capacity 254 inside the DBCA: signed 16-bit length, then the text.
struct DbcaText {
    host::be_i16 len;
    char text[kDbcaTextCap];
};
static_assert(sizeof(DbcaText) == 256);

struct Dbca {
    char dbcaid[4];            // "DBCA"
    host::be_i32 dbcal;        // 720
    host::be_i32 dbcod;        // error number, 0 = no error
    host::be_i32 dberrd[10];   // word 3 cleared by every report; word 10 base-modified flag
    host::be_i16 dbcat;        // error class: dbcod / 100 + 1; 8 for a coroutine diagnostic
    host::be_i16 dbsev;        // severity
    DbcaText dbparm;           // parameters, each followed by X'FF'
    DbcaText dbor;             // text of the command at work
    char dbrtn[8];             // reporting routine
    char csname[8];            // coroutine name
    Sqlca sqlca;               // copy of the driver's SQLCA (class 4 errors)
};
static_assert(sizeof(Dbca) == kDbcaSize);
static_assert(offsetof(Dbca, dbcal) == 4 && offsetof(Dbca, dbcod) == 8);
static_assert(offsetof(Dbca, dberrd) == 12 && offsetof(Dbca, dbcat) == 52);
static_assert(offsetof(Dbca, dbsev) == 54 && offsetof(Dbca, dbparm) == 56);
static_assert(offsetof(Dbca, dbor) == 312 && offsetof(Dbca, dbrtn) == 568);
static_assert(offsetof(Dbca, csname) == 576 && offsetof(Dbca, sqlca) == 584);
static_assert(offsetof(Dbca, sqlca) + offsetof(Sqlca, sqlcode) == 596);
static_assert(offsetof(Dbca, sqlca) + offsetof(Sqlca, sqlext) == 715);

// Byte offsets for code that works on the raw 720 bytes.
inline constexpr std::size_t kDbcaSqlcodeOffset = 596;
inline constexpr std::size_t kDbcaSqlcaOffset = 584;

}  // namespace qdb
