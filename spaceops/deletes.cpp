// Deletes of space-request data: a project with its zones, discipline links and disciplines, one
// zone, one discipline with its links, and the links of a discipline. None commits: the caller's
// transaction holds the deletes.
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "host/spacereq/tasks.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// Deletes rows either through SQL built here or through the host's own delete calls. The project
// delete reads the project row first, because that row names the environment of everything below
// it, then removes the row, the zones, the discipline links and the disciplines. The other entries
// take project and environment from csbrpid and stop at the first failing call. All cursors share
// one name, one statement buffer and one descriptor area, so each is finished before the next one
// starts.
const host::Bound<decltype(::gddobj)> object_delete{"PDHOSTIF", "GDDOBJ"};
const host::Bound<decltype(::dmbdes)> column_description{"PDQRYOBJ", "DMBDES"};

const std::string kDisciplineTable = fixed("DISCIPLINE", 18);
// Passed with a fixed length of 8 and also written out in the link select of csbdpro; the two have
// to stay the same.
constexpr char kDisciplineLink[] = "CSBDISCI";

// The $COMPID of every row the select finds, read before any of them is deleted.
bool components(const std::string& select, std::vector<std::string>* out, int* ier) {
    Areas& a = areas();
    // Ten bytes hold the 8-character identifier at 0 and its two-byte indicator at 8.
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 10);
    if (!c.declare(select) || !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run(" OPEN  CURS1 ; ")) return false;
    // The single column is known to be 8 characters, so the entry is filled by hand, without a
    // DESCRIBE, before the first fetch.
    set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(0), c.at(8));
    for (;;) {
        const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        if (r == 1) return false;
        if (r == 2) break;
        // Copied out with an explicit length, because the next fetch writes into the same 8 bytes.
        out->emplace_back(reinterpret_cast<const char*>(c.at(0)), 8);
    }
    return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
}

// Deletes the rows of the table of the project that the select names, one statement each.
bool delete_rows(const std::string& table, const std::string& project, const std::string& select, int* ier) {
    std::vector<std::string> rows;
    // The reading cursor is closed and purged when this returns, which leaves the buffer and the
    // pairs free for the deletes.
    if (!components(select, &rows, ier)) return false;
    Areas& a = areas();
    // Used only to run texts: nothing is declared on it, so its destructor issues no CLOSE or
    // PURGE. With no rows found the loop does nothing and the result is true; a failure leaves the
    // earlier deletes to the caller's transaction.
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier);
    for (const std::string& row : rows)
        if (!c.run(" EXECUTE IMMEDIATE DELETE FROM  " + table + " WHERE $COID = " + project +
                   " AND $COMPID = " + hex(row.data()) + " ; "))
            return false;
    return true;
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

// The return is good also when the project has no row. Deletes done before a failure are not
// undone here.
int csbdpro(char* envref, const char* id, int* ier, std::size_t envref_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDPRO");
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] {
        gueror(ier);
        return trace.failed(*ier);
    };
    char env[8], master[18];
    int mode = 0;
    if (csbrmst(env, master, &mode, ier, 8, 18)) return failed();
    std::string table;
    if (!qualified_table(std::string_view(env, 8), std::string_view(master, 18), &table, ier)) return failed();
    std::string project = hex(id);
    // The project row: its own identifiers and the environment of its zones and disciplines.
    char own[8], compid[8], ref_env[8];
    bool found = false;
    // A lambda, so that the cursor and its storage are gone before the first delete; the values
    // needed later are copied to the arrays outside.
    const auto read = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 32);
        // With a nonzero mode the given identifier is looked up in S_COID_REF and the row's own
        // $COID has to be read as well; with mode 0 the identifier is the $COID itself.
        const std::string s = mode != 0 ? "DECLARE CURS1 CURSOR FOR SELECT $COID,$COMPID,S_ENV_REF FROM " + table +
                                              " WHERE S_COID_REF = " + project + " ; "
                                        : "DECLARE CURS1 CURSOR FOR SELECT $COMPID,S_ENV_REF FROM " + table +
                                              " WHERE $COID = " + project + " ; ";
        const int n = mode != 0 ? 3 : 2;
        if (!c.declare(s) || !c.label(a.dmcda1, n, "VLK_SQDA1") ||
            !c.run(" DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") || !c.run(" OPEN  CURS1 ; "))
            return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        int k = 0;
        // Values stand at 0, 8 and 16, indicators at 24, 26 and 28, which fits the 32 bytes. With
        // mode 0 the first slot stays unused and the entries start with $COMPID, in the order of
        // the select.
        if (mode != 0) set_entry(da, k++, qdb::kChar, 8, c.at(0), c.at(24));
        set_entry(da, k++, qdb::kChar, 8, c.at(8), c.at(26));
        set_entry(da, k, qdb::kChar, 8, c.at(16), c.at(28));
        // One fetch only: if several rows match, the first one is taken.
        const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        if (r == 1) return false;
        found = r == 0;
        if (found) {
            // With mode 0 the row's $COID was not selected, since it equals the identifier passed
            // in.
            std::memcpy(own, mode != 0 ? reinterpret_cast<const char*>(c.at(0)) : id, 8);
            std::memcpy(compid, c.at(8), 8);
            std::memcpy(ref_env, c.at(16), 8);
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    host::copy_out("", envref, envref_len);
    if (!read()) return failed();
    // A project without its row: nothing of it is touched.
    if (!found) return trace.ok();
    // Handed out before the deletes, so the caller has the environment even if one of them fails.
    host::copy_out(std::string_view(ref_env, 8), envref, envref_len);
    // From here on the row's own $COID is the key. With a nonzero mode it replaces the identifier
    // passed in, under which the zones and disciplines would not be looked up.
    project = hex(own);
    {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier);
        if (!c.run(" EXECUTE IMMEDIATE DELETE FROM  " + table + " WHERE $COID = " + project +
                   " AND $COMPID = " + hex(compid) + " ; "))
            return failed();
    }
    // Zones, links and disciplines are looked for in the environment named by the project row, not
    // in the one that holds the row itself.
    const std::string_view e(ref_env, 8);
    std::string zones, links, disciplines;
    if (!qualified_table(e, "ZONE", &zones, ier) ||
        !delete_rows(zones, project,
                     "DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + zones + " WHERE $COID = " + project + " ; ",
                     ier))
        return failed();
    int type = 0, length = 0;
    const std::string column = fixed("S_DISCIPLINE", 18);
    // The description serves as a test for the table. It comes after the project row and the zones
    // are deleted, so those deletes stand when the function ends here, and the link table is not
    // touched.
    if (column_description(ref_env, kDisciplineTable.data(), column.data(), &type, &length, ier, 8, 18, 18)) {
        // No discipline table here: the environment has no disciplines.
        guerjo();
        *ier = 0;
        return trace.ok();
    }
    // Links go before the disciplines. The $TYPE condition limits the delete to discipline links;
    // other rows of the project in this table stay.
    if (!qualified_table(e, "$EXT", &links, ier) ||
        !delete_rows(links, project,
                     "DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + links + " WHERE $COID = " + project +
                         " AND $TYPE = 'CSBDISCI' ; ",
                     ier) ||
        !qualified_table(e, "DISCIPLINE", &disciplines, ier) ||
        !delete_rows(disciplines, project,
                     "DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + disciplines + " WHERE $COID = " + project,
                     ier))
        return failed();
    return trace.ok();
}

int csbdzon(const char* zone, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDZON");
    host::Bracket bracket("CSBDZON", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    char project[8], env[8];
    const std::string table = fixed("ZONE", 18);
    // csbrpid has to come first: it supplies the project and environment that the delete needs,
    // and if it fails nothing is deleted.
    if (csbrpid(project, env, ier, 8, 8) || object_delete(project, zone, env, table.data(), ier, 8, 8, 8, 18))
        return bracket.fail() ? trace.failed(*ier) : 0;
    bracket.ok();
    return trace.ok();
}

int csbdldi(const char* discipline, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDLDI");
    host::Bracket bracket("CSBDLDI", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    // The bracket's result decides: when fail() gives 0, the caller gets 0 and no failure is
    // traced.
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    // Each deleted link moves the next one to the first position.
    for (int status = 1; status > 0;) {
        char name[8], table[18], coid[8], compid[8], own_coid[8], own_compid[8], v1[8], v2[8], text[254];
        // Goes in as the position and comes back as the outcome, so it has to be set to 1 again on
        // each pass.
        status = 1;
        if (gdqcre(env, kDisciplineTable.data(), project, discipline, kDisciplineLink, name, table, coid, compid,
                   own_coid, own_compid, v1, v2, text, &status, ier, 8, 18, 8, 8, 8, 8, 18, 8, 8, 8, 8, 8, 8, 254))
            return failed();
        // A negative status means there is no link to delete. Zero still deletes the link just
        // read and then ends the loop; a positive one goes on.
        if (status < 0) break;
        // The link is deleted by own_coid and own_compid, not by the coid and compid that the same
        // call returns.
        if (gddere(env, own_coid, own_compid, ier, 8, 8, 8)) return failed();
    }
    bracket.ok();
    return trace.ok();
}

int csbddis(const char* discipline, int* ier, std::size_t discipline_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDDIS");
    host::Bracket bracket("CSBDDIS", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    char project[8], env[8];
    // The links go first: if removing them fails, the discipline itself is not deleted. csbdldi
    // fetches the project and environment again for itself and keeps its own bracket and trace.
    if (csbrpid(project, env, ier, 8, 8) || csbdldi(discipline, ier, discipline_len) ||
        object_delete(project, discipline, env, kDisciplineTable.data(), ier, 8, 8, 8, 18))
        return bracket.fail() ? trace.failed(*ier) : 0;
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
