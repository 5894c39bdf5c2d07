// Access modules: loaded at connect, asked through their "DBENTRY" for the symbols they serve;
// the dispatchers of the close, declare, fetch and open families and of the database access look
// their own name up and call the entry registered for it. Also the program calls by number.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::sql::sa;
using Entry = int (*)(void*, void*, void*, void*, void*, void*, void*, void*);
using DbEntry = int (*)(int*, char*, char*, std::size_t, std::size_t);

// Shown when a symbol is in the dictionary but its routine cannot be bound; a symbol missing from
// the dictionary gets another line, the same for both families.
constexpr const char* kHmq03 = "WARNING: HMQ03 LOAD IS NOT CONNECTED !";
constexpr const char* kAccess = "WARNING: DATABASE ACCESS LOAD IS NOT CONNECTED !";

void say(const std::string& line) { qdb::write_unit(6, line); }

// The entry registered for a symbol: false when the dictionary does not know the name; else the
// bound routine, null with the binder's indicator in ier when it cannot be bound.
bool registered(const char* name, void** fn, int* ier) {
    // Names come back in 8-byte fields without a terminating zero, so each is read through a view
    // of exactly 8 bytes and trimmed of its trailing blanks before the binder sees it.
    char entry[8], module[8], library[8];
    const int len = int(std::strlen(name));
    // On this path neither fn nor ier is written, so the caller must test the result before it
    // reads them.
    if (dbcall(name, &len, entry, module, library, std::size_t(len), 8, 8, 8)) return false;
    *ier = 0;
    *fn = host::binder::resolve(host::rtrim(std::string_view(module, 8)), host::rtrim(std::string_view(entry, 8)), ier);
    // True means only that the name is known; a null *fn still has to be tested.
    return true;
}

// Looks the name up and calls its entry with the arguments; the lines of a failure go out.
void dispatch(const char* name, const char* warning, std::initializer_list<void*> args) {
    // Failures are reported on unit 6 and nowhere else: the function returns nothing, so its
    // caller cannot tell a missing routine from a completed call.
    void* bound = nullptr;
    int ier = 0;
    if (!registered(name, &bound, &ier)) {
        say("WARNING: SYMBOL DICTIONARY NOT INITIALIZED !");
        say(std::string("** SYMBOL NOT FOUND = ") + name);
        return;
    }
    auto fn = reinterpret_cast<Entry>(bound);
    if (!fn) {
        say(warning);
        say(std::string("** SYMBOL NOT FOUND = ") + name);
        say("** ERROR INDICATOR  = " + std::to_string(ier));
        return;
    }
    // Every entry is called with eight pointers, the ones not supplied being null. With two
    // arguments, a[0] and a[1] are set and a[2] to a[7] stay null. The list may hold eight
    // pointers at most, as the copy below does not check its length.
    void* a[8]{};
    int i = 0;
    for (void* p : args) a[i++] = p;
    fn(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}

}  // namespace

extern "C" {

// Loads one module and registers what it serves, so that dbcall can find it later. The return
// value is 0 on every path and the outcome is in ier: 2 when DBENTRY cannot be bound or the module
// table is full, 3 when the module's count is out of range or a symbol is refused. The module name
// must be at least 8 bytes long, blank padded.
int dblomo(const void*, const char* module, int* ier, std::size_t) {
    auto& s = sa();
    if (!s.modules_init) {
        s.modules_init = true;
        s.module_count = 0;
    }
    *ier = 0;
    // The lower-case form serves only to find DBENTRY; the module table and the dictionary receive
    // the name as the caller spelled it.
    std::string name = host::lower(host::rtrim(std::string_view(module, 8)));
    // Goes in as the capacity of the two arrays and comes back as the number of symbols the module
    // filled in.
    int count = 200;
    // The arrays are static and keep the names of the module loaded before, so both are blanked
    // ahead of each call.
    static char symbols[200][18], entries[200][8];
    std::memset(symbols, ' ', sizeof symbols);
    std::memset(entries, ' ', sizeof entries);
    int e = 0;
    auto fn = reinterpret_cast<DbEntry>(host::binder::resolve(name, "DBENTRY", &e));
    if (!fn) return *ier = 2, 0;
    fn(&count, &symbols[0][0], &entries[0][0], 18, 8);
    // A full table ends the load before any symbol of this module is registered, although its
    // DBENTRY has already run.
    if (s.module_count >= 1000) return *ier = 2, 0;
    std::memcpy(s.modules[s.module_count++], module, 8);
    // Checked before the loop, which would otherwise read past the 200 slots. The module is
    // already listed by now and stays so.
    if (count > 200 || count < 0) return *ier = 3, 0;
    char load[8];
    qdb::put_fixed(load, 8, std::string_view(module, 8));
    // Symbol k goes with entry k: a count of 3 registers the pairs 0, 1 and 2. A refusal stops at
    // that pair, and the pairs before it are not taken back here.
    for (int k = 0; k < count; ++k)
        if (dbpsym(symbols[k], load, entries[k], 18, 8, 8)) return *ier = 3, 0;
    return 0;
}

// Empties the module table from the last name to the first, leaving the count at 0. The symbol
// dictionary is not touched here.
int dbdcmo() {
    auto& s = sa();
    while (s.module_count > 0) std::memset(s.modules[--s.module_count], ' ', 8);
    return 0;
}

// Finds the module and entry registered for a symbol of 1 to 18 characters. Returns 1 for a length
// outside that range or an unknown symbol, with library left unset; otherwise 0.
int dbcall(const char* name, const int* length, char* entry, char* module, char* library, std::size_t,
           std::size_t, std::size_t, std::size_t) {
    if (*length < 1 || *length > 18) return 1;
    char sym[18];
    // The dictionary is keyed by 18-character names, so a shorter one is padded: DBFSPA gets
    // twelve blanks.
    qdb::put_fixed(sym, 18, std::string_view(name, std::size_t(*length)));
    // Module comes before entry here, the reverse of this function's own parameters; both are
    // 8-byte fields, so a swap would compile unnoticed.
    if (dbgsym(sym, module, entry, 18, 8, 8)) return 1;
    qdb::put_fixed(library, 8, "STEPLIB");
    return 0;
}

}

namespace {
// The symbols the modules register are upper case.
inline void dispatch_upper(const char* lower, const char* warning, std::initializer_list<void*> args) {
    // The temporary upper-case string lives until dispatch returns, so the pointer to it stays
    // valid throughout.
    dispatch(host::upper(lower).c_str(), warning, args);
}
}  // namespace

extern "C" {

// Defines one dispatcher. The last argument is a number pasted onto QDB_PARAMS_ and QDB_ARGS_ to
// choose the lists: QDB_D(dbfsfn, kHmq03, 2) gives a function of a1 and a2 that calls
// dispatch_upper with "dbfsfn" and returns 0 whatever happened. A count without its two lists,
// such as 7, does not compile.
#define QDB_D(N, W, ...) \
    int N(QDB_PARAMS_##__VA_ARGS__) { return dispatch_upper(#N, W, {QDB_ARGS_##__VA_ARGS__}), 0; }
#define QDB_PARAMS_1 void* a1
#define QDB_PARAMS_2 void* a1, void* a2
#define QDB_PARAMS_3 void* a1, void* a2, void* a3
#define QDB_PARAMS_4 void* a1, void* a2, void* a3, void* a4
#define QDB_PARAMS_5 void* a1, void* a2, void* a3, void* a4, void* a5
#define QDB_PARAMS_6 void* a1, void* a2, void* a3, void* a4, void* a5, void* a6
#define QDB_PARAMS_8 void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8
#define QDB_ARGS_1 a1
#define QDB_ARGS_2 a1, a2
#define QDB_ARGS_3 a1, a2, a3
#define QDB_ARGS_4 a1, a2, a3, a4
#define QDB_ARGS_5 a1, a2, a3, a4, a5
#define QDB_ARGS_6 a1, a2, a3, a4, a5, a6
#define QDB_ARGS_8 a1, a2, a3, a4, a5, a6, a7, a8

// The function's own name is the symbol looked up, so renaming one also changes the entry it
// reaches.
QDB_D(dbcsfn, kHmq03, 1)
QDB_D(dbcspa, kHmq03, 1)
QDB_D(dbcspt, kHmq03, 1)
QDB_D(dbcssf, kHmq03, 1)
QDB_D(dbcssr, kHmq03, 1)
QDB_D(dbdsfn, kHmq03, 1)
QDB_D(dbdspa, kHmq03, 1)
QDB_D(dbdspt, kHmq03, 1)
QDB_D(dbdssf, kHmq03, 1)
QDB_D(dbdssr, kHmq03, 1)
QDB_D(dbfsfn, kHmq03, 2)
QDB_D(dbfspa, kHmq03, 8)
QDB_D(dbfspt, kHmq03, 4)
QDB_D(dbfssf, kHmq03, 5)
QDB_D(dbfssr, kHmq03, 2)
QDB_D(dbosfn, kHmq03, 2)
QDB_D(dbospa, kHmq03, 2)
QDB_D(dbospt, kHmq03, 2)
QDB_D(dbossf, kHmq03, 2)
QDB_D(dbossr, kHmq03, 2)
QDB_D(dblscl, kAccess, 2)
QDB_D(dblscw, kAccess, 1)
QDB_D(dblsdc, kAccess, 2)
QDB_D(dblsds, kAccess, 3)
QDB_D(dblsei, kAccess, 2)
QDB_D(dblsex, kAccess, 3)
QDB_D(dblsfe, kAccess, 3)
QDB_D(dblsop, kAccess, 3)
QDB_D(dblspr, kAccess, 3)
QDB_D(dblsrw, kAccess, 1)
QDB_D(dblsue, kAccess, 2)
QDB_D(dblsuo, kAccess, 2)

int dbdesa(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6) {
    // Does its own look-up instead of using dispatch, because its failure lines show the entry and
    // module names, which registered does not hand back.
    char entry[8], module[8], library[8];
    const int len = 6;
    if (dbcall("DBDESA", &len, entry, module, library, 6, 8, 8, 8)) {
        say("WARNING: SYMBOL DICTIONARY NOT INITIALIZED !");
        say("*** HMQ02B * SYMBOLE = DBDESA");
        return 0;
    }
    int ier = 0;
    auto fn = reinterpret_cast<Entry>(host::binder::resolve(host::rtrim(std::string_view(module, 8)),
                                                            host::rtrim(std::string_view(entry, 8)), &ier));
    if (!fn) {
        say("WARNING: HMQ02 LOAD IS NOT CONNECTED !");
        say("*** HMQ02B * SYMBOLE = DBDESA");
        say("*** HMQ02B * ENTRY   = " + std::string(entry, 8));
        say("*** HMQ02B * LOAD    = " + std::string(module, 8));
        say("*** HMQ02B * NARG    = 6");
        say("*** HMQ02B * IER     = " + std::to_string(ier));
        return 0;
    }
    fn(a1, a2, a3, a4, a5, a6, nullptr, nullptr);
    return 0;
}

// The trace user exit: the site's entry registered as "DBCHTR", given the ten arguments.
int dbchtr(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5, const void* a6,
           const void* a7, const void* a8, const void* a9, const void* a10) {
    // Ten arguments do not fit the eight of Entry, so the routine is called through its own type.
    // A missing exit is reported and still answers 0.
    void* bound = nullptr;
    int ier = 0;
    if (!registered("DBCHTR", &bound, &ier)) {
        qdb::write_list(6, "WARNING: SYMBOL DICTIONARY NOT INITIALIZED");
        qdb::write_list(6, "** SYMBOL NOT FOUND = DBCHTR  ");
        return 0;
    }
    if (!bound) {
        qdb::write_list(6, "WARNING: HMQ01 LOAD IS NOT CONNECTED");
        qdb::write_list(6, "** SYMBOL NOT FOUND = DBCHTR  ");
        qdb::write_list(6, "** ERROR INDICATOR  = " + std::to_string(ier));
        return 0;
    }
    using Exit = int (*)(const void*, const void*, const void*, const void*, const void*, const void*, const void*,
                         const void*, const void*, const void*);
    reinterpret_cast<Exit>(bound)(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
    return 0;
}

// ---- Program calls -------------------------------------------------------------------------------
int dbpgad(const char* name, int* number, int* ier, std::size_t) {
    *number = 0;
    *ier = 0;
    // The name is read as 18 characters whatever length the caller passed, so it must be padded to
    // that size.
    if (dbisym(name, number, 18)) return *ier = 1, 1;
    return 0;
}

// Remembers the program that dbpgex will call, normally a number obtained from dbpgad. Nothing is
// checked until that call.
int dbdaex(const int* number) {
    sa().program = *number;
    return 0;
}

// Calls the remembered program with the 46 arguments as received.
int dbpgex(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16, void* a17, void* a18, void* a19, void* a20, void* a21, void* a22, void* a23, void* a24, void* a25, void* a26, void* a27, void* a28, void* a29, void* a30, void* a31, void* a32, void* a33, void* a34, void* a35, void* a36, void* a37, void* a38, void* a39, void* a40, void* a41, void* a42, void* a43, void* a44, void* a45, void* a46) {
    const int k = sa().program;
    char load[8], entry[8];
    // The range is tested first, so dbqsym is asked only for numbers 1 to 1000. A bad or unknown
    // number returns 0 without a message.
    if (k < 1 || k > 1000 || dbqsym(&k, load, entry, 8, 8)) return 0;
    int ier = 0;
    using Program = int (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*);
    auto fn = reinterpret_cast<Program>(
        host::binder::resolve(host::rtrim(std::string_view(load, 8)), host::rtrim(std::string_view(entry, 8)), &ier));
    // A program that cannot be bound is skipped silently, and its own result is dropped when it
    // runs.
    if (fn) fn(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38, a39, a40, a41, a42, a43, a44, a45, a46);
    return 0;
}

int dbnfas(int* v) {
    *v = sa().fas;
    return 0;
}

int dbmark() { return 0; }
int dbsrad() { return 0; }
int dbgstr() { return 0; }

}  // extern "C"
