#pragma once
// The SQL descriptor area (DB2 layout) as host-style code lends it to the driver: a 16-byte head and
// SQLN entries of 44 bytes, big-endian, with 32-bit host-arena addresses of the data and of the
// null indicator. Binary values inside the data areas are big-endian too.
#include <cstddef>
#include <cstdint>

#include "host/arena/arena.h"
#include "host/endian.h"

namespace qdb {

inline constexpr std::size_t kSqldaHead = 16;
inline constexpr std::size_t kSqlvarSize = 44;
inline constexpr std::size_t kSqlNameLen = 30;

struct SqlVar {
    host::be_i16 sqltype;   // odd: the column may be null
    host::be_i16 sqllen;    // packed decimal: precision in the high byte, scale in the low byte
    host::be_u32 sqldata;   // A32 of the value
    host::be_u32 sqlind;    // A32 of the 16-bit indicator (-1 = null), 0 = none
    host::be_i16 namelen;
    char name[kSqlNameLen];
};
static_assert(sizeof(SqlVar) == kSqlvarSize);
static_assert(offsetof(SqlVar, sqldata) == 4 && offsetof(SqlVar, sqlind) == 8 && offsetof(SqlVar, name) == 14);

struct Sqlda {
    char sqldaid[8];        // "SQLDA   "
    host::be_i32 sqldabc;   // 16 + 44 * SQLN
    host::be_i16 sqln;      // entries the caller provides
    host::be_i16 sqld;      // entries in use
    SqlVar var[1];          // SQLN entries follow the head
};
static_assert(offsetof(Sqlda, sqln) == 12 && offsetof(Sqlda, sqld) == 14 && offsetof(Sqlda, var) == kSqldaHead);

inline constexpr std::size_t sqlda_size(int sqln) { return kSqldaHead + kSqlvarSize * std::size_t(sqln > 0 ? sqln : 0); }

// Type codes (add 1 for a nullable column).
enum SqlType : std::int16_t {
    kDate = 384,
    kTime = 388,
    kTimestamp = 392,
    kVarchar = 448,
    kChar = 452,
    kLongVarchar = 456,
    kFloat = 480,
    kDecimal = 484,
    kInteger = 496,
    kSmallint = 500,
};

}  // namespace qdb
