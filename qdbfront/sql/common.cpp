// The SQL interface's areas and the helpers its routines share.
#include <cstdint>
#include <new>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"

namespace qdb::sql {

namespace {
// Traps when the arena has no room, so the result is not null. The arena's zeros stand for fields
// that are not set here.
SqlAreas* make() noexcept {
    const host::A32 a = host::arena_alloc(sizeof(SqlAreas));
    if (a == 0) host::trap("qdbfront: no host storage for the SQL interface's areas");
    auto* p = new (host::ptr(a)) SqlAreas;  // zero-filled by the arena
    std::memset(p->env_name, ' ', 8);
    p->fas = 1;
    std::memcpy(p->unit_name, "SYSDA   ", 8);
    p->unit_name_len = 5;
    p->symbols.first_use = true;
    std::memset(p->symbols.load, ' ', sizeof p->symbols.load);
    std::memset(p->symbols.entry, ' ', sizeof p->symbols.entry);
    // Blanks the slots' numeric fields too, so reset_slot must come after it. The labels below are
    // blanked and then corrected in the same way.
    std::memset(p->cursors.slot, ' ', sizeof p->cursors.slot);
    for (auto& s : p->cursors.slot) reset_slot(s);
    p->cursors.ncur = 40;
    std::memset(p->labels, ' ', sizeof p->labels);
    for (auto& l : p->labels) l.area = nullptr, l.len = 0, l.addr = 0;
    std::memset(p->idf_name, ' ', 8);
    std::memset(p->idf_cur, ' ', 18);
    std::memset(p->idf_loc, ' ', 18);
    std::memset(p->ddcs_product, ' ', 24);
    return p;
}
}  // namespace

SqlAreas* sa_at = nullptr;

// The static makes the areas once; later calls return the same block and set sa_at to it again.
SqlAreas& first_sa() noexcept {
    static SqlAreas* a = make();
    sa_at = a;
    return *a;
}

// Passes at most ten parameters, each in a blank-padded field of 80 characters; further ones are
// dropped.
void report(Dbca* dbca, std::string_view routine, int err, std::initializer_list<std::string_view> params) {
    char p[10][80];
    int n = 0;
    for (std::string_view s : params) {
        if (n == 10) break;
        put_fixed(p[n++], 80, s);
    }
    // The first field is passed even when the count is 0, so it must not stay uninitialised.
    if (n == 0) put_fixed(p[0], 80, "");
    dberd2(dbca, routine.data(), &err, &n, p[0], routine.size(), 80);
}

// Storage positions count bytes from the reference word, far outside it: the address is worked out
// on integers, as pointer arithmetic may not leave the word.
void* storage_at(int offset) noexcept {
    // Positions start at 1: offset 1 is the reference word itself, offset 9 lies 8 bytes after it.
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&sa().base_word) +
                                   static_cast<std::intptr_t>(offset) - 1);
}

// On failure *p and *handle keep their old values and dbca holds the error.
bool take_storage(int bytes, void** p, std::int32_t* handle, Dbca* dbca) {
    const int kind = 0;
    int offset = 0, h = 0;
    dbalte(&sa().base_word, &kind, &bytes, &offset, &h, dbca);
    if (dbca->dbcod != 0) return false;
    *p = storage_at(offset);
    *handle = h;
    return true;
}

void give_storage(std::int32_t* handle, Dbca* dbca) {
    int h = *handle;
    dbdete(&h, dbca);
    *handle = h;
}

// A name of exactly max characters passes; a longer one is refused with error 327, not cut, and
// out stays untouched.
bool take_name(std::string_view routine, std::string_view text, std::size_t max, char* out, Dbca* dbca) {
    if (text.size() > max) {
        report(dbca, routine, 327, {std::to_string(max), text.substr(0, max)});
        return false;
    }
    put_fixed(out, max, text);
    return true;
}

}  // namespace qdb::sql

#include "qdbfront/sql/driver_calls.h"

namespace qdb::sql {

// Returns the pointer itself by reference, so a caller can redirect it; it starts at the main
// area.
Dbca*& handed_area() noexcept {
    static Dbca* last = &main_dbca();
    return last;
}

// Copies the code and the SQLCA and leaves the other fields of dbca alone.
void take_outcome(Dbca* dbca) noexcept {
    Dbca* from = handed_area();
    if (from == dbca || !from) return;
    dbca->dbcod = from->dbcod;
    std::memcpy(&dbca->sqlca, &from->sqlca, sizeof dbca->sqlca);
}

}  // namespace qdb::sql
