// The synonym of a table: the pool variable "$SYNONYM_" and the table name, else the name itself.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};
using pdsql::dbc2fv;

constexpr int kMissing = 16277;
using pdsql::width::kBadString;
constexpr std::size_t kVariable = 90, kValueTableSynonym = 1024;
using pdsql::width::kName;

}  // namespace

extern "C" {

int dmqsyt(const char* table, char* synonym, int* ier, std::size_t table_len, std::size_t synonym_len) {
    *ier = 0;
    char tab[kName];
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    const std::string_view name = host::rtrim(std::string_view(tab, kName));
    // The refused-name report: the string routine's code and the name.
    const auto refused = [&](int code) {
        *ier = host::post_error(kBadString, {name}, {code});
        return 1;
    };
    char variable[kVariable];
    {
        constexpr char prefix[] = "$SYNONYM_";
        const int prefix_len = int(sizeof prefix - 1), table_part = int(name.size());
        int joined = 0, e = 0;
        if (crkcct(prefix, &prefix_len, tab, &table_part, variable, &joined, &e, sizeof prefix - 1, kName,
                   kVariable) != 0 ||
            e != 0)
            return refused(e);
    }
    char var[kVariable + 2];
    if (dbc2vf(var, variable, ier, sizeof var, kVariable) != 0 || *ier != 0) return 1;

    const int pool = 2;
    char value[kValueTableSynonym];
    int e = 0;
    if (dmparr(&pool, var, value, &e, sizeof var, kValueTableSynonym) == 0 && e == 0) {
        const int r = dbc2fv(synonym, value, ier, std::min(synonym_len, kName), kValueTableSynonym);
        return r != 0 || *ier != 0 ? 1 : 0;
    }
    // Only a variable that is not there means "no synonym": any other failure is the caller's to see.
    if (e != kMissing) return *ier = e, 1;
    if (host::pending_error() == kMissing) guerjo();
    const int n = int(std::min(synonym_len, kName));
    int moved = 0;
    if (crkcop(tab, &n, synonym, &moved, &e, kName, synonym_len) != 0 || e != 0) return refused(e);
    return 0;
}

}  // extern "C"
