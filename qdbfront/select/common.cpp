// Helpers the selection commands share.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/select/internal.h"

namespace qdb::sel {

// Builds and edits descriptor areas in big-endian host storage, binds them to 18-character labels
// and owns a resizable storage block. An area is made with sqlda_head and then one sqlda_var per
// column; the loops over columns stop at sqld(da), so that count has to be in place before they
// run. Addresses in an area can be turned into 1-based positions and back, provided both calls get
// the same base.
int generate_kind() noexcept {
    const StreamSlot& s = rec().slots[kGenSlot];
    return s.open ? s.current : 0;
}

std::string_view slot_name(int slot) noexcept { return {rec().slots[slot].name, 20}; }

// The old storage is released first, so no contents survive a resize, and size 0 leaves the block
// empty.
void HostBlock::resize(std::size_t n, char fill) {
    release();
    if (n == 0) return;
    a_ = host::arena_alloc(n);
    if (a_ == 0) host::trap("selection: no host storage for a row");
    n_ = n;
    std::memset(data(), fill, n);
}

void HostBlock::release() noexcept {
    if (a_) host::arena_free(a_);
    a_ = 0;
    n_ = 0;
}

void sqlda_head(char* da, std::string_view id, int bytes, int sqln, int used) {
    put_fixed(da, 8, id);
    host::store_be32(da + 8, std::uint32_t(bytes));
    host::store_be16(da + 12, std::uint16_t(sqln));
    host::store_be16(da + 14, std::uint16_t(used));
}

void sqlda_var(char* da, int j, int type, int len, const char* data, const char* ind, std::string_view name) {
    char* v = sqlvar(da, j);
    host::store_be16(v, std::uint16_t(type));
    host::store_be16(v + 2, std::uint16_t(len));
    host::store_be32(v + 4, data ? host::a32(data) : 0);
    host::store_be32(v + 8, ind ? host::a32(ind) : 0);
    host::store_be16(v + 12, std::uint16_t(std::min<std::size_t>(name.size(), 30)));
    put_fixed(v + 14, 30, name);
}

int column_size(int type, int len) noexcept {
    // Types 484 and 485 carry their size in the high byte of len: 0x0702 gives (7 + 1) / 2 = 4
    // bytes.
    if ((type & ~1) == 484) return ((len >> 8 & 0xFF) + 1) / 2;
    return std::max(len, 0);
}

void cap_columns(char* da) noexcept {
    for (int j = 1; j <= sqld(da); ++j) {
        char* v = sqlvar(da, j);
        // The length of types 484 and 485 is two packed bytes, not a byte count, so capping it
        // would corrupt it.
        if (var_len(v) > kMaxColumn && (var_type(v) & ~1) != 484) host::store_be16(v + 2, kMaxColumn);
    }
}

void addresses_to_positions(char* da, const char* base) noexcept {
    const std::uint32_t b = host::a32(base);
    for (int j = 1; j <= sqld(da); ++j) {
        char* v = sqlvar(da, j);
        // With base 1000, address 1012 becomes 13. Unsigned wraparound makes the inverse exact
        // even for an address of 0.
        host::store_be32(v + 4, host::load_be32(v + 4) - b + 1);
        host::store_be32(v + 8, host::load_be32(v + 8) - b + 1);
    }
}

void positions_to_addresses(char* da, const char* base) noexcept {
    const std::uint32_t b = host::a32(base);
    for (int j = 1; j <= sqld(da); ++j) {
        char* v = sqlvar(da, j);
        host::store_be32(v + 4, host::load_be32(v + 4) + b - 1);
        host::store_be32(v + 8, host::load_be32(v + 8) + b - 1);
    }
}

bool bind_label(std::string_view name, char* area, int len, Dbca* dbca) {
    const std::string n = fixed(name, 18);
    // Cleared first, so the result reflects this call and not an older code.
    dbca->dbcod = 0;
    dblabw(n.data(), area, &len, dbca, 18);
    return dbca->dbcod == 0;
}

void drop_label(std::string_view name, Dbca* dbca) {
    const std::string n = fixed(name, 18);
    dblabd(n.data(), dbca, 18);
}

void step(std::string_view routine, int level, std::string_view label, std::string_view text) {
    if (level > 1) trace_line(fixed(routine, 8) + "-" + std::string(label) + "- " + std::string(text));
}

}  // namespace qdb::sel
