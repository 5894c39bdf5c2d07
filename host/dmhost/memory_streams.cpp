// The host's memory-stream reader: records of a data stream read in place, with their positions
// counted from the caller's area.
#include <array>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/endian.h"
#include "host/journal/journal.h"

namespace {

// Walks the records of a stream that stays in the caller's memory and reports where each one lies,
// without copying it. dmmope takes a slot of a 16-entry table, dmmxxx moves that slot on through
// take, and dmmclo frees it. The slot keeps only the caller's pointer, so the stream must stay in
// place until the handle is closed.
constexpr int kRead = 0, kEnd = 4, kDamaged = 8, kNoHandle = 12;
constexpr long long kHead = 42, kStreamPrefix = 13, kRowPrefix = 9;

struct Stream {
    const unsigned char* at = nullptr;
    long long size = 0;
    long long next = 0;  // offset of the next record; 0 before the head is read
    bool open = false;
};
std::array<Stream, 16> streams;

// Handles are the slot index plus one; a number out of range or a closed slot gives null.
Stream* find(const int* handle) {
    if (*handle < 1 || *handle > int(streams.size()) || !streams[std::size_t(*handle - 1)].open) return nullptr;
    return &streams[std::size_t(*handle - 1)];
}

struct Record {
    long long start = 0, len = 0;  // the record's bytes within the stream
    char type = ' ', kind = ' ';
    bool desc = false;
};

// The record at s.next: 0 with the record and s.next moved behind it, or the code.
int take(Stream& s, Record& r) {
    const long long p = s.next;
    if (p == 0) {
        r = {0, kHead, 'H', 'H', false};
        s.next = kHead;
        return kRead;
    }
    if (p >= s.size) return kDamaged;  // the closing record is missing: the stream was cut
    // A row begins with its big-endian length, whose first byte equals 'A' (0x41) only from
    // 1,090,519,040 bytes up, so this byte separates the two record forms for shorter rows.
    if (s.at[p] == 'A') {
        if (p + kStreamPrefix + 8 > s.size) return kDamaged;
        const std::string_view tag(reinterpret_cast<const char*>(s.at + p + kStreamPrefix), 4);
        // s.next is left on this record, so a further call reports the end again.
        if (tag == "TRAI") return kEnd;
        const long long len = std::int32_t(host::load_be32(s.at + p + kStreamPrefix + 4));
        // The length counts from the tag and so includes the 8 bytes of tag and length themselves.
        if ((tag != "DESC" && tag != "DBDA") || len < 8 || p + kStreamPrefix + len > s.size) return kDamaged;
        r = {p + kStreamPrefix, len, 'A', tag[0], tag == "DESC"};
        s.next = p + kStreamPrefix + len;
        return kRead;
    }
    if (p + kRowPrefix > s.size || s.at[p + 4] != 'D') return kDamaged;
    // Here the length covers only the data behind the 9-byte prefix: a row at 42 with length 100
    // starts at 51 and moves s.next to 151.
    const long long len = std::int32_t(host::load_be32(s.at + p));
    if (len <= 0 || p + kRowPrefix + len > s.size) return kDamaged;
    r = {p + kRowPrefix, len, 'D', 'D', false};
    s.next = p + kRowPrefix + len;
    return kRead;
}

}  // namespace

extern "C" {

int dmmope(const void* stream, const int* len, int* handle, int* code) {
    *handle = 0;
    if (int e = host::journal::enter("DMMOPE")) return *code = e, host::kFailed;
    const auto* at = static_cast<const unsigned char*>(stream);
    // The size test comes first, so neither the comparison nor the 42-byte head reaches past the
    // stream.
    if (*len < kHead || std::memcmp(at, "HIXF", 4) != 0) return *code = kDamaged, host::kFailed;
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (!streams[i].open) {
            streams[i] = {at, *len, 0, true};
            *handle = int(i + 1);
            return *code = 0, host::kOk;
        }
    return *code = kNoHandle, host::kFailed;
}

int dmmxxx(const int* handle, const int* mode, const int*, const void* area, int* pos, int* len, char* kind,
           char* type, int* code, std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMMXXX")) return *code = e, host::kFailed;
    Stream* s = find(handle);
    if (!s) return *code = kNoHandle, host::kFailed;
    Record r;
    do {
        // The end counts as success with code 4, and pos, len, kind and type keep what the caller
        // had in them.
        if ((*code = take(*s, r)) != kRead) return *code == kEnd ? host::kOk : host::kFailed;
    } while (*mode == 1 && !r.desc && r.type != 'H');
    // Positions count from 1: a record that starts at the first byte of area gives 1.
    const auto from = static_cast<const unsigned char*>(area);
    *pos = int(s->at + r.start - from) + 1;
    *len = int(r.len);
    *kind = r.kind;
    *type = r.type;
    return host::kOk;
}

int dmmclo(const int* handle, int* code) {
    if (int e = host::journal::enter("DMMCLO")) return *code = e, host::kFailed;
    Stream* s = find(handle);
    if (!s) return *code = kNoHandle, host::kFailed;
    s->open = false;
    return *code = 0, host::kOk;
}

}  // extern "C"
