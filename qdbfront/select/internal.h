#pragma once
// Helpers the selection commands share: the options of the current command, blocks of host storage
// for the descriptor areas and rows handed to the driver, the fields of a description record and
// the slots of a fetched row.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/internal.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/internal.h"

namespace qdb::sel {

using namespace qdb::cmd;
using qdb::copy_area;
using qdb::fmt_i;
using qdb::put_fixed;
using qdb::Varchar;
using cmd::fixed;

// Fields of an 83-character description record (0-based offsets).
inline constexpr int kType = 8, kCoid = 16, kCompid = 24, kNomtab = 32, kSid = 59, kKind = 67, kReserved = 75;
inline constexpr int kDescLen = 83;

// Data-stream slots of the stream table.
inline constexpr int kOutSlot = 0, kGenSlot = 1, kForceSlot = 2;

// The list kind of the generate-list stream, 0 when it is not open.
int generate_kind() noexcept;
// The 20-character name a data-stream slot was opened under.
std::string_view slot_name(int slot) noexcept;

// A block of host storage that descriptor areas can point into; blank at the start.
class HostBlock {
public:
    HostBlock() = default;
    explicit HostBlock(std::size_t n) { resize(n); }
    ~HostBlock() { release(); }
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;
    // A new block of n bytes (the old one given back), filled with fill.
    void resize(std::size_t n, char fill = ' ');
    void release() noexcept;
    char* data() const noexcept { return a_ ? static_cast<char*>(host::ptr(a_)) : nullptr; }
    std::size_t size() const noexcept { return n_; }
    bool held() const noexcept { return a_ != 0; }

private:
    host::A32 a_ = 0;
    std::size_t n_ = 0;
};

// SQL descriptor areas, as the driver reads them.
inline char* sqlvar(char* da, int j) { return da + 16 + 44 * (j - 1); }
inline const char* sqlvar(const char* da, int j) { return da + 16 + 44 * (j - 1); }
inline int var_type(const char* v) { return std::int16_t(host::load_be16(v)); }
inline int var_len(const char* v) { return std::int16_t(host::load_be16(v + 2)); }
inline std::string_view var_name(const char* v) {
    const int n = std::int16_t(host::load_be16(v + 12));
    return {v + 14, std::size_t(n < 0 ? 0 : n > 30 ? 30 : n)};
}
// The head of a descriptor area: identifier, byte count, room and use.
void sqlda_head(char* da, std::string_view id, int bytes, int sqln, int sqld);
// One entry: type, length, data and indicator addresses, name.
void sqlda_var(char* da, int j, int type, int len, const char* data, const char* ind, std::string_view name);

// Columns longer than this are cut to it.
inline constexpr int kMaxColumn = 4096;
// The bytes of a column's value: packed decimals by their precision, the rest by their length.
int column_size(int type, int len) noexcept;
// Its slot: the value and a 2-byte indicator at its end, rounded up to a multiple of 4.
inline int slot_size(int type, int len) noexcept { return (column_size(type, len) + 4 + 3) / 4 * 4; }
// Cuts every column of the area to the longest a slot holds.
void cap_columns(char* da) noexcept;
// Turns the data and indicator addresses of the area into 1-based positions in the row that
// starts at base, or back again.
void addresses_to_positions(char* da, const char* base) noexcept;
void positions_to_addresses(char* da, const char* base) noexcept;

// A label bound to a block; false with the error in the area given.
bool bind_label(std::string_view name, char* area, int len, Dbca* dbca);
void drop_label(std::string_view name, Dbca* dbca);

// The current record of the command context: the reference, blank to its end.
void make_current(const char* ref);
// Whether the exception list names the current record's instance (width 16) or component (24).
bool excepted(int width);

// A new force list: no record of an earlier one is taken for one of its own.
void forget_force_record();

// Trace lines of a step: "NAME    -nnn- text" at level above 1.
void step(std::string_view routine, int level, std::string_view label, std::string_view text);

// The long field's information row into the record, when the site names its table; any failure
// leaves the record at its head.
void information_row(char* record, const char* accmet, const char* data, int len);

}  // namespace qdb::sel
