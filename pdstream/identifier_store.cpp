// The memories of the list-stream routines: the current list-stream label, and per table met in a
// data stream its complex-object and component identifiers.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;

constexpr int kStoreFull = 16998, kNotRecordedIdentifierStore = 16999;
// An entry is laid out as the table name at 0, the complex-object identifier at 27 and the
// component identifier at 35, 43 bytes in all. Writer and reader both compute these offsets from
// the constants.
constexpr std::size_t kTableIdentifierStore = 27, kIdIdentifierStore = 8, kEntriesIdentifierStore = 100;

// Selector 1 the first table, any other value the second.
char* entry_identifier_store(int selector, std::size_t i) { return wds().entry[selector == 1 ? 0 : 1][i]; }

std::string_view name27(const char* table, std::size_t len) { return {table, std::min(len, kTableIdentifierStore)}; }

// The name is brought into entry form by the same copy_out() that stored it, so all 27 bytes can
// be compared at once.
bool same(const char* e, std::string_view table) {
    char key[kTableIdentifierStore];
    host::copy_out(table, key, kTableIdentifierStore);
    return std::memcmp(e, key, kTableIdentifierStore) == 0;
}

// An entry counts as unused when its name is entirely blank; the identifiers behind it are not
// looked at.
bool free_entry(const char* e) { return std::string_view(e, kTableIdentifierStore).find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

extern "C" {

int dmlwlb(const char* name, int* ier, std::size_t name_len) {
    host::copy_out({name, std::min<std::size_t>(name_len, kLabelName)}, label_table().list_stream, kLabelName);
    *ier = 0;
    return 0;
}

int dmlqlb(char* name, int* ier, std::size_t name_len) {
    host::copy_out({label_table().list_stream, std::size_t(kLabelName)}, name, name_len);
    *ier = 0;
    return 0;
}

// Records the identifiers of a table, replacing those already held for the same name, so a
// repeated call takes no second entry.
int dmlwge(const char* table, const int* selector, const char* COID, const char* COMPID, int* ier,
           std::size_t table_len, std::size_t, std::size_t) {
    *ier = 0;
    const std::string_view t = name27(table, table_len);
    char* target = nullptr;
    // The search goes on past a free entry, because the name may stand further down. With A,
    // blank, B in the first three entries, writing B replaces the third and writing C takes the
    // second.
    for (std::size_t i = 0; i < kEntriesIdentifierStore; ++i) {
        char* e = entry_identifier_store(*selector, i);
        if (same(e, t)) {
            target = e;
            break;
        }
        if (!target && free_entry(e)) target = e;
    }
    // Only when all 100 entries hold other names; nothing has been written then.
    if (!target)
        return *ier = host::post_error(kStoreFull, {t}), 1;
    host::copy_out(t, target, kTableIdentifierStore);
    std::memcpy(target + kTableIdentifierStore, COID, kIdIdentifierStore);
    std::memcpy(target + kTableIdentifierStore + kIdIdentifierStore, COMPID, kIdIdentifierStore);
    return 0;
}

// Looks a table up in the memory chosen by the selector. When it is not recorded, COID and COMPID
// are left as they were.
int dmlqge(const char* table, const int* selector, char* COID, char* COMPID, int* ier, std::size_t table_len,
           std::size_t, std::size_t) {
    *ier = 0;
    const std::string_view t = name27(table, table_len);
    for (std::size_t i = 0; i < kEntriesIdentifierStore; ++i) {
        const char* e = entry_identifier_store(*selector, i);
        // Unused entries are passed over first, so a blank name cannot match one and return its
        // contents.
        if (free_entry(e) || !same(e, t)) continue;
        std::memcpy(COID, e + kTableIdentifierStore, kIdIdentifierStore);
        std::memcpy(COMPID, e + kTableIdentifierStore + kIdIdentifierStore, kIdIdentifierStore);
        return 0;
    }
    *ier = host::post_error(kNotRecordedIdentifierStore, {t});
    return 1;
}

// Traced form of dmlwge(), bound to the second memory.
int dmlwdi(const char* table, const char* COID, const char* COMPID, int* ier, std::size_t table_len,
           std::size_t COID_len, std::size_t COMPID_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWDI");
    const Traced t(block);
    if (t.items()) {
        t.text("TAB=", name27(table, table_len));
        t.text("COID=", COID, kIdIdentifierStore);
        t.text("COMPID=", COMPID, kIdIdentifierStore);
    }
    const int second = 2;
    const int r = dmlwge(table, &second, COID, COMPID, ier, table_len, COID_len, COMPID_len);
    if (t.items()) t.comment("************ FIN ****************");
    return t.exit(r, ier);
}

// Traced counterpart of dmlwdi(): it reads the second memory, so it finds what that routine
// recorded.
int dmlqdi(const char* table, char* COID, char* COMPID, int* ier, std::size_t table_len, std::size_t COID_len,
           std::size_t COMPID_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLQDI");
    const Traced t(block);
    if (t.items()) t.text("TAB=", name27(table, table_len));
    const int second = 2;
    if (dmlqge(table, &second, COID, COMPID, ier, table_len, COID_len, COMPID_len)) {
        *ier = host::post_error(kNotRecordedIdentifierStore, {name27(table, table_len)});
        return t.exit(1, ier);
    }
    // The identifiers are traced only after success, since the lookup fills them only then.
    if (t.items()) {
        t.text("COID=", COID, kIdIdentifierStore);
        t.text("COMPID=", COMPID, kIdIdentifierStore);
    }
    return t.exit(0, ier);
}

}  // extern "C"
