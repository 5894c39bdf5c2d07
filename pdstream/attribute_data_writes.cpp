// The three records of a stored row written into an open data stream: its DESC record, its DBDA
// record and its data record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;
using host::dmtrace::Block;
using qdb::Dbca;

const host::Bound<int(const char*, const char*, int*, Dbca*, std::size_t, std::size_t)> wdesc{"QDBFRONT", "WDESC"};
const host::Bound<int(const char*, const char*, Dbca*, std::size_t, std::size_t)> wdbda{"QDBFRONT", "WDBDA"};
const host::Bound<int(const char*, const int*, const char*, Dbca*, std::size_t, std::size_t)> wdata{"QDBFRONT",
                                                                                                   "WDATA"};

constexpr int kFull = 825, kStep = 20000, kMaxStream = 5000000;

// A work buffer in a host dynamic table, given back on every exit.
class WorkBuffer {
public:
    int take(int bytes, int* ier) {
        const int kind = 0, n = std::max(bytes, 1);
        int index = 0;
        if (altes(storage_base(), &kind, &n, &index, &handle_, ier)) return 1;
        at_ = reinterpret_cast<char*>(storage_base()) + index - 1;
        return 0;
    }
    ~WorkBuffer() {
        int e = 0;
        if (handle_ != 0) detes(&handle_, &e);
    }
    char* at() const { return at_; }

private:
    int handle_ = 0;
    char* at_ = nullptr;
};

struct LabelAttributeDataWrites {
    int length = 0;
    char kind[kLabelKind];
    const unsigned char* at = nullptr;
};
int look_up_attribute_data_writes(const char* name, LabelAttributeDataWrites& l, int* ier) {
    int address = 0;
    if (dmlbre(name, &l.length, l.kind, &address, ier, kLabelName, kLabelKind)) return 1;
    l.at = static_cast<const unsigned char*>(host::ptr(host::A32(address)));
    return 0;
}

// Writes the record through write(dbca); while a memory stream is full its label grows by
// 20,000 bytes (its content kept) and the record is written again.
template <class Write>
int write_grown(const char* stream, std::string_view routine, Write&& write, int* ier) {
    LabelAttributeDataWrites l;
    if (look_up_attribute_data_writes(stream, l, ier)) return 1;
    Dbca ca{};
    write(ca);
    while (ca.dbcod == kFull) {
        if (l.length > kMaxStream - kStep) return fail_named(kStreamTooLarge, stream, ier);
        const int grown = l.length + kStep;
        if (dmlbal(stream, &grown, l.kind, ier, kLabelName, kLabelKind) || look_up_attribute_data_writes(stream, l, ier)) return 1;
        ca = Dbca{};
        write(ca);
    }
    if (ca.dbcod != 0) return front_end_error(ca, stream, ier, routine);
    return 0;
}

// 8 bytes or characters of an argument, blank-padded when the caller's is shorter.
void put(char* at, const char* value, std::size_t len, std::size_t n) {
    host::copy_out(std::string_view(value, std::min(len, n)), at, n);
}

constexpr std::string_view kRelationAttributeDataWrites[] = {"LOC_SELF", "APPLICAT", "LGFLDREL", "LNGFIELD"};

int fail_kind(const char* stream, int* ier) { return fail_named(kBadRecordKind, stream, ier); }

}  // namespace

extern "C" {

int dmwadc(const char* stream, const int* kind, int* ier, const char* complexid, const char* coid, const char* compid,
           const char* table, const char* tablecompid, const char* value8, const char* value256, std::size_t,
           std::size_t complexid_len, std::size_t coid_len, std::size_t compid_len, std::size_t table_len,
           std::size_t tablecompid_len, std::size_t value8_len, std::size_t value256_len) {
    static Block b = host::dmtrace::block("DMWADC");
    const Traced t(b);
    if (t.items()) {
        t.text("IDENT DATA STREAM", stream, kLabelName);
        t.value("TYPE DESC", *kind);
    }
    *ier = 0;
    const int k = *kind;
    if (k < 1 || k > 4) return t.exit(fail_kind(stream, ier), ier);
    char rec[348];
    const int len = k == 4 ? 348 : 83;
    std::memset(rec, ' ', sizeof rec);
    std::memcpy(rec, "DESC", 4);
    host::store_be32(rec + 4, std::uint32_t(len));
    put(rec + 8, complexid, complexid_len, 8);
    put(rec + 16, coid, coid_len, 8);
    if (k == 1) {
        std::memcpy(rec + 24, "!0000000", 8);
    } else {
        put(rec + 24, compid, compid_len, 8);
        put(rec + 32, table, table_len, 27);
        put(rec + 59, tablecompid, tablecompid_len, 8);
    }
    std::memcpy(rec + 67, kRelationAttributeDataWrites[k - 1].data(), 8);
    std::memcpy(rec + 75, "RESERVED", 8);
    if (k == 4) {
        rec[83] = '*';
        put(rec + 84, value8, value8_len, 8);
        put(rec + 92, value256, value256_len, 256);
    }
    const int r = write_grown(stream, "DMWADC", [&](Dbca& ca) {
        int nocorl = 0;
        wdesc(stream, rec, &nocorl, &ca, kLabelName, std::size_t(len));
    }, ier);
    return t.exit(r, ier);
}

int dmwada(const char* stream, const int* kind, int* ier, const char* sqldalabel, const int* rowlength, std::size_t,
           std::size_t) {
    static Block b = host::dmtrace::block("DMWADA");
    const Traced t(b);
    if (t.items()) {
        t.text("IDENT DATA STREAM", stream, kLabelName);
        t.value("TYPE DBDA", *kind);
    }
    *ier = 0;
    if (*kind != 1 && *kind != 2) return t.exit(fail_kind(stream, ier), ier);
    WorkBuffer w;
    char fixed[24];
    const char* rec = fixed;
    int len = 24;
    if (*kind == 1) {
        LabelAttributeDataWrites s;
        if (look_up_attribute_data_writes(sqldalabel, s, ier)) return t.exit(1, ier);
        // The total length the area gives for itself, held to the label's memory.
        const int total = s.length >= 12 ? std::int32_t(host::load_be32(s.at + 8)) : -1;
        if (total < 16 || total > s.length) {
            *ier = host::err::kAreaRange;
            const int ints[3] = {0, total, s.length}, three = 3, none = 0, one = 1, n = kLabelName;
            guepar(ier, &three, ints, &none, nullptr, &one, &n, sqldalabel, kLabelName);
            return t.exit(1, ier);
        }
        len = total + 16;
        if (w.take(len, ier)) return t.exit(1, ier);
        std::memcpy(w.at(), "DBDA", 4);
        host::store_be32(w.at() + 4, std::uint32_t(len));
        host::store_be32(w.at() + 8, std::uint32_t(*rowlength));
        host::store_be32(w.at() + 12, 0);
        std::memcpy(w.at() + 16, s.at, std::size_t(total));
        rec = w.at();
    } else {
        std::memcpy(fixed, "DBDA", 4);
        host::store_be32(fixed + 4, 24);
        std::memcpy(fixed + 8, "        LFDA    ", 16);
    }
    const int r = write_grown(stream, "DMWADA", [&](Dbca& ca) { wdbda(stream, rec, &ca, kLabelName, std::size_t(len)); },
                              ier);
    return t.exit(r, ier);
}

int dmwadd(const char* stream, const int* kind, int* ier, const char* datalabel, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("DMWADD");
    const Traced t(b);
    if (t.items()) {
        t.text("IDENT DATA STREAM", stream, kLabelName);
        t.value("TYPE DATA", *kind);
    }
    *ier = 0;
    if (*kind != 1 && *kind != 2) return t.exit(fail_kind(stream, ier), ier);
    if (*kind == 2) {
        // A long field's data go by other records: the stream is only looked up.
        LabelAttributeDataWrites l;
        return t.exit(look_up_attribute_data_writes(stream, l, ier), ier);
    }
    LabelAttributeDataWrites d;
    if (look_up_attribute_data_writes(datalabel, d, ier)) return t.exit(1, ier);
    // The row size the kind gives, held to the label's memory.
    const int row = std::int32_t(host::load_be32(d.kind + 12));
    if (row < 0 || row > d.length) {
        *ier = host::err::kAreaRange;
        const int ints[3] = {0, row, d.length}, three = 3, none = 0, one = 1, n = kLabelName;
        guepar(ier, &three, ints, &none, nullptr, &one, &n, datalabel, kLabelName);
        return t.exit(1, ier);
    }
    WorkBuffer w;
    if (w.take(row, ier)) return t.exit(1, ier);
    std::memcpy(w.at(), d.at, std::size_t(row));
    const int r = write_grown(stream, "DMWADD", [&](Dbca& ca) {
        wdata(stream, &row, w.at(), &ca, kLabelName, std::size_t(row));
    }, ier);
    return t.exit(r, ier);
}

}  // extern "C"
