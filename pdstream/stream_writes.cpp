// The front-end calls and the trailer cut shared by the list-stream and data-stream writers.
#include "pdstream/stream_writes.h"

#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/bindings.h"
#include "host/dbdriver/dbca.h"

namespace {

using qdb::Dbca;

using pdstream::oopen2;
using pdstream::oclos;

constexpr int kWriter = 2, kTrailerTail = 20, kRoom = 20000, kNotOpen = 9980;

}  // namespace

namespace pdstream {

int open_for_writing(const char* stream, int append, int* ier, std::string_view routine) {
    Dbca ca{};
    oopen2(stream, &append, &kWriter, &ca, kLabelName);
    return ca.dbcod != 0 ? front_end_error(ca, stream, ier, routine) : 0;
}

int close_stream(const char* stream, int* ier, std::string_view routine, int* written) {
    Dbca ca{};
    int length = 0;
    oclos(stream, written != nullptr ? written : &length, &ca, kLabelName);
    return ca.dbcod != 0 ? front_end_error(ca, stream, ier, routine) : 0;
}

int open_appending(const char* stream, bool judge_close, int* ier, std::string_view routine) {
    Dbca ca{};
    int written = 0;
    oclos(stream, &written, &ca, kLabelName);
    if (judge_close && ca.dbcod != 0 && ca.dbcod != kNotOpen) return front_end_error(ca, stream, ier, routine);
    if (stream[0] == ':') {
        int length = 0, address = 0;
        char kind[kLabelKind];
        if (dmlbre(stream, &length, kind, &address, ier, kLabelName, kLabelKind)) return 1;
        const int grown = length + kRoom;
        if (dmlbal(stream, &grown, kind, ier, kLabelName, kLabelKind)) return 1;
    }
    return open_for_writing(stream, 1, ier, routine);
}

int cut_to_trailer(const char* stream, int written, int* ier) {
    if (stream[0] != ':') return 0;
    int length = 0, address = 0;
    char kind[kLabelKind];
    if (dmlbre(stream, &length, kind, &address, ier, kLabelName, kLabelKind)) return 1;
    const char* area = static_cast<const char*>(host::ptr(host::A32(address)));
    // An area too short to hold the stream's identification has no trailer either.
    if (length < 20) return 0;
    char trailer[17];
    trailer[0] = 'A';
    std::memcpy(trailer + 1, area + 8, 12);
    std::memcpy(trailer + 13, "TRAI", 4);
    const int n = int(sizeof trailer);
    int at = 0;
    // A row may hold the trailer's text: the trailer the close wrote ends the stream.
    if (written >= 21 && written <= length && std::memcmp(area + written - 21, trailer, sizeof trailer) == 0)
        at = written - 20;
    else
        crcind(area, &length, trailer, &n, &at, std::size_t(length), sizeof trailer);
    if (at == 0 || at + kTrailerTail > length) return 0;
    const int cut = at + kTrailerTail;
    return dmlbal(stream, &cut, kind, ier, kLabelName, kLabelKind);
}

int write_failed(const char* stream, const int* ier) {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (out > 0) {
        const int n = kLabelName;
        dmtwch(&n, stream, "<OUT:  PROBLEM DATA STR >", kLabelName, 25);
        dmtwi4(ier, "<OUT:  RETURN CODE      >", 25);
    }
    return 1;
}

}  // namespace pdstream
