// The long field of a stored model file, read a record at a time, and its header.
#include <cstring>

#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "pdmodsto/entry.h"

namespace pdmodsto {
namespace {

using Open = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
const host::Bound<Open> dmbirf{"PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<int(int*)> dmbplf_stored_file{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2_stored_file{"PDSQLCOR", "DMBPL2"};
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf_stored_file{"PDSQLCOR",
                                                                                                     "DMRVLF"};
const host::Bound<int(const char*, char*, int*, const int*, const char*, const int*, const int*, int*, char*,
                      qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orreif{"QDBFRONT", "ORREIF"};

constexpr int kHeaderBytes = 12;

}  // namespace

LongFieldRead::~LongFieldRead() {
    if (!open_) return;
    int own = 0;
    dmbpl2_stored_file(&own);
}

bool LongFieldRead::open(const char* coid, const char* compid, const char* qualified, int* ier) {
    open_ = true;
    if (dmbirf(coid, compid, qualified, ier, 8, 8, 27) == 0) {
        char father[8];
        int e = 0;
        if (dmrvlf_stored_file(&data_len_, method_, data_, father, &e, 8, sizeof data_, 8) == 0 && e == 0) return false;
        *ier = e;
        return true;
    }
    // A failed open leaves nothing open.
    open_ = false;
    return true;
}

bool LongFieldRead::read(int address, int room, int* got, int* ier) {
    *got = 0;
    if (dmbrlf(&address, &room, got, ier) == 0) return false;
    if (*ier != err::kNoAccessRow) return true;
    // The end of the long field: what was asked for is not there.
    *got = 0;
    *ier = 0;
    return false;
}

bool LongFieldRead::next_length(int* length, int* ier) {
    // Room 0 asks for the length only; nothing is written at the address.
    const HostBuffer none(8);
    return read(none.address(), 0, length, ier);
}

bool LongFieldRead::close(int* ier) {
    open_ = false;
    return dmbplf_stored_file(ier) != 0 || *ier != 0;
}

CodeColumns::CodeColumns() {
    std::memset(names, ' ', sizeof names);
    std::memcpy(names, "PAGE_CODE", 9);
    std::memcpy(names + 30, "FLOAT_CODE", 10);
    std::memcpy(names + 60, "ENDIANS_CODE", 12);
}

LongFieldRead::Codes LongFieldRead::codes() const {
    Codes c;
    const CodeColumns columns;
    const int count = 3, most = 4;
    unsigned char values[12] = {};
    char method[8], data[254];
    std::memcpy(method, method_, sizeof method);
    std::memcpy(data, data_, sizeof data);
    int len = data_len_;
    qdb::Dbca ca{};
    orreif(method, data, &len, &count, columns.names, columns.lengths, &most, c.lengths, reinterpret_cast<char*>(values), &ca,
           sizeof method, sizeof data, 30, sizeof values);
    for (int i = 0; i < 3; ++i) c.values[i] = std::int32_t(host::load_be32(values + 4 * i));
    c.error = ca.dbcod;
    return c;
}

bool read_header(LongFieldRead& lf, FileHeader* h, int* ier) {
    // One byte more than the header, so that a longer first record is told apart.
    HostBuffer b(kHeaderBytes + 1);
    int got = 0;
    if (lf.read(b.address(), kHeaderBytes + 1, &got, ier)) return true;
    if (got == kHeaderBytes) {
        h->s0 = std::int32_t(host::load_be32(b.data()));
        h->s1 = std::int32_t(host::load_be32(b.data() + 4));
        h->s2 = std::int32_t(host::load_be32(b.data() + 8));
        if (h->s0 >= 0 && h->s1 >= 0 && h->s2 >= 0) return false;
    }
    *ier = err::kHeader;
    return true;
}

bool stored_piece_lengths(const char* coid, const char* compid, const char* qualified, int lengths[3], int* ier) {
    LongFieldRead lf;
    FileHeader h;
    if (lf.open(coid, compid, qualified, ier) || read_header(lf, &h, ier)) return true;
    // A read with room for one byte gives the record's whole length and passes over the rest.
    const HostBuffer one(8);
    for (int i = 0; i < 3; ++i)
        if (lf.read(one.address(), 1, &lengths[i], ier)) return true;
    return lf.close(ier);
}

bool pieces_as_announced(const FileHeader& h, const int lengths[3], int* ier) {
    const int sizes[3] = {h.s0, h.s1, h.s2}, codes[3] = {err::kPiece1, err::kPiece2, err::kPiece3};
    for (int i = 0; i < 3; ++i)
        if (lengths[i] != sizes[i]) return *ier = codes[i], true;
    return false;
}

}  // namespace pdmodsto
