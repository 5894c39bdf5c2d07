// Long-field user exits: routines of fixed names in the site's exit load, found through the symbol
// dictionary and called by name; a site without them gets a warning and nothing else.
#include <string>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace {

void say(const std::string& line) { qdb::write_unit(6, line); }

// The exit of that name, or null after the warning lines.
void* find_exit(const char* name) {
    char entry[8], module[8], library[8];
    const int len = 6;
    if (dbcall(name, &len, entry, module, library, 6, 8, 8, 8)) {
        say("WARNING: SYMBOL DICTIONARY NOT INITIALIZED");
        say(std::string("** SYMBOL NOT FOUND = ") + name);
        return nullptr;
    }
    int ier = 0;
    void* fn = host::binder::resolve(host::rtrim(std::string_view(module, 8)), host::rtrim(std::string_view(entry, 8)),
                                     &ier);
    if (!fn) {
        say("WARNING: HMQ01 LOAD IS NOT CONNECTED");
        say(std::string("** SYMBOL NOT FOUND = ") + name);
        say("** ERROR INDICATOR  = " + std::to_string(ier));
    }
    return fn;
}

using Words5 = int (*)(void*, void*, void*, void*, void*);
using Words8 = int (*)(void*, void*, void*, void*, void*, void*, void*, void*);
using Words9 = int (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*);

}  // namespace

extern "C" {

int dblftr(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9) {
    if (void* fn = find_exit("DBLFTR")) reinterpret_cast<Words9>(fn)(a1, a2, a3, a4, a5, a6, a7, a8, a9);
    return 0;
}

int dblfdm(const char* accmet, const char* adatac, const int* ldatac, qdb::Dbca* dbca1, qdb::Dbca* dbca2, size_t,
           size_t) {
    if (void* fn = find_exit("DBLFDM"))
        reinterpret_cast<Words5>(fn)(const_cast<char*>(accmet), const_cast<char*>(adatac), const_cast<int*>(ldatac),
                                     dbca1, dbca2);
    return 0;
}

namespace {
// The two long fields of an export or import command, then the two DBCAs.
void two_fields(const char* name, const char* m1, const char* d1, const int* l1, const char* m2, const char* d2,
                const int* l2, qdb::Dbca* g, qdb::Dbca* l) {
    if (void* fn = find_exit(name))
        reinterpret_cast<Words8>(fn)(const_cast<char*>(m1), const_cast<char*>(d1), const_cast<int*>(l1),
                                     const_cast<char*>(m2), const_cast<char*>(d2), const_cast<int*>(l2), g, l);
}
}  // namespace

int dblfgm(const char* m1, const char* d1, const int* l1, const char* m2, const char* d2, const int* l2,
           qdb::Dbca* dbca1, qdb::Dbca* dbca2, size_t, size_t, size_t, size_t) {
    two_fields("DBLFGM", m1, d1, l1, m2, d2, l2, dbca1, dbca2);
    return 0;
}

int dblfpm(const char* m1, const char* d1, const int* l1, const char* m2, const char* d2, const int* l2,
           qdb::Dbca* dbca1, qdb::Dbca* dbca2, size_t, size_t, size_t, size_t) {
    two_fields("DBLFPM", m1, d1, l1, m2, d2, l2, dbca1, dbca2);
    return 0;
}

int orqilf(const char* accmet, const char* adatac, const int* ldatac, char* owner, char* table, qdb::Dbca* dbca,
           size_t accmet_len, size_t adatac_len, size_t, size_t) {
    using Exit = int (*)(const char*, const char*, const int*, char*, char*, qdb::Dbca*, size_t, size_t);
    if (void* fn = find_exit("ORQILF"))
        reinterpret_cast<Exit>(fn)(accmet, adatac, ldatac, owner, table, dbca, accmet_len, adatac_len);
    return 0;
}

}  // extern "C"
