// Which of the catalogue columns a table's selection view carries: the object writers fill those
// themselves when they insert or update a row.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::run_in_buffer, pdqry::dmexec, pdqry::dmlabw, pdqry::plain_table;

using pdsql::width::kName;
// In the order of the flags.
constexpr std::string_view kCatalogue[7] = {"C_CREATE",  "C_CREATE_USER", "C_LASTMOD", "C_LASTMOD_USER",
                                            "C_VERSION", "C_RESPONSIBLE", "C_MATURITY"};

// Equal when they agree over the shorter and the longer has only blanks beyond it.
bool same_name(std::string_view a, std::string_view b) {
    return host::rtrim(a) == host::rtrim(b);
}

}  // namespace

extern "C" {

int dmgqca(const char* table, int* flags, void* dbca, int* ier, std::size_t table_len) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    char* buffer = a.dmcord;
    *ier = 0;
    std::fill(flags, flags + 7, 0);
    const std::string_view tab(table, std::min(table_len, kName));
    if (!plain_table(tab)) {
        *ier = host::post_error(16410, {tab});
        return 1;
    }
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    da->sqln = 255;
    std::memset(buffer, ' ', pdsql::kStatementLen);
    std::memcpy(buffer, "DECLARE CURS3 CURSOR FOR SELECT * FROM &$VIEWS_", 47);
    std::memcpy(buffer + 47, tab.data(), tab.size());
    if (dmexec(buffer, &p, pdsql::kStatementLen) == 1) return dmbver(&p, ier), 1;
    // Left declared, the cursor would refuse every later call: it is purged on the module's
    // second pair, so that the caller's keeps the failure.
    const auto failed = [&] {
        dmbver(&p, ier);
        run_in_buffer("PURGE CURS3", a.dmcer1);
        return 1;
    };
    const int size = int(qdb::sqlda_size(255));
    if (dmlabw("DESCRIPTOR", "SQDA1", a.dmcda1, &size, &p, 10, 5, sizeof a.dmcda1)) return failed();
    if (run_in_buffer("DESCRIBE CURS3 INTO DESCRIPTOR :SQDA1", p) == 1) return failed();
    if (run_in_buffer("PURGE CURS3", p) == 1) return dmbver(&p, ier), 1;
    const int described = std::clamp<int>(da->sqld, 0, 255);
    for (int n = 0; n < described; ++n) {
        const qdb::SqlVar& v = da->var[n];
        const std::string_view name(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(sizeof v.name))));
        for (int k = 0; k < 7; ++k)
            if (same_name(name, kCatalogue[k])) flags[k] = 1;
    }
    return 0;
}

}  // extern "C"
