// The result columns of a select, described into the module's column descriptor area for the
// caller to read.
#include <algorithm>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/strings/names.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::run_in_buffer, pdqry::dmexec, pdqry::dmgcvu, pdqry::dmlabw;

// The 25 characters of kDeclare plus 4071 of the statement make 4096; the statement's share is
// capped so that the prefix still fits in front of it.
constexpr std::size_t kOwner = 27, kTaken = 4071;
using pdsql::width::kEnv;
using pdsql::width::kTable;
constexpr char kRoutine[] = "DMCRIB  ";
constexpr char kDeclare[] = "DECLARE CURS1 CURSOR FOR ";

}  // namespace

extern "C" {

// Declares the select as cursor CURS1, describes that cursor into dmcfda, then purges it. No row
// is fetched; the caller gets 0 with the descriptor filled, or 1 on failure.
int dmcrib(const char* environment, const char* table, const char* statement, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t statement_len) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    char* buffer = a.dmcord;
    *ier = 0;
    dmktin(kRoutine, " ", 8, 1);
    // Closes the trace entry opened by dmktin on the error path; its constant 1 lets callers
    // return it directly.
    const auto failed = [&] {
        dmkter(kRoutine, " ", ier, 8, 1);
        return 1;
    };
    char env[kEnv], tab[kTable], owner[kOwner];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kTable)}, tab, kTable);
    if (dmowtb(env, tab, owner, ier, kEnv, kTable, kOwner)) return dberab(), 1;
    const int level = 1, restore = -1;
    if (dmccev(&level, owner, ier, kOwner)) return failed();
    if (dmgcvu(env, tab, "S", ier, kEnv, kTable, 1) == 1) return failed();

    unsigned char* area = pdqry::descriptor_areas().dmcfda;
    // DESCRIBE reads sqln as the number of column entries the area can hold, so it is set before
    // the statement runs.
    pdqry::da(area)->sqln = pdqry::kLabelledEntries;
    std::memset(buffer, ' ', pdsql::kStatementLen);
    std::memcpy(buffer, kDeclare, sizeof kDeclare - 1);
    // Copying starts at offset 25, over the declaration's terminating NUL, and a statement longer
    // than 4071 characters is cut without an error.
    std::memcpy(buffer + sizeof kDeclare - 1, statement, std::min(statement_len, kTaken));
    // CURS1 is not yet declared if this fails, so there is nothing to purge. The comma runs dmbver
    // before the trace is closed.
    if (dmexec(buffer, &p, pdsql::kStatementLen) == 1) return dmbver(&p, ier), failed();
    // Left declared, the cursor would refuse the next declaration of CURS1: purged on the
    // module's second pair, so that the caller's keeps the failure.
    const auto statement_failed = [&] {
        dmbver(&p, ier);
        run_in_buffer("PURGE CURS1", a.dmcer1);
        return failed();
    };
    // Ties the name SQDA1 to the area, which the DESCRIBE below refers to as :SQDA1; the order
    // therefore matters.
    const int size = pdqry::kLabelledSize;
    if (dmlabw("DESCRIPTOR", "SQDA1", area, &size, &p, 10, 5, sizeof(pdqry::DescriptorAreas::dmcfda)))
        return statement_failed();
    if (run_in_buffer("DESCRIBE CURS1 INTO DESCRIPTOR :SQDA1", p) == 1) return statement_failed();
    if (run_in_buffer("PURGE CURS1", p) == 1) return dmbver(&p, ier), failed();
    if (dmcrev(&restore, ier)) return failed();
    dmktou(kRoutine, " ", 8, 1);
    return 0;
}

}  // extern "C"
