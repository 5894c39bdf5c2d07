// The zones and disciplines of the current project, the names of given discipline rows, and the
// disciplines linked to a part, as parallel host stacks.
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// A fetched column: its SQL type and length, and the stack its values go to.
struct Column {
    int type, length;
    int* stack;
};

// The project and its environment from the session, the project as a literal and the table of
// the environment qualified.
struct Project {
    char id[8];
    std::string env, literal, table;
};
bool project(std::string_view table, Project* p, int* ier) {
    char env[8];
    if (csbrpid(p->id, env, ier, 8, 8)) return false;
    p->env.assign(env, 8);
    p->literal = hex(p->id);
    return qualified_table(p->env, table, &p->table, ier);
}

bool create(const std::vector<Column>& cols, int* ier) {
    for (const Column& c : cols) {
        *c.stack = 0;
        const int size = c.length;
        if (gusini(&size, c.stack, ier)) return false;
    }
    return true;
}
void drop(const std::vector<Column>& cols) {
    int own = 0;
    for (const Column& c : cols) free_stacks(c.stack, 1, &own);
}

// The cursor course of the lists: declare, describe, bind every column (one shared indicator),
// and, for each key given (none: one pass without input descriptor), open, fetch every row onto
// the stacks and close. The number of rows pushed, or -1 on failure.
int list(const std::string& declare, const std::vector<Column>& cols, const int* keys, int* ier) {
    Areas& a = areas();
    std::size_t room = 8;  // the key
    for (const Column& c : cols) room += std::size_t(c.length);
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier, room + 2);
    unsigned char* indicator = c.at(room);
    if (keys) {
        qdb::Sqlda* key = sqlda(a.dmcda2);
        set_head(key, 1);
        set_entry(key, 0, qdb::kChar, 8, c.at(0), nullptr, "$COMPID");
        if (!c.label(a.dmcda2, 1, "VLK_SQDA2")) return -1;
    }
    const int n = int(cols.size());
    if (!c.declare(declare) || !c.label(a.dmcda1, n, "VLK_SQDA1") ||
        !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
        return -1;
    std::size_t at = 8;
    for (int k = 0; k < n; ++k) {
        set_entry(sqlda(a.dmcda1), k, cols[std::size_t(k)].type, cols[std::size_t(k)].length, c.at(at), indicator);
        at += std::size_t(cols[std::size_t(k)].length);
    }
    int size = 0, passes = 1;
    if (keys && gusinf(keys, &size, &passes, ier)) return -1;
    int rows = 0;
    for (int i = 1; i <= passes; ++i) {
        if (keys) {
            if (!read_sized(*keys, i, c.at(0), 8, ier) || !c.run(" OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ; "))
                return -1;
        } else if (!c.run(" OPEN  CURS1 ; ")) {
            return -1;
        }
        for (;;) {
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return -1;
            if (r == 2) break;
            at = 8;
            for (const Column& col : cols) {
                int pos = 0;
                if (guspus(col.stack, c.at(at), &pos, ier)) return -1;
                at += std::size_t(col.length);
            }
            ++rows;
        }
        if (!c.run(" CLOSE CURS1  ; ")) return -1;
    }
    return c.purge(" PURGE CURS1  ; ") ? rows : -1;
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csblisz(int* names, int* ids, int* xmin, int* xmax, int* ymin, int* ymax, int* zmin, int* zmax, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBLISZ");
    pdsql::Trace trace(block);
    *ier = 0;
    constexpr int kReal = qdb::kFloat;
    const std::vector<Column> cols = {{qdb::kChar, 8, ids},  {qdb::kChar, 32, names}, {kReal, 8, xmin},
                                      {kReal, 8, xmax},      {kReal, 8, ymin},        {kReal, 8, ymax},
                                      {kReal, 8, zmin},      {kReal, 8, zmax}};
    Project p;
    if (!create(cols, ier) || !project("ZONE", &p, ier)) return drop(cols), trace.failed(*ier);
    const int rows = list("DECLARE CURS1 CURSOR FOR SELECT $COMPID, S_ZONE_NAME, XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX "
                          "FROM " + p.table + " WHERE $COID = " + p.literal + " ; ",
                          cols, nullptr, ier);
    if (rows < 0) return drop(cols), trace.failed(*ier);
    // No zone: eight stacks of none.
    if (rows == 0) drop(cols);
    return trace.ok();
}

int csbldis(int* ids, int* disc, int* sub, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBLDIS");
    pdsql::Trace trace(block);
    *ier = 0;
    const std::vector<Column> cols = {{qdb::kChar, 8, ids}, {qdb::kChar, 10, disc}, {qdb::kChar, 10, sub}};
    Project p;
    if (!create(cols, ier) || !project("DISCIPLINE", &p, ier)) return drop(cols), trace.failed(*ier);
    if (list("DECLARE CURS1 CURSOR FOR SELECT $COMPID, S_DISCIPLINE, S_SUB_DISC FROM " + p.table +
                 " WHERE $COID = " + p.literal + " ; ",
             cols, nullptr, ier) < 0)
        return drop(cols), trace.failed(*ier);
    return trace.ok();
}

int csbnmdi(const int* in, int* disc, int* sub, int* ier) {
    *ier = 0;
    const std::vector<Column> cols = {{qdb::kChar, 10, disc}, {qdb::kChar, 10, sub}};
    if (!create(cols, ier)) return drop(cols), 1;
    if (*in == 0) return 0;
    Project p;
    if (!project("DISCIPLINE", &p, ier) ||
        list("DECLARE CURS1 CURSOR FOR SELECT S_DISCIPLINE, S_SUB_DISC FROM " + p.table + " WHERE $COID = " +
                 p.literal + " AND $COMPID = ? ; ",
             cols, in, ier) < 0)
        return drop(cols), 1;
    return 0;
}

int csbdism(const char* part, const void*, int* discids, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDISM");
    host::Bracket bracket("CSBDISM", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    // A stack made by this call goes with its failure; the caller's own stays.
    const bool created = *discids == 0;
    const auto failed = [&] {
        int own = 0;
        if (created) free_stacks(discids, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    const int eight = 8;
    if (created) {
        if (gusini(&eight, discids, ier)) return failed();
    } else if (!sized(*discids, 8, ier)) {
        return failed();
    }
    Project p;
    if (!project("$EXT", &p, ier)) return failed();
    const int rows = list("DECLARE CURS1 CURSOR FOR SELECT $COMPID_FATHER FROM " + p.table + " WHERE $COID = " +
                              p.literal + " AND $COID_REF = " + hex(part) + " AND $TYPE = 'CSBDISCI' ; ",
                          {{qdb::kChar, 8, discids}}, nullptr, ier);
    if (rows < 0) return failed();
    // None found by this call: the stack goes, whatever it held before.
    if (rows == 0 && !free_stacks(discids, 1, ier)) return failed();
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
