// The dates of a stored object named by its description in a library's object list, read in a
// unit of work of their own: committed after the read, rolled back after a failure.
#include <cstddef>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"};
const host::Bound<int(int*)> dmbrw{"PDSQLCOR", "DMBRW"};

using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kTable;

}  // namespace

extern "C" {

int dmmdat(const char* memenv, const char* objname, char* create_date, char* create_time, char* lastmod_date,
           char* lastmod_time, int* ier, std::size_t memenv_len, std::size_t objname_len, std::size_t create_date_len,
           std::size_t create_time_len, std::size_t lastmod_date_len, std::size_t lastmod_time_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMMDAT");
    pdsql::Trace t(block);
    *ier = 0;
    char env[kEnv], table[kTable], coid[kId], compid[kId];
    int word = 0;
    const bool failed =
        dmtsdb(memenv, objname, env, table, coid, compid, &word, ier, memenv_len, objname_len, kEnv, kTable, kId,
               kId) ||
        dmbdat(env, table, coid, compid, create_date, create_time, lastmod_date, lastmod_time, &pdsql::areas().dmcerr,
               ier, kEnv, kTable, kId, kId, create_date_len, create_time_len, lastmod_date_len, lastmod_time_len) ||
        dmbcw(ier);
    if (!failed) return t.ok();
    // The rollback's own outcome leaves the failure's code alone.
    int work = 0;
    dmbrw(&work);
    return t.failed(*ier);
}

}  // extern "C"
