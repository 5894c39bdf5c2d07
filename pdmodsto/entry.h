#pragma once
// What the model storage's routines share: the trace bracket of an entry routine (with its name
// in the error context), a buffer in host storage, the long field read of the current operation
// and the error codes of the stored model file.
#include <cstddef>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/globals/globals.h"
#include "pdstream/trace.h"

namespace pdmodsto {

namespace err {
inline constexpr int kHeader = 16160;  // the stored file's header is not 12 bytes
inline constexpr int kPiece1 = 16161, kPiece2 = 16162, kPiece3 = 16163;  // a piece not of its size
inline constexpr int kDetailPiece1 = 16172;  // a detail's piece 1 below 24 bytes
inline constexpr int kText = 16410;          // a host text routine refused a name
inline constexpr int kNoAccessRow = 16554;   // the long field's access row is absent (or its end)
inline constexpr int kNoFit = 287;           // the stored model does not fit the current model
inline constexpr int kNoData = 203, kNoIndex = 204;
inline constexpr int kBadArea = 16200;       // a damaged model area, or remote data not converted
inline constexpr int kRecord = 16155, kLinks = 16151;
inline constexpr int kNoRepresentation = 16773;
}  // namespace err

// An entry routine's trace; named entry routines also put their name into the error context.
class Entry : public pdstream::Traced {
public:
    Entry(host::dmtrace::Block& b, std::string_view gmacer_name) : Traced(b) {
        host::set_gmacer_name(gmacer_name);
        host::clear_gmacer_params();
    }
    explicit Entry(host::dmtrace::Block& b) : Traced(b) {}
};

// n bytes of host storage, given back with the object.
class HostBuffer {
public:
    explicit HostBuffer(std::size_t n) : a_(host::arena_alloc(n)), n_(n) {}
    // A refused allocation holds nothing to give back.
    ~HostBuffer() {
        if (a_ != 0) host::arena_free(a_);
    }
    HostBuffer(const HostBuffer&) = delete;
    HostBuffer& operator=(const HostBuffer&) = delete;
    bool ok() const { return a_ != 0; }
    unsigned char* data() const { return host::ptr_as<unsigned char>(a_); }
    int address() const { return int(a_); }
    std::size_t size() const { return n_; }

private:
    host::A32 a_;
    std::size_t n_;
};

// The long field read by one call: opened for reading, read a record at a time into host storage,
// and closed and purged on every return (without changing ier after another failure).
class LongFieldRead {
public:
    LongFieldRead() = default;
    ~LongFieldRead();
    LongFieldRead(const LongFieldRead&) = delete;
    LongFieldRead& operator=(const LongFieldRead&) = delete;
    // DMBIRF of (coid, compid) in the qualified table (27).
    bool open(const char* coid, const char* compid, const char* qualified, int* ier);
    // Reads the next record into room bytes at the host address; got = its length. A long field
    // already at its end gives 0 bytes, not a failure.
    bool read(int address, int room, int* got, int* ier);
    // The length of the next record, which stays to be read (0 at the end of the long field): what
    // the long field really holds, whatever a header stored in it announces.
    bool next_length(int* length, int* ier);
    // DMBPLF: the read ends; true on failure.
    bool close(int* ier);
    bool is_open() const { return open_; }
    // The data-format codes of the long field's information row, read after the open: for
    // PAGE_CODE, FLOAT_CODE and ENDIANS_CODE the value's length (-2 for null) and the value, and
    // the error number the read left (0 when the codes were read).
    struct Codes {
        int lengths[3] = {0, 0, 0}, values[3] = {0, 0, 0}, error = 0;
    };
    Codes codes() const;

private:
    bool open_ = false;
    char method_[8] = {}, data_[254] = {};
    int data_len_ = 0;
};

// The names of the three data-format code columns (30 characters each) and their lengths.
struct CodeColumns {
    char names[3 * 30];
    int lengths[3] = {9, 10, 12};
    CodeColumns();
};

// The stored model file's header: the byte lengths of its three pieces.
struct FileHeader {
    int s0 = 0, s1 = 0, s2 = 0;
};
// Reads the 12-byte header; 16160 when it is not 12 bytes long or gives a negative length.
bool read_header(LongFieldRead& lf, FileHeader* h, int* ier);
// The lengths of the three records after the header as the long field holds them (0 for one
// that is missing), measured in a read of their own that skips the records' bytes: room is made
// from these, never from what a damaged header announces. Fails as the header's read does.
bool stored_piece_lengths(const char* coid, const char* compid, const char* qualified, int lengths[3], int* ier);
// 16161, 16162 or 16163 for the first piece whose stored length is not the header's.
bool pieces_as_announced(const FileHeader& h, const int lengths[3], int* ier);

}  // namespace pdmodsto
