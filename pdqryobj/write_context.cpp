// What the object writes leave for the routines that follow them: the record of the last model
// write, and the write context with its queue of statements.
#include "pdqryobj/write_context.h"

#include <algorithm>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/strings/strings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

constexpr int kNoWriteContext = 16128;

// The last model write: its table, its write kind, the identifier kept for the model's backup
// and the backup flag.
struct LastWrite {
    char table[18];
    char kind[8];
    char backup_id[8];
    char unused[2];
    host::be_i32 backup;
};
static_assert(sizeof(LastWrite) == 40 && offsetof(LastWrite, backup) == 36);

LastWrite& psstab() {
    static LastWrite w = [] {
        LastWrite l{};
        host::pad(l.table, sizeof l.table);
        host::pad(l.kind, sizeof l.kind);
        host::pad(l.backup_id, sizeof l.backup_id);
        host::pad(l.unused, sizeof l.unused);
        return l;
    }();
    return w;
}

constexpr char kLastWriteRequest[] = "recup du catab";

}  // namespace

namespace {

constexpr int kNoArea = 16263, kNotMeasured = 16412, kContextKind = 3, kTrailingBlanks = 2;
constexpr std::size_t kStatement = pdsql::kStatementLen;

unsigned char* ensor_at_word(int w) { return host::ensor().bytes().data() + std::size_t(w - 1) * 4; }

// Whether the bookkeeping is that of the area of that name as the host has it now: its position
// and size, and the free words from next to its end inside it.
bool matches_area(const char* name, std::size_t name_len, int pos, int size, int next, int free) {
    int kind = 0, cells = 0, at = 0, e = 0;
    if (envinq(name, &kind, &cells, &at, &e, name_len) || e != 0) return false;
    const std::int64_t start = 2 * std::int64_t(at) - 1, end = start + 2 * std::int64_t(cells) - 1;
    return pos == at && size == cells && free >= 0 && next >= start && std::int64_t(next) + free - 1 <= end;
}

int no_parameters_error(int code) {
    const int zero = 0;
    guepar(&code, &zero, nullptr, &zero, nullptr, &zero, &zero, "", 0);
    return code;
}

}  // namespace

namespace {

const host::Bound<int(char*, std::size_t)> dbsysi{"QDBFRONT", "DBSYSI"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};

constexpr int kHeaderCells = 19, kMethodData = 256;

// The last system identifier given to a document written by the model writer.
char* saved_identifier() {
    static char id[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    return id;
}

}  // namespace

extern "C" {

int dmgrix(int* i1, int* i2, int* i3, int* i4, char* kind, int* ia, char* text, char* coid, char* compid,
           char* data_id, char* owner, char* qtable, char* accmet, int* amlen, char* amdata, int* ier,
           std::size_t kind_len, std::size_t text_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t data_id_len, std::size_t owner_len, std::size_t qtable_len, std::size_t accmet_len,
           std::size_t amdata_len) {
    *ier = 0;
    int k = 0, size = 0, pos = 0, e = 0;
    // The header is read up to the access-method length in cell 18, its data only as far as the
    // area holds it.
    if (envinq(pdqry::kWriteContextName, &k, &size, &pos, &e, 8) || e != 0 || k != 3 || size < kHeaderCells)
        return *ier = no_parameters_error(kNoWriteContext), 1;
    const int s = 2 * pos - 1;
    char* area = reinterpret_cast<char*>(ensor_at_word(s));
    const auto cell = [&](int c) { return std::string_view(area + 8 * c, 8); };
    const auto word = [&](int w) { return pdqry::ensor_word(s + w); };
    const int n = word(2 * 18);
    if (n < 0 || n > kMethodData || n > 8 * (size - kHeaderCells)) return *ier = no_parameters_error(kNoWriteContext), 1;
    host::copy_out(cell(1), kind, kind_len);
    *i1 = word(4);
    *i2 = word(5);
    *i3 = word(6);
    *i4 = word(7);
    const LastWrite& w = psstab();
    if (std::string_view(w.kind, 8) == "WRTMODEL" && std::string_view(w.table, 3) == "DOC" &&
        std::memcmp(area + 8 * 6, saved_identifier(), 8) != 0) {
        dbsysi(saved_identifier(), 8);
        std::memcpy(area + 8 * 6, saved_identifier(), 8);
    }
    host::copy_out(cell(4), coid, coid_len);
    host::copy_out(cell(5), compid, compid_len);
    host::copy_out(cell(6), data_id, data_id_len);
    host::copy_out(cell(7), owner, owner_len);
    host::copy_out({area + 8 * 8, 27}, qtable, qtable_len);
    ia[0] = word(24);
    ia[1] = word(26);
    ia[2] = word(27);
    host::copy_out(cell(14), text, text_len);
    host::copy_out(cell(17), accmet, accmet_len);
    *amlen = n;
    std::memcpy(amdata, area + 8 * 19, std::min(std::size_t(n), amdata_len));
    return 0;
}

int dmgric(int* i1, int* i2, int* i3, int* i4, char* kind, int* ia, char* text, char* coid, char* compid,
           char* data_id, char* owner, char* qtable, int* ier, std::size_t kind_len, std::size_t text_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t data_id_len, std::size_t owner_len,
           std::size_t qtable_len) {
    *ier = 0;
    if (host::equal({qtable, qtable_len}, kLastWriteRequest)) {
        const LastWrite& w = psstab();
        host::copy_out({w.table, sizeof w.table}, qtable, qtable_len);
        host::copy_out({w.kind, sizeof w.kind}, kind, kind_len);
        *i4 = w.backup;
        host::copy_out({w.backup_id, sizeof w.backup_id}, data_id, data_id_len);
        return 0;
    }
    char accmet[8], amdata[kMethodData];
    int amlen = 0;
    if (dmgrix(i1, i2, i3, i4, kind, ia, text, coid, compid, data_id, owner, qtable, accmet, &amlen, amdata, ier,
               kind_len, text_len, coid_len, compid_len, data_id_len, owner_len, qtable_len, sizeof accmet,
               sizeof amdata))
        return 1;
    // The long field written next hangs under the object's row.
    return dmbilf(accmet, &amlen, amdata, compid, ier, sizeof accmet, sizeof amdata, std::min<std::size_t>(compid_len, 8));
}

}  // extern "C"


namespace pdqry {

std::int32_t ensor_word(int w) noexcept { return std::int32_t(host::load_be32(ensor_at_word(w))); }
void set_ensor_word(int w, std::int32_t v) noexcept { host::store_be32(ensor_at_word(w), std::uint32_t(v)); }

int words_in_use(int s, int size) noexcept {
    const int words = 2 * size;
    if (words <= kFirstRecordWord) return -1;
    const int count = ensor_word(s + kCountWord);
    if (count < 0) return -1;
    int used = kFirstRecordWord;
    for (int k = 0; k < count; ++k) {
        const int r = ensor_word(s + used);
        // No record holds more than the statement buffer.
        if (r < 1 || r > words - used || r - 1 > int(kStatement / 4)) return -1;
        used += r;
    }
    return used;
}

bool open_write_context(std::string_view kind, WriteQueue& q, int* ier) {
    int k = 0, size = 0, pos = 0, e = 0;
    if (envinq(kWriteContextName, &k, &size, &pos, &e, 8) == 0 && e == 0) envfre(kWriteContextName, &e, 8);
    *ier = 0;
    q = WriteQueue{0, 0, kContextFree, kContextCells};
    if (envget(&kContextKind, &q.size, &q.pos, kWriteContextName, ier, 8) || *ier != 0) {
        *ier = kNoArea;
        return true;
    }
    const int s = q.first_word();
    q.next = s + kFirstRecordWord;
    std::memcpy(ensor_at_word(s), kWriteContextName, 8);
    host::copy_out(kind, reinterpret_cast<char*>(ensor_at_word(s + 2)), 8);
    set_ensor_word(s + kCountWord, 0);
    return false;
}

bool queue_statement(WriteQueue& q, int* ier) {
    WriteQueue grown;
    if (dmgwap(kWriteContextName, &q.pos, &q.next, &q.free, &q.size, &grown.pos, &grown.next, &grown.free,
               &grown.size, ier, 8))
        return true;
    q = grown;
    const int count = q.first_word() + kCountWord;
    set_ensor_word(count, ensor_word(count) + 1);
    return false;
}

}  // namespace pdqry

extern "C" {

int dmgwap(const char* name, const int* pos, const int* next, const int* free, const int* size, int* pos2, int* next2,
           int* free2, int* size2, int* ier, std::size_t name_len) {
    static char work[kStatement];
    const char* statement = pdsql::areas().dmcord;
    *ier = 0;
    *pos2 = *pos;
    *next2 = *next;
    *free2 = *free;
    *size2 = *size;
    // Bookkeeping that is not the area's would grow it for nothing and write over other storage;
    // checked before any arithmetic on it.
    if (!matches_area(name, name_len, *pos, *size, *next, *free)) return *ier = host::post_error(kNoWriteContext), 1;
    const int in_len = int(kStatement);
    int len = in_len, e = 0;
    if (crksup(&kTrailingBlanks, statement, &in_len, work, &len, &e, kStatement, kStatement) || e != 0)
        return *ier = no_parameters_error(kNotMeasured), 1;
    const int n = (len + 3) / 4;
    if (len + 1 > 4 * *free - 4) {
        *next2 -= 2 * *pos - 1;
        // As many cells as the record needs beyond the free words, at the least L div 8 + 1.
        const int cells = std::max(len / 8 + 1, (n + 1 - *free + 1) / 2);
        *size2 += cells;
        if (envget(&kContextKind, size2, pos2, name, ier, name_len) || *ier != 0) return *ier = kNoArea, 1;
        *next2 += 2 * *pos2 - 1;
        *free2 += 2 * cells;
    }
    // Bookkeeping that does not point into the area would write over other storage.
    if (!matches_area(name, name_len, *pos2, *size2, *next2, *free2) || *free2 < n + 1) {
        *ier = host::post_error(kNoWriteContext);
        return 1;
    }
    const int bytes = 4 * n;
    int moved = 0;
    if (crkcop(statement, &bytes, reinterpret_cast<char*>(ensor_at_word(*next2 + 1)), &moved, &e, kStatement,
               std::size_t(bytes)) ||
        e != 0)
        return *ier = no_parameters_error(kNotMeasured), 1;
    pdqry::set_ensor_word(*next2, n + 1);
    *next2 += n + 1;
    *free2 -= n + 1;
    return 0;
}

}  // extern "C"
namespace pdqry {

void keep_last_write(std::string_view table, std::string_view kind) {
    LastWrite& w = psstab();
    host::copy_out(table, w.table, sizeof w.table);
    host::copy_out(kind, w.kind, sizeof w.kind);
}

void set_model_backup(bool on) { psstab().backup = on ? 1 : 0; }
bool model_backup() { return psstab().backup == 1; }
void keep_backup_id(const char* id) { std::memcpy(psstab().backup_id, id, sizeof psstab().backup_id); }

}  // namespace pdqry
