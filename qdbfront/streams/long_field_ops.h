#pragma once
// The long-field operation table `dbclfc`, a host-style record of 11 slots.
#include <cstdint>

#include "host/endian.h"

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

}  // namespace qdb::streams
