#pragma once
// The data-management areas: the named areas each data-management module holds its own copy of,
// with one layout. Host-style records (big-endian, byte offsets fixed); they live in the host
// arena from module load, because the SQL layer is handed their addresses.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace pdsql {

// The DBCA argument of every data-management routine: the detail area, then the summary area.
struct ErrorPair {
    qdb::Dbca detail;
    qdb::Dbca summary;
};
static_assert(sizeof(ErrorPair) == 1440 && offsetof(ErrorPair, summary) == 720);

inline constexpr std::size_t kStatementLen = 4096;  // dmcord
inline constexpr int kDa1Entries = 256, kDa2Entries = 5, kDa6Entries = 15;
// dmcda2 is registered as a label of 500 bytes: the area has that room, its five entries first.
inline constexpr int kDa2LabelLen = 500;

// dmstrk: the lengths and counts of the texts being built, then three texts.
struct TextWork {
    host::be_i32 word[5];
    char text[3][2048];
};
static_assert(sizeof(TextWork) == 6164);

// dmcore: the error parameters of a failed DMEXC.
struct ErrorParams {
    host::be_i32 count;
    host::be_i32 length[5];
    char text[5][80];
    host::be_i16 statement_len;
    char statement[254];
};
static_assert(sizeof(ErrorParams) == 680 && offsetof(ErrorParams, text) == 24 &&
              offsetof(ErrorParams, statement_len) == 424);

struct Areas {
    ErrorPair dmcerr;
    ErrorPair dmcer1;
    char dmcord[kStatementLen];
    alignas(8) unsigned char dmcda1[qdb::sqlda_size(kDa1Entries)];
    alignas(8) unsigned char dmcda2[kDa2LabelLen];
    alignas(8) unsigned char sqlda6[qdb::sqlda_size(kDa6Entries)];
    host::be_i32 dmcxec;
    TextWork dmstrk;
    ErrorParams dmcore;
    unsigned char dmbid3[16];  // COID, then COMPID, fetched by DMEXE2
    host::be_i16 indicator;    // shared by DMEXE2's two descriptor entries
};
static_assert(qdb::sqlda_size(kDa1Entries) == 11280);
static_assert(qdb::sqlda_size(kDa2Entries) <= kDa2LabelLen);

// The error pair a routine was given as its DBCA argument.
inline ErrorPair& pair(void* dbca) noexcept { return *static_cast<ErrorPair*>(dbca); }

// A new copy of the areas in the arena, the statement buffer blank and the error pairs marked.
Areas* make_areas() noexcept;

// This module's areas, made in the arena on first use.
Areas& areas() noexcept;

// The partner notice mode of the commit is decided again at the next commit (tests).
void reset_notice_mode() noexcept;

inline qdb::Sqlda* sqlda(unsigned char* area) noexcept { return reinterpret_cast<qdb::Sqlda*>(area); }

// A communication area pair of a routine's own, in host storage since the layer is handed its
// address.
inline ErrorPair& new_error_pair() {
    const host::A32 a = host::arena_alloc(sizeof(ErrorPair));
    if (a == 0) host::trap("no host storage for a communication area");
    auto* p = new (host::ptr(a)) ErrorPair{};
    for (qdb::Dbca* d : {&p->detail, &p->summary}) {
        std::memcpy(d->dbcaid, "DBCA", 4);
        d->dbcal = std::int32_t(qdb::kDbcaSize);
    }
    return *p;
}

}  // namespace pdsql
