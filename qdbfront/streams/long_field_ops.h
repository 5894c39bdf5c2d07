#pragma once
// The long-field operation table `dbclfc`, a host-style record of 11 slots.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/trace.h"

namespace qdb::streams {

struct Dbclfc {
    char eyecatcher[8];
    host::be_i32 ldatac[11];
    char operid[11][18];
    char accmet[11][8];
    char adatac[11][254];
    char kind[11];
    char state[11];
};
static_assert(sizeof(Dbclfc) == 8 + 44 + 198 + 88 + 2794 + 22);

// The read cache's state (`orlfca`): per operation slot whether it reads a cache copy and the
// copy's access method, and the cache's declarations, read once per process.
struct LfCache {
    std::int32_t cachewrite;  // 1 while the cache writes its own copy: no information row
    std::int32_t cacheslot[10];
    std::int32_t sizecache, lsizecache;      // count purge: entry limit, its text length
    std::int32_t cacheficfree, lficfree;     // count purge: files freed, its text length
    std::int32_t ierlec;                     // return code of the last declaration query
    std::int32_t cacheinit;                  // 1 once the declarations were read
    std::int32_t ldircache;
    char accmetcache[10][8];
    std::int32_t flushmethod;                // 1 by usage ratio, 2 by file count
    std::int32_t flushratio, lflushratio, freeratio, lfreeratio;
    std::int32_t ignlocread, nbignloc;       // locations never cached
    char keyignloc[50][64];
    std::int32_t lkeyignloc[50], lvalignloc[50];
    char valignloc[50][1024];
    char dircache[1024];
    std::int32_t t_cpu[10], t_elapse[10], lf_size[10];
};

// Helpers the operations share with the read cache.
bool lf_tracing() noexcept;
// CPU and elapsed time in hundredths of a second.
void lf_times(std::int32_t* cpu, std::int32_t* elapsed);
// With the trace on: the entry lines of an init (identifier, access method, a dump of the data)
// and its start times.
void lf_init_lines(std::string_view name, std::string_view operid, std::string_view accmet, const char* adatac,
                   int len, std::int32_t* cpu, std::int32_t* elapsed);
// The entry trace of a long-field entry with its arguments, and the exit trace with its two DBCAs.
inline void lf_entry_trace(std::string_view routine, std::initializer_list<TraceVar> vars) {
    trace('B', routine, static_cast<int>(vars.size()), vars);
}
inline void lf_exit_trace(std::string_view routine, const Dbca* g, const Dbca* l, const char* gname = "ZONERG",
                          const char* lname = "ZONERL") {
    trace('A', routine, 2, {{g, gname, 'D'}, {l, lname, 'D'}});
}
// The datalink flag of the information table (1: rows carry a datalink).
int datalink_flag() noexcept;

// Migrated copies read by the operations (`ormigc`).
struct Ormigc {
    std::int32_t once;  // 1 until "VLKQLM.KEEP_MIGRATED_LF" was read
    std::int32_t keep;
    std::int32_t migrated[10];
    std::int32_t deletion[10];  // 0: keep the copy
    char accmet[10][8];
    char adatac[10][254];
};

// Frees every operation and writes the eye-catcher; the SQL layer calls it when it starts, at
// every commit and rollback, and when it stops.
void clear_operations();

// The table's own services, for the entries and the read cache and file lists.
// Finds the slot of an operation (found) or allocates one; 171 into the DBCA when the table is
// full.
void dblfgn(const char* accmet, const char* operid, char kind, int* slot, bool* found, char* state, Dbca* dbca);
// Stores an operation's values into its slot (the first `ldatac` bytes of the data).
void dblfsi(int slot, const char* accmet, const char* adatac, int ldatac, const char* operid, char kind);
// Sets the state of a slot.
void dblfcs(int slot, char state) noexcept;
// Clears the DBCA's error number (slot and letter are not used).
void dblfco(int slot, char letter, Dbca* dbca) noexcept;
// The slot's access-method data (254 bytes) and its length.
void orlfgm(int slot, char* data, int* length) noexcept;
// Frees a slot: its identifier, access method, data and kind blanked.
void free_operation(int slot);

}  // namespace qdb::streams
