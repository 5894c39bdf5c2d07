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
