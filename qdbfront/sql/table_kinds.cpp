// Table kinds (the describe service's catalogue rows of a table), function types of command
// functions, number types of texts and the descriptions of trace type codes.
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;
using qdb::sql::sa;

// Holds one table, the last one found with an LF_RELATION row, under the owner and name exactly as
// the caller passed them, before conversion. dbtypl compares the same raw bytes.
struct LfCache {
    char owner[10];
    char table[20];
    bool set = false;
} lf_cache;

// The common body of the three entries.
void describe(const char* owner, const char* table, char* coid, char* compid, int* found, int* islf, Dbca* dbca,
              bool lf_mode) {
    // The caller's block starts as blanks with code 0, so each early return below leaves a defined
    // result: nothing found and no error.
    Dbca work;
    std::memset(static_cast<void*>(&work), ' ', sizeof work);
    work.dbcod = 0;
    std::memcpy(dbca, &work, sizeof work);
    *found = 0;
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    // The plain lookup does nothing while the inner mark is set or a module name is present.
    // dbtypp clears the mark first, so for it the module name alone decides; dbtypl passes lf_mode
    // and skips this test.
    if (!lf_mode && (sa().inner_mark != 0 || !qdb::sql::blank(qdb::areas().module_name, 8))) return;
    char own[8], tab[18];
    int code = 0;
    dbc2fv(own, owner, &code, 8, 10);
    // Nothing is open yet, so returning here leaves nothing to close.
    if (code != 0) return void(dbc2rr("DBTYPO", "DBC2FV 1", &code, dbca, 6, 8));
    dbc2fv(tab, table, &code, 18, 20);
    if (code != 0) return void(dbc2rr("DBTYPO", "DBC2FV 2", &code, dbca, 6, 8));
    if (sa().release_mode) {
        int c = 0;
        qdb::sql::drv::orsini(&c);
    }
    qdb::sql::drv::dbdsc3(&work);
    // A failure here is kept, not reported at once. The open is tried all the same, and if that
    // fails too, this earlier error is the one the caller sees; if the open succeeds, it is
    // dropped.
    const bool prep_failed = work.dbcod != 0;
    Dbca& local = sa().local;
    local.dbcod = 0;
    qdb::sql::drv::dbosc3(own, tab, &local, 8, 18);
    bool failed = false;
    if (local.dbcod != 0) {
        qdb::sql::copy_dbca(dbca, prep_failed ? &work : &local);
        failed = true;
    } else {
        for (;;) {
            char name1[8], name2[8], object[18], param[256];
            // Reset before each fetch, so that a code left by the call before is not taken for
            // this one's.
            local.dbcod = 0;
            qdb::sql::drv::dbfsc3(name1, name2, object, param, &local, 8, 8, 18, 256);
            // Code 430 ends the rows and is no error; with no row at all, *found stays 0.
            if (local.dbcod == 430) break;
            if (local.dbcod != 0) {
                qdb::sql::copy_dbca(dbca, &local);
                failed = true;
                break;
            }
            // The names come from the first row; later rows are read just to look for LF_RELATION.
            if (*found == 0) {
                std::memcpy(coid, name1, 8);
                std::memcpy(compid, name2, 8);
            }
            *found = 1;
            if (!lf_mode) break;
            if (std::memcmp(object, "LF_RELATION       ", 18) == 0) {
                *islf = 1;
                std::memcpy(lf_cache.owner, owner, 10);
                std::memcpy(lf_cache.table, table, 20);
                lf_cache.set = true;
                break;
            }
        }
    }
    // The close runs after a failed open or fetch as well. Its own error reaches the caller if
    // nothing failed earlier, so the first cause is not overwritten.
    local.dbcod = 0;
    qdb::sql::drv::dbcsc3(&local);
    if (local.dbcod != 0 && !failed) qdb::sql::copy_dbca(dbca, &local);
}

}  // namespace

extern "C" {

int dbtypp(const char* owner, const char* table, char* coid, char* compid, int* found, Dbca* dbca, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    sa().inner_mark = 0;
    int islf = 0;
    describe(owner, table, coid, compid, found, &islf, dbca, false);
    return 0;
}

int dbtypo(const char* owner, const char* table, char* coid, char* compid, int* found, Dbca* dbca, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    int islf = 0;
    describe(owner, table, coid, compid, found, &islf, dbca, false);
    return 0;
}

int dbtypl(const char* owner, const char* table, char* coid, char* compid, int* found, int* islf, Dbca* dbca,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    // A hit sets *islf and nothing else; coid, compid, found and dbca keep what the caller had in
    // them.
    if (lf_cache.set && std::memcmp(lf_cache.owner, owner, 10) == 0 && std::memcmp(lf_cache.table, table, 20) == 0) {
        *islf = 1;
        return 0;
    }
    *islf = 0;
    describe(owner, table, coid, compid, found, islf, dbca, true);
    return 0;
}

// Sets *type to 1 for an integer, 2 with a decimal point, 3 with an exponent, 4 for no number and
// 5 for all blanks; 4 and 5 return 1, the others 0. The caller's text is changed: " 1 2.5 " with
// length 7 becomes "12.5" and three blanks, type 2.
int dbqtyp(char* text, const int* len, int* type, int* ier, std::size_t) {
    *ier = 0;
    // Blanks are removed in place; the significant length remains.
    int w = 0;
    for (int i = 0; i < *len; ++i)
        if (text[i] != ' ') text[w++] = text[i];
    for (int i = w; i < *len; ++i) text[i] = ' ';
    if (w == 0) return *type = 5, 1;
    int i = 0, digits = 0, points = 0;
    bool exponent = false;
    if (text[i] == '+' || text[i] == '-') ++i;
    for (; i < w && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i)
        text[i] == '.' ? ++points : ++digits;
    // At least one digit and at most one point: "5." and ".5" pass, "." and "1.2.3" do not.
    if (digits == 0 || points > 1) return *type = 4, 1;
    // Just the capital letter starts an exponent; "1e5" stops at the e and ends as type 4 below.
    if (i < w && text[i] == 'E') {
        exponent = true;
        ++i;
        if (i < w && (text[i] == '+' || text[i] == '-')) ++i;
        int ed = 0;
        for (; i < w && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++ed;
        if (ed == 0) return *type = 4, 1;
    }
    if (i != w) return *type = 4, 1;
    *type = exponent ? 3 : points ? 2 : 1;
    return 0;
}

int dbtypa(char* desc, const char* code, std::size_t desc_len, std::size_t) {
    const char* d = "NOTYPE";
    switch (*code) {
        case 'C': d = "CHARACTER"; break;
        case 'I': d = "INTEGER*4"; break;
        case 'J': d = "INTEGER*2"; break;
        case 'D': d = "DBCA"; break;
        case 'V': d = "VARCHAR"; break;
        case 'S': d = "SQLDA"; break;
        case ';': d = "QLM ORDER"; break;
        default: break;
    }
    qdb::put_fixed(desc, desc_len, d);
    return 0;
}

}  // extern "C"

namespace {
// The second area of the access families' error block.
Dbca& family_area() {
    // One static block shared by all calls, so dbgtyp sets its code to 0 before each step.
    static Dbca a{};
    return a;
}
}  // namespace

extern "C" {

int dbgtyp(const char* fn, char* type, Dbca* dbca, std::size_t, std::size_t) {
    *type = ' ';
    char text[80];
    qdb::put_fixed(text, 80, "FIND QLMI FUNCTION TYPE");
    dberin(dbca, text, 80);
    Dbca& f = family_area();
    const bool traced = qdb::areas().dbctra.level >= 4;
    const int u = qdb::areas().dbctra.unit;
    bool failed = false;
    // Gives true when the last call went well. The first failure is traced and copied to dbca;
    // later ones are neither, so the caller sees the original cause.
    auto step = [&](const char* what) {
        if (f.dbcod == 0 || failed) return f.dbcod == 0;
        if (traced) qdb::write_list(u, std::string(what) + std::to_string(f.dbcod));
        qdb::sql::copy_dbca(dbca, &f);
        failed = true;
        return false;
    };
    f.dbcod = 0;
    dbdsfn(&f);
    step("DBGTYP, DECLARE :");
    bool unknown = false;
    if (!failed) {
        f.dbcod = 0;
        dbosfn(const_cast<char*>(fn), &f);
        if (step("DBGTYP, OPEN :")) {
            f.dbcod = 0;
            dbfsfn(type, &f);
            // 430 means that the function has no row. It bypasses step, because the close must
            // still run before it is reported.
            if (f.dbcod == 430) unknown = true;
            else step("DBGTYP, FETCH :");
        }
    }
    // Runs whatever happened before, even when the declare or the open failed.
    f.dbcod = 0;
    dbcsfn(&f);
    step("DBGTYP, CLOSE :");
    // The unknown function is reported when the close went well too; otherwise the close error
    // stands in dbca. fn is read as 18 bytes, without a terminator.
    if (unknown && !failed) qdb::sql::report(dbca, "DBGTYP", 1910, {std::string_view(fn, 18)});
    if (traced)
        qdb::write_list(u, "DBGTYP : FN >" + std::string(fn, 18) + "< TYPE >" + std::string(1, *type) + "<");
    // The result is 0 in every case; callers must look at dbca for the outcome.
    return 0;
}

}  // extern "C"
