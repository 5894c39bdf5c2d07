#pragma once
// The formatted cursors of the module: ten slots, each with a block of host storage that holds
// its descriptor area and the column buffers, and the table of display widths and formats of the
// SQL types. Host-style records (big-endian integers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/endian.h"

namespace pdsql {

inline constexpr int kSlots = 10, kTypeRows = 18, kCursorEntries = 256;

struct CursorSlot {
    host::be_i32 locator;  // 0: free; else the block's position in 8-byte units from the anchor
    host::be_i32 handle;
    host::be_i32 units;
    host::be_i32 address;  // A32 of the descriptor area
};

// dbcfor
struct CursorTable {
    char eye[8];
    alignas(8) unsigned char anchor[8];
    host::be_i32 count;
    CursorSlot slot[kSlots];
};

// dbcfo2
struct TypeTable {
    char eye[8];
    host::be_i32 rows;
    host::be_i32 code[kTypeRows];
    host::be_i32 width[kTypeRows];
    host::be_i32 separator_len;
    host::be_i32 width_rule;  // 1: the display width alone; else also the column name's length
    char separator[5];
    char short_name[kTypeRows][3];
    char format[kTypeRows][14];
};

CursorTable& cursor_table() noexcept;
TypeTable& type_table() noexcept;
// The 256 null indicators that every cursor's fetch shares.
host::be_i16* indicators() noexcept;

// 0 for a slot in use, -11 for a number outside 1 to 10, -10 for a free slot.
int slot_state(const int* icurs) noexcept;
// The descriptor area of a slot in use.
void* slot_descriptor(int icurs) noexcept;
// The slot's cursor and label names: CURSnn and SQLDnn.
std::string slot_name(const char* head, int slot);

// The 17 characters of a packed decimal of the descriptor length (precision * 256 + scale): 0, or
// the conversion's code.
int decimal_text(const unsigned char* data, int length, char* text);

// The row of a type code in the type table (0-based), -1 for none.
int type_row(int code) noexcept;

}  // namespace pdsql
