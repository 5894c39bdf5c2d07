// Single rows of a table written as a table write: the insert or the update queued in a fresh
// write context through the attribute writer, to run when the caller completes the write.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr int kBadCount = 16267, kRefused = 16410;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kName;
using pdsql::width::kValue;

// What each writer hands the attribute writer besides the caller's arguments.
struct Constants {
    char kind[8];
    int first_count;
    char first_table[kName];
    int modes[4];
};
Constants& insert_constants() {
    static Constants c{{'W', 'R', 'T', 'T', 'A', 'B', 'L', 'E'}, 0, {}, {0, 1, 1, 0}};
    return c;
}
Constants& update_constants() {
    static Constants c{{'W', 'R', 'T', 'T', 'A', 'B', 'L', 'E'}, 0, {}, {0, 0, 1, 0}};
    return c;
}

// 16410 with the test's code and the refused text; false when the text passes.
bool refusedTableRowWrites(std::string_view text, bool name, int* ier) {
    const int len = int(text.size());
    int cls = 0, sig = 0, code = 0;
    const bool bad = name ? crktst(text.data(), &len, &cls, &sig, &code, text.size()) != 0
                          : host::text_refused(text.data(), len, &code);
    if (!bad) return false;
    *ier = host::post_error(kRefused, {text}, {code});
    return true;
}

int attribute_write(Constants& c, const int* n, const char* names, const char* values, const char* env,
                    const char* table, const int* flags, char* coid, char* compid, int* ier) {
    host::pad(c.first_table, kName);
    return dmgiwa(c.kind, &c.first_count, n, names, values, env, c.first_table, table, c.modes, flags, coid, compid,
                  ier, 8, kName, kValue, kEnv, kName, kName, kId, kId);
}

}  // namespace

extern "C" {

int dmggin(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, void* dbca, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    static int flags[7];
    *ier = 0;
    if (*n < 1) return *ier = host::post_error(kBadCount), 1;
    for (int i = 0; i < *n; ++i) {
        if (refusedTableRowWrites({names + std::size_t(i) * kName, kName}, true, ier)) return 1;
        if (refusedTableRowWrites({values + std::size_t(i) * kValue, kValue}, false, ier)) return 1;
    }
    if (refusedTableRowWrites({env, kEnv}, true, ier) ||
        refusedTableRowWrites({table, kName}, true, ier))
        return 1;
    for (const char* mode : {"I", "S"})
        if (pdqry::dmgcvu(env, table, mode, ier, kEnv, kName, 1) == 1) return 1;
    // The new row always gets a new component identifier.
    std::memset(compid, ' ', kId);
    if (dmgqca(table, flags, dbca, ier, kName)) return 1;
    return attribute_write(insert_constants(), n, names, values, env, table, flags, coid, compid, ier);
}

int dmggut(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static const int none[7] = {};
    *ier = 0;
    if (*n < 1) return *ier = host::post_error(kBadCount), 1;
    return attribute_write(update_constants(), n, names, values, env, table, none, coid, compid, ier);
}

}  // extern "C"
