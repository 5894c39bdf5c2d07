// What the object writes leave for the routines that follow them: the record of the last model
// write, and the header of the open write context.
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"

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

extern "C" {

int dmgric(int*, int*, int*, int* i4, char* kind, int*, char*, char*, char*, char* data_id, char*, char* qtable,
           int* ier, std::size_t kind_len, std::size_t, std::size_t, std::size_t, std::size_t data_id_len, std::size_t,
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
    // The header form reads the open write context, which only the object writers make.
    *ier = kNoWriteContext;
    const int zero = 0;
    guepar(ier, &zero, nullptr, &zero, nullptr, &zero, &zero, "", 0);
    return 1;
}

}  // extern "C"

namespace pdqry {

void keep_last_write(std::string_view table, std::string_view kind) {
    LastWrite& w = psstab();
    host::copy_out(table, w.table, sizeof w.table);
    host::copy_out(kind, w.kind, sizeof w.kind);
}

}  // namespace pdqry
