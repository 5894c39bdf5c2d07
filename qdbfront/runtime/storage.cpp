// Dynamic storage: the bindings to the host's memory of class 4 and their reporting forms.
#include <cstring>
#include <string>

#include "host/lists/memory.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

// Allocation, release and the final cleanup all pass this same class, by address.
constexpr int kClass = 4;

// 80 dashes with a text over them from column 11, and a number in 6 columns from column 30.
void bracket_line(const char* text, const int* number) {
    std::string line(80, '-');
    // Each replacement is as long as what it covers, so the line stays at 80 characters. A text of
    // up to 19 characters ends before the number in column 30.
    line.replace(10, std::strlen(text), text);
    if (number) line.replace(29, 6, qdb::fmt_i(*number, 6));
    qdb::write_unit(qdb::trace_unit(), line);
}

// dberin is called with the operation first, and dberd2 then adds the error number and its
// parameters to that area. There is room for two parameters, which is the most that callers here
// pass.
void report(qdb::Dbca* dbca, const char* operation, const char* routine, int ierr,
            std::initializer_list<std::string> params) {
    char op[80];
    qdb::put_fixed(op, 80, operation);
    dberin(dbca, op, 80);
    char p[2][80];
    int n = 0;
    for (const std::string& s : params) qdb::put_fixed(p[n++], 80, s);
    dberd2(dbca, routine, &ierr, &n, p[0], std::strlen(routine), 80);
}

}  // namespace

extern "C" {

int oralte(const void* base, const int* kind, const int* size, int* offset, int* handle) {
    return memall(&kClass, base, kind, size, offset, handle, 1) ? 1 : 0;
}

int ordete(int* handle) {
    memdel(&kClass, handle);
    return 0;
}

int ordios() {
    memend(&kClass);
    return 0;
}

int dbalte(const void* base, const int* kind, const int* size, int* offset, int* handle,
           qdb::Dbca* dbca) {
    // The level is read once, so the entry and exit lines come as a pair even if it changes during
    // the call.
    const bool traced = qdb::trace_level() > 0;
    if (traced) {
        qdb::write_unit(qdb::trace_unit(), "");
        bracket_line("ENTREE DBALTE", nullptr);
    }
    dbca->dbcod = 0;
    if (oralte(base, kind, size, offset, handle))
        report(dbca, "DYNAMIC_STORAGE_ALLOCATION", "DBALTE", 810,
               {qdb::fmt_i(*kind, 2), qdb::fmt_i(*size, 10)});
    if (traced) {
        const int e = dbca->dbcod;
        bracket_line("SORTIE DBALTE", &e);
    }
    return 0;
}

int dbdete(int* handle, qdb::Dbca* dbca) {
    const bool traced = qdb::trace_level() > 0;
    if (traced) {
        qdb::write_unit(qdb::trace_unit(), "");
        bracket_line("ENTREE DBDETE", nullptr);
    }
    dbca->dbcod = 0;
    ordete(handle);
    // ordete gives no result of its own; a handle that is still nonzero afterwards is taken as the
    // failure and becomes the parameter of error 815.
    if (*handle != 0)
        report(dbca, "DYNAMIC_STORAGE_DESALLOCATION", "DBDETE", 815, {qdb::fmt_i(*handle, 10)});
    if (traced) {
        const int e = dbca->dbcod;
        bracket_line("SORTIE DBDETE", &e);
    }
    return 0;
}

int dbaltx(const void* base, const int* extra, const int* size, int* position, int* handle,
           qdb::Dbca* dbca) {
    const host::A32 a = iaddr(base);
    // m is the number of bytes from base up to the next multiple of 4: a remainder of 3 gives 1, a
    // remainder of 0 gives 0.
    int m = static_cast<int>(a % 4);
    if (m != 0) m = 4 - m;
    // With size 10, extra 2 and m 1 this is 13 / 4 + 1 = 4 words, so there is room for the
    // alignment and the rounding. With offset 1 the position becomes 0 + 2 + 1 + 1 = 4, counted in
    // bytes from 1. It is computed even after a reported error, so callers must look at dbcod
    // before using it.
    const int words = (*size + *extra + m) / 4 + 1;
    const int kind = 2;
    int offset = 0;
    dbalte(base, &kind, &words, &offset, handle, dbca);
    *position = 4 * (offset - 1) + *extra + m + 1;
    return 0;
}

}  // extern "C"
