// Replay of the statements the host collected in its work area "DATMGT03": each prepared under
// one statement name, executed and purged, in order; the first failure ends the replay, and the
// statements before it stay done.
//
// The list is read from host storage that the host wrote: its count and every record are checked
// against the area's size before the first statement runs, so that a damaged list runs nothing
// and is never read past the area or copied past the statement buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"

namespace {

constexpr int kNoArea = 21110, kDuplicateStatementReplay = 16264, kAreaKind = 3,
              kMinCellsStatementReplay = 18;
constexpr int kExecuteFailed = 36600, kRefused = 410, kDuplicateKey = -803;
// The list starts 128 bytes after the 8 bytes of the area's position cell.
constexpr std::size_t kListOffset = 136;
constexpr std::size_t kPrepare = 25;  // "PREPARE VLK_STAT1 FROM" and its blanks
constexpr std::size_t kTextRoom = pdsql::kStatementLen - kPrepare;

// A unique key the statement would have broken: the execute's failure, or the layer's refusal,
// with the database's code for a duplicate key.
bool duplicate_key(const pdsql::ErrorPair& p) {
    const int error = p.detail.dbcod;
    return (error == kExecuteFailed || error == kRefused) && p.detail.sqlca.sqlcode == kDuplicateKey;
}

std::int32_t word_at(const unsigned char* p) { return std::int32_t(host::load_be32(p)); }

// The bytes of a record's text that go behind the PREPARE words: all of them, when only the
// blanks that pad it to whole words lie past the buffer; -1 when the statement does not fit.
long fitting(const unsigned char* text, std::size_t len) {
    if (len <= kTextRoom) return long(len);
    for (std::size_t i = kTextRoom; i < len; ++i)
        if (text[i] != ' ') return -1;
    return long(kTextRoom);
}

// The number of records when the list of the area of that many bytes is whole; -1 and the
// record that is damaged (0 for the count) otherwise.
int whole_list(const unsigned char* area, std::size_t bytes, int* damaged) {
    *damaged = 0;
    if (bytes < kListOffset + 4) return -1;
    const std::int32_t n = word_at(area + kListOffset);
    if (n < 0 || std::size_t(n) > (bytes - kListOffset - 4) / 4) return -1;
    std::size_t at = kListOffset + 4;
    for (std::int32_t k = 1; k <= n; ++k) {
        *damaged = k;
        if (bytes - at < 4) return -1;
        const std::int32_t w = word_at(area + at);
        if (w < 1 || std::size_t(w) > (bytes - at) / 4 || fitting(area + at + 4, std::size_t(w - 1) * 4) < 0)
            return -1;
        at += std::size_t(w) * 4;
    }
    *damaged = 0;
    return n;
}

}  // namespace

extern "C" {

int dmbrop(const int* free, int* ier) {
    *ier = 0;
    int kind = 0, size = 0, pos = 0, e = 0;
    if (envinq(pdqry::kWriteContextName, &kind, &size, &pos, &e, 8) || e != 0 ||
        kind != kAreaKind || size < kMinCellsStatementReplay)
        return *ier = host::post_error(kNoArea), 1;
    auto ensor = host::ensor().bytes();
    const std::size_t first = std::size_t(pos - 1) * 8, bytes = std::size_t(size) * 8;
    if (pos < 1 || first > ensor.size() || bytes > ensor.size() - first) return *ier = host::post_error(kNoArea), 1;
    const unsigned char* area = ensor.data() + first;
    int damaged = 0;
    const int n = whole_list(area, bytes, &damaged);
    if (n < 0) return *ier = host::post_error(kNoArea, {}, {damaged}), 1;

    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    char* buffer = a.dmcord;
    std::size_t at = kListOffset + 4;
    for (int k = 0; k < n; ++k) {
        const std::size_t w = std::size_t(word_at(area + at));
        std::memset(buffer, ' ', pdsql::kStatementLen);
        std::memcpy(buffer, "PREPARE VLK_STAT1 FROM", 22);
        std::memcpy(buffer + kPrepare, area + at + 4, std::size_t(fitting(area + at + 4, (w - 1) * 4)));
        at += w * 4;
        if (pdqry::dmexec(buffer, &p, pdsql::kStatementLen) == 1 ||
            pdqry::run_in_buffer("EXECUTE VLK_STAT1", p) == 1 || pdqry::run_in_buffer("PURGE VLK_STAT1", p) == 1) {
            if (duplicate_key(p))
                *ier = host::post_error(kDuplicateStatementReplay);
            else
                dmbver(&p, ier);
            return 1;
        }
    }
    if (*free == 1) envfre(pdqry::kWriteContextName, &e, 8);
    *ier = 0;
    return 0;
}

}  // extern "C"
