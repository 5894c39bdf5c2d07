#pragma once
// The write context of an object write: the host memory area "DATMGT03" that describes the write
// and queues its statements in the order they are to run. Positions count 8-byte cells of
// `ensor` from 1; words inside the area count from 0 at its start.
#include <cstdint>
#include <string_view>

namespace pdqry {

inline constexpr char kWriteContextName[] = "DATMGT03";
inline constexpr int kContextCells = 113, kContextFree = 123;
inline constexpr int kCountWord = 102, kFirstRecordWord = 103;

// What a writer holds between its appends: the area's position, the `ensor` word (from 1) where
// the next record goes, the free words from there to the area's end, the area's size in cells.
struct WriteQueue {
    int pos = 0, next = 0, free = 0, size = 0;
    int first_word() const { return 2 * pos - 1; }  // word 0 of the area, as an `ensor` word
};

// Word w of `ensor` (from 1), big-endian.
std::int32_t ensor_word(int w) noexcept;
void set_ensor_word(int w, std::int32_t v) noexcept;

// The words of the area at `ensor` word s (its word 0) of size cells that its header and queued
// records take, counted from the area itself; -1 when the count or a record reaches past it or a
// record is longer than the statement buffer.
int words_in_use(int s, int size) noexcept;

// Drops a context left over from an earlier write and opens a new one of that kind (cell 1): its
// name in cell 0, no statement queued. 16263 when the host gives no area.
bool open_write_context(std::string_view kind, WriteQueue& q, int* ier);

// Queues the statement standing in the module's statement buffer and counts it.
bool queue_statement(WriteQueue& q, int* ier);

}  // namespace pdqry
