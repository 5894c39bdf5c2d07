// The distinct values of a column of a table of an environment: counted, and given back as texts
// of 70 characters.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::Buffer, pdqry::head, pdqry::label, pdqry::entry, pdqry::dmgcvu;

using pdsql::width::kBadString;
constexpr std::size_t kValueDistinctValues = 70, kStatement = 500;
using pdsql::width::kEnv;
using pdsql::width::kName;
using pdsql::width::kQualified;

// dmcbi2: the value the fetch writes and its null indicator, in host storage since the layer is
// handed their addresses.
struct FetchedDistinctValues {
    char value[kValueDistinctValues];
    host::be_i16 indicator;
};
static_assert(sizeof(FetchedDistinctValues) == 72);
FetchedDistinctValues& fetchedDistinctValues() {
    static FetchedDistinctValues* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(FetchedDistinctValues));
        if (a == 0) host::trap("pdqryobj: no host storage for the distinct values");
        return new (host::ptr(a)) FetchedDistinctValues{};
    }();
    return *f;
}
int count_only = 0;

int distinct(const char* environment, const char* table, const char* column, int* count, char* values, void* dbca,
             int* ier, std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    *ier = 0;
    *count = 0;
    char env[kEnv], tab[kName], col[kName];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    host::copy_out({column, std::min(column_len, kName)}, col, kName);
    // The column goes into the statement as it is: it must be a name.
    if (!pdqry::name_ok(col, ier)) return 1;
    char dictionary[kQualified];
    const int n = int(kQualified), one = 1, env_len = int(kEnv);
    int len = 0, err = 0;
    crcmac(dictionary, &n, " ", kQualified, 1);
    if (crkcct(env, &env_len, ".", &one, dictionary, &len, &err, kEnv, 1, kQualified) != 0 || err != 0) {
        *ier = host::post_error(kBadString, {std::string_view(env, kEnv)}, {err});
        return 1;
    }
    const int level = 0;
    if (dmccev(&level, dictionary, ier, kQualified) || dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1)
        return *ier != 0;

    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    char statement[kStatement];
    const auto run = [&](std::string_view s, pdsql::ErrorPair& on) {
        return Buffer(statement, kStatement).put(1, s).run(on);
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        run("CLOSE CURS2", a.dmcer1);
        run("PURGE CURS2", a.dmcer1);
        return 1;
    };
    Buffer declaration(statement, kStatement);
    declaration.put(1, "DECLARE CURS2 CURSOR FOR SELECT DISTINCT ")
        .put(42, {col, kName})
        .put(60, " FROM &$VIEWS_")
        .put(74, {tab, kName});
    if (declaration.run(p) == 1) return failed();
    FetchedDistinctValues& f = fetchedDistinctValues();
    qdb::Sqlda& d = head(a.dmcda2, 1, 1);
    if (label("VLK03SQDA2", a.dmcda2, int(qdb::sqlda_size(1)), p)) return failed();
    entry(d.var[0], 453, int(kValueDistinctValues), f.value, &f.indicator);
    if (run("OPEN CURS2", p) == 1) return failed();
    for (;;) {
        std::memset(f.value, ' ', kValueDistinctValues);
        const int r = run("FETCH CURS2 USING DESCRIPTOR :VLK03SQDA2", p);
        if (r == 2) break;
        if (r == 1) return failed();
        ++*count;
        if (count_only == 0)
            std::memcpy(values + std::size_t(*count - 1) * kValueDistinctValues, f.value,
                        kValueDistinctValues);
    }
    if (run("CLOSE CURS2", p) == 1 || run("PURGE CURS2", p) == 1) return failed();
    return *ier != 0;
}

}  // namespace

extern "C" {

int dmenqa(const char* environment, const char* table, const char* column, int* count, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    count_only = 1;
    return distinct(environment, table, column, count, nullptr, dbca, ier, environment_len, table_len, column_len);
}

int dmerqa(const char* environment, const char* table, const char* column, int* count, char* values, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t column_len, std::size_t) {
    count_only = 0;
    return distinct(environment, table, column, count, values, dbca, ier, environment_len, table_len, column_len);
}

}  // extern "C"
