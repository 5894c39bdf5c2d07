// The descriptor of an entry of the database library: the record naming its stored object, the
// two tables it lies in and the text that carries its key.
#include "pdmodsto/entry_descriptors.h"

#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/element_descriptors.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdstream/trace.h"

namespace {

constexpr int kBadStringEntryDescriptors = 16410;
constexpr int kNew = 1, kUpdate = 2;

void put(char* to, std::size_t room, std::string_view s) { host::copy_out(s, to, room); }

}  // namespace

namespace pdmod {

std::string entry_key(char format, const int* elem) {
    char ident[16];
    std::memset(ident, ' ', sizeof ident);
    int len = 0;
    lecide(elem, &len, ident, sizeof ident);
    return std::string(1, format) + std::string(ident, sizeof ident);
}

int find_entry_descriptor(const int* elem, const std::string& key, EntryDescriptor* d, int* ier) {
    int count = 0;
    if (dmgrdc(elem, &count, ier)) {
        if (*ier != host::dm::kNoDescriptors) return -1;
        *ier = 0;
        guerjo();
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        if (dmlrdc(elem, &i, d->record, d->table1, d->table2, &d->word, &d->value, d->text, ier, sizeof d->record,
                   sizeof d->table1, sizeof d->table2, sizeof d->text))
            return -1;
        if (std::string_view(d->text + 2, kKeyLen) == key) return i;
    }
    return 0;
}

}  // namespace pdmod

extern "C" {

int dmgwdd(const int* elem, const char* coid, const char* compid, const int* word2, const char* item,
           const char* format, void*, int* ier, std::size_t, std::size_t, std::size_t item_len, std::size_t format_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWDD");
    const pdstream::Traced t(block);
    *ier = 0;
    if (format_len < 1 || format[0] == ' ') {
        *ier = host::post_error(kBadStringEntryDescriptors, {std::string_view(format, std::min<std::size_t>(format_len, 1))});
        return t.exit(1, ier);
    }
    const std::string key = pdmod::entry_key(format[0], elem);
    pdmod::EntryDescriptor d;
    const int at = pdmod::find_entry_descriptor(elem, key, &d, ier);
    if (at < 0) return t.exit(1, ier);
    const int kind = at > 0 ? kUpdate : kNew;

    char owner[8];
    if (dmcqow(owner, ier, sizeof owner)) return t.exit(1, ier);
    const std::string_view own = host::rtrim({owner, sizeof owner});
    // The owner names both tables: a blank one would name none.
    if (own.empty()) {
        *ier = host::post_error(kBadStringEntryDescriptors, {".PART_LIST"});
        return t.exit(1, ier);
    }
    char record[48];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record + 16, coid, 8);
    std::memcpy(record + 24, compid, 8);
    put(record + 32, 8, "VLKMD");
    put(record + 40, 8, {item, std::min<std::size_t>(item_len, 8)});
    char table1[27], table2[27], text[256];
    put(table1, sizeof table1, std::string(own) + ".PART_LIST");
    put(table2, sizeof table2, std::string(own) + ".VELKA_DETAIL");
    put(text, sizeof text, "  " + key);
    const int one = 1;
    if (dmgudc(elem, &kind, record, table1, table2, word2, &one, text, ier, sizeof record, sizeof table1,
               sizeof table2, sizeof text))
        return t.exit(1, ier);
    if (t.level() >= 3) t.text("<OUT: DESCRIPTOR  >", text, 2 + pdmod::kKeyLen);
    return t.exit(0, ier);
}

}  // extern "C"
