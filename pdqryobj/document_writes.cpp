// The long field of the document whose write is pending, from the caller's records: one record
// of the record length after the other, the last one possibly shorter.
#include <cstring>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"

namespace {

const host::Bound<int(const char*, const char*, const int*, const char*, const char*, const int*, const int*,
                      const int*, const int*, char*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t, std::size_t)>
    gdwlof{"PDSQLCOR", "GDWLOF"};

const host::Bound<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmstob{"PDSQLCOR", "DMSTOB"};

// The site's long-field exit runs for a document only when the declaration says "YES".
void describe_for_exit(const pdqry::PendingWrite& p) {
    static const char key[] = "VLKQLMA.CALL_TO_DMUSLF_FOR_DOCUMENT";
    const int key_len = int(sizeof key - 1), cap = 8;
    char value[8];
    int len = 0, e = 0;
    host::pad(value, sizeof value);
    g7aquv(key, &key_len, "STRING", value, &cap, &len, &e, sizeof key - 1, 6, sizeof value);
    const bool call = e == 0 && host::rtrim({value, 8}) == "YES";
    char blank[80];
    host::pad(blank, sizeof blank);
    if (call)
        dmstob("DOCUMENT", p.env, blank, blank, blank, p.coid, p.compid, 8, 8, 18, 44, 80, 8, 8);
    else
        dmstob("NO_CALL ", blank, blank, blank, blank, blank, blank, 8, 8, 18, 44, 80, 8, 8);
}

constexpr int kBadCounts = 16267, kNoPendingWrite = 16268, kNoStorage = 16263;

// The records in host storage, where the long-field layer reads them; freed with the object.
struct HostCopy {
    host::A32 at = 0;
    ~HostCopy() {
        if (at) host::arena_free(at);
    }
};

int write_document(int records, int length, int last, const unsigned char* data, int* ier) {
    *ier = 0;
    pdqry::PendingWrite& p = pdqry::pending_write();
    if (!p.pending || std::memcmp(p.kind, "WRTDOCUM", 8) != 0) return *ier = host::post_error(kNoPendingWrite), 1;
    const long long size = (long long)records * length;
    if (records < 0 || length < 0 || size > 0x7fffffff || last > length)
        return *ier = host::post_error(kBadCounts, {}, {records, length}), 1;
    HostCopy copy;
    if (size > 0) {
        copy.at = host::arena_alloc(std::size_t(size));
        if (copy.at == 0) return *ier = host::post_error(kNoStorage), 1;
        std::memcpy(host::ptr(copy.at), data, std::size_t(size));
    }
    const std::size_t n = std::size_t(records);
    std::vector<int> addresses(n, 0), lengths(n, length);
    for (int i = 0; i < records; ++i) addresses[std::size_t(i)] = int(copy.at + host::A32(i) * host::A32(length));
    if (records > 0 && last > 0) lengths.back() = last;
    char names[2 * 18], values[2 * 512];
    host::pad(names, sizeof names);
    host::pad(values, sizeof values);
    std::memcpy(names, "$COID", 5);
    std::memcpy(names + 18, "$COMPID", 7);
    std::memcpy(values, p.coid, 8);
    std::memcpy(values + 512, p.compid, 8);
    describe_for_exit(p);
    // The long field's access row goes through the views of the environment's `$EXT_LF`.
    for (const char* m : {"S", "U", "I", "D"})
        if (pdqry::dmgcvu(p.env, "$EXT_LF           ", m, ier, 8, 18, 1) == 1) return 1;
    const int two = 2, mode = 2;
    char coid[8], compid[8];
    if (gdwlof(p.env, p.object, &two, names, values, &mode, &records, addresses.data(), lengths.data(), coid, compid,
               ier, 8, 18, 18, 512, 8, 8))
        return 1;
    p.pending = false;
    return 0;
}

}  // namespace

extern "C" {

int dmgwdo2(const int* records, const int* length, const int* last, const void* data, const void* unused, int* ier) {
    (void)unused;
    return write_document(*records, *length, *last, static_cast<const unsigned char*>(data), ier);
}

int dmgwdo(const int* records, const int* length, const void* data, const void* unused, int* ier) {
    (void)unused;
    return write_document(*records, *length, 0, static_cast<const unsigned char*>(data), ier);
}

}  // extern "C"
