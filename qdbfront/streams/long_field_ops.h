#pragma once
// The long-field operation table `dbclfc`, a host-style record of 11 slots.
#include <cstdint>

#include "host/endian.h"
#include "qdbfront/dbca.h"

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

// What the read cache keeps per operation slot (`orlfca`, its part the operations use).
struct LfCache {
    std::int32_t cachewrite;  // 1 while the cache writes its own copy: no information row
    std::int32_t cacheslot[10];
    char accmetcache[10][8];
    std::int32_t t_cpu[10], t_elapse[10], lf_size[10];
};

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

// The table's own services for the entries on a whole long field: the slot of an operation
// (found or allocated; 171 when the table is full), its values stored, the slot freed.
void find_operation(const char* accmet, const char* operid, char kind, int* slot, bool* found, char* state,
                    Dbca* dbca);
void store_operation(int slot, const char* accmet, const char* adatac, int ldatac, const char* operid, char kind);
void free_operation_slot(int slot);

}  // namespace qdb::streams
