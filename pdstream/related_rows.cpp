// The rows of an open data stream that are related to its complex object, one per call: the
// object's own row is passed over.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/trace.h"

namespace {

constexpr int kBadString = 16410, kDamagedRelatedRows = 8;
constexpr std::size_t kDesc = 83, kIdRelatedRows = 8, kTableRelatedRows = 27, kCoid = 16, kCompid = 24, kNameRelatedRows = 32, kRelationRelatedRows = 67;

// The reader gives positions from a word of host storage.
const void* base_related_rows() {
    static const host::A32 a = [] {
        const host::A32 w = host::arena_alloc(8);
        if (w == 0) host::trap("pdstream: no host storage for the stream reader's base");
        return w;
    }();
    return host::ptr(a);
}

}  // namespace

extern "C" {

int dmpre1(const int* handle, char* table, char* coid, char* compid, int* ier, std::size_t table_len,
           std::size_t coid_len, std::size_t compid_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMPRE1");
    const pdstream::Traced t(block);
    *ier = 0;
    const int mode = 1, zero = 0;
    const unsigned char* record = nullptr;
    for (;;) {
        int pos = 0, len = 0, code = 0;
        char letters[2];
        const int r = dmpxxx(handle, &mode, &zero, &zero, base_related_rows(), &pos, &len, letters, &code, sizeof letters);
        if (r == 1) return *ier = code, t.exit(1, ier);
        if (r == 2) return t.exit(0, ier), 2;
        // A record too short to name a row is a damaged stream, not one to read past.
        if (len < int(kDesc)) return *ier = kDamagedRelatedRows, t.exit(1, ier);
        record = static_cast<const unsigned char*>(base_related_rows()) + (pos - 1);
        if (std::memcmp(record + kRelationRelatedRows, "LOC_SELF", 8) != 0) break;
    }
    std::memcpy(coid, record + kCoid, std::min(coid_len, kIdRelatedRows));
    std::memcpy(compid, record + kCompid, std::min(compid_len, kIdRelatedRows));
    const char* name = reinterpret_cast<const char*>(record + kNameRelatedRows);
    const int n = int(std::min(table_len, kTableRelatedRows));
    int moved = 0, err = 0;
    if (crkcop(name, &n, table, &moved, &err, kTableRelatedRows, table_len) != 0 || err != 0) {
        *ier = host::post_error(kBadString, {std::string_view(name, kTableRelatedRows)}, {err});
        return t.exit(1, ier);
    }
    if (t.items()) t.text("TABLE", table, std::min(table_len, kTableRelatedRows));
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
