#pragma once
// The entries of a compiled profile's table and column stacks, as their readers see them
// (integers in host order, big-endian).
#include <cstddef>

#include "host/endian.h"

namespace pdvarvws {

inline constexpr int kTableEntry = 64, kColumnEntry = 52;
inline constexpr std::size_t kName = 18, kRef = 27;

struct TableEntry {
    char reference[kRef];
    char synonym[kRef];
    char unused[2];
    host::be_i32 count;
    host::be_i32 first;
};
static_assert(sizeof(TableEntry) == kTableEntry);

struct ColumnEntry {
    char name[kName];
    char heading[kName];
    host::be_i32 length;
    host::be_i32 width;
    host::be_i32 type;
    host::be_i32 name_length;
};
static_assert(sizeof(ColumnEntry) == kColumnEntry);

}  // namespace pdvarvws
